-- The dialog at the end of a shift, written in the window's units (2048 x
-- 1536 on a 4:3 screen): its title, whether the shift was won, the stars
-- reached, the score and the button that closes the day. The dialog fills
-- in "result_text", "star1" to "star3" and "score_value"; "continue" goes on.
dialogs = dialogs or {}

local font = "main_font:fonts"

local function star(n, x)
    return { class = "Sprite", name = "star" .. n, image = "level_done_star:gamescene", anchor = "top", x = x, y = 230 }
end

dialogs.levelDone = {
    class = "LevelDoneDialog",
    name = "levelDone",
    image = "dialog_panel:default",
    autoCenter = true,
    children = {
        labelAt("LEVEL_DONE_TITLE", font, 600, 44,
                { name = "title", textSize = 48, align = "center", anchor = "top", color0 = "white" }),
        labelAt(nil, font, 600, 150,
                { name = "result_text", textSize = 44, align = "center", anchor = "top", maxWidth = 1040,
                  wrapStyle = "word", color0 = "black" }),
        star(1, 440), star(2, 600), star(3, 760),
        labelAt("LEVEL_DONE_SCORE", font, 580, 380,
                { name = "score_text", textSize = 48, anchor = "topRight", color0 = "black" }),
        labelAt(nil, font, 620, 380, { name = "score_value", textSize = 48, color0 = "black" }),
        {
            class = "Button",
            name = "continue",
            image = "button:default",
            x = 360,
            y = 520,
            label = { class = "Label", textId = "LEVEL_DONE_CONTINUE", font = font, textSize = 48, color0 = "white" },
        },
    },
}
