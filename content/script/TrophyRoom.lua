-- The trophy room's scene: the room itself is script/rooms/trophyroom.lua;
-- here are the information box (its open look: the scene measures it when it
-- is made), the back button and the buttons the room keeps hidden. The box
-- waits closed above the screen until a locked trophy is chosen; the room
-- has no button of its own to open or close it, so both of the box's buttons
-- stay hidden.
scenes = scenes or {}

local function roomButton(name, image, x, y, extra)
    local description = { class = "Button", name = name, image = image, x = x, y = y, anchor = "center" }
    for key, value in pairs(extra or {}) do description[key] = value end
    return description
end

scenes.trophy = {
    class = "TrophyScene",
    name = "trophy",
    components = {
        { class = "BorderSprite", name = "text_box", image = "trophy_text_box:trophy_scene", x = 1024, y = 1400,
          width = 1500, height = 235, anchor = "center", borderLeft = 60, borderRight = 60, borderTop = 60,
          borderBottom = 60, children = {
            { class = "Sprite", name = "icon", image = "trophy_info_icon:trophy_scene", x = -620, y = 0,
              anchor = "center" },
            { class = "Sprite", name = "infoParent", x = 0, y = 0, children = {
                labelAt("TROPHY_BOX_TEXT", "main_font:fonts", 60, 0,
                        { name = "description", textSize = 38, maxWidth = 1140, wrapStyle = "word", align = "center",
                          anchor = "center", color0 = { r = 0.14, g = 0.19, b = 0.23 } }),
            } },
        } },
        roomButton("opener", "trophy_info_icon:trophy_scene", 1900, 1180, { visible = false }),
        roomButton("opener2", "trophy_info_icon:trophy_scene", 1900, 1180, { visible = false }),
        roomButton("back", "trophy_back:trophy_scene", 10, 1526, { anchor = "bottomLeft" }),
        roomButton("gameservices", "button_gamecenter:trophies_ui", 10, 10, { anchor = "topLeft" }),
        roomButton("button_native_share", "trophy_share:trophy_scene", 1024, 1460),
        roomButton("button_facebook_share", "trophy_share:trophy_scene", 1344, 1460),
    },
    -- Closed: the box's size before it grows, its text faded out, its mark
    -- in its middle, and the box itself above the screen.
    onActivate = function(self)
        local box = self:getChild("text_box")
        if not box then return end
        box.width = 223
        box.height = 235
        box.y = -400
        local icon = box:getChild("icon")
        if icon then icon.x = 0 end
        local info = box:getChild("infoParent")
        if info then info.alpha = 0 end
    end,
}
