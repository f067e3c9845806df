-- The demo's level scene: "game", reached from the map, builds the level of
-- the player's current level file (script/levels/ward_day1.lua on the first
-- day). Its head-up display, score bar and menu bar are in Hud.lua.
scenes = scenes or {}

scenes.game = scenes.game or {}
scenes.game.class = "GameScene"
scenes.game.name = "game"
