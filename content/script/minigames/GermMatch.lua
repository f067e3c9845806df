-- The germ hunting game: click every germ of the kinds on the plates at the
-- right, each plate counting down; any other germ turns red. The counters
-- come after the germs and in kind order (the first counts kind 0, the next
-- kind 1, ...), since each counts the germs listed before it. Its pictures
-- are listed in Resources.lua, its texts in Text.lua.

local font = "main_font:fonts"
local sheet = ":germ_match_minigame"

-- The places on the dish, row by row; a variation puts a germ of a kind on
-- each place or leaves it empty (-1).
local places = {
    { -530, -170 }, { -330, -170 }, { -130, -170 }, { 70, -170 },
    { -680, 0 }, { -480, 0 }, { -280, 0 }, { -80, 0 }, { 120, 0 }, { 270, 0 },
    { -600, 170 }, { -400, 170 }, { -200, 170 }, { 0, 170 }, { 200, 170 },
    { -480, 330 }, { -280, 330 }, { -80, 330 }, { 100, 330 },
}
local plateY = { -200, -20, 160 }

local function shapes(kinds, hunted)
    local list = { { image = "germ_dish" .. sheet, anchor = "center", x = -230, y = 70 } }
    for i, kind in ipairs(kinds) do
        if kind >= 0 then
            table.insert(list, { class = "Button", isButton = true, germ_id = kind, image = "germ" .. kind .. sheet,
                                 anchor = "center", x = places[i][1], y = places[i][2] })
        end
    end
    for kind = 0, hunted - 1 do
        local y = plateY[kind + 1]
        table.insert(list, { image = "germ_plate" .. sheet, anchor = "center", x = 690, y = y })
        table.insert(list, { image = "germ" .. kind .. sheet, anchor = "center", x = 625, y = y, scale = 0.7 })
        table.insert(list, labelAt(nil, font, 755, y, { isLabel = true, germ_id = kind, textSize = 72,
                                                        align = "center", anchor = "center", color0 = "black" }))
    end
    return list
end

GermMatch = {
    heartPoints = 10,
    hideCursor = false,
    variations = {
        { difficulty = "easy", hearts = { 35000, 22000, 10000 },
          shapes = shapes({ 0, -1, 1, -1, 2, -1, 3, 0, -1, 1, -1, 1, -1, 2, -1, 0, -1, 3, -1 }, 2) },
        { difficulty = "medium", hearts = { 35000, 20000, 8000 },
          shapes = shapes({ 0, 3, 1, 2, 4, 1, 0, 3, 2, -1, 1, -1, 4, 0, 3, -1, 2, -1, -1 }, 3) },
        { difficulty = "hard", hearts = { 40000, 22000, 8000 },
          shapes = shapes({ 0, 3, 1, 2, 4, 1, 0, 3, 2, 4, 1, 0, 4, 2, 3, 0, 1, 2, 4 }, 3) },
    },
}
