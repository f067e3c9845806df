-- The blood pressure game: pump the cuff until the needle passes the top,
-- watch where the gauge twitches as the cuff lets go, and enter those
-- numbers on the keypad. The dial's number k stands at 180 + 33 k degrees,
-- so each variation's readings are the angles of its passcode's numbers;
-- the 9 (477 degrees) lies below 8.5 radians, where the cuff lets go, so
-- every number is passed however far past that the last squeeze went.
-- The keypad's keys are 1 to 9 and 0 in two rows of five; a passcode value
-- names a key from 1.
local function reading(number) return 180 + 33 * number end

local function shapes()
    return {
        { class = "Sprite", image = "clipboard:bloodpressure_minigame", anchor = "center", x = 560, y = 40,
          isClipboard = true, scale = 1 },
        { class = "Sprite", image = "cuff:bloodpressure_minigame", anchor = "center", x = -600, y = -40,
          isArmband = true, scale = 1 },
        { class = "Sprite", image = "gauge:bloodpressure_minigame", anchor = "center", x = -60, y = -60,
          isGauge = true },
        { class = "Sprite", image = "needle:bloodpressure_minigame", anchor = { x = 12, y = 188 },
          pivot = { x = 12, y = 188 }, x = -60, y = -60, isArrow = true, rotation = math.pi },
        { class = "Sprite", image = "keypad:bloodpressure_minigame", x = 270, y = -70, isButtons = true,
          buttons = 10, rows = 2, buttonX = 100, buttonY = 100, gapX = 20, gapY = 20 },
    }
end

local function variation(difficulty, hearts, passcode)
    local points = {}
    for i, number in ipairs(passcode) do points[i] = reading(number) end
    return { difficulty = difficulty, hearts = hearts, passcode = passcode, points = points, shapes = shapes() }
end

BloodPressure = {
    heartPoints = 10,
    hideCursor = false,
    -- A click raises the needle by a third of pi and it sinks back slowly, so
    -- a squeeze or two a second takes it past the top in a few seconds; it
    -- lets go at about a second from one number to the next, time enough to
    -- see each twitch and note its number.
    arrow_raise_rad = 0.35,
    arrow_drop_rad = 0.0003,
    arrow_drop2_rad = 0.0006,
    pump = { class = "Button", image = "pump:bloodpressure_minigame", anchor = "center", x = -600, y = 360,
             visible = true, scale = 1 },
    -- The lamp sits on the dial's lower right, clear of the needle's sweep.
    light = { class = "Sprite", image = "lamp:bloodpressure_minigame", anchor = "center", x = 175, y = 175 },
    checkmark = { class = "Sprite", image = "right_mark:minigames", anchor = "center", scale = 0.6 },
    red_cross = { class = "Sprite", image = "wrong_mark:minigames", anchor = "center", scale = 0.6 },
    debug_label = labelAt(nil, "main_font:fonts", -60, 240, { name = "bp_angle", textSize = 32, align = "center",
                                                                color0 = "black", visible = false }),
    variations = {
        -- Pumping and letting go take about 15 s of these; the lower the
        -- smallest number, the later its twitch, and each key takes a moment.
        variation("easy", { 40000, 24000, 14000 }, { 3, 7 }),
        variation("medium", { 40000, 23000, 13000 }, { 2, 5, 8 }),
        variation("hard", { 40000, 22000, 12000 }, { 1, 4, 6, 9 }),
    },
}
