-- The ward's first challenge: the first day's ward, with more patients. Eleven
-- groups, most of them three strong, come one every 9 s (the first two sooner)
-- and lose a heart every 8 s; the ward closes 25 s after the last, 110 s into
-- the shift. Six groups are led by a child, three of them among the first
-- four, so that a first challenge asks no more than serving children first.
-- Made by content/tools/make_ward_days.py from ward_day1; run it again after a
-- change there.
dofile("script/levels/ward_day1.lua")

levelDesc.values.closeDelay = 25000
levelDesc.values.moodDropTime = 8000
levelDesc.triggers = {
    { trigger = "spawn", delay = 1000, group = "group1", size = 3, children = 1, childrenFirst = true },
    { trigger = "spawn", delay = 2500, group = "group2", size = 3, children = 0 },
    { trigger = "spawn", delay = 9000, group = "group3", size = 2, children = 1, childrenFirst = true },
    { trigger = "spawn", delay = 9000, group = "group4", size = 3, children = 2, childrenFirst = true },
    { trigger = "spawn", delay = 9000, group = "group5", size = 3, children = 0 },
    { trigger = "spawn", delay = 9000, group = "group6", size = 2, children = 0 },
    { trigger = "spawn", delay = 9000, group = "group7", size = 3, children = 1, childrenFirst = true },
    { trigger = "spawn", delay = 9000, group = "group8", size = 3, children = 0 },
    { trigger = "spawn", delay = 9000, group = "group9", size = 2, children = 1, childrenFirst = true },
    { trigger = "spawn", delay = 9000, group = "group10", size = 3, children = 1, childrenFirst = true },
    { trigger = "spawn", delay = 9000, group = "group11", size = 3, children = 0 },
}

-- The challenge bar shows the shift's rule.
levelDesc.hasEventBar = true

-- She walks in without the first day's greeting, and the shift starts.
levelDesc.storyAnimations.preShift = levelDesc.storyAnimations.walkIn
