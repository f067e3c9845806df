-- The ward's first daily challenge: a short shift of 60 s in the first day's
-- ward, where seven pairs, one every 6 s (the first two together), ask for
-- pills, and water with them; the tray breaks as the fourth comes in.
-- Made by content/tools/make_ward_days.py from ward_day1; run it again after a
-- change there.
dofile("script/levels/ward_day1.lua")

levelDesc.values.closeDelay = 23000
levelDesc.orderedProducts = { "#pill", "#water" }
levelDesc.triggers = {
    { trigger = "spawn", delay = 1200, group = "group1", size = 2, children = 0 },
    { trigger = "spawn", delay = 2000, group = "group2", size = 2, children = 0 },
    { trigger = "spawn", delay = 6000, group = "group3", size = 2, children = 0 },
    { trigger = "challenge", delay = 6000 },
    { trigger = "spawn", delay = 0, group = "group4", size = 2, children = 0 },
    { trigger = "spawn", delay = 6000, group = "group5", size = 2, children = 0 },
    { trigger = "spawn", delay = 6000, group = "group6", size = 2, children = 0 },
    { trigger = "spawn", delay = 6000, group = "group7", size = 2, children = 0 },
}

-- She walks in without the first day's greeting, and the shift starts.
levelDesc.storyAnimations.preShift = levelDesc.storyAnimations.walkIn

-- The challenge bar shows the shift's rule; the timed "challenge" trigger
-- breaks the heroine's tray.
levelDesc.hasEventBar = true
local fireBeforeBreak = levelDesc.fireTrigger
levelDesc.fireTrigger = function(level, name, entry)
    if name == "challenge" then
        level:handleTrigger("challenge", entry or {})
        return
    end
    fireBeforeBreak(level, name, entry)
end
