-- The ward's sixth day: beds and the examination table all day, the inspector
-- twice and the untidy child once; patients lose a heart every 3.5 s and the
-- ward closes after 120 s.
-- Made by content/tools/make_ward_days.py from ward_day2; run it again after a
-- change there.
dofile("script/levels/ward_day2.lua")

levelDesc.greeting = "STORY_WARD_DAY6"
levelDesc.values.closeDelay = 120000
levelDesc.values.moodDropTime = 3500
levelDesc.triggers = {
    { trigger = "spawn", delay = 1500, group = "bed1", place = "bed", class = "BedCustomerGroup" },
    { trigger = "spawn", delay = 1500, group = "examination2", place = "examination" },
    { trigger = "spawn", delay = 1500, group = "zq3", place = "zq" },
    { trigger = "spawn", delay = 1500, group = "playroom4", place = "playroom", class = "UntidyCustomerGroup", child = true, playsWith = "#restock2" },
    { trigger = "spawn", delay = 2000, group = "bed5", place = "bed", class = "BedCustomerGroup", child = true },
    { trigger = "spawn", delay = 4000, group = "examination6", place = "examination" },
    { trigger = "spawn", delay = 6000, group = "bed7", place = "bed", class = "BedCustomerGroup" },
    { trigger = "spawn", delay = 12000, group = "zq8", place = "zq", child = true },
    { trigger = "spawn", delay = 4000, group = "examination9", place = "examination", child = true },
}
dofile("script/levels/ward_photo_moment.lua")
