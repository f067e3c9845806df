-- The demo's level scene: "game", reached from the map, builds the level of
-- the player's current level file (script/levels/ward_day1.lua on the first
-- day).
scenes = scenes or {}

scenes.game = {
    class = "GameScene",
    name = "game",
    -- The panels every shift of this scene builds its head-up display, its
    -- score bar and its menu bar in; they start empty.
    guiHud = { class = "Sprite", name = "gui_hud" },
    guiBar = { class = "Sprite", name = "gui_bar" },
    menuBar = { class = "Sprite", name = "menu_bar" },
}

local map = scenes.map
if map then
    map.children = map.children or {}
    table.insert(map.children, {
        class = "Button",
        name = "button_level",
        image = "button:default",
        x = 392,
        y = 560,
        label = { class = "Label", textId = "MAP_TO_LEVEL", font = "main_font:fonts", textSize = 24,
                  color0 = "white" },
        onClick = function(self) gotoScene("game") end,
    })
end
