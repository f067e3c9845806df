-- The story room's scene ("storyroom"): the story room's level
-- (script/levels/story_metagameroom_1.lua) with its decoration book open,
-- reached from the map's book button. Here is what the book needs of the
-- scene: the token counter (the book hangs it at the level's "ShowDiamonds"),
-- the room's title beside the way back,
-- the arrows either side of the page, each in a holder that the book hides
-- on the first and the last page, and the way back to the map. The window
-- shows the level from 189.5 units on, so the page (704 to 1344 across,
-- 300 to 720 down in the level) stands at 514.5 to 1154.5 on the screen;
-- the arrows stand above its corners, clear of the window beside it.
scenes = scenes or {}

local function roomPart(class, name, image, x, y, extra)
    local description = { class = class, name = name, image = image, x = x, y = y, anchor = "center" }
    for key, value in pairs(extra or {}) do description[key] = value end
    return description
end

scenes.storyroom = {
    class = "VTMetagameScene",
    name = "storyroom",
    components = {
        { class = "Sprite", name = "hud_counter_group", children = {
            roomPart("Button", "hud_diamond", "ls_box:map_scene", 0, 0, { children = {
                labelAt(nil, "main_font:fonts", 0, 0, { name = "hud_diamonds_label", textSize = 40,
                                                        anchor = "center", color0 = "black" }),
            } }),
            roomPart("Sprite", "icon", "little_diamond:map_scene", -80, 0),
        } },
        { class = "Sprite", name = "left_holder", children = {
            roomPart("Button", "scrollLeft", "arrow_left:metagame_ui", 545, 225),
        } },
        { class = "Sprite", name = "right_holder", children = {
            roomPart("Button", "scrollRight", "arrow_right:metagame_ui", 1125, 225),
        } },
        roomPart("Button", "back", "shop_back:shop", 20, 20, { anchor = "topLeft" }),
        labelAt("STORYROOM_TITLE", "main_stroke_font:fonts", 230, 70, { name = "title", textSize = 48,
                                                                       anchor = "left",
                                                                       color0 = { r = 1, g = 1, b = 1 },
                                                                       color1 = { r = 0.14, g = 0.19, b = 0.23 } }),
    },
}
