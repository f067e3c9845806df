-- The Laser game: drag the laser head onto the tattoo until it locks on,
-- then press, slide the power knob into the green zone and let go, once
-- per tattoo shape. The arm fills the play field around the frame's centre
-- and bounds the head; the laser's keypad sits at its side as decoration.
-- Pictures in Resources.lua (section "laser_minigame"), texts in Text.lua.
local arm = { class = "Sprite", image = "arm:laser_minigame", anchor = "center", x = 0, y = 0,
              isBackground = true }
local keypad = { class = "Sprite", image = "keypad:laser_minigame", anchor = "center", x = -760, y = 330 }
local function tattoo(x, y, frame)
    return { class = "Sprite", image = "tattoo:laser_minigame", anchor = "center", x = x, y = y,
             currentFrame = frame or 0, isTattoo = true }
end
Laser = {
    heartPoints = 10,
    hideCursor = false,
    -- The head starts at the arm's lower left; its parts sit on it.
    target = { class = "Sprite", name = "laser_head", image = "head:laser_minigame", anchor = "center",
               x = -420, y = 260 },
    glass = { class = "Sprite", image = "glass:laser_minigame", anchor = "center", alpha = 0.6 },
    innerTarget = { class = "Sprite", image = "red_target:laser_minigame", anchor = "center" },
    slider_bar = { class = "Sprite", image = "slider_bar:laser_minigame", anchor = "center", y = 170 },
    slider = { class = "Sprite", image = "slider:laser_minigame", anchor = "center", x = -100, y = 170 },
    led = { class = "Sprite", image = "led:laser_minigame", anchor = "center", x = 96, y = -96 },
    freedom_wideness = 0.1,
    thresholdVal = 60,
    variations = {
        { difficulty = "easy", value = 0.5, hearts = { 30000, 20000, 10000 },
          shapes = { arm, keypad, tattoo(260, -60) } },
        { difficulty = "medium", value = 0.3, hearts = { 26000, 17000, 8000 },
          shapes = { arm, keypad, tattoo(-120, 80, 1) } },
        -- Two tattoos side by side: the head locks onto the later one,
        -- within reach of both, and needs a hit for each.
        { difficulty = "hard", value = 0.8, hearts = { 24000, 15000, 7000 },
          shapes = { arm, keypad, tattoo(300, 20, 1), tattoo(340, -20) } },
    },
}
