-- The demo's scenes. The splash scene shows the hospital, a nurse walking in
-- place and the title. They are components: the branding's pictures, which
-- the scene adds as components too, stand over them.
scenes = scenes or {}

scenes.splash = {
    class = "SplashScene",
    name = "splash",
    components = {
        spriteAt("splash_background:splash", 0, 0, { name = "background" }),
        spriteAt("nurse_walk:splash", 1640, 960, { name = "nurse", frameTime = 150 }),
        labelAt("SPLASH_TITLE", "main_font:fonts", 1024, 80,
                { name = "title", textSize = 96, align = "center", anchor = "top", color0 = "white" }),
        labelAt("SPLASH_HINT", "main_font:fonts", 1024, 1400,
                { name = "hint", textSize = 48, align = "center", anchor = "top", color0 = "white" }),
    },
    onActivate = function(self)
        local hint = self.getChild and self:getChild("hint")
        if hint and hint.addSequentialAnimation then
            hint:addSequentialAnimation(animations.fadeIn)
        end
    end,
}
