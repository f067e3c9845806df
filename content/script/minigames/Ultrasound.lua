-- The Ultrasound game: drag the probe's viewport over the drifting baby's
-- heart and hold it there while the heartbeat sounds. The screen is centred
-- on the frame's middle, as the baby's bounds are measured from there; the
-- radar display stands at the right, the scanner at the left. Its pictures
-- are drawn by content/tools/minigame_pictures/ultrasound.py.
local section = ":ultrasound_minigame"

local function shapes()
    return {
        { class = "Sprite", name = "scan_screen", image = "ultrasound_screen" .. section, anchor = "center", x = 0, y = 0,
          isBackground = true },
        { class = "Sprite", name = "scanner", image = "scanner" .. section, anchor = "center", x = -720, y = 160 },
    }
end

local function variation(difficulty, hearts, values)
    local v = { difficulty = difficulty, hearts = hearts, shapes = shapes() }
    for key, value in pairs(values) do v[key] = value end
    return v
end

Ultrasound = {
    heartPoints = 10,
    hideCursor = false,
    heartBeatRate = 130,
    babySprite = { class = "Sprite", name = "baby", image = "baby" .. section, anchor = "center" },
    heartSprite = { class = "Sprite", name = "fetus_heart", image = "fetus_heart" .. section, anchor = "center" },
    viewportSprite = { class = "Sprite", name = "viewport", image = "viewport" .. section, anchor = "center",
                       x = -300, y = 200 },
    radarHUD = { class = "Sprite", name = "radar", image = "radar" .. section, anchor = "center", x = 730,
                 y = -40 },
    lineSprite = { class = "Sprite", name = "heart_line", image = "heartbeat_static" .. section, x = -150,
                   y = -50 },
    -- A player needs about a second to find the baby again once it has
    -- drifted: it rests long enough for that and a whole scan after it.
    variations = {
        variation("easy", { 30000, 20000, 12000 }, { timePerMovement = 1500, breakTime = 3000, maxRangeMovePx = 120,
                  startingPosition = { x = 80, y = 40 }, scanningTime = 1500, scans = 2 }),
        variation("medium", { 35000, 24000, 14000 }, { timePerMovement = 1200, breakTime = 3500,
                  maxRangeMovePx = 180, startingPosition = { x = -100, y = 60 }, scanningTime = 2000, scans = 3 }),
        variation("hard", { 40000, 28000, 16000 }, { timePerMovement = 1000, breakTime = 4000, maxRangeMovePx = 240,
                  startingPosition = { x = 120, y = -50 }, scanningTime = 2500, scans = 3 }),
    },
}
