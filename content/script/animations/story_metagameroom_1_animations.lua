-- The story room's animations: the book's decorations stand still in every
-- look, so only the looks' single frame is played.
animationsDesc = {
    { animation = "idle", cycles = -1, frameTime = 400 },
}

-- A bought decoration's reaction in the room: the rug's arrival makes the
-- flower stand's twinkle hop over its flowers. Each reaction tells the level
-- its story ended, which brings the room's slot list back.
local hopMs = 900

if type(levelDesc) == "table" then
    levelDesc.storyAnimations = levelDesc.storyAnimations or {}
    levelDesc.storyAnimations.s5_arrives = function(taskSystem)
        local animation = taskSystem:newAnimation({ name = "s5_arrives" }, {})
        animation:add({ class = "LuaTask", isScripted = true,
            start = function(task)
                task.elapsed = 0
                local stand = level and level:getObject("s1")
                task.glint = stand and stand:getChild("s1_glint")
                task.y = task.glint and task.glint.y or 0
            end,
            update = function(task, ms)
                task.elapsed = task.elapsed + ms
                if task.glint then
                    task.glint.y = task.y - 60 * math.sin(math.pi * math.min(task.elapsed / hopMs, 1))
                end
                return task.elapsed >= hopMs
            end,
            finish = function(task)
                if task.glint then task.glint.y = task.y end
                if level then level:endStoryTaskStart("s5_arrives", false) end
            end,
        })
        return animation
    end

    -- The room's first visit: the flower stand's twinkle hops three times to
    -- greet the player while the room's welcome says that a diamond comes
    -- with it; its end brings the tutorial's gift of that diamond.
    local welcomeMs = 3 * hopMs + 2500
    levelDesc.storyAnimations.hint_2_2 = function(taskSystem)
        local animation = taskSystem:newAnimation({ name = "hint_2_2" }, {})
        animation:add({ class = "LuaTask", isScripted = true,
            start = function(task)
                task.elapsed = 0
                local stand = level and level:getObject("s1")
                task.glint = stand and stand:getChild("s1_glint")
                task.y = task.glint and task.glint.y or 0
                task.balloon = stand and level.topLayer and newStoryBalloon(stand, "METAGAME_HINT_2_2")
            end,
            update = function(task, ms)
                task.elapsed = task.elapsed + ms
                if task.glint then
                    local phase = math.min(task.elapsed / hopMs, 3) * math.pi
                    task.glint.y = task.y - 40 * math.abs(math.sin(phase))
                end
                return task.elapsed >= welcomeMs
            end,
            finish = function(task)
                if task.glint then task.glint.y = task.y end
                if task.balloon then task.balloon:remove() end
                if level then level:endStoryTaskStart("hint_2_2", false) end
            end,
        })
        return animation
    end
end
