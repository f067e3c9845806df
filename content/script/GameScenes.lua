-- The game's part of the demo's scenes. The splash gains a sparkle of fairy
-- dust in the sky left of the hospital, a pop when it appears and a button to
-- the map; the map is still an empty scene.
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
        x = 100,
        y = 300,
        loop = true,
    })
    table.insert(splash.children, {
        class = "Button",
        name = "button_map",
        image = "button:default",
        x = 392,
        y = 560,
        children = {
            labelAt("SPLASH_TO_MAP", "main_font:fonts", 120, 22,
                    { name = "label", textSize = 24, align = "center", color0 = "white" }),
        },
        onClick = function(self) gotoScene("map") end,
    })

    local activate = splash.onActivate
    splash.onActivate = function(self, ...)
        if self.addSequentialAnimation then self:addSequentialAnimation({ sound = "pop:default" }) end
        if activate then return activate(self, ...) end
    end
end

scenes.map = {
    class = "Scene",
    name = "map",
}
