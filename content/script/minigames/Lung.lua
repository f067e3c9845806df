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
    variations = {
        { difficulty = "easy", hearts = { 25000, 18000, 12000 }, shapes = {
            chest(), spot(-200, 0), spot(180, 250),
            circle(-200, 0, 0), circle(180, 250, 1), circle(-180, 320, -1), circle(200, -60, -1),
        } },
        { difficulty = "medium", hearts = { 25000, 18000, 12000 }, shapes = {
            chest(), spot(-220, -60), spot(200, 120), spot(-150, 330),
            circle(-220, -60, 0), circle(200, 120, 1), circle(-150, 330, 2),
            circle(220, -140, -1), circle(-230, 150, -1), circle(170, 360, -1),
        } },
        { difficulty = "hard", hearts = { 24000, 17000, 11000 }, shapes = {
            chest(), spot(-200, 60), spot(220, -40), spot(180, 330),
            circle(-250, 10, 0), circle(-150, 110, 0), circle(220, -40, 1), circle(180, 330, 2),
            circle(-230, -130, -1), circle(110, 130, -1), circle(-170, 370, -1), circle(260, 190, -1),
        } },
    },
}
