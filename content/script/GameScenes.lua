-- The game's part of the demo's scenes. The splash gains a sparkle of fairy
-- dust in the sky left of the hospital and a pop when it appears; it shows
-- the branding's pictures and film, then hands over by itself. The map shows
-- the episodes' pages, whose days open the level start card that starts the
-- shift.
scenes = scenes or {}

local splash = scenes.splash
if splash then
    splash.components = splash.components or {}
    table.insert(splash.components, {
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

-- The episode map: a page per episode on the scroller (its stops the pages'
-- middles, 2048 units apart; the limits keep both in reach), the daily
-- challenge's clock with its three diamonds, the currency display, and the
-- buttons to the trophy room, the metagame room, the abilities, the daily
-- challenge, the menu and the pages either side. A button without a handler
-- of its own hands its name to the map as a command.
local function mapButton(name, image, x, y, extra)
    local description = { class = "Button", name = name, image = image, x = x, y = y, anchor = "center" }
    for key, value in pairs(extra or {}) do description[key] = value end
    return description
end
local function clockLabel(name, x, text)
    return labelAt(nil, "main_font:fonts", x, 150, { name = name, text = text, textSize = 36, align = "center",
                                                     anchor = "center", color0 = "black" })
end
scenes.map = {
    class = "MapScene",
    name = "map",
    components = {
        { class = "SwipeSpriteLight", name = "scroll", stops = { 1024, 3072 }, scrollLimitMin = -2048,
          scrollLimitMax = 0 },
        { class = "Sprite", name = "chapterTitle", x = 1024, y = 60 },
        -- The diamonds and coins at the top, as in the room; the map shows
        -- them once it is active (onActivate below).
        { class = "Sprite", name = "hud_counter_group", y = 60, children = {
            mapButton("hud_diamond", "ls_box:map_scene", -160, 0, { children = {
                labelAt(nil, "main_font:fonts", 0, 0, { name = "label", textSize = 40, anchor = "center",
                                                       color0 = "black" }) } }),
            { class = "BorderSprite", name = "hud_coins", image = "ls_box:map_scene", x = 160, y = 0,
              anchor = "center", children = {
                labelAt(nil, "main_font:fonts", 0, 0, { name = "label", textSize = 40, anchor = "center",
                                                       color0 = "black" }),
                spriteAt("ls_coin:map_scene", -80, 0, { name = "coin", anchor = "center" }) } },
            mapButton("diamond_plus", "ls_plus:map_scene", -60, 0),
            mapButton("icon", "little_diamond:map_scene", -250, 0),
        } },
        { class = "Sprite", name = "daily", x = 180, y = 1300, children = {
            mapButton("daily_btn", "daily_clock:map_scene", 0, 0),
            { class = "ThresholdSprite", name = "clock_frame_passed", image = "daily_clock_passed:map_scene",
              anchor = "center", x = 0, y = 0 },
            { class = "Sprite", name = "clock_pointer", image = "daily_pointer:map_scene", anchor = "bottom" },
            { class = "Sprite", name = "clock_pointer_little", image = "daily_pointer_little:map_scene",
              anchor = "bottom" },
            -- The box behind the time left, over which the daily sparkles play.
            { class = "BorderSprite", name = "time_bg", image = "ls_box:map_scene", x = 0, y = 150, width = 220,
              height = 64, anchor = "center" },
            -- The time left as hours:minutes:seconds; the game writes the numbers.
            clockLabel("timeH", -66), clockLabel("timeColonHM", -33, ":"), clockLabel("timeM", 0),
            clockLabel("timeColonMS", 33, ":"), clockLabel("timeS", 66),
            { class = "Sprite", name = "little_diamond_1", image = "little_diamond:map_scene", x = -40, y = -90 },
            { class = "Sprite", name = "little_diamond_2", image = "little_diamond:map_scene", x = 0, y = -100 },
            { class = "Sprite", name = "little_diamond_3", image = "little_diamond:map_scene", x = 40, y = -90 },
        },
          show = function(self) self.visible = true end,
          hide = function(self) self.visible = false end },
        mapButton("trophy", "map_trophy:map_scene", 1968, 80, { anchor = "topRight" }),
        mapButton("metagame", "map_metagame:map_scene", 1800, 80, { anchor = "topRight" }),
        -- The story room, where the decoration book opens.
        mapButton("storyroom", "map_storyroom:map_scene", 1720, 0,
                  { anchor = "topRight", onClick = function() gotoScene("storyroom") end }),
        mapButton("abilities", "button_abilities:map_ui", 1900, 1440),
        mapButton("menu", "map_menu:map_scene", 100, 100),
        -- Turned to point left, the arrow's right edge is the one the map
        -- places 10 units from the window's left edge.
        mapButton("scrollLeft", "map_arrow:map_scene", 10, 768, { anchor = "right", scaleX = -1 }),
        mapButton("scrollRight", "map_arrow:map_scene", 2038, 768, { anchor = "right" }),
    },
    -- The map hides its counters as it is made; a player sees them here.
    onActivate = function(self)
        local counters = self:getChild('hud_counter_group')
        if counters then counters.visible = true end
    end,
}

-- The music's quick change (the map's, and a level's when it asks for it):
-- the old music fades out over half a second while the new one fades in.
musicFadeDelay_quick = 0
musicFadeOut_quick = 500
musicFadeIn_quick = 500

-- The days' shared setup: one group, so that checking a day unchecks the
-- others; a locked day answers a click with a dull knock.
setups = setups or {}
setups.day_button = { group = 1, disabledSound = "minigame_incorrect:sound" }

-- Each room's shop offers by room: the map flies the full shop's flag once
-- all eight are bought.
shopDesc = shopDesc or {}
for room = 1, 2 do
    local offers = {}
    for item = 1, 8 do offers[item] = { upgradeGroup = "room" .. room .. "_shop" .. item, price = 100 * item } end
    shopDesc["room" .. room] = offers
end

-- The surprise boxes' windows (the box opening one gives itself to it as
-- `fromSurpriseBox`): the window makes its own frame, close button and
-- title. A closed box only says when it opens, an available one keeps its
-- surprise until it is opened: then it gives a diamond, is spent and shows
-- what it held; a spent one says what it held. Each button reaches
-- the window through its field `dialog`.
dialogs = dialogs or {}
local function boxWindow(state, picture, children)
    local description = {
        class = "SurpriseBoxDialog", name = "surprisebox_" .. state, image = "dialog_panel:default",
        width = 1000, height = 760, borderLeft = 64, borderRight = 64, borderTop = 160, borderBottom = 64,
        frameSetup = { image = "surprisebox_frame:map_scene", borderLeft = 40, borderRight = 40, borderTop = 40,
                       borderBottom = 40 },
        children = {
            spriteAt(picture, 0, -140, { name = "picture", anchor = "center" }),
            labelAt("SURPRISEBOX_" .. string.upper(state), "main_font:fonts", 0, 10,
                    { name = "message", textSize = 48, align = "center", anchor = "top", maxWidth = 860,
                      wrapStyle = "word", color0 = "black" }),
        },
    }
    for _, child in ipairs(children) do table.insert(description.children, child) end
    dialogs[description.name] = description
end
local function boxButton(name, textId, onClick)
    return { class = "Button", name = name, image = "button:default", anchor = "center", x = 0, y = 250,
             onClick = onClick,
             label = { class = "Label", textId = textId, font = "main_font:fonts", textSize = 48,
                       color0 = "white" } }
end
local function closeWindow(self) self.dialog.close() end
boxWindow("closed", "surprisebox:map_scene", { boxButton("ok", "BUTTON_OK", closeWindow) })
boxWindow("available", "surprisebox:map_scene", {
    boxButton("open", "SURPRISEBOX_OPEN", function(self)
        if player and player.addCurrency then player:addCurrency("challenge_token", 1) end
        -- Spending the box saves the profile, the diamond with it.
        local box = self.dialog.fromSurpriseBox
        self.dialog.setSurpriseBoxState("spent")
        self.dialog.close()
        -- What was inside shows as the box opens, and the map's counter
        -- counts it.
        local counter = scene and scene:getChild('hud_diamond')
        local label = counter and counter:getChild('label')
        if label then label.text = tostring((tonumber(label.text) or 0) + 1) end
        local found = scene and scene:createDialog("surprisebox_spent")
        if found then
            found.fromSurpriseBox = box
            scene:openDialog(found)
        end
    end),
})
boxWindow("spent", "box_gift:map_scene", { boxButton("ok", "BUTTON_OK", closeWindow) })
dialogs.surprisebox_closed.children[1].scale = 2
dialogs.surprisebox_available.children[1].scale = 2
dialogs.surprisebox_spent.children[1].scale = 1.2

-- Our other game on the map, once the day that names it in episodeLevels'
-- crossPromotion is won: entry n of gameToShow is the game's name (its
-- picture "<name>:cross_promotion" and its page's id), entry n of
-- gameMapping the key of its title "FAMILY_TREE_HEADER_<key>".
gameToShow = { "muffin_morning" }
gameMapping = { 1 }
dialogs.crossPromotion = {
    class = "CrossPromotionDialog", name = "crossPromotion", image = "dialog_panel:default", width = 1200,
    height = 1000, borderLeft = 64, borderRight = 64, borderTop = 160, borderBottom = 64, anchor = "center",
    autoCenter = true,
    children = {
        labelAt(nil, "main_font:fonts", 0, 0, { name = "dialogTitle", text = "", textSize = 48, align = "center",
                                                color0 = "white" }),
        { class = "Sprite", name = "gameImage", anchor = "center", x = 0, y = -120, width = 640, height = 400 },
        labelAt("CROSS_PROMOTION_TEXT", "main_font:fonts", 0, 100,
                { name = "message", textSize = 44, align = "center", anchor = "top", maxWidth = 1040,
                  wrapStyle = "word", color0 = "black" }),
        { class = "Button", name = "play", image = "button:default", anchor = "center", x = 0, y = 380,
          label = { class = "Label", textId = "CROSS_PROMOTION_PLAY", font = "main_font:fonts", textSize = 48,
                    color0 = "white" } },
        { class = "Button", name = "close", image = "card_close:cards", anchor = "center" },
    },
}

-- The screen shown while a switch waits: black, the loading dialog's
-- "Loading" over a bar that fills as the scene's content arrives (the scene
-- manager fills "barFilled").
scenes.loading = {
    class = "LoadingScene",
    name = "loading",
    onActivate = function(self) self:openDialog(self:createDialog("loading")) end,
    children = {
        { class = "Sprite", name = "barEmpty", draw = "color", color = { r = 0.2, g = 0.24, b = 0.3 },
          x = 624, y = 780, width = 800, height = 24 },
        { class = "Sprite", name = "barFilled", draw = "color", color = { r = 0.45, g = 0.78, b = 0.86 },
          x = 624, y = 780, width = 800, height = 24 },
    },
}
