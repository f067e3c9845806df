-- The ward's sixth day: beds and the examination table all day, the inspector
-- twice and the untidy child once, five in the first 18 s, a few seconds
-- apart, so that she reaches each bed in time, and then one every 12 s;
-- patients lose a heart every 3.5 s and the ward closes 25 s after the last,
-- 137 s into the shift.
-- Made by content/tools/make_ward_days.py from ward_day2; run it again after a
-- change there.
dofile("script/levels/ward_day2.lua")

levelDesc.greeting = "STORY_WARD_DAY6"
levelDesc.values.closeDelay = 25000
levelDesc.values.moodDropTime = 3500
levelDesc.triggers = {
    { trigger = "spawn", delay = 1500, group = "bed1", place = "bed", class = "BedCustomerGroup" },
    { trigger = "spawn", delay = 3000, group = "examination2", place = "examination" },
    { trigger = "spawn", delay = 3000, group = "zq3", place = "zq" },
    { trigger = "spawn", delay = 4000, group = "playroom4", place = "playroom", class = "UntidyCustomerGroup", child = true, playsWith = "#restock2" },
    { trigger = "spawn", delay = 6000, group = "bed5", place = "bed", class = "BedCustomerGroup", child = true },
    { trigger = "spawn", delay = 10000, group = "examination6", place = "examination" },
    { trigger = "spawn", delay = 12000, group = "bed7", place = "bed", class = "BedCustomerGroup" },
    { trigger = "spawn", delay = 12000, group = "zq8", place = "zq", child = true },
    { trigger = "spawn", delay = 12000, group = "examination9", place = "examination", child = true },
    { trigger = "spawn", delay = 12000, group = "bed10", place = "bed", class = "BedCustomerGroup" },
    { trigger = "spawn", delay = 12000, group = "examination11", place = "examination" },
    { trigger = "spawn", delay = 12000, group = "bed12", place = "bed", class = "BedCustomerGroup", child = true },
    { trigger = "spawn", delay = 12000, group = "examination13", place = "examination" },
}
dofile("script/levels/ward_photo_moment.lua")
