-- The ward's seventh day: a day of pills. Patients ask for pills only; the
-- cabinet holds five and refills in 2 s. Ten groups come, one every 8 s (the
-- first two together); the ward closes 25 s after the last, 93 s into the
-- shift. An order shows for 7 s, then hides behind a question mark until
-- its patient loses a heart, which shows it again: on a day of pills only,
-- what is hidden is how many.
-- Made by content/tools/make_ward_days.py from ward_day1; run it again after a
-- change there.
dofile("script/levels/ward_day1.lua")

levelDesc.greeting = "STORY_WARD_DAY7"
levelDesc.values.closeDelay = 25000
levelDesc.showMenuForShortTimeDuration = 7000
levelDesc.orderedProducts = { "#pill" }
for _, object in ipairs(levelDesc.objects) do
    if object.name == "pill_cabinet" then
        object.initialMaxStock = 5
        object.prepareDuration = 2000
    end
end
-- The day's own minigames, each ordered by the group named for it below.
table.insert(levelDesc.minigames, "sorespot")
levelDesc.sorespot = { "easy", "hard" }
table.insert(levelDesc.minigames, "xray")
levelDesc.xray = { "easy", "hard" }
levelDesc.triggers = {
    { trigger = "spawn", delay = 1500, group = "group1", size = 2, children = 0 },
    { trigger = "spawn", delay = 2000, group = "group2", size = 1, children = 0 },
    { trigger = "spawn", delay = 8000, group = "group3", size = 2, children = 1 },
    { trigger = "spawn", delay = 8000, group = "group4", size = 3, children = 1, game = "#sorespot" },
    { trigger = "spawn", delay = 8000, group = "group5", size = 1, children = 0 },
    { trigger = "spawn", delay = 8000, group = "group6", size = 2, children = 0 },
    { trigger = "spawn", delay = 8000, group = "group7", size = 2, children = 1 },
    { trigger = "spawn", delay = 8000, group = "group8", size = 3, children = 0, game = "#xray" },
    { trigger = "spawn", delay = 8000, group = "group9", size = 1, children = 1 },
    { trigger = "spawn", delay = 8000, group = "group10", size = 2, children = 0 },
}
