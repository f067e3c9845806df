-- The Removal game: pull the splinters out one after another, each the way
-- its arrow points: press just behind it, inside its band, and drag past the
-- line beyond it. The arrow's picture points right from its centre; the game
-- turns it for upright splinters and mirrors it for those pulled the other way.
-- Pictures in Resources.lua (section "removal_minigame"), texts in Text.lua.
local palm = { class = "Sprite", image = "palm:removal_minigame", anchor = "center", x = 0, y = 40 }
local function splinter(dir, x, y, flipped)
    return { class = "Sprite", image = dir == "vertical" and "splinter_v:removal_minigame"
                                                         or "splinter_h:removal_minigame",
             anchor = "center", x = x, y = y, isTask = true, dir = dir, flipped = flipped or false }
end
Removal = {
    heartPoints = 10,
    hideCursor = false,
    yBoundLimit = 70,
    xBoundLimit = 130,
    TIME_UNTIL_IDLE = 5000,
    ANIMATION_TIMING = 200,
    debug = false,
    arrow = { class = "Sprite", image = "arrow:removal_minigame", anchor = "center", pivot = "center" },
    variations = {
        { difficulty = "easy", hearts = { 30000, 20000, 10000 },
          shapes = { palm, splinter("horizontal", -200, -60), splinter("vertical", 220, 120) } },
        { difficulty = "medium", hearts = { 28000, 18000, 9000 },
          shapes = { palm, splinter("horizontal", -260, -120, true), splinter("vertical", 40, 160),
                     splinter("horizontal", 320, -40) } },
        { difficulty = "hard", hearts = { 26000, 17000, 8000 },
          shapes = { palm, splinter("vertical", -340, 40, true), splinter("horizontal", -60, -160),
                     splinter("vertical", 200, 200), splinter("horizontal", 380, 0, true) } },
    },
}
