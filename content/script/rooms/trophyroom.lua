-- The trophy room: the wall and its shelves (three, as
-- content/tools/make_trophy_room.py draws them) with the trophies the player
-- can win, the texts of the chosen trophy on the floor below and the
-- shine that turns behind it. The scene gives each trophy its icon.

-- The room is laid out as a ward is: its 2048 units lie this far right in
-- the level, which a window of 4:3 or narrower shows from there, and the
-- wall and floor go on around them for other windows. Every position below
-- is the room's own plus this.
local roomX = 189.5
local columns = { 424, 664, 904, 1144, 1384, 1624 }
local rows = { 300, 580, 860 }

local objects = {
    -- Below everything, whatever its height.
    { class = "SpriteExt", name = "background", image = "trophy_room_bg:trophy_scene", x = 0, y = 0, floor = -10000 },
}

-- Only the trophies the player can win stand on the shelves: one whose goal
-- is nothing (the trophy of a ward the game does not have) would stay locked
-- for ever, and the hall of fame does not wait for it. The others share the
-- three shelves evenly, each shelf's row centred on the room.
local manager = player and player.trophyManager
local function canBeWon(n)
    if not manager then return true end
    local ok, goal = pcall(function() return manager:getGoal(n - 1) end)
    return not ok or (tonumber(goal) or 0) > 0
end
local shelved = {}
for n = 1, #rows * #columns do
    if canBeWon(n) then table.insert(shelved, n) end
end
local perShelf = math.max(1, math.ceil(#shelved / #rows))
local spacing = columns[2] - columns[1]
local places = {}
for i, n in ipairs(shelved) do
    local row = math.floor((i - 1) / perShelf) + 1
    local onRow = math.min(perShelf, #shelved - (row - 1) * perShelf)
    local column = (i - 1) % perShelf + 1
    places[n] = { x = roomX + 1024 + (column - (onRow + 1) / 2) * spacing, y = rows[row] }
end
for n = 1, #rows * #columns do
    local place = places[n]
    table.insert(objects, { class = "Object", name = "trophy" .. n, image = "trophy_icon_lock_" .. n .. ":trophy_scene",
                            x = place and place.x or roomX + 1024, y = place and place.y or rows[1],
                            anchor = "center", visible = place ~= nil })
end
-- The description stands at y1 alone and moves up to y2 when a progress line
-- shows below it.
table.insert(objects, { class = "Label", name = "title", font = "main_stroke_font:fonts", textSize = 70,
                        x = roomX + 1024, y = 1110, align = "center", anchor = "center", color0 = "white",
                        color1 = "black" })
table.insert(objects, { class = "Label", name = "description", font = "main_font:fonts", textSize = 44,
                        x = roomX + 1024, y = 1190, y1 = 1200, y2 = 1180, align = "center", anchor = "center",
                        maxWidth = 1700, wrapStyle = "word", color0 = "black" })
table.insert(objects, { class = "Label", name = "counter", font = "main_font:fonts", textSize = 40, x = roomX + 1024,
                        y = 1250, align = "center", anchor = "center", color0 = { r = 0.11, g = 0.44, b = 0.4 } })
table.insert(objects, { class = "Sprite", name = "shine", image = "trophy_shine:trophy_scene", x = 0, y = 0,
                        anchor = "center" })

-- A room, not a shift: no shift starts, so none ends in it.
levelDesc = { class = "MazLevel", autoStartShift = false, objects = objects }
