-- The upgrade shop's animations: the shop plays one of its room's now and
-- then. Each id names, after its first piece, the episodes whose room it
-- plays in ("shopglow_1_2": both rooms). Each makes the stations glow in
-- turn and, at its end, tells the level its story ended, which has the shop
-- schedule the next one.

animationsDesc = {
    { id = "shopglow_1_2" },
    { id = "shopwink_1" },
    { id = "shopwink_2" },
}

-- How long each glow lasts, in ms, and how bright it gets.
local glowMs = 600
local glowAlpha = 0.6

-- The shown items of the room, in the level's order.
local function shownItems()
    local items = {}
    for n = 1, 8 do
        local item = level and level:getObject("1_" .. n)
        if item and item.highlight then table.insert(items, item) end
    end
    return items
end

-- An animation that lights the given items' highlights one after the other.
local function glowAnimation(taskSystem, id, pick)
    local animation = taskSystem:newAnimation({ name = id }, {})
    local items = pick(shownItems())
    animation:add({ class = "LuaTask", isScripted = true,
        start = function(task) task.elapsed = 0 end,
        update = function(task, ms)
            task.elapsed = task.elapsed + ms
            local step = math.floor(task.elapsed / glowMs) + 1
            for index, item in ipairs(items) do
                local phase = index == step and (task.elapsed % glowMs) / glowMs or 0
                item.highlight.alpha = glowAlpha * math.sin(math.pi * phase)
            end
            return step > #items
        end,
        finish = function(task)
            for _, item in ipairs(items) do item.highlight.alpha = 0 end
            if level then level:endStoryTaskStart(id, false) end
        end,
    })
    return animation
end

if type(levelDesc) == "table" then
    levelDesc.storyAnimations = levelDesc.storyAnimations or {}
    levelDesc.storyAnimations.shopglow_1_2 = function(taskSystem)
        return glowAnimation(taskSystem, "shopglow_1_2", function(items) return items end)
    end
    -- A wink lights one station, the next one each time.
    local winks = 0
    for _, id in ipairs({ "shopwink_1", "shopwink_2" }) do
        levelDesc.storyAnimations[id] = function(taskSystem)
            return glowAnimation(taskSystem, id, function(items)
                if #items == 0 then return {} end
                winks = winks % #items + 1
                return { items[winks] }
            end)
        end
    end
end
