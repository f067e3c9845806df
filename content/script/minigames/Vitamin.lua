-- The Vitamin game: click the numbered vitamins in the order the arrow
-- tells. The pill box's six wells show the vitamins already given; each
-- right click ticks an empty well, from the last one backwards when the
-- order is ascending, from the first one when it is descending. Its
-- pictures are drawn by content/tools/minigame_pictures/vitamin.py.
local section = ":vitamin_minigame"
local wells = 6

local function shapes(numbers, places)
    local list = {
        { class = "Sprite", image = "vitamin_table" .. section, anchor = "center", x = 0, y = 130 },
        { class = "Sprite", name = "cresc_arrow", image = "cresc_arrow" .. section, anchor = "center", x = 0,
          y = -420 },
        { class = "Sprite", name = "desc_arrow", image = "desc_arrow" .. section, anchor = "center", x = 0,
          y = -420 },
        { class = "Sprite", image = "vitamin_tray" .. section, anchor = "center", x = 0, y = -230 },
    }
    for well = 1, wells do
        local x = -400 + 160 * (well - 1)
        table.insert(list, { isFilled = true, image = "vitamin_slot_filled" .. section, anchor = "center", x = x,
                             y = -230 })
        table.insert(list, { isCheckmark = true, image = "vitamin_check" .. section, anchor = "center", x = x,
                             y = -230, visible = false })
    end
    for i, number in ipairs(numbers) do
        table.insert(list, { isButton = true, image = "vitamin_" .. number .. section, anchor = "center",
                             x = places[i][1], y = places[i][2], correct = 0 })
    end
    return list
end

-- The place of each vitamin in the order: its rank among the numbers,
-- smallest first when ascending.
local function ranked(list, numbers, ascending)
    local sorted = {}
    for i, number in ipairs(numbers) do sorted[i] = number end
    table.sort(sorted, function(a, b) if ascending then return a < b end return a > b end)
    local rank = {}
    for place, number in ipairs(sorted) do rank[number] = place end
    for _, shape in ipairs(list) do
        if shape.isButton then shape.correct = rank[tonumber(shape.image:match("vitamin_(%d+)"))] end
    end
    return list
end

local function variation(difficulty, hearts, ascending, numbers, places)
    return { difficulty = difficulty, hearts = hearts, cresc = ascending, numberOfButtons = #numbers,
             shapes = ranked(shapes(numbers, places), numbers, ascending) }
end

Vitamin = {
    heartPoints = 10,
    hideCursor = false,
    variations = {
        variation("easy", { 25000, 17000, 9000 }, true, { 8, 2, 11, 5 },
                  { { -520, 60 }, { 120, 20 }, { -180, 360 }, { 520, 300 } }),
        variation("medium", { 28000, 19000, 10000 }, false, { 3, 12, 7, 9, 4 },
                  { { -600, 80 }, { -100, 20 }, { 420, 60 }, { -330, 380 }, { 300, 390 } }),
        variation("hard", { 30000, 20000, 11000 }, true, { 10, 1, 6, 12, 4, 9 },
                  { { -620, 40 }, { -180, 10 }, { 300, 30 }, { 640, 220 }, { -420, 380 }, { 180, 400 } }),
    },
}
