-- The ward's open day: patients come alone, one after another, to see the
-- ward; fourteen of them, each thinking 4 s over the order. The ward closes
-- after 100 s.
-- Made by content/tools/make_ward_days.py from ward_day1; run it again after a
-- change there.
dofile("script/levels/ward_day1.lua")

levelDesc.values.closeDelay = 100000
levelDesc.values.thinkTime = 4000
levelDesc.triggers = {
    { trigger = "spawn", delay = 1500, group = "group1", size = 1, children = 0 },
    { trigger = "spawn", delay = 1500, group = "group2", size = 1, children = 1 },
    { trigger = "spawn", delay = 1500, group = "group3", size = 1, children = 0 },
    { trigger = "spawn", delay = 1500, group = "group4", size = 1, children = 1 },
    { trigger = "spawn", delay = 1500, group = "group5", size = 1, children = 0 },
    { trigger = "spawn", delay = 1500, group = "group6", size = 1, children = 1 },
    { trigger = "spawn", delay = 1500, group = "group7", size = 1, children = 0 },
    { trigger = "spawn", delay = 1500, group = "group8", size = 1, children = 1 },
    { trigger = "spawn", delay = 1500, group = "group9", size = 1, children = 0 },
    { trigger = "spawn", delay = 1500, group = "group10", size = 1, children = 1 },
    { trigger = "spawn", delay = 1500, group = "group11", size = 1, children = 0 },
    { trigger = "spawn", delay = 1500, group = "group12", size = 1, children = 1 },
    { trigger = "spawn", delay = 1500, group = "group13", size = 1, children = 0 },
    { trigger = "spawn", delay = 1500, group = "group14", size = 1, children = 1 },
}
