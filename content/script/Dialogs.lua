-- The dialogs the engine itself opens. "engine_error" tells the player that
-- something could not be done; the scene manager fills in its header and
-- message.
dialogs = dialogs or {}

dialogs.engine_error = {
    class = "Dialog",
    name = "engine_error",
    image = "dialog_panel:default",
    children = {
        labelAt("ENGINE_ERROR_HEADER", "main_font:fonts", 600, 44,
                { name = "header", textSize = 48, align = "center", anchor = "top", color0 = "white" }),
        labelAt(nil, "main_font:fonts", 600, 260,
                { name = "message", textSize = 48, align = "center", anchor = "top", maxWidth = 1040,
                  color0 = "black" }),
        {
            class = "Button",
            name = "button_ok",
            image = "button:default",
            x = 360,
            y = 500,
            -- The button's own label: the button centres it, and the scene
            -- manager's caption ("Retry", "Proceed") is written into it.
            label = { class = "Label", textId = "ENGINE_ERROR_OK", font = "main_font:fonts", textSize = 48,
                      color0 = "white" },
        },
    },
}

-- How long the game's dialogs take to fade out, in ms.
dialogFadeTime = 200

-- The game's own dialogs are written around their centre (their anchor), on
-- the 600 x 360 panel drawn at twice its size; each places its title
-- ("dialogTitle") itself.
local function centredPanel(class, name, children)
    table.insert(children, 1, labelAt(nil, "main_font:fonts", 0, 0,
                                      { name = "dialogTitle", textSize = 48, align = "center", color0 = "white" }))
    return { class = class, name = name, image = "dialog_panel:default", width = 1200, height = 720,
             anchor = "center", autoCenter = true, children = children }
end

local function panelText(textId, y, extra)
    local description = labelAt(textId, "main_font:fonts", 0, y,
                                 { textSize = 48, align = "center", anchor = "top", maxWidth = 1040,
                                   wrapStyle = "word", color0 = "black" })
    for key, value in pairs(extra) do description[key] = value end
    return description
end

local function panelButton(name, textId, x)
    return {
        class = "Button",
        name = name,
        image = "button:default",
        anchor = "center",
        x = x,
        y = 230,
        label = { class = "Label", textId = textId, font = "main_font:fonts", textSize = 48, color0 = "white" },
    }
end

-- The game's question: a title, the question and the two answers. The
-- message is laid out for one line; a longer one grows the dialog and
-- moves the answers down with its bottom edge. The game fills in the texts
-- and gives "yes" its meaning; "no" fades it out.
dialogs.yes_no = centredPanel("YesNoDialog", "yes_no", {
    -- One line of room: a space keeps the empty label one line tall.
    panelText(nil, -110, { name = "message", text = " " }),
    { class = "Sprite", name = "warning", image = "dialog_warning:default", anchor = "center", x = -540, y = -80,
      visible = false },
    panelButton("button_yes", "BUTTON_YES", -260),
    panelButton("button_no", "BUTTON_NO", 260),
})

-- The in-level pause menu until the side menu exists: a small card that
-- says the shift is paused, closed by its button or a click beside it.
local resume = panelButton("close", "MAIN_MENU_RESUME", 0)
resume.onClick = function()
    local menu = scene and scene:getDialog("main_menu")
    if menu then menu:close() end
end
dialogs.main_menu = centredPanel("MazDialog", "main_menu", {
    panelText("MAIN_MENU_PAUSED", -60, { name = "message" }),
    resume,
})
dialogs.main_menu.closeOnClickOutside = true

-- The window a level's cinematic plays in: a card over the screen with the
-- time of day, shown for cinematicDuration ms, after which it takes itself
-- out of the scene and the story goes on (the next cinematic makes a new
-- one).
cinematicDuration = 2500

dialogs.cinematic = {
    class = "Dialog",
    name = "cinematic",
    image = "dialog_panel:default",
    autoCenter = true,
    children = {
        labelAt("CINEMATIC_WARD_MORNING", "main_font:fonts", 600, 220,
                { name = "caption", textSize = 64, align = "center", anchor = "top", maxWidth = 1040,
                  wrapStyle = "word", color0 = "black" }),
    },
    onTick = function(self, ms)
        self.shownMs = (self.shownMs or 0) + ms
        if self.shownMs >= cinematicDuration then scene:removeDialog(self) end
    end,
}

-- The level start card the map opens for a picked day: the day's title, the
-- best score, the three star rewards (coins on a story day, diamonds on a
-- challenge day) over their stars, the rows of the challenge and the hidden
-- mouse, the teaser of the day's goal, and "play". The card fills itself in.
local function starAt(name, image, x)
    return { class = "Sprite", name = name, image = image, anchor = "center", x = x, y = -170 }
end
local function rewardBox(i, x)
    return {
        class = "BorderSprite", name = i .. "reward_layout", image = "ls_box:map_scene", anchor = "center",
        x = x, y = -40, width = 220, height = 90, borderLeft = 24, borderRight = 24, borderTop = 24,
        borderBottom = 24,
        children = {
            { class = "Sprite", name = "coin" .. i, image = "ls_coin:map_scene", anchor = "center", x = -70 },
            { class = "Sprite", name = "diamond_empty" .. i, image = "ls_diamond_empty:map_scene", anchor = "center",
              x = -70 },
            { class = "Sprite", name = "diamond" .. i, image = "ls_diamond:map_scene", anchor = "center", x = -70 },
            labelAt(nil, "main_font:fonts", 20, 0,
                    { name = "reward" .. i .. "star_label", textSize = 40, align = "center", anchor = "center",
                      color0 = "black" }),
        },
    }
end
local function row(name, y, children)
    return { class = "BorderSprite", name = name, image = "ls_row:map_scene", anchor = "center", x = 0, y = y,
             width = 900, height = 80, borderLeft = 24, borderRight = 24, borderTop = 24, borderBottom = 24,
             children = children }
end
local levelStartPlay = panelButton("play", "LEVEL_START_PLAY", 0)
levelStartPlay.y = 290
dialogs.levelStart = centredPanel("LevelStartDialog", "levelStart", {
    { class = "Button", name = "close", image = "button:default", anchor = "center", width = 80, height = 80 },
    starAt("1star_empty", "ls_star_empty:map_scene", -150), starAt("2star_empty", "ls_star_empty:map_scene", 0),
    starAt("3star_empty", "ls_star_empty:map_scene", 150),
    starAt("1star", "ls_star:map_scene", -150), starAt("2star", "ls_star:map_scene", 0),
    starAt("3star", "ls_star:map_scene", 150),
    rewardBox(1, -250), rewardBox(2, 0), rewardBox(3, 250),
    labelAt("LEVEL_START_BEST", "main_font:fonts", -20, -250,
            { name = "score_text", textSize = 40, anchor = "right", color0 = "black" }),
    labelAt(nil, "main_font:fonts", 20, -250, { name = "score", textSize = 40, anchor = "left", color0 = "black" }),
    row("diamond", 50, {
        { class = "Sprite", name = "challenge_icon", anchor = "center", x = -400 },
    }),
    row("mouse_back", 130, {
        { class = "Sprite", name = "mouse", image = "ls_mouse:map_scene", anchor = "center", x = -400 },
    }),
    { class = "Sprite", name = "diamond_mouse", image = "ls_diamond:map_scene", anchor = "center", x = 420, y = 90 },
    { class = "Sprite", name = "reward", image = "ls_reward:map_scene", anchor = "center", x = 480, y = -250 },
    { class = "Sprite", name = "description_layout", draw = "color", color = { r = 0.93, g = 0.96, b = 0.97 },
      anchor = "center", x = 0, y = 200, width = 900, height = 90,
      children = {
          { class = "GameNode", name = "teaser_group", y = 0,
            children = {
                labelAt(nil, "main_font:fonts", 0, -20,
                        { name = "teaser", textSize = 36, align = "center", anchor = "top", maxWidth = 860,
                          wrapStyle = "word", color0 = "black" }),
            } },
      } },
    levelStartPlay,
})
dialogs.levelStart.closeOnClickOutside = true
