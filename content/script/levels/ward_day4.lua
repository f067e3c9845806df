-- The ward's fourth day: the second day's ward without the inspector and the
-- late patients. Patients come for the beds, the examination table, the
-- waiting room, the board of pictures and the nursery, five at the start and
-- then one every 12 s, and lose a heart every 4 s; the ward closes 25 s after
-- the last, 117 s into the shift.
-- Made by content/tools/make_ward_days.py from ward_day2; run it again after a
-- change there.
dofile("script/levels/ward_day2.lua")

levelDesc.greeting = "STORY_WARD_DAY4"
levelDesc.values.closeDelay = 25000
levelDesc.values.moodDropTime = 4000
levelDesc.triggers = {
    { trigger = "spawn", delay = 1500, group = "bed1", place = "bed", class = "BedCustomerGroup" },
    { trigger = "spawn", delay = 1500, group = "nursery2", place = "nursery", class = "CarerCustomerGroup", orderSize = 1 },
    { trigger = "spawn", delay = 1500, group = "examination3", place = "examination" },
    { trigger = "spawn", delay = 1500, group = "gesture4", place = "gesture", class = "GestureCustomerGroup" },
    { trigger = "spawn", delay = 2000, group = "bed5", place = "bed", class = "BedCustomerGroup", child = true },
    { trigger = "spawn", delay = 12000, group = "waitzone6", place = "waitzone" },
    { trigger = "spawn", delay = 12000, group = "examination7", place = "examination", child = true },
    { trigger = "spawn", delay = 12000, group = "bed8", place = "bed", class = "BedCustomerGroup" },
    { trigger = "spawn", delay = 12000, group = "waitzone9", place = "waitzone", child = true },
    { trigger = "spawn", delay = 12000, group = "bed10", place = "bed", class = "BedCustomerGroup" },
    { trigger = "spawn", delay = 12000, group = "gesture11", place = "gesture", class = "GestureCustomerGroup" },
    { trigger = "spawn", delay = 12000, group = "waitzone12", place = "waitzone" },
}
