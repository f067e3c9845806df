-- The cards around a shift, written in the window's units (2048 x 1536 on a
-- 4:3 screen): the result card at the end of a shift, the notice that the
-- shift has closed, and the title card of each episode. Their pictures come
-- from content/tools/make_cards.py, their sounds from make_sounds.sh.
dialogs = dialogs or {}

local font = "main_font:fonts"

local function label(name, textId, x, y, size, extra)
    local description = labelAt(textId, font, x, y, { name = name, textSize = size, align = "center",
                                                     anchor = "center", color0 = "black" })
    for key, value in pairs(extra or {}) do description[key] = value end
    return description
end

local function picture(name, image, x, y, extra)
    local description = spriteAt(image, x, y, { name = name, anchor = "center" })
    for key, value in pairs(extra or {}) do description[key] = value end
    return description
end

-- The marks of the three stars along the bar (which runs from x -280 to
-- 520 of the score window): the star, its empty mark below it, and its
-- reward box under the bar.
local starX = { -40, 200, 440 }
local barY = 300

local function star(n)
    return picture(n .. "star", "card_star:cards", starX[n], barY, { visible = false, children = {
        picture("star_efect0", "card_star_glow:cards", 60, 60, { alpha = 0.5 }),
        picture("star_efect1", "card_star_glow:cards", 60, 60, { alpha = 0.4, scale = 0.8 }),
        picture("star_efect2", "card_star_glow:cards", 60, 60, { alpha = 0.3, scale = 0.6 }),
        { class = "Sprite", name = "star", x = 60, y = 60 },
    } })
end

local function counter(n)
    return picture("score" .. n .. "_counter", "card_counter:cards", starX[n], barY + 110, { children = {
        picture("star" .. n .. "_coin", "coin_little:cards", 36, 30),
        label("score" .. n, nil, 120, 30, 40),
    } })
end

local function button(name, image, textId, x)
    return {
        class = "Button",
        name = name,
        image = image,
        anchor = "center",
        x = x,
        y = 946,
        label = { class = "Label", textId = textId, font = font, textSize = 48, color0 = "white" },
    }
end

local windowChildren = {
    picture("maren", "card_heroine_1:cards", -470, 420),
    { class = "Sprite", name = "score_container", x = 120, y = 170, width = 700, height = 80 },
    label("score_text", "LEVEL_DONE_SCORE", -150, 170, 56),
    label("score", nil, 60, 170, 56),
    spriteAt("card_bar_back:cards", -280, barY, { name = "bar_back", anchor = "left" }),
    spriteAt("card_bar:cards", -280, barY, { name = "bar", anchor = "left" }),
}
for n = 1, 3 do
    table.insert(windowChildren, picture(n .. "star_empty", "card_star_empty:cards", starX[n], barY))
    table.insert(windowChildren, star(n))
    table.insert(windowChildren, counter(n))
end
for _, child in ipairs({
    picture("money_container", "card_counter:cards", 120, 560, { width = 300, children = {
        picture("money_coin", "coin_little:cards", 40, 30),
        label("money", nil, 170, 30, 44),
        label("money_add", nil, 170, -40, 44, { color0 = "green" }),
    } }),
    picture("challenge_check_empty", "card_check_empty:cards", 360, 560, { visible = false }),
    picture("challenge_check", "card_check:cards", 360, 560, { visible = false }),
    picture("mouse_empty", "card_mouse_empty:cards", 480, 560),
    picture("mouse", "card_mouse:cards", 480, 560, { mouseSound = "mouse_found:sound" }),
    button("continue", "button:ui", "LEVEL_DONE_CONTINUE", 0),
    button("retry", "button_green:ui", "BUTTON_RETRY", 230),
    button("share", "button:ui", "BUTTON_SHARE", 0),
}) do
    table.insert(windowChildren, child)
end

dialogs.levelDone = {
    class = "LevelDoneDialog",
    name = "levelDone",
    anchor = "center",
    displayScoreDuration = 2000,
    offsetY = 0,
    children = {
        spriteAt("card_window:cards", 0, -620, {
            name = "score_window",
            anchor = "top",
            endScene1StarReachedSound = "1star_score_reached:sound",
            endScene2StarReachedSound = "2star_score_reached:sound",
            endScene3StarReachedSound = "3star_score_reached:sound",
            completed1StarMarenImage = "card_heroine_1:cards",
            completed2StarMarenImage = "card_heroine_2:cards",
            completed3StarMarenImage = "card_heroine_3:cards",
            failedMarenImage = "card_heroine_failed:cards",
            completedSound = "level_done:sound",
            failedSound = "level_failed:sound",
            endSceneMoneyCountSound = "money_count:sound",
            children = windowChildren,
        }),
        spriteAt("card_header:cards", 0, -640, {
            name = "header",
            anchor = "center",
            completedTextId = "LEVEL_DONE_WON",
            tryAgainTextId = "LEVEL_DONE_LOST",
            children = {
                label("header_shadow", nil, 503, 73, 44, { color0 = "black", maxWidth = 820 }),
                label("header_text", nil, 500, 70, 44, { color0 = "white", maxWidth = 820 }),
            },
        }),
    },
}

-- The last story day of each episode ends with the trophy arpeggio in place
-- of the plain fanfare.
endLevelJingle = {
    rest1 = { day5 = { sound = "trophy_unlocked:sound" } },
    rest2 = { day5 = { sound = "trophy_unlocked:sound" } },
}

-- The notice that the shift has closed: its ribbon and caption pop in
-- from nothing.
dialogs.shift_close = {
    class = "ShiftClosedDialog",
    name = "shift_close",
    anchor = "center",
    initialAnimValues = { scale = 0, alpha = 0 },
    children = {
        picture("back", "card_back:cards", 0, -200),
        label("level_closed", "LEVEL_CLOSED", 0, -210, 72, { color0 = "white" }),
    },
}

-- The title card of each episode: the word and number, and the room's
-- title written across the screen.
for episode = 1, #(episodeLevels or {}) do
    dialogs["episode_title_" .. episode] = {
        class = "EpisodeDialog",
        name = "episode_title_" .. episode,
        anchor = "center",
        children = {
            picture("back", "episode_back:cards", 0, 700),
            label("header", "EPISODE_HEADER", 0, 560, 56, { color0 = "white" }),
            label("title", nil, 0, 720, 96, { color0 = "white" }),
        },
    }
end
