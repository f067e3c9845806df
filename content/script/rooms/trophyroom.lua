-- The trophy room: the wall and its shelves, a place on a shelf for each of
-- the eighteen trophies (six to a shelf, as content/tools/make_trophy_room.py
-- draws them), the texts of the chosen trophy on the floor below and the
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
for row = 1, 3 do
    for column = 1, 6 do
        local n = (row - 1) * 6 + column
        table.insert(objects, { class = "Object", name = "trophy" .. n, image = "trophy_icon_lock_" .. n .. ":trophy_scene",
                                x = roomX + columns[column], y = rows[row], anchor = "center" })
    end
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
