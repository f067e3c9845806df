-- The upgrade shop's room: the wall and counter, and for each episode's
-- room its eight station upgrades on sale, each with its name above it and
-- its price tag below it. An item sells the upgrade group its baseAnimation names; the scene
-- prices it from shopDesc, hangs a coin and a checkmark on its tag and
-- opens the item dialog on a click. The level is built for
-- "script/levels/room<N>", so only the shown room's items and tags
-- (showExceptions, read from an entry's object) are made. The item "1_6" is the one the introduction
-- points at.

-- Laid out as the trophy room is: the room's 2048 units lie this far right
-- in the level.
local roomX = 189.5
local columns = { 324, 624, 924, 1224, 1524, 1824 }
local rows = { 330, 760 }
local tagDrop = 170

local objects = {
    -- Below everything, whatever its height.
    { class = "SpriteExt", name = "background", image = "shop_room_bg:shop", x = 0, y = 0, floor = -10000 },
}

for room = 1, 2 do
    for n = 1, 8 do
        -- Six on the top row, two in the middle of the bottom row.
        local row = n <= 6 and 1 or 2
        local column = n <= 6 and n or n - 4
        local name = "1_" .. n
        local x, y = roomX + columns[column], rows[row]
        local shownIn = { "room" .. room }
        table.insert(objects, { name = name, object = {
            class = "Object", name = name, image = "shop_station_" .. n .. ":shop", x = x, y = y, anchor = "center",
            defaultShow = false, showExceptions = shownIn,
            baseAnimation = "room" .. room .. "_shop" .. n,
            -- Over the cabinet's body, not its transparent margin.
            isInsideItem = function(self, px, py)
                local local_ = self:toLocal(px, py)
                return local_ ~= nil and local_.x >= 20 and local_.x <= 220 and local_.y >= 30 and local_.y <= 230
            end,
        } })
        -- Its name above it.
        table.insert(objects, { name = name .. "_name", object = {
            class = "Label", name = name .. "_name", textId = "room" .. room .. "_shop" .. n .. "_TITLE",
            font = "main_font:fonts", textSize = 40, x = x, y = y - 150, anchor = "center", align = "center",
            color0 = "black", defaultShow = false, showExceptions = shownIn,
        } })
        table.insert(objects, { name = name .. "_tag", object = {
            class = "Sprite", name = name .. "_tag", image = "shop_tag:shop", x = x, y = y + tagDrop,
            anchor = "center", defaultShow = false, showExceptions = shownIn,
        } })
    end
end

-- A room, not a shift: no shift starts, so none ends in it.
levelDesc = { class = "MazLevel", autoStartShift = false, objects = objects }
