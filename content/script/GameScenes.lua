-- The game's part of the demo's scenes. The splash gains a sparkle of fairy
-- dust in the sky left of the hospital and a pop when it appears; it shows
-- the branding's pictures and film, then hands over by itself. The map shows
-- a short film of the ward, over and over, and a button that starts the
-- shift.
scenes = scenes or {}

local splash = scenes.splash
if splash then
    splash.children = splash.children or {}
    table.insert(splash.children, {
        class = "ParticleEffect",
        name = "fairy_dust",
        library = "effects",
        section = "particles",
        emitter = "fairy_dust",
        x = 200,
        y = 600,
        loop = true,
    })
    local activate = splash.onActivate
    splash.onActivate = function(self, ...)
        if self.addSequentialAnimation then self:addSequentialAnimation({ sound = "pop:default" }) end
        if activate then return activate(self, ...) end
    end
end

scenes.map = {
    class = "MazScene",
    name = "map",
    children = {
        -- The film is 320 x 240 pixels, shown at twice that size.
        { class = "TheoraVideo", name = "film", file = "video/ward.ogv", x = 704, y = 528, scale = 2 },
    },
    onActivate = function(self)
        local film = self.getChild and self:getChild("film")
        if film then film.looped = true end
    end,
}

-- The map's way into the shift: "Start shift" opens the game scene on the
-- player's current shift (the ward's first day for a new player).
table.insert(scenes.map.children, {
    class = "Button",
    name = "button_level",
    image = "button:default",
    x = 784,
    y = 1120,
    label = { class = "Label", textId = "MAP_START_SHIFT", font = "main_font:fonts", textSize = 48,
              color0 = "white" },
    onClick = function(self) gotoScene("game") end,
})

-- The screen shown while a switch waits: black, "Loading" over a bar that
-- fills as the scene's content arrives (the scene manager fills
-- "barFilled").
scenes.loading = {
    class = "LoadingScene",
    name = "loading",
    children = {
        labelAt("LOADING", "main_font:fonts", 1024, 640,
                { name = "loading_text", textSize = 64, align = "center", anchor = "top", color0 = "white" }),
        { class = "Sprite", name = "barEmpty", draw = "color", color = { r = 0.2, g = 0.24, b = 0.3 },
          x = 624, y = 780, width = 800, height = 24 },
        { class = "Sprite", name = "barFilled", draw = "color", color = { r = 0.45, g = 0.78, b = 0.86 },
          x = 624, y = 780, width = 800, height = 24 },
    },
}
