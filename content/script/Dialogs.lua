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
-- ("dialogTitle") itself. A taller or wider panel stretches its middle only:
-- the title band and the rounded rim keep their size.
local function centredPanel(class, name, children)
    table.insert(children, 1, labelAt(nil, "main_font:fonts", 0, 0,
                                      { name = "dialogTitle", textSize = 48, align = "center", color0 = "white" }))
    return { class = class, name = name, image = "dialog_panel:default", width = 1200, height = 720,
             borderLeft = 64, borderRight = 64, borderTop = 160, borderBottom = 64,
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

-- The decoration book's windows. The buy dialog shows the decoration's
-- picture fitted into picSize units, its price after the text of
-- "DIAMONDS" and its description; the book gives "buy" and "cancel" their
-- meaning. The after-buying window shows the large picture with the
-- description on a note below it.
dialogs.metagameBuyDialog = centredPanel("MetagameBuyDialog", "metagameBuyDialog", {
    { class = "Sprite", name = "pic", anchor = "center", x = 0, y = -80 },
    panelText(nil, 60, { name = "price", text = " " }),
    panelText(nil, 130, { name = "description", text = " ", textSize = 40 }),
    panelButton("cancel", "BUTTON_CANCEL", -260),
    panelButton("buy", "BOOK_BUY", 260),
})
dialogs.metagameBuyDialog.children[1].textId = "BOOK_BUY_HEADER"
dialogs.metagameBuyDialog.height = 900
dialogs.metagameBuyDialog.picSize = 300
dialogs.metagameAfterBuyDialog = centredPanel("MazDialog", "metagameAfterBuyDialog", {
    { class = "Sprite", name = "pic", anchor = "center", x = 0, y = -120 },
    { class = "Sprite", name = "note", anchor = "center", x = 0, y = 150, children = {
        panelText(nil, 0, { name = "description", text = " ", textSize = 40 }) } },
    panelButton("cancel", "BUTTON_OK", 0),
})
dialogs.metagameAfterBuyDialog.children[1].textId = "BOOK_BOUGHT_HEADER"
dialogs.metagameAfterBuyDialog.height = 1100

-- A button with its caption (the button centres it), 480 units wide,
-- centred on x with its top at y.
local function captioned(class, name, textId, x, y, extra)
    local description = { class = class, name = name, image = "button:default", x = x - 240, y = y,
                          label = { class = "Label", textId = textId, font = "main_font:fonts", textSize = 48,
                                    color0 = "white" } }
    for key, value in pairs(extra or {}) do description[key] = value end
    return description
end

-- The side menu: in a shift the pause menu, on the map the main menu. The
-- bar is the right-hand 560 units of a dialog as wide as the screen: a
-- button's width with a margin on each side, the bar's light edge beside
-- the right one. The game shows the buttons of the place it opens in and
-- stacks them down the bar, each centred (anchored at its top) on the
-- middle of the bar's blue, 8 units left of the bar's centre line, with
-- "resume" one step below the last.
local menuButtons = {
    { "Switch", "howTo_Switch", "MENU_HOW_TO_PLAY" }, { "Switch", "settings_Switch", "MENU_SETTINGS" },
    { "Button", "credits_Button", "MENU_CREDITS" }, { "Switch", "moreGames_Switch", "MENU_MORE_GAMES" },
    { "Button", "customerSupport_Button", "MENU_SUPPORT" }, { "Button", "exit_Button", "MENU_EXIT" },
    { "Button", "map_Button", "MENU_MAP" }, { "Button", "tryAgain_Button", "MENU_TRY_AGAIN" },
    { "Button", "facebook_Button", "MENU_LIKE" },
}
local function menuButton(class, name, textId, y, extra)
    local description = captioned(class, name, textId, 0, y, extra)
    description.x, description.anchor = 2048 - 8 - 560 / 2, "top"
    return description
end
local menuChildren = {
    spriteAt("side_bar:front_end", 1488, 0, { name = "sideBar_Sprite" }),
    menuButton("Button", "close_Button", "MAIN_MENU_RESUME", 1340),
}
for _, entry in ipairs(menuButtons) do
    table.insert(menuChildren, menuButton(entry[1], entry[2], entry[3], 0, { visible = false }))
end
dialogs.main_menu = { class = "MenuDialog", name = "main_menu", width = 2048, height = 1536, openWidth = 560,
                      buttonsTopMargin = 160, buttonsBottomMargin = 360, backgroundRightMargin = 8,
                      children = menuChildren }

-- The title screen over the map: the ward behind the heroine, the logo with
-- the partners' badges, the welcome and the buttons. Play uncovers the map.
-- Its parts are components, so that each button's click reaches the overlay
-- as the command of its name.
dialogs.map_overlay = { class = "MapOverlay", name = "MapOverlay", width = 2048, height = 1536,
    transitionDuration = 600, doDarkenBackground = false, components = {
    spriteAt("overlay_background:front_end", 1024, 768, { name = "background", anchor = "center" }),
    -- Her feet (20 above her picture's bottom) on the grass, whose top edge
    -- lies lower on a screen narrower than 4:3, where the background is
    -- drawn larger.
    spriteAt("overlay_heroine:front_end", 520, 1545, { name = "maren", anchor = "bottom" }),
    spriteAt("overlay_logo:front_end", 1024, 80, { name = "logo", anchor = "top" }),
    labelAt(nil, "main_font:fonts", 1024, 440, { name = "player_name", text = "", textSize = 48, align = "center",
                                                  anchor = "top", color0 = "white" }),
    -- One column down the middle, each button centred on x 1024: the game
    -- moves play up by 100 and more games 200 below it, and stands the
    -- language button 200 right of more games and 160 below it, its label
    -- 100 left of it. The language button is a globe and its word is the
    -- label, ending left of the globe and level with it, so the two read as
    -- one row of the column; the players' button closes the column above
    -- the grass.
    captioned("Button", "play", "OVERLAY_PLAY", 1024, 860, { anchor = "center", x = 1024 }),
    captioned("Button", "more_games", "OVERLAY_MORE_GAMES", 1024, 0, { anchor = "center", x = 1024 }),
    { class = "Button", name = "language", image = "language_globe:front_end", anchor = "center", x = 1024, y = 0 },
    -- Dark on the pale sky, where white would hardly read.
    labelAt("OVERLAY_LANGUAGE", "main_font:fonts", 1024, 0, { name = "label_language", textSize = 48,
                                                               anchor = "right",
                                                               color0 = { r = 0.12, g = 0.23, b = 0.37 } }),
    captioned("Button", "change_player", "OVERLAY_CHANGE_PLAYER", 1024, 1280, { anchor = "center", x = 1024 }),
    -- In the top left corner, as on the map: the heroine stands on the grass
    -- below it.
    captioned("Button", "menu", "OVERLAY_MENU", 300, 60),
    captioned("Button", "login", "OVERLAY_LOGIN", 1024, 0, { anchor = "center", x = 1024 }),
    captioned("Button", "logout", "OVERLAY_LOGOUT", 1024, 0, { anchor = "center", x = 1024 }),
    captioned("Button", "login_help", "OVERLAY_LOGIN_HELP", 1024, 0, { anchor = "center", x = 1024 }),
} }

-- The players: five names down the middle below the title band, the chosen
-- one in a gold frame, and add, remove and OK side by side along the
-- bottom. A name's button stands on its top middle, and its label and frame
-- are placed from there: both are centred on the button.
local nameSpacing = 184
local function listButton(name, textId, x)
    -- One picture for the row: the game gives add the ui button (or its
    -- greyed form), so remove and OK wear the same.
    local description = captioned("Button", name, textId, x, 470, { anchor = "top", scale = 0.8,
                                                                    image = "button:ui" })
    description.x, description.label.textSize = x, 56
    return description
end
dialogs.player_select = centredPanel("PlayerSelectDialog", "player_select", {
    spriteAt("player_frame:front_end", 0, 80, { name = "border_Sprite", anchor = "center", visible = false }),
    listButton("add_Button", "PLAYER_ADD", -440),
    listButton("remove_Button", "PLAYER_REMOVE", 0),
    listButton("OK_Button", "BUTTON_OK", 440),
})
dialogs.player_select.children[1].textId = "PLAYER_SELECT_HEADER"
dialogs.player_select.width = 1420
dialogs.player_select.height = 1300
dialogs.player_select.buttonSpacing = nameSpacing
dialogs.player_select.removeDialogTextId = "REMOVE_PLAYER"
dialogs.player_select.removeDialogHeaderId = "REMOVE_PLAYER_HEADER"
dialogs.player_select.nameButtonParams = { class = "Button", image = "player_slot:front_end", anchor = "top",
                                           y = -460 }
dialogs.player_select.nameLabelParams = { class = "Label", font = "main_font:fonts", textSize = 48, x = 0, y = 80,
                                          align = "center", anchor = "center",
                                          color0 = { r = 0.12, g = 0.23, b = 0.32 } }

-- A new player's name.
dialogs.new_player = centredPanel("NameInputDialog", "new_player", {
    panelText("NEW_PLAYER_TEXT", -160, { name = "message" }),
    { class = "InputLabel", name = "input_name", draw = "color", color = { r = 1, g = 1, b = 1 }, x = -400, y = -20,
      width = 800, height = 90, maxLength = 16,
      label = { class = "Label", font = "main_font:fonts", textSize = 48, x = 16, y = 16, color0 = "black" } },
    panelButton("button_ok", "BUTTON_OK", -260),
    panelButton("button_cancel", "BUTTON_CANCEL", 260),
})
dialogs.new_player.children[1].textId = "NEW_PLAYER_HEADER"
dialogs.new_player.okAloneAnchor = "topLeft"

-- The options: full screen and hints, music and sound volume. The game
-- places the rows; the difficulty row is never shown. A row is a check box
-- with its name beside it; a volume is a grey track, its yellow (which the
-- game moves into the track, behind the handle) and the handle.
local function settingsRow(class, name, textId, x)
    if class == "Label" then
        return labelAt(textId, "main_font:fonts", x, 0, { name = name, textSize = 48, color0 = "black" })
    end
    return { class = class, name = name, image = "settings_check:front_end", x = x, y = 0 }
end
local function volumeSlider(name, fill)
    return {
        { class = "Sprite", name = fill, draw = "color", color = { r = 1, g = 0.85, b = 0.3 }, x = 0, y = 0,
          width = 800, height = 40 },
        -- The knob's middle runs from half its width in to half its width
        -- before the end, level with the track's middle: the knob stays on
        -- the track at either end.
        { class = "Slider", name = name, draw = "color", color = { r = 0.6, g = 0.6, b = 0.6 }, x = -400,
          width = 800, height = 40, minX = 40, maxX = 760, minY = 20, maxY = 20,
          -- The knob keeps its own size: sized by its picture, it would take
          -- the whole button picture's size as soon as it is lit.
          button = { class = "Button", image = "button:default", autoSize = false, width = 80, height = 60,
                     anchor = "center" } },
    }
end
local settingsChildren = {
    -- The cross in the band's corner: without a handler of its own its click
    -- reaches the menu as "close", which closes the page with the menu.
    { class = "Button", name = "close", image = "card_close:cards", anchor = "center" },
    -- The page's title is the one in its band.
    labelAt("SETTINGS_VERSION", "main_font:fonts", 0, 300, { name = "title", textSize = 48, visible = false }),
    settingsRow("Switch", "switch_fullscreen", "SETTINGS_FULLSCREEN", -400),
    settingsRow("Label", "label_fullscreen", "SETTINGS_FULLSCREEN", -240),
    settingsRow("Switch", "switch_showhints", "SETTINGS_HINTS", -400),
    settingsRow("Label", "label_showhints", "SETTINGS_HINTS", -240),
    settingsRow("Label", "label_musicvol", "SETTINGS_MUSIC", -400),
    settingsRow("Label", "label_fxvol", "SETTINGS_SOUND", -400),
    labelAt(nil, "main_font:fonts", 0, 0, { name = "version", text = "" }),
    labelAt(nil, "main_font:fonts", 0, 0, { name = "textversion", text = "" }),
}
for _, name in ipairs({ "label_difficulty", "label_easymode", "label_mediummode", "label_hardmode" }) do
    table.insert(settingsChildren, labelAt(nil, "main_font:fonts", 0, 0, { name = name, text = "" }))
end
for _, name in ipairs({ "switch_easymode", "switch_mediummode", "switch_hardmode" }) do
    table.insert(settingsChildren, settingsRow("Switch", name, "SETTINGS_HINTS", 0))
end
for _, part in ipairs(volumeSlider("slider_musicvol", "yellow_back_1")) do table.insert(settingsChildren, part) end
for _, part in ipairs(volumeSlider("slider_fxvol", "yellow_back_2")) do table.insert(settingsChildren, part) end
dialogs.settings = centredPanel("SettingsDialog", "settings", settingsChildren)
dialogs.settings.children[1].textId = "MENU_SETTINGS"
dialogs.settings.height = 1000
-- A page of the side menu: the menu places it beside its bar and it moves
-- with the menu, and it leaves the bar unshaded.
dialogs.settings.autoCenter = false
dialogs.settings.doDarkenBackground = false

-- The window a level's cinematic plays in (script/Cinematics.lua): the whole
-- screen, letterboxed on narrow screens; the cinematic takes it away at its
-- end when it asks to.
dialogs.cinematic = {
    class = "CinematicWindow",
    name = "cinematic",
}

-- The level start card the map opens for a picked day: the day's title, the
-- best score, the three star rewards (coins on a story day, diamonds on a
-- challenge day) over their stars, the rows of the challenge and the hidden
-- mouse with the teaser of the day's goal beside them, and "play". The card
-- fills itself in: on a challenge day the rows go, the teaser moves to the
-- middle and everything above it moves down a little. Each box places its
-- children around its own middle. The card's blue band runs from its top
-- edge (y -495) down to y -362; its light body ends at y 495.
local function starAt(name, image, x)
    return { class = "Sprite", name = name, image = image, anchor = "center", x = x, y = -180 }
end
-- A reward box: a coin at its left end and the amount beside it, or on a
-- challenge day, whose star pays one diamond and whose card writes no
-- amount, the diamond or its empty frame in the middle of the box.
local function rewardBox(i, x)
    return {
        class = "BorderSprite", name = i .. "reward_layout", image = "ls_box:map_scene", anchor = "center",
        x = x, y = -55, width = 220, height = 90, borderLeft = 24, borderRight = 24, borderTop = 24,
        borderBottom = 24,
        children = {
            { class = "Sprite", name = "coin" .. i, image = "ls_coin:map_scene", anchor = "center", x = -60 },
            { class = "Sprite", name = "diamond_empty" .. i, image = "ls_diamond_empty:map_scene", anchor = "center",
              x = 0, scale = 1.5, visible = false },
            { class = "Sprite", name = "diamond" .. i, image = "ls_diamond:map_scene", anchor = "center", x = 0,
              scale = 1.5, visible = false },
            labelAt(nil, "main_font:fonts", 25, 0,
                    { name = "reward" .. i .. "star_label", textSize = 40, align = "center", anchor = "center",
                      color0 = "black" }),
        },
    }
end
-- The rows fill the card's left half, the teaser its right half. Each row
-- says what it is beside its mark.
local function rowCaption(textId)
    return labelAt(textId, "main_font:fonts", -130, 0, { textSize = 30, anchor = "left", maxWidth = 340,
                                                         wrapStyle = "word", color0 = "black" })
end
local function row(name, y, children)
    return { class = "BorderSprite", name = name, image = "ls_row:map_scene", anchor = "center", x = -255, y = y,
             width = 470, height = 80, borderLeft = 24, borderRight = 24, borderTop = 24, borderBottom = 24,
             children = children }
end
local levelStartPlay = panelButton("play", "LEVEL_START_PLAY", 0)
levelStartPlay.y = 390
-- The close button's own picture: a light cross on a round face. The card
-- puts it at its top right corner.
local levelStartClose = { class = "Button", name = "close", image = "card_close:cards", anchor = "center" }
dialogs.levelStart = centredPanel("LevelStartDialog", "levelStart", {
    levelStartClose,
    starAt("1star_empty", "ls_star_empty:map_scene", -150), starAt("2star_empty", "ls_star_empty:map_scene", 0),
    starAt("3star_empty", "ls_star_empty:map_scene", 150),
    starAt("1star", "ls_star:map_scene", -150), starAt("2star", "ls_star:map_scene", 0),
    starAt("3star", "ls_star:map_scene", 150),
    rewardBox(1, -260), rewardBox(2, 0), rewardBox(3, 260),
    -- The best score under the band, on the card's light body.
    labelAt("LEVEL_START_BEST", "main_font:fonts", -20, -305,
            { name = "score_text", textSize = 40, anchor = "right", color0 = "black" }),
    labelAt(nil, "main_font:fonts", 20, -305, { name = "score", textSize = 40, anchor = "left", color0 = "black" }),
    row("diamond", 50, {
        { class = "Sprite", name = "challenge_icon", anchor = "center", x = -185 },
        rowCaption("LEVEL_START_CHALLENGE"),
    }),
    -- The mouse's faint outline until it is found, then its mark over it.
    row("mouse_back", 140, {
        { class = "Sprite", name = "mouse_outline", image = "ls_mouse:map_scene", anchor = "center", x = -185,
          alpha = 0.3 },
        { class = "Sprite", name = "mouse", image = "ls_mouse:map_scene", anchor = "center", x = -185 },
        rowCaption("LEVEL_START_MOUSE"),
    }),
    -- The rows' decoration has no picture of its own: a picture here would
    -- stand on a row and say nothing.
    { class = "Sprite", name = "diamond_mouse", anchor = "center", x = -60, y = 95 },
    { class = "Sprite", name = "reward", image = "ls_reward:map_scene", anchor = "center", x = 480, y = -180 },
    -- Placed by its top edge: the card centres the teaser's group in it
    -- from there.
    { class = "Sprite", name = "description_layout", draw = "color", color = { r = 0.93, g = 0.96, b = 0.97 },
      anchor = "top", x = 255, y = 10, width = 470, height = 160,
      children = {
          { class = "GameNode", name = "teaser_group", y = 0,
            children = {
                labelAt(nil, "main_font:fonts", 0, 0,
                        { name = "teaser", textSize = 36, align = "center", anchor = "top", maxWidth = 430,
                          wrapStyle = "word", color0 = "black" }),
            } },
      } },
    levelStartPlay,
})
dialogs.levelStart.height = 1060
dialogs.levelStart.closeOnClickOutside = true

-- The daily challenge's card the map opens with its clock: the hero, the
-- place and the rule in their frames across the top with the countdown to
-- the next challenge beside them, the challenge's text (where "choosing"
-- blinks while a new one is drawn), the best score, the three stars each
-- over the diamonds it still pays, and "play". A won star's box goes with
-- it. The card fills itself in; its parts are components, so that "play"
-- reaches the card as its command.
local function dailyLabel(name, x, y, size, extra)
    local description = labelAt(nil, "main_font:fonts", x, y,
                                { name = name, textSize = size, align = "center", anchor = "center",
                                  color0 = "black" })
    for key, value in pairs(extra or {}) do description[key] = value end
    if not description.textId and not description.text then description.text = "" end
    return description
end
local function dailyTile(name, x, picture)
    return { class = "Sprite", name = name .. "_frame", image = "daily_tile:daily_dialog", anchor = "center", x = x,
             y = -300, children = { picture } }
end
local dailyParts = {
    { class = "Button", name = "close", image = "card_close:cards", anchor = "center" },
    -- The hero stands on the frame's bottom edge; the place and the rule
    -- sit in the middle of theirs.
    dailyTile("hero", -470, { class = "Sprite", name = "hero_img", anchor = "bottom", y = 110 }),
    dailyTile("location", -210, { class = "Sprite", name = "location_img", anchor = "center" }),
    dailyTile("challenge", 50, { class = "Sprite", name = "challenge_img", anchor = "center" }),
    spriteAt("daily_clock_face:daily_dialog", 410, -330, { name = "clock_face", anchor = "center" }),
    { class = "ThresholdSprite", name = "clock_frame_passed", image = "daily_clock_passed:daily_dialog",
      thresholdMask = "daily_clock_mask", section = "daily_dialog", anchor = "center", x = 410, y = -330 },
    spriteAt("daily_hand:daily_dialog", 410, -330, { name = "clock_pointer", anchor = "bottom" }),
    spriteAt("daily_hand_little:daily_dialog", 410, -330, { name = "clock_pointer_little", anchor = "bottom" }),
    -- The time left as hours:minutes:seconds; the card writes the numbers.
    dailyLabel("timeH", 340, -190, 44), dailyLabel("timeColonHM", 375, -190, 44, { text = ":" }),
    dailyLabel("timeM", 410, -190, 44), dailyLabel("timeColonMS", 445, -190, 44, { text = ":" }),
    dailyLabel("timeS", 480, -190, 44),
    { class = "Sprite", name = "description", draw = "color", color = { r = 0.93, g = 0.96, b = 0.97 },
      anchor = "center", x = 0, y = -50, width = 1240, height = 170 },
    dailyLabel("descriptionText", 0, -50, 44, { maxWidth = 1180, wrapStyle = "word" }),
    dailyLabel("generatingText", 0, -50, 52, { textId = "DAILY_GENERATING",
                                               color0 = { r = 0.11, g = 0.44, b = 0.4 } }),
    -- The card centres the title and the score on the row.
    { class = "BorderSprite", name = "score_bg", image = "ls_row:map_scene", anchor = "center", x = 0, y = 100,
      width = 640, height = 90, borderLeft = 24, borderRight = 24, borderTop = 24, borderBottom = 24,
      children = {
          labelAt("DAILY_BEST", "main_font:fonts", -10, 0,
                  { name = "scoreTitle", textSize = 44, anchor = "right", color0 = "black" }),
          labelAt(nil, "main_font:fonts", 10, 0,
                  { name = "scoreValue", text = "0", textSize = 44, anchor = "left", color0 = "black" }),
      } },
}
for i, x in ipairs({ -300, 0, 300 }) do
    table.insert(dailyParts, spriteAt("ls_star_empty:map_scene", x, 230, { name = "star_empty" .. i,
                                                                           anchor = "center" }))
    table.insert(dailyParts, spriteAt("ls_star:map_scene", x, 230, { name = "star_full" .. i, anchor = "center" }))
    table.insert(dailyParts, {
        class = "BorderSprite", name = "diamond_bg" .. i, image = "ls_box:map_scene", anchor = "center", x = x,
        y = 335, width = 180, height = 80, borderLeft = 24, borderRight = 24, borderTop = 24, borderBottom = 24,
        children = {
            spriteAt("diamond_little:shift_start_ui", -40, 0, { name = "little_diamond_" .. i, anchor = "center" }),
            dailyLabel("numDiamonds" .. i, 30, 0, 44),
        } })
end
local dailyPlay = panelButton("play", "DAILY_PLAY", 0)
dailyPlay.y = 480
table.insert(dailyParts, dailyPlay)
dialogs.daily_dialog = centredPanel("DailyDialog", "daily_dialog", dailyParts)
dialogs.daily_dialog.children[1].textId = "DAILY_CARD_TITLE"
dialogs.daily_dialog.components, dialogs.daily_dialog.children = dialogs.daily_dialog.children, nil
dialogs.daily_dialog.width = 1400
dialogs.daily_dialog.height = 1200
dialogs.daily_dialog.darkenBackground = true
dialogs.daily_dialog.heroSelectedSound = "coin_1:sound"
dialogs.daily_dialog.locationSelectedSound = "coin_2:sound"
dialogs.daily_dialog.challengeSelectedSound = "coin_3:sound"
dialogs.daily_dialog.fullChallengeReadySound = "trophy_unlocked:sound"
dialogs.daily_dialog.timeInitial = 300
dialogs.daily_dialog.timeGeneratingBlinkPhase = 250
dialogs.daily_dialog.timeGenerating = 1500
dialogs.daily_dialog.timeBetweenChoices = 500
dialogs.daily_dialog.timeFadeInInfo = 400
-- The tutorial hint: a panel beside what it points at, its header, the
-- hint's text and, for tips, an OK button; one of the four corner arrows
-- bobs towards the target. The game places it and fits its height to the
-- text; it is always the dialog "DIALOG_HINT", by which the game finds the
-- open hint.
-- Each arrow stands on its tail just inside its corner and is turned (in
-- degrees, from pointing down) out of the panel, so that it points at the
-- target and leaves the panel's text clear.
local function hintArrow(name, rotation)
    return { class = "Sprite", name = name, image = "hint_arrow:default", anchor = "top", rotation = rotation,
             visible = false }
end
dialogs.hint = {
    class = "HintDialog",
    name = "DIALOG_HINT",
    -- Drawn in nine pieces, so that the band keeps the header's height
    -- however tall the text makes the panel.
    image = "hint_panel:default",
    borderTop = 96,
    borderBottom = 32,
    borderLeft = 32,
    borderRight = 32,
    -- The fixed part of the fitted height: the band and the gap above the
    -- text (120) and a margin below it, so that the panel ends just under
    -- its last line, or under the OK button that the fit adds room for.
    width = 900,
    height = 180,
    originalWidth = 900,
    originalHeight = 180,
    minHeight = 180,
    okButtonBottomOffsetY = 100,
    -- Each arrow's tail just off its corner of the panel: the panel keeps
    -- its distance from what the hint is about, and the arrow's tip reaches
    -- over it rather than stopping at its edge, where whoever stands beside
    -- it would seem meant.
    arrowOffset = { x = 12, y = 12 },
    children = {
        labelAt(nil, "main_font:fonts", 0, 20,
                { name = "tipHeader_Label", textSize = 48, align = "center", anchor = "top", color0 = "white" }),
        labelAt(nil, "main_font:fonts", 0, 120,
                { name = "tipText_Label", textSize = 40, align = "center", anchor = "top", maxWidth = 700,
                  wrapStyle = "word", color0 = "black" }),
        { class = "Button", name = "OK_Button", image = "button:default", anchor = "center", y = 150,
          label = { class = "Label", textId = "BUTTON_OK", font = "main_font:fonts", textSize = 48,
                    color0 = "white" } },
        hintArrow("arrow_topLeft", 135),
        hintArrow("arrow_topRight", 225),
        hintArrow("arrow_botLeft", 45),
        hintArrow("arrow_botRight", 315),
    },
}

-- The picture of the level's hint arrows (Hints); its tip is its bottom.
hintArrowAnimation = "hint_arrow:default"

-- The station shop's confirmation: the upgraded object's picture (fitted
-- into picSize units) on the left, its title, description and price on the
-- right, "cancel" and "buy" below; the cross at the top right closes it as
-- "cancel" does. The shop fills it in and greys "buy" out when the money
-- does not cover the price.
dialogs.buyDialog = centredPanel("UpgradeBuyDialog", "buyDialog", {
    { class = "Button", name = "close", image = "card_close:cards", anchor = "center",
      onClick = function(self) self.parent:close() end },
    { class = "Sprite", name = "pic", anchor = "center", x = -300, y = -20 },
    labelAt(nil, "main_font:fonts", 160, -200,
            { name = "title", textSize = 48, align = "center", anchor = "top", maxWidth = 640, color0 = "black" }),
    labelAt(nil, "main_font:fonts", 160, -110,
            { name = "description", textSize = 40, align = "center", anchor = "top", maxWidth = 640,
              wrapStyle = "word", color0 = "black" }),
    { class = "Sprite", name = "price_coin", image = "upgrade_label:shared", anchor = "center", x = 66, y = 110 },
    labelAt(nil, "main_font:fonts", 150, 110, { name = "price", textSize = 48, anchor = "left", color0 = "black" }),
    panelButton("cancel", "BUTTON_CANCEL", -260),
    panelButton("buy", "UPGRADE_BUY", 260),
})
dialogs.buyDialog.picSize = 360
-- The header says what the dialog is for; the item's own name is its title.
dialogs.buyDialog.children[1].textId = "UPGRADE_HEADER"

-- A product choice unlocked before a shift: the choice's picture and name on
-- the left, one line per thing it gives on the right (the game copies the
-- line and places the icon beside it), a button that puts it to use now.
dialogs.product_unlocked = centredPanel("ProductUnlockedDialog", "product_unlocked", {
    { class = "Button", name = "close", image = "card_close:cards", anchor = "center",
      onClick = function(self) self.parent:close() end },
    { class = "Sprite", name = "productImage_Sprite", anchor = "center", x = -300, y = -40 },
    labelAt(nil, "main_font:fonts", -300, 130,
            { name = "productTitle", textSize = 48, align = "center", anchor = "top", maxWidth = 480,
              color0 = "black" }),
    { class = "Sprite", name = "bonusIcon_Sprite", anchor = "center", x = 60, y = -30 },
    labelAt(nil, "main_font:fonts", 120, -30,
            { name = "bonusName_Label", textSize = 40, anchor = "left", maxWidth = 380, color0 = "black" }),
    panelButton("use_Button", "PRODUCT_USE", 0),
})
dialogs.product_unlocked.height = 900
dialogs.product_unlocked.children[#dialogs.product_unlocked.children].y = 330

-- The picture just taken, framed, over the darkened scene, and the way back
-- in the corner below it. The share buttons stay hidden (there is nothing to
-- share with); the taller one keeps the room for the back button.
dialogs.screenshot_preview = { class = "ScreenshotPreviewDialog", name = "screenshot_preview", width = 2048,
    height = 1536, anchor = "center", autoCenter = true, frameBorderSide = 36, frameBorderTopBottom = 36, children = {
        { class = "Sprite", name = "background", anchor = "center" },
        { class = "BorderSprite", name = "frame", image = "photo_frame:default", anchor = "center", borderLeft = 18,
          borderRight = 18, borderTop = 18, borderBottom = 18 },
        { class = "Sprite", name = "screenshot_image", anchor = "center" },
        -- The preview puts its way back on the window's bottom left corner,
        -- counted from the button's holder: the button stands 20 units
        -- inside both edges of the window, below the picture's frame.
        { class = "Sprite", name = "back_holder", x = 20, y = -20, children = {
            { class = "Button", name = "back", image = "button:default", anchor = "bottomLeft", width = 360,
              height = 90, borderLeft = 40, borderRight = 40, borderTop = 26, borderBottom = 26,
              label = { class = "Label", textId = "PREVIEW_BACK", font = "main_font:fonts", textSize = 48,
                        color0 = "white" } },
        } },
        { class = "Button", name = "button_share", image = "button:default", anchor = "center", height = 130 },
        { class = "Button", name = "button_native_share", image = "button:default", anchor = "center", height = 130 },
    } }
-- What a shared photo of the ward would say; the preview only keeps it.
share_metagame = "My ward at the hospital"

-- The product panel beside the choice before a shift (a shift entry's
-- `productPanel`): what the marked stations offer, over a line that its tab
-- uncovers when it slides down. The cross slides the panel out at an angle
-- towards its side; the shift's start does the same when it is still open.
-- It stands at the bottom left of the ward, clear of the menu bar and the
-- shop's tags, and is laid out from its top left corner; the ward around it
-- keeps taking clicks, so Start and the shop work while it is open.
dialogs.product_chooser = {
    class = "ProductChooser", name = "product_chooser", image = "dialog_panel:default",
    borderLeft = 64, borderRight = 64, borderTop = 160, borderBottom = 64,
    x = 40, y = 470, width = 760, height = 730, autoCenter = false, doDarkenBackground = false, modal = false,
    n_closed = 0.35, offsetX_closed = 120, offsetY_closed = 240,
    children = {
        { class = "Sprite", name = "background", width = 760, height = 730 },
        labelAt("PRODUCT_PANEL_TITLE", "main_font:fonts", 380, 64,
                { name = "dialogTitle", textSize = 48, align = "center", anchor = "center", color0 = "white" }),
        { class = "Button", name = "close", image = "card_close:cards", anchor = "center", x = 712, y = 58,
          onClick = function(self) self.parent:close() end },
        -- Below the title's band the text has room for five lines above the
        -- tab; the tab covers the line below them until it slides down to
        -- the panel's foot.
        labelAt("PRODUCT_PANEL_TEXT", "main_font:fonts", 380, 176,
                { name = "panel_text", textSize = 36, align = "center", anchor = "top", maxWidth = 640,
                  wrapStyle = "word", color0 = "black" }),
        labelAt("PRODUCT_PANEL_MORE", "main_font:fonts", 380, 430,
                { name = "panel_more", textSize = 36, align = "center", anchor = "top", maxWidth = 640,
                  wrapStyle = "word", color0 = "black" }),
        { class = "Button", name = "info", image = "button:default", anchor = "center", x = 380, y = 480, maxY = 620,
          label = { class = "Label", textId = "PRODUCT_PANEL_INFO", font = "main_font:fonts", textSize = 44,
                    color0 = "white" } },
    },
}

-- The language choice, from the title screen's language button: a bubble
-- per language the layout knows ("lang." and its key), each with the
-- language's own name below it (a click on the name picks it too); the game
-- hides the ones languageNameFromLCID does not name, frames the current one
-- and moves the frame to the one clicked. OK switches the game to it,
-- cancel leaves it. The demo offers two, so no places for four, six or
-- seven languages (languagePos4, languagePos6, languagePos7) are given.
local function languageButton(key, name, x)
    return { class = "Button", name = "lang." .. key, image = "language_" .. key .. ":default", anchor = "center",
             x = x, y = -100,
             label = { class = "Label", text = name, font = "main_font:fonts", textSize = 48, y = 160,
                       color0 = "black" } }
end
local languageChildren = {
    panelButton("confirm", "BUTTON_OK", 260),
    panelButton("cancel", "BUTTON_CANCEL", -260),
    languageButton("en", "English", -220),
    languageButton("de", "Deutsch", 220),
    spriteAt("language_selection:default", -220, -100, { name = "selection", anchor = "center" }),
}
languageChildren[1].y, languageChildren[2].y = 290, 290
dialogs.languageDialog = centredPanel("LanguageDialog", "languageDialog", languageChildren)
dialogs.languageDialog.children[1].textId = "OVERLAY_LANGUAGE"
dialogs.languageDialog.height = 860
dialogs.languageDialog.closeOnClickOutside = true

-- The word "Loading" on its black band, over the loading screen's bar (the
-- loading screen opens it; the bar stays the screen's own, below the band).
dialogs.loading = { class = "LoadingDialog", name = "loading", width = 2048, height = 1536, autoCenter = false,
                    doDarkenBackground = false, playShowHideSound = false, doShowAnimation = false,
                    backgroundPosition = { x = 0, y = 600 },
                    children = {
                        { class = "Sprite", name = "blackBg_Sprite", draw = "color", color = { r = 0, g = 0, b = 0 },
                          width = 2048, height = 160 },
                        labelAt("LOADING", "main_font:fonts", 1024, 640,
                                { name = "loading_text", textSize = 64, align = "center", anchor = "top",
                                  color0 = "white" }),
                    } }
-- The side menu's help pages: the title in the panel's band over a list
-- that scrolls, a picture with its text below it for each of the texts
-- "HOWTOPLAY_1" to "HOWTOPLAY_4" (the game makes each item from the
-- blueprint "howtoplay_item" and shows the picture "n:help" in it). The
-- bar on the list's right is its scroll bar; the list can also be dragged.
-- Like the options, it stands where the menu puts it and leaves the bar
-- unshaded.
-- The list is as wide as its pictures (900) and a little room on each side,
-- and the list with its bar stands in the middle of the panel.
local helpListWidth = 930
local helpListHeight = 1040
dialogs.howtoplay = { class = "HowToPlayDialog", name = "howtoplay", image = "dialog_panel:default",
    width = 1200, height = 1300, borderLeft = 64, borderRight = 64, borderTop = 160, borderBottom = 64,
    anchor = "center", autoCenter = false, doDarkenBackground = false,
    textIdPrefix = "HOWTOPLAY_", itemsCount = 4,
    children = {
        labelAt("MENU_HOW_TO_PLAY", "main_font:fonts", 0, -576,
                { name = "title", textSize = 48, align = "center", anchor = "center", color0 = "white" }),
        { class = "ScrollPanel", name = "scroll", x = -(helpListWidth + 40 + 15) / 2, y = -470,
          width = helpListWidth + 40,
          height = helpListHeight, scrollWidth = helpListWidth, scrollAreaHeight = helpListHeight,
          verticalScroll = { class = "Slider", name = "slider", vertical = true, forceX = helpListWidth, width = 40,
                             height = helpListHeight, draw = "color", color = { r = 0.84, g = 0.89, b = 0.94 },
                             -- Stood on its middle: the bar runs the knob's
                             -- middle from half a knob below its top to half
                             -- a knob above its bottom.
                             button = { class = "Button", image = "scroll_knob:help", anchor = "center" } } },
    } }
blueprints = blueprints or {}
blueprints.howtoplay_item = { class = "Sprite", children = {
    { class = "Sprite", name = "image", anchor = "top", x = 0, y = 0 },
    labelAt(nil, "main_font:fonts", 0, 0, { name = "text", text = "", textSize = 40, align = "center", anchor = "top",
                                            wrapStyle = "word", color0 = "black" }),
} }

-- The side menu's more-games page: a picture of our other games, a line
-- about them and a button to our site. The button has no handler of its
-- own, so its click reaches the menu as "moregames", which opens the site's
-- page through the address of `redirectorURL` (branding.lua).
dialogs.more_games = centredPanel("MazDialog", "more_games", {
    spriteAt("more_games_card:front_end", 0, -140, { name = "picture", anchor = "center" }),
    panelText("MORE_GAMES_TEXT", 80, { name = "message" }),
    panelButton("moregames", "MORE_GAMES_VISIT", 0),
})
dialogs.more_games.children[1].textId = "MENU_MORE_GAMES"
dialogs.more_games.height = 1000
dialogs.more_games.children[#dialogs.more_games.children].y = 370
dialogs.more_games.autoCenter = false
dialogs.more_games.doDarkenBackground = false

-- The staff's files, opened from the abilities screen (Minigames.lua): a
-- button for each member of the staff (their face and name) below a line
-- that says what to do. The first click grows the box to nearly the
-- screen's height, lifts the title with the box's top, slides the buttons
-- down to the box's bottom and fades in the open file over the line: the
-- photo clipped to its left, the titles and texts of the member beside it.
-- The close button stands in the band's corner before the box grows.
local fileTitle = { r = 0.18, g = 0.36, b = 0.54 }
local function fileLabel(name, y, size, color)
    return labelAt(nil, "main_font:fonts", -170, y, { name = name, text = "", textSize = size, maxWidth = 740,
                                                      wrapStyle = "word", color0 = color, alpha = 0 })
end
local castChildren = {
    { class = "BorderSprite", name = "box_bg", image = "dialog_panel:default", anchor = "center", x = 0, y = 0,
      width = 1560, height = 1200, borderLeft = 64, borderRight = 64, borderTop = 160, borderBottom = 64 },
    labelAt("CAST_TITLE", "main_font:fonts", 0, -526,
            { name = "dialog_title", textSize = 48, align = "center", anchor = "center", color0 = "white" }),
    labelAt("CAST_INTRO", "main_font:fonts", 0, -260, { textSize = 44, align = "center", anchor = "top",
                                                        maxWidth = 1300, wrapStyle = "word", color0 = "black" }),
    -- The stamp's word stands in the stamp's frame, tilted with it; it fades
    -- in with the file it is part of.
    { class = "Sprite", name = "folder_bg", image = "cast_folder:cast", anchor = "center", x = 0, y = -170, alpha = 0,
      children = { labelAt("CAST_STAMP", "main_font:fonts", -410, 220,
                           { name = "stamp", textSize = 40, align = "center", anchor = "center", maxWidth = 250,
                             color0 = { r = 0.78, g = 0.16, b = 0.16 } }) } },
    { class = "Sprite", name = "folder_photo", anchor = "center", x = -410, y = -250, alpha = 0 },
    fileLabel("name_title", -465, 32, fileTitle), fileLabel("name_desc", -430, 36, "black"),
    fileLabel("function_title", -370, 32, fileTitle), fileLabel("function_desc", -335, 36, "black"),
    fileLabel("personality_title", -275, 32, fileTitle), fileLabel("personality_desc1", -240, 36, "black"),
    fileLabel("personality_desc2", -198, 36, "black"),
    fileLabel("history_title", -135, 32, fileTitle), fileLabel("history_desc", -100, 36, "black"),
    fileLabel("notes_title", 20, 32, fileTitle), fileLabel("notes_desc", 55, 36, "black"),
    { class = "Button", name = "close", image = "card_close:cards", anchor = "center",
      onClick = function(self) self.parent:close() end },
}
-- The members on a carousel across the card ("cast_row"): the one in the
-- middle with a neighbour on each side, the others brought in by a drag,
-- the arrows or their dots. It opens on the second member, so that the
-- row is full from the start. Each member is an item 300 wide whose first
-- child is their button; the row shows the items wholly inside the card,
-- wherever the card stands on the screen once it is shown.
local castRow = { class = "SwipeSprite", name = "cast_row", x = -780, y = 120, sceneWidth = 1560,
                  itemSpacing = 380, childWidth = 300, buttonsX = 60, buttonsY = -70,
                  leftImage = "cast_arrow_left:cast_row", rightImage = "cast_arrow_right:cast_row", children = {},
                  layout = function(self)
                      self.visibleLeftX = self.screenX + 40 + 300
                      self.visibleRightX = self.screenX + 1560 - 40 - 300
                      self.activeItem = self.activeItem
                  end }
for index, member in ipairs({ "dolven", "quib", "quenby", "holbrin" }) do
    table.insert(castRow.children, { class = "Sprite", name = "cast_item" .. (index - 1), children = {
        { class = "Button", name = "button" .. (index - 1), image = "cast_button_" .. member .. ":cast",
          anchor = "center", x = 150, y = 0,
          children = { labelAt("NAME_ID_" .. (index - 1), "main_font:fonts", 0, 140,
                               { textSize = 40, align = "center", anchor = "top", color0 = "black" }) } } } })
    table.insert(castRow.children, { class = "Button", name = "dot", image = "cast_dot:cast_row", anchor = "center",
                                     x = 780 - 90 + 60 * (index - 1), y = 250, setFrameToInputState = false })
end
table.insert(castChildren, castRow)
dialogs.cast = { class = "CastDialog", name = "cast", width = 1560, height = 1200, anchor = "center", autoCenter = true,
                 children = castChildren,
                 -- The members join the row, their dots its indicators; the
                 -- row's items stand beside it, on the card, below it, so
                 -- that the row hears a press on a member first and a drag
                 -- that starts there does not click them.
                 init = function(self)
                     local row = self:getChild("cast_row")
                     if not row then return end
                     row.parent:addChild(row.itemParent)
                     row.itemParent:moveBehind(row)
                     for index = 0, 3 do row:addItem(self:getChild("cast_item" .. index)) end
                     local child = row:firstChild()
                     while child do
                         if child.name == "dot" then row:addIndicator(child) end
                         child = child.sibling
                     end
                     row.activeItem = 1
                     local stamp = self:getChild("stamp")
                     if stamp then stamp.rotation = -8 end
                 end }
-- The end of the story ("endgame"): over the screen, the ribbon, the
-- team's picture between its two neighbours, the words and "continue". The
-- game places the neighbours beside the picture and the ribbon in the
-- middle; the pictures and the buttons stand on their centres, around a
-- point of their own. The share button has nowhere to go in the demo and
-- stays hidden.
dialogs.endgame = { class = "EndGameDialog", name = "endgame", width = 2048, height = 1536, children = {
    spriteAt("end_panel:front_end", 1024, 820, { name = "panel", anchor = "center" }),
    spriteAt("end_marquee:front_end", 1024, 230, { name = "marquee_Sprite", anchor = "center" }),
    { class = "Sprite", name = "gallery", x = 1024, y = 610, children = {
        spriteAt("end_picture:front_end", 0, 0, { name = "picture_Sprite", anchor = "center" }),
        spriteAt("end_side_left:front_end", 0, 0, { name = "pictureLeft_Sprite", anchor = "center" }),
        spriteAt("end_side_right:front_end", 0, 0, { name = "pictureRight_Sprite", anchor = "center" }),
    } },
    labelAt("ENDGAME_TEXT", "main_font:fonts", 1024, 870,
            { name = "endText_Label", textSize = 50, align = "center", anchor = "top", maxWidth = 1300,
              wrapStyle = "word", color0 = { r = 0.23, g = 0.16, b = 0.2 } }),
    { class = "Sprite", name = "buttons", x = 1024, y = 1190, children = {
        captioned("Button", "continue_Button", "ENDGAME_CONTINUE", 0, 0, { x = 0, anchor = "top" }),
        captioned("Button", "shareFB_Button", "ENDGAME_SHARE", 0, 0, { x = -560, anchor = "top", visible = false }),
    } },
} }

-- The credits ("credits", lines in Credits.lua): a column that scrolls up
-- over a night-blue band at the right of the screen, beside the map from
-- the menu and over the last level at the end of the story. The dialog
-- stands on the point the game gives it (the middle of the screen, or 34
-- left of it over the level) and its parts around that point; the lines
-- stand on their top middle, so the column is centred on the band, and the
-- panel cuts them off only at the top and the bottom of the screen. The
-- templates are copied for every line; the setups give each kind of line
-- its look, in gold once the whole story has been played. The band is drawn
-- mirrored, fading into what lies on its left: the credits place it beside
-- the map, the end credits show it where it stands, at the screen's right.
local creditsFont = "main_font:fonts"
local function creditsLine(name, textId)
    return labelAt(textId, creditsFont, 0, 0, { name = name, visible = false, text = not textId and " " or nil,
                                                textSize = 42, maxWidth = 720, wrapStyle = "word",
                                                align = "center", anchor = "top", color0 = "white" })
end
dialogs.credits = { class = "CreditsDialog", name = "credits", width = 2048, height = 1536,
    doDarkenBackground = false, scrollSpeed = 0.015, scrollWidth = 1400,
    delays = { startTime = 1000, endTime = 3000 },
    spacing = { start = 0, endCreditsStart = 0, preName = 84, name = 60, postName = 150, postHead = 74 },
    positioning = { menuCreditsX = 520, finaleCreditsX = 669, finaleCreditsGUISideX = 569 },
    topHeaderSetup = { textSize = 68, color0 = { r = 1, g = 0.85, b = 0.45 } },
    headerSetup = { textSize = 54, color0 = { r = 0.98, g = 0.8, b = 0.87 } },
    nameSetup = { textSize = 42, color0 = "white" },
    allDoneTopHeaderSetup = { textSize = 72, color0 = { r = 1, g = 0.78, b = 0.25 } },
    allDoneHeaderSetup = { textSize = 56, color0 = { r = 1, g = 0.85, b = 0.45 } },
    allDoneNameSetup = { textSize = 42, color0 = { r = 1, g = 0.95, b = 0.8 } },
    children = {
        spriteAt("credits_back:front_end", 1058, 0, { name = "background", scaleX = -1, visible = false }),
        { class = "ScrollPanel", name = "scroll_Panel", x = -1024, width = 2048, height = 1536,
          doContentClippingLeftRight = false },
        labelAt(nil, creditsFont, -984, 1480, { name = "version_Label", textSize = 28, visible = false }),
        creditsLine("sectionHead_Label"),
        creditsLine("sectionCredit_Label"),
        creditsLine("thanksTo_Label", "CREDITS_THANKS"),
        creditsLine("copyright_Label"),
    } }
