-- The X-ray game: a film shows some bones cracked and out of place; drag
-- each back onto its place, where it snaps, and let go to set it. The easy
-- and hard games are a forearm with its hand, the medium one a leg around
-- its knee. The films and bones are drawn by
-- content/tools/minigame_pictures/xray.py, listed in Resources.lua.

local font = "main_font:fonts"

local function bone(image, x, y, brokenX, brokenY)
    return { class = "Sprite", image = image .. ":xray_minigame", anchor = "center", x = x, y = y,
             brokenX = brokenX, brokenY = brokenY }
end

XRay = {
    heartPoints = 10,
    hideCursor = false,
    -- The forearm enters from the left; four fingers reach right.
    background_1 = { class = "Sprite", image = "film_hand:xray_minigame", anchor = "center", y = 50 },
    parts_1 = {
        bone("radius", -380, -10, -380, -330),
        bone("ulna", -380, 110, -520, 420),
        bone("metacarpal", 165, -115, 560, -340),
        bone("metacarpal", 165, -25, 180, -350),
        bone("metacarpal", 165, 65, -120, 430),
        bone("metacarpal", 165, 155, 240, 440),
        bone("phalanx", 345, -115, 620, 420),
        bone("phalanx", 345, -25, -200, -350),
        bone("phalanx", 345, 65, 640, 250),
        bone("phalanx", 345, 155, 640, -200),
    },
    -- The leg stands upright in the film's middle.
    background_2 = { class = "Sprite", image = "film_leg:xray_minigame", anchor = "center", y = 50 },
    parts_2 = {
        bone("femur", 0, -220, -520, -120),
        bone("patella", 0, 70, 480, -300),
        bone("tibia", -20, 300, -480, 300),
        bone("fibula", 60, 300, 520, 280),
    },
    debug_label = labelAt(nil, font, -780, 600, { name = "xray_debug", textSize = 28, color0 = "white",
                                                  visible = false }),
    variations = {
        { difficulty = "easy", hearts = { 30000, 20000, 10000 }, background = 1, broken_parts_ids = { 0, 6 } },
        { difficulty = "medium", hearts = { 27000, 18000, 9000 }, background = 2, broken_parts_ids = { 0, 2, 3 } },
        { difficulty = "hard", hearts = { 25000, 16000, 8000 }, background = 1,
          broken_parts_ids = { 1, 3, 5, 8 } },
    },
}
