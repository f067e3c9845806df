-- The Yoga game: the guide on the right shows a pose; click each of the
-- heroine's body parts on the left until it is in the guide's pose. Each
-- part is a box around its joint, all of a figure's boxes side by side (see
-- content/tools/minigame_pictures/yoga.py, which draws them; Resources.lua
-- lists them): the head over the neck, the arms beside the shoulders, the
-- legs below the hips. Heads and arms have four poses, legs three.

-- Where each part's box sits from a figure's top left corner.
local places = {
    head = { 190, 0 }, arm_left = { 40, 10 }, arm_right = { 300, 10 }, leg_left = { 100, 390 },
    leg_right = { 260, 390 },
}
local function part(class, figure, name, left, top, extra)
    local description = { class = class, image = figure .. "_" .. name .. ":yoga_minigame",
                          x = left + places[name][1], y = top + places[name][2] }
    for key, value in pairs(extra or {}) do description[key] = value end
    return description
end
local function guide(name)
    return part("Sprite", "guide", name, 120, -320, { ok_image = "guide_ok_" .. name .. ":yoga_minigame" })
end
local function heroine(name)
    return part("Button", "velmirra", name, -640, -320)
end

-- The mat and both torsos, under the parts.
local shapes = {
    { image = "mat:yoga_minigame", x = -750, y = 380, visible = true },
    { image = "velmirra_torso:yoga_minigame", x = -640 + 160, y = -320 + 150, visible = true },
    { image = "guide_torso:yoga_minigame", x = 120 + 160, y = -320 + 150, visible = true },
}

Yoga = {
    heartPoints = 10,
    hideCursor = false,
    velmirra_head = heroine("head"),
    velmirra_hands_left = heroine("arm_left"),
    velmirra_right_hands = heroine("arm_right"),
    velmirra_legs_left = heroine("leg_left"),
    velmirra_right_legs = heroine("leg_right"),
    guide_head = guide("head"),
    guide_hands_left = guide("arm_left"),
    guide_right_hands = guide("arm_right"),
    guide_legs_left = guide("leg_left"),
    guide_right_legs = guide("leg_right"),
    -- Poses by part: head, left arm, right arm, left leg, right leg.
    variations = {
        { difficulty = "easy", hearts = { 30000, 20000, 10000 }, shapes = shapes,
          starting_position = { 0, 0, 0, 0, 0 }, passcode = { 0, 1, 1, 0, 0 } },
        { difficulty = "medium", hearts = { 27000, 18000, 9000 }, shapes = shapes,
          starting_position = { 0, 0, 0, 0, 0 }, passcode = { 3, 2, 2, 0, 1 } },
        { difficulty = "hard", hearts = { 25000, 16000, 8000 }, shapes = shapes,
          starting_position = { 1, 3, 0, 0, 2 }, passcode = { 3, 1, 2, 2, 1 } },
    },
}
