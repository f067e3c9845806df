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

-- The game's question: a title, the question and the two answers. The
-- game fills in the texts and gives "yes" its meaning; "no" closes it.
local function answer(name, textId, x)
    return {
        class = "Button",
        name = name,
        image = "button:default",
        x = x,
        y = 500,
        label = { class = "Label", textId = textId, font = "main_font:fonts", textSize = 48, color0 = "white" },
    }
end

dialogs.yes_no = {
    class = "YesNoDialog",
    name = "yes_no",
    image = "dialog_panel:default",
    autoCenter = true,
    children = {
        labelAt(nil, "main_font:fonts", 600, 44,
                { name = "dialogTitle", textSize = 48, align = "center", anchor = "top", color0 = "white" }),
        labelAt(nil, "main_font:fonts", 600, 260,
                { name = "message", textSize = 48, align = "center", anchor = "top", maxWidth = 1040,
                  color0 = "black" }),
        answer("button_yes", "BUTTON_YES", 120),
        answer("button_no", "BUTTON_NO", 640),
    },
}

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
