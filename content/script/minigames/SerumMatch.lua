-- The serum game (id "serummatch"): click the vials the recipe's signs show,
-- in any order, then hold the button to fill the syringe and let go on the
-- green mark. Laid out around the frame's centre: the recipe board at the
-- top, the six vials on the table below it, the syringe (needle up, the
-- serum filling its barrel downwards from y -330) at the right. Every colour
-- carries a symbol of its own on its vial and its sign. The pictures are
-- drawn by content/tools/minigame_pictures/serummatch.py.
local section = ":serum_match_minigame"

local function vial(colour, index)
    return { class = "Button", name = "vial_" .. colour, col = colour, image = "vial_" .. colour .. section,
             anchor = "center", x = -800 + 170 * index, y = 300, width = 120, height = 240, fireOnDown = true }
end

-- The syringe and the serum; the mark at `mark` below the barrel's top.
local function shapes(mark)
    return {
        { image = "serum_backdrop" .. section, anchor = "center", x = 0, y = 80, visible = true },
        { image = "lab_table" .. section, x = -880, y = 420, visible = true },
        { image = "syringe_back" .. section, x = 540, y = -480, visible = true },
        { name = "serum", image = "serum" .. section, isLiquid = true, x = 600, y = -330, width = 100, height = 0 },
        { image = "syringe_front" .. section, x = 540, y = -480, visible = true },
        { image = "green_mark" .. section, isGreenMark = true, anchor = "left", x = 570, y = -330 + mark,
          visible = true },
    }
end

-- The signs centred on the recipe board.
local function startFor(recipe)
    return { x = -230 - (#recipe - 1) * 75, y = -360 }
end

local easy = { "red", "blue" }
local medium = { "yellow", "green", "purple" }
local hard = { "orange", "blue", "red", "orange" }

SerumMatch = {
    heartPoints = 10,
    hideCursor = false,
    spacing_between_signs = 150,
    shadow_offset = 115,
    shadow = { class = "Sprite", image = "vial_shadow" .. section, anchor = "center" },
    vial_blue = vial("blue", 0),
    vial_yellow = vial("yellow", 1),
    vial_purple = vial("purple", 2),
    vial_orange = vial("orange", 3),
    vial_red = vial("red", 4),
    vial_green = vial("green", 5),
    variations = {
        { difficulty = "easy", hearts = { 30000, 20000, 10000 }, recipe = easy, starting_point = startFor(easy),
          shapes = shapes(250) },
        { difficulty = "medium", hearts = { 26000, 17000, 8000 }, recipe = medium,
          starting_point = startFor(medium), shapes = shapes(380) },
        { difficulty = "hard", hearts = { 22000, 14000, 6000 }, recipe = hard, starting_point = startFor(hard),
          shapes = shapes(500) },
    },
}
