-- The ward's second challenge: every place of the second day at once, the
-- late patients sooner, and then a patient every 12 s; patients lose a heart
-- every 2.5 s and the ward closes 25 s after the last, 132 s into the shift.
-- Made by content/tools/make_ward_days.py from ward_day2; run it again after a
-- change there.
dofile("script/levels/ward_day2.lua")

levelDesc.greeting = "STORY_WARD_CHALLENGE2"
levelDesc.values.closeDelay = 25000
levelDesc.values.moodDropTime = 2500
-- The day's own minigames, each ordered by the group named for it below.
table.insert(levelDesc.minigames, "ultrasound")
levelDesc.ultrasound = { "easy", "hard" }
table.insert(levelDesc.minigames, "serummatch")
levelDesc.serummatch = { "easy", "hard" }
levelDesc.triggers = {
    { trigger = "spawn", delay = 1500, group = "bed1", place = "bed", class = "BedCustomerGroup", game = "#ultrasound" },
    { trigger = "spawn", delay = 1500, group = "nursery2", place = "nursery", class = "CarerCustomerGroup", orderSize = 1 },
    { trigger = "spawn", delay = 1500, group = "playroom3", place = "playroom", class = "UntidyCustomerGroup", child = true, playsWith = "#restock2" },
    { trigger = "spawn", delay = 1500, group = "gesture4", place = "gesture", class = "GestureCustomerGroup" },
    { trigger = "spawn", delay = 1500, group = "examination5", place = "examination", game = "#serummatch" },
    { trigger = "spawn", delay = 1500, group = "zq6", place = "zq" },
    { trigger = "spawn", delay = 2000, group = "waitzone7", place = "waitzone", child = true },
    { trigger = "spawn", delay = 12000, group = "hatch8", place = "hatch", orderSize = 1 },
    { trigger = "spawn", delay = 12000, group = "recliner9", place = "recliner" },
    { trigger = "spawn", delay = 12000, group = "crime_scene10", place = "crime_scene", class = "CrimeSceneMarkerCustomerGroup" },
    { trigger = "spawn", delay = 12000, group = "bed11", place = "bed", class = "BedCustomerGroup" },
    { trigger = "spawn", delay = 12000, group = "examination12", place = "examination", child = true },
    { trigger = "spawn", delay = 12000, group = "waitzone13", place = "waitzone" },
    { trigger = "spawn", delay = 12000, group = "bed14", place = "bed", class = "BedCustomerGroup", child = true },
    { trigger = "spawn", delay = 12000, group = "waitzone15", place = "waitzone" },
}

-- The challenge bar shows the shift's rule.
levelDesc.hasEventBar = true
