-- The ward's second daily challenge: a short shift of about a minute in
-- the second day's ward, its beds and its waiting room only, a patient every
-- 9 s (the first two together).
-- Made by content/tools/make_ward_days.py from ward_day2; run it again after a
-- change there.
dofile("script/levels/ward_day2.lua")

levelDesc.greeting = "STORY_WARD_DAILY2"
levelDesc.values.closeDelay = 24000
levelDesc.triggers = {
    { trigger = "spawn", delay = 1500, group = "bed1", place = "bed", class = "BedCustomerGroup" },
    { trigger = "spawn", delay = 2000, group = "waitzone2", place = "waitzone" },
    { trigger = "spawn", delay = 9000, group = "bed3", place = "bed", class = "BedCustomerGroup", child = true },
    { trigger = "spawn", delay = 9000, group = "waitzone4", place = "waitzone", child = true },
    { trigger = "spawn", delay = 9000, group = "bed5", place = "bed", class = "BedCustomerGroup" },
    { trigger = "spawn", delay = 9000, group = "waitzone6", place = "waitzone" },
}

-- The challenge bar shows the shift's rule (script/Episodes.lua).
levelDesc.hasEventBar = true
