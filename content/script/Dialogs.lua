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

-- The tutorial hint: a panel beside what it points at, its header, the
-- hint's text and, for tips, an OK button; one of the four corner arrows
-- bobs towards the target. The game places it and fits its height to the
-- text; it is always the dialog "DIALOG_HINT", by which the game finds the
-- open hint.
local function hintArrow(name, rotation)
    return { class = "Sprite", name = name, image = "hint_arrow:default", anchor = "bottom", rotation = rotation,
             visible = false }
end
dialogs.hint = {
    class = "HintDialog",
    name = "DIALOG_HINT",
    image = "dialog_panel:default",
    width = 900,
    height = 260,
    originalWidth = 900,
    originalHeight = 260,
    minHeight = 260,
    okButtonBottomOffsetY = 110,
    children = {
        labelAt(nil, "main_font:fonts", 0, 40,
                { name = "tipHeader_Label", textSize = 48, align = "center", anchor = "top", color0 = "white" }),
        labelAt(nil, "main_font:fonts", 0, 120,
                { name = "tipText_Label", textSize = 40, align = "center", anchor = "top", maxWidth = 700,
                  wrapStyle = "word", color0 = "black" }),
        { class = "Button", name = "OK_Button", image = "button:default", anchor = "center", y = 150,
          label = { class = "Label", textId = "BUTTON_OK", font = "main_font:fonts", textSize = 48,
                    color0 = "white" } },
        -- Each corner's arrow points away from the panel, towards the target.
        hintArrow("arrow_topLeft", 2.3561945),
        hintArrow("arrow_topRight", 3.9269908),
        hintArrow("arrow_botLeft", 0.7853982),
        hintArrow("arrow_botRight", 5.4977871),
    },
}

-- The picture of the level's hint arrows (Hints); its tip is its bottom.
hintArrowAnimation = "hint_arrow:default"
