-- The demo's level scene: "game", reached from the map, builds the level of
-- the player's current level file (script/levels/ward_day1.lua on the first
-- day).
scenes = scenes or {}

scenes.game = {
    class = "GameScene",
    name = "game",
    -- The panels every shift of this scene builds its head-up display, its
    -- score bar and its menu bar in. The head-up display holds the
    -- heroine's tray at the bottom left of the screen, shown from the
    -- start (the score bar stays hidden until a shift's story shows it);
    -- the shift gives the tray its size ("maxTraySize").
    guiHud = { class = "Sprite", name = "gui_hud", children = {
        { class = "Sprite", name = "trayContainer", x = 221.5, y = 1300, children = {
            -- Products landing on it dip it from where it rests.
            { class = "Tray", name = "tray", originalY = 0 },
        } },
    } },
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
        x = 784,
        y = 1120,
        label = { class = "Label", textId = "MAP_TO_LEVEL", font = "main_font:fonts", textSize = 48,
                  color0 = "white" },
        onClick = function(self) gotoScene("game") end,
    })
end
