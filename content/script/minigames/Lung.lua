-- The listening game: circles on the chest to listen at; those over a
-- finding uncover its shadow on the lung. In the hard variation one large
-- finding is heard from two circles, and both count.
local function chest()
    return { class = "Sprite", image = "chest:lung_minigame", anchor = "center", x = 0, y = 130, visible = true }
end
local function spot(x, y)
    return { class = "Sprite", image = "spot:lung_minigame", anchor = "center", x = x, y = y, isSpot = true }
end
local function circle(x, y, reveal)
    return { class = "Button", image = "circle:lung_minigame", anchor = "center", x = x, y = y, isCircle = true,
             revealID = reveal }
end

Lung = {
    heartPoints = 10,
    hideCursor = false,
    -- Every circle lies well inside a lung: the lungs are narrow at the top,
    -- so the circles keep to their wider middle and lower parts.
    variations = {
        { difficulty = "easy", hearts = { 25000, 18000, 12000 }, shapes = {
            chest(), spot(-170, 60), spot(170, 300),
            circle(-170, 60, 0), circle(170, 300, 1), circle(-160, 330, -1), circle(150, 40, -1),
        } },
        { difficulty = "medium", hearts = { 25000, 18000, 12000 }, shapes = {
            chest(), spot(-170, 40), spot(160, 180), spot(-160, 330),
            circle(-170, 40, 0), circle(160, 180, 1), circle(-160, 330, 2),
            circle(150, 20, -1), circle(-165, 190, -1), circle(160, 340, -1),
        } },
        { difficulty = "hard", hearts = { 24000, 17000, 11000 }, shapes = {
            chest(), spot(-162, 145), spot(175, 80), spot(160, 340),
            circle(-175, 80, 0), circle(-150, 210, 0), circle(175, 80, 1), circle(160, 340, 2),
            circle(-125, -50, -1), circle(125, -50, -1), circle(-160, 340, -1), circle(150, 210, -1),
        } },
    },
}
