-- The ward's fifth day: families at lunchtime. Twelve groups, mostly three
-- strong with children, come one every 8.5 s (the first two together), eat
-- for 5 s and tip 5 for the remedy; the ward closes 25 s after the last,
-- 114 s into the shift.
-- Made by content/tools/make_ward_days.py from ward_day1; run it again after a
-- change there.
dofile("script/levels/ward_day1.lua")

levelDesc.greeting = "STORY_WARD_DAY5"
levelDesc.values.closeDelay = 25000
levelDesc.values.eatTime = 5000
levelDesc.productSettings["#water#pill"].productTip = 5
-- The day's own minigames, each ordered by the group named for it below.
table.insert(levelDesc.minigames, "germmatch")
levelDesc.germmatch = { "easy", "hard" }
table.insert(levelDesc.minigames, "vitamin")
levelDesc.vitamin = { "easy", "hard" }
levelDesc.triggers = {
    { trigger = "spawn", delay = 1500, group = "group1", size = 3, children = 2 },
    { trigger = "spawn", delay = 2000, group = "group2", size = 3, children = 1, game = "#germmatch" },
    { trigger = "spawn", delay = 8500, group = "group3", size = 2, children = 1 },
    { trigger = "spawn", delay = 8500, group = "group4", size = 3, children = 2 },
    { trigger = "spawn", delay = 8500, group = "group5", size = 1, children = 0 },
    { trigger = "spawn", delay = 8500, group = "group6", size = 3, children = 1, game = "#vitamin" },
    { trigger = "spawn", delay = 8500, group = "group7", size = 2, children = 1 },
    { trigger = "spawn", delay = 8500, group = "group8", size = 3, children = 2 },
    { trigger = "spawn", delay = 8500, group = "group9", size = 2, children = 0 },
    { trigger = "spawn", delay = 8500, group = "group10", size = 3, children = 1 },
    { trigger = "spawn", delay = 8500, group = "group11", size = 1, children = 1 },
    { trigger = "spawn", delay = 8500, group = "group12", size = 3, children = 2 },
}
