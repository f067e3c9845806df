-- The ward's third day: a hot day. Patients ask for iced water only; the
-- dispenser refills in 2 s, a glass melts on the tray after 8 s.
-- Nine small groups, many of them children, come one every 9 s (the first two
-- together) and think and eat quicker; the ward closes 25 s after the last,
-- 92 s into the shift.
-- Made by content/tools/make_ward_days.py from ward_day1; run it again after a
-- change there.
dofile("script/levels/ward_day1.lua")

levelDesc.greeting = "STORY_WARD_DAY3"
levelDesc.values.closeDelay = 25000
levelDesc.values.thinkTime = 2000
levelDesc.values.eatTime = 3000
levelDesc.orderedProducts = { "#water" }
levelDesc.productSettings["#water"].meltDuration = 8000
for _, object in ipairs(levelDesc.objects) do
    if object.name == "water_dispenser" then
        object.prepareDuration = 2000
    end
end
levelDesc.triggers = {
    { trigger = "spawn", delay = 1500, group = "group1", size = 1, children = 1 },
    { trigger = "spawn", delay = 2000, group = "group2", size = 2, children = 1 },
    { trigger = "spawn", delay = 9000, group = "group3", size = 1, children = 0 },
    { trigger = "spawn", delay = 9000, group = "group4", size = 2, children = 2 },
    { trigger = "spawn", delay = 9000, group = "group5", size = 2, children = 0 },
    { trigger = "spawn", delay = 9000, group = "group6", size = 1, children = 1 },
    { trigger = "spawn", delay = 9000, group = "group7", size = 2, children = 1 },
    { trigger = "spawn", delay = 9000, group = "group8", size = 1, children = 0 },
    { trigger = "spawn", delay = 9000, group = "group9", size = 2, children = 2 },
}
