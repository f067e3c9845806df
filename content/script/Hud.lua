-- The game scene's head-up display, written in the window's units (2048 x
-- 1536 on a 4:3 screen). The level controller finds its parts by name and
-- lays out the bar with the window: the bar's origin is the middle of the
-- screen's bottom edge, so its children sit at x from -width/2 (the left
-- edge) to width/2 (the right edge) and at y up to 0 (the bottom edge).
-- Children are placed from their parent's own point (its anchor), not
-- from its top left corner.
-- Along the bar, from the left: the menu button, the shift's title, the
-- heroine's tray, the shift clock and, in the middle of what is left, the
-- score with its bar of three stars. The HUD sprite itself carries nothing
-- of its own: everything fits the window through the bar. The bar stays
-- hidden until the shift's first story has ended.
scenes = scenes or {}

local font = "main_font:fonts"
local ink = { r = 0.14, g = 0.19, b = 0.23 }

-- Widths the bar's layout measures.
local clockWidth = 200
local trayWidth = 300
local titleWidth = 200
local scoreWidth = 560
local scoreBarY = 20

local function label(name, textId, x, y, size, extra)
    local description = labelAt(textId, font, x, y, { name = name, textSize = size, color0 = ink })
    for key, value in pairs(extra or {}) do description[key] = value end
    return description
end

-- A star mark on the score bar and the threshold written above it; the
-- level puts both at the star's place.
local function star(n)
    return { class = "Sprite", name = n .. "star_indicator", image = "star1:gamescene", anchor = "left",
             x = 0, y = scoreBarY },
           label(n .. "star_score", nil, 0, -57, 28, { anchor = "left" })
end

local star1, score1 = star(1)
local star2, score2 = star(2)
local star3, score3 = star(3)

local gameScene = scenes.game or {}
scenes.game = gameScene

-- The challenge bar stands at the screen's right edge (the bar puts itself
-- there when it is made and whenever the window changes): its panel with
-- the rule's text slides in from beyond the edge, the round part with the
-- rule's icon in the middle of its progress ring left of it. Both keep a
-- gap from the edge: the panel's picture is clear for its first 16 units,
-- so that closed the round part stands that far inside while the panel
-- waits wholly beyond the edge, and open the panel stops as far inside.
-- The ring's step marks go round the whole ring from its bottom, where its
-- fill starts. It lies over the ward's floor between the potted plant and
-- the table below it, clear of both.
local barEdgeGap = 16
local panelLead = 16
local panelWidth = 600
local challengeBar = { class = "ChallengeBar", name = "challenge_bar", x = 2048, y = 580,
    openX = -(panelLead + panelWidth + barEdgeGap), closedX = -barEdgeGap, radius = 54, arc = 2 * math.pi,
    children = {
    { class = "Button", name = "slider", image = "challenge_panel:gamescene", x = 0, y = 0, children = {
        -- The rule's text wraps within the panel.
        label("text", nil, panelLead + 36, 64, 30, { anchor = "left", maxWidth = panelWidth - 72, wrapStyle = "word" }),
    } },
    { class = "Button", name = "circle", image = "challenge_circle:gamescene", anchor = "center", children = {
        -- Round the circle's own middle, its anchor.
        { class = "Sprite", name = "gutter", image = "challenge_gutter:gamescene", anchor = "center", x = 0, y = 0 },
        { class = "ThresholdSprite", name = "bar", image = "challenge_ring:gamescene", thresholdMask = "challenge_fill",
          section = "gamescene", anchor = "center", x = 0, y = 0 },
        -- Inside the ring, so that the closed bar still tells its rule.
        { class = "Sprite", name = "icon", image = "challenge-icon2:ward", anchor = "center", x = 0, y = 0 },
    } },
} }

gameScene.guiHud = { class = "Sprite", name = "gui_hud", children = { challengeBar } }

gameScene.guiBar = { class = "Sprite", name = "gui_bar", children = {
    { class = "Sprite", name = "bar_background", image = "hud_bar:gamescene", anchor = "bottom", x = 0, y = 0 },
    -- Left of the middle.
    { class = "Button", name = "menu", image = "hud_menu:gamescene", x = -1014, y = -140,
      onClick = function(self) if scene and scene.cpp_handleCommand then scene:cpp_handleCommand("menu", self) end end },
    { class = "Sprite", name = "episode_container", anchor = "top", width = titleWidth, height = 130,
      x = -700, y = -150, children = {
        -- Stood on its middle, as the level stands the daily shift's title
        -- that replaces it: both read on the same line.
        label("episode_text", "EPISODE", 0, 40, 40, { anchor = "center", align = "center" }),
        label("episode_value", nil, 0, 66, 48, { anchor = "top", align = "center" }),
    } },
    { class = "Sprite", name = "trayContainer", width = trayWidth, height = 110, x = -trayWidth, y = -124,
      children = {
        -- Products landing on it dip it from where it rests; the shift
        -- gives it its size ("maxTraySize").
        { class = "Tray", name = "tray", originalY = 0 },
    } },
    -- The clock: the day gone by fills the dial clockwise behind the hand.
    { class = "Sprite", name = "clock_frame_w", width = clockWidth, height = 164, x = 0, y = -164, children = {
        { class = "Sprite", name = "clock_frame", image = "clock_frame:gamescene", anchor = "center",
          x = clockWidth / 2, y = 82 },
        { class = "ThresholdSprite", name = "clock_frame_passed", image = "clock_passed:gamescene",
          thresholdMask = "clock_mask", section = "gamescene", anchor = "center", x = clockWidth / 2, y = 82 },
        { class = "Sprite", name = "clock_pointer_shadow", image = "clock_pointer_shadow:gamescene",
          anchor = "bottom", x = clockWidth / 2 + 4, y = 86 },
        { class = "Sprite", name = "clock_pointer", image = "clock_pointer:gamescene", anchor = "bottom",
          x = clockWidth / 2, y = 82 },
    } },
    -- Right of the clock: the score, centred in the space left.
    { class = "Sprite", name = "rightContainer", x = 512, y = 0, children = {
        { class = "Sprite", name = "score_container", width = scoreWidth, height = 168, x = 0, y = -168,
          children = {
            label("score_text", "SCORE", 20, 4, 36),
            label("score_value", nil, 164, 4, 36),
            -- The thresholds stand above the bar, the stars on it.
            { class = "Sprite", name = "scorebar_container", width = 480, height = 60, x = 40, y = 118,
              children = {
                { class = "Sprite", name = "score_bar_back", image = "score_bar_back:gamescene", anchor = "left",
                  x = 0, y = scoreBarY },
                { class = "Sprite", name = "score_bar", image = "score_bar:gamescene", anchor = "left",
                  x = 0, y = scoreBarY },
                star1, star2, star3, score1, score2, score3,
            } },
        } },
    } },
    -- At the right edge: where a found mouse would show.
    { class = "Sprite", name = "mouseContainer", anchor = "topRight", x = 1014, y = -140, children = {
        { class = "Sprite", name = "gui_mouse" },
    } },
} }

-- The choice before a shift: its title, the map and the shop at the left,
-- and the button that starts the shift at the right.
gameScene.menuBar = { class = "Sprite", name = "menu_bar", children = {
    { class = "Sprite", name = "menu_bar_background", image = "hud_bar:gamescene", anchor = "bottom", x = 0, y = 0 },
    label("episode_choice_text", nil, -280, -110, 48, { anchor = "top", align = "center" }),
    { class = "Button", name = "map", image = "button:default", x = -1024, y = -164,
      label = { class = "Label", textId = "MENU_BAR_MAP", font = font, textSize = 48, color0 = "white" } },
    { class = "Button", name = "shop", image = "button:default", anchor = "center", x = 260, y = -84,
      label = { class = "Label", textId = "MENU_BAR_SHOP", font = font, textSize = 48, color0 = "white" } },
    { class = "Button", name = "choice_continue", image = "button:default", anchor = "center", x = 760, y = -84,
      label = { class = "Label", textId = "MENU_BAR_CONTINUE", font = font, textSize = 48, color0 = "white" } },
} }

-- The level's own corner widgets, kept at one place and size on the
-- screen: the story's skip button at the bottom right and the blinking
-- invitations to click on at the bottom middle. Each starts unseen; the
-- level fades them in when a story wants them.
blueprints = blueprints or {}

-- The level's stands over the pale floor of a ward: white letters outlined
-- in ink read on it as on the dark bar below.
blueprints.click_to_continue = labelAt("CLICK_TO_CONTINUE", "main_stroke_font:fonts", 0, 0,
    { textSize = 48, anchor = "bottom", align = "center", color0 = "white",
      color1 = { r = 0.14, g = 0.19, b = 0.23 }, alpha = 0 })
blueprints.click_to_continue_minigame = labelAt("CLICK_TO_CONTINUE", font, 0, 0,
    { textSize = 48, anchor = "bottom", align = "center", color0 = "white", alpha = 0 })
-- The skip button's word stands left of its arrows: its right border keeps
-- the arrows' part of the picture (72 of its 240 units) out of the room
-- the caption is centred and shrunk in. The cut-scenes' skip has the same
-- word.
blueprints.skip_story = { class = "Button", image = "skip_story:gamescene", anchor = "bottomRight", alpha = 0,
    borderRight = 72,
    label = { class = "Label", textId = "CINEMATIC_SKIP", font = font, textSize = 40, color0 = "white" } }
