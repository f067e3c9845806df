-- The ward's open day: patients come alone, one after another, to see the
-- ward; fourteen of them, one every 6 s (the first two together), each
-- thinking 4 s over the order. The ward closes 25 s after the last, 101 s
-- into the shift.
-- Made by content/tools/make_ward_days.py from ward_day1; run it again after a
-- change there.
dofile("script/levels/ward_day1.lua")

levelDesc.greeting = "STORY_WARD_OPEN_DAY"
levelDesc.values.closeDelay = 25000
levelDesc.values.thinkTime = 4000
-- The day's own minigames, each ordered by the group named for it below.
table.insert(levelDesc.minigames, "yoga")
levelDesc.yoga = { "easy", "hard" }
levelDesc.triggers = {
    { trigger = "spawn", delay = 1500, group = "group1", size = 1, children = 0 },
    { trigger = "spawn", delay = 2000, group = "group2", size = 1, children = 1 },
    { trigger = "spawn", delay = 6000, group = "group3", size = 1, children = 0 },
    { trigger = "spawn", delay = 6000, group = "group4", size = 1, children = 1 },
    { trigger = "spawn", delay = 6000, group = "group5", size = 1, children = 0, game = "#yoga" },
    { trigger = "spawn", delay = 6000, group = "group6", size = 1, children = 1 },
    { trigger = "spawn", delay = 6000, group = "group7", size = 1, children = 0 },
    { trigger = "spawn", delay = 6000, group = "group8", size = 1, children = 1 },
    { trigger = "spawn", delay = 6000, group = "group9", size = 1, children = 0 },
    { trigger = "spawn", delay = 6000, group = "group10", size = 1, children = 1 },
    { trigger = "spawn", delay = 6000, group = "group11", size = 1, children = 0 },
    { trigger = "spawn", delay = 6000, group = "group12", size = 1, children = 1 },
    { trigger = "spawn", delay = 6000, group = "group13", size = 1, children = 0 },
    { trigger = "spawn", delay = 6000, group = "group14", size = 1, children = 1 },
}

-- The challenge bar shows the shift's rule (script/Episodes.lua).
levelDesc.hasEventBar = true

-- Each station that may break has its broken self on its spot, hidden
-- until the rule breaks the station.
local mendWorkTime, mendGoal, mended = 1500, 3, 0
for _, name in ipairs({ "water_dispenser", "pill_cabinet" }) do
    for _, object in ipairs(levelDesc.objects) do
        if object.name == name then
            levelDesc.objects[#levelDesc.objects + 1] = { class = "Object", name = name .. "_break",
                image = (object.baseAnimation or name) .. "_break:level", x = object.x, y = object.y,
                workPos = object.workPos,
                visible = false, clickable = false }
            break
        end
    end
end

-- Three stations to mend, the bar sparkling at each.
local startedBeforeEvent = levelDesc.onShiftStartEnd
levelDesc.onShiftStartEnd = function(level)
    if startedBeforeEvent then startedBeforeEvent(level) end
    if level.challengeManager then level.challengeManager:setupEventChallenge(mendGoal, true) end
end

-- A broken station shows itself, lit, waiting for her click.
local firedBeforeEvent = levelDesc.fireTrigger
levelDesc.fireTrigger = function(level, name, entry)
    if name ~= "showEventItem" then return firedBeforeEvent(level, name, entry) end
    local broken = entry and entry.name and level:getObject(entry.name)
    if not broken then return end
    broken.visible = true
    broken.clickable = true
    broken.doHighlight = true
end

-- A click on a shown broken station sends her to mend it, in turn with her
-- other errands: then it goes, the rule hears of it and the station comes
-- back.
local clickedBeforeEvent = levelDesc.onClick
levelDesc.onClick = function(level, object)
    if not (object and object.onEventHide and object.visible and hero and taskSystem) then
        return clickedBeforeEvent(level, object)
    end
    return wardDays.queueErrand("mend", function() return object.visible end, function(animation)
        local walk = animation:add({ class = "WalkToTask", actor = hero, target = object, isScripted = true,
                                     playDefaultOnFinish = true })
        local work = walk:add({ class = "WorkTask", actor = hero, target = object, duration = mendWorkTime,
                                isScripted = true })
        return work:add({ class = "LuaTask", actor = hero, isScripted = true, start = function(task)
            object.visible = false
            mended = mended + 1
            if level.challengeManager then level.challengeManager:onEventProgress(mended / mendGoal) end
            object.onEventHide()
        end })
    end)
end

-- The story's last shift: after the walk out, the end card and the end
-- credits, then the map.
local walkOutBeforeTheEnd = levelDesc.createPostShiftAnimation
levelDesc.createPostShiftAnimation = function(level)
    level.shiftPendingFinish = function(self) self:handleTrigger("endgame", {}) end
    walkOutBeforeTheEnd(level)
end
