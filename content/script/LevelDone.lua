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

-- The score window is placed by its top edge: its children stand around
-- the middle of that edge (x from -650 to 650, y from 0 down to 1060, deep
-- enough for the buttons the card puts at y 946 and 950), and every other
-- box places its children around its own middle. Each of its figures and
-- marks has a word beside it that says what it is.
--
-- The marks of the three stars along the bar (which runs from x -400 to
-- 400 of the score window): the star, its empty mark, and its reward box
-- under the bar.
local starX = { -160, 80, 320 }
local barY = 300

-- A star is presented by moving it to (0, 200) of its parent: each stands
-- in a holder of its own 200 above its mark, so that it comes to rest on
-- the mark. Drawn at twice the mark's size, it shows at half size, the
-- scale the presentation gives it; its glows turn around its middle.
local function star(n)
    return { class = "Sprite", name = n .. "star_place", x = starX[n], y = barY - 200, children = {
        picture(n .. "star", "card_star:cards", 0, 200, { scale = 0.5, visible = false, children = {
            picture("star_efect0", "card_star_glow:cards", 0, 0, { alpha = 0.5 }),
            picture("star_efect1", "card_star_glow:cards", 0, 0, { alpha = 0.4, scale = 0.8 }),
            picture("star_efect2", "card_star_glow:cards", 0, 0, { alpha = 0.3, scale = 0.6 }),
            { class = "Sprite", name = "star" },
        } }),
    } }
end

-- A star's reward: the coin at the box's left end, inside it at the
-- narrower width of a challenge shift too, the amount beside it. The row of
-- rewards has its caption left of the first box.
local function counter(n)
    return picture("score" .. n .. "_counter", "card_counter:cards", starX[n], barY + 110, { children = {
        picture("star" .. n .. "_coin", "coin_little:cards", -44, 0),
        label("score" .. n, nil, 28, 0, 40),
    } })
end

-- A word under a mark, which goes wherever the mark goes.
local function caption(name, textId)
    return label(name, textId, 0, 72, 32)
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

-- The score's caption and figure are set side by side around the middle of
-- their container; their x only gives the gaps around them.
local windowChildren = {
    -- Her face says nothing until the count-up has said how it went.
    picture("maren", "card_heroine_0:cards", -480, 600),
    { class = "Sprite", name = "score_container", anchor = "center", x = 0, y = 170, width = 700, height = 80,
      children = {
          label("score_text", "LEVEL_DONE_SCORE", -10, 0, 56),
          label("score", nil, 10, 0, 56),
      } },
    spriteAt("card_bar_back:cards", -400, barY, { name = "bar_back", anchor = "left" }),
    spriteAt("card_bar:cards", -400, barY, { name = "bar", anchor = "left" }),
}
for n = 1, 3 do
    table.insert(windowChildren, picture(n .. "star_empty", "card_star_empty:cards", starX[n], barY))
    table.insert(windowChildren, counter(n))
end
table.insert(windowChildren, label("rewards_caption", "LEVEL_DONE_REWARDS", starX[1] - 125, barY + 110, 36,
                                   { anchor = "right", align = "right" }))
-- The stars over the reward boxes, so that their glows show whole.
for n = 1, 3 do table.insert(windowChildren, star(n)) end
-- The money under the stars' rewards, the figure of each reward popping up
-- just above it; below them the challenge's check and the mouse, which moves
-- to the middle when there is no check to show.
for _, child in ipairs({
    picture("money_container", "card_counter:cards", 0, 540, { width = 300, children = {
        label("money_caption", "LEVEL_DONE_EARNED", -215, 0, 40, { anchor = "right", align = "right" }),
        picture("money_coin", "coin_little:cards", -110, 0),
        label("money", nil, 0, 0, 44),
        label("money_add", nil, 0, -62, 44, { color0 = "green" }),
    } }),
    picture("challenge_check_empty", "card_check_empty:cards", -110, 680,
            { visible = false, children = { caption("challenge_caption", "LEVEL_DONE_CHALLENGE") } }),
    picture("challenge_check", "card_check:cards", -110, 680,
            { visible = false, children = { caption("challenge_caption", "LEVEL_DONE_CHALLENGE") } }),
    picture("mouse_empty", "card_mouse_empty:cards", 110, 680,
            { children = { caption("mouse_caption", "LEVEL_DONE_MOUSE") } }),
    picture("mouse", "card_mouse:cards", 110, 680, { mouseSound = "mouse_found:sound" }),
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
                -- On the ribbon's band, which lies a little above its middle.
                label("header_shadow", nil, 3, -3, 44, { color0 = "black", maxWidth = 760 }),
                label("header_text", nil, 0, -6, 44, { color0 = "white", maxWidth = 760 }),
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
-- from nothing, a little above the middle of the screen.
dialogs.shift_close = {
    class = "ShiftClosedDialog",
    name = "shift_close",
    anchor = "center",
    autoCenter = true,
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
