-- The minigames of a shift: the frame they are played in ("minigame"), the
-- Bandaid game's table and the map's abilities screen ("abilitiesDialog").
-- Their pictures and sounds are listed in Resources.lua, their texts in
-- Text.lua.
dialogs = dialogs or {}

local font = "main_font:fonts"

-- The frame, laid out around its centre: the shift's clock for the game
-- along its top with the three hearts it can keep, the header, the
-- patient's name tag (picture above name) at the left and the tutorial
-- button at the right.
local frameChildren = {
    { class = "Sprite", name = "timebar", image = "timebar:minigames", x = -500, y = -620 },
    { class = "Sprite", name = "timebar_fill", image = "timebar_fill:minigames", x = -500, y = -620 },
    labelAt(nil, font, 0, -560, { name = "header", textSize = 56, align = "center", anchor = "top", color0 = "black" }),
    labelAt(nil, font, 0, 640, { name = "message", textSize = 40, align = "center", anchor = "top",
                                 color0 = "black", visible = false }),
    { class = "Button", name = "skip_minigame", image = "button:default", x = 700, y = 600, visible = false },
    -- The patient's picture and name ride on the tag, so they draw over it
    -- wherever the frame moves the tag.
    { class = "Sprite", name = "portrait", image = "ID_tagDefault:minigames", x = -900, y = -660, children = {
        { class = "Sprite", name = "portrain_icon", x = 20, y = 12 },
        labelAt(nil, font, 110, 114, { name = "portrait_name", textSize = 32, align = "center", anchor = "top",
                                       color0 = "black" }),
    } },
}
for i = 1, 3 do
    table.insert(frameChildren, { class = "Sprite", name = "heart" .. i, image = "heart:minigames", frame = 1,
                                  anchor = "center" })
    table.insert(frameChildren, { class = "Sprite", name = "heartDepleted" .. i, image = "heart:minigames",
                                  visible = false })
end

dialogs.minigame = {
    class = "MinigameDialog",
    name = "minigame",
    image = "minigame_panel:minigames",
    anchor = "center",
    doShowAnimation = false,
    -- The marks popped over a right and a wrong answer.
    checks = {
        { class = "Sprite", image = "right_mark:minigames", anchor = "center" },
        { class = "Sprite", image = "wrong_mark:minigames", anchor = "center" },
    },
    tutorial_button = { class = "Button", name = "tutorial_button", image = "tutorial_button:minigames",
                        x = 770, y = -640 },
    evidenceBag = { class = "Object", name = "evidence_bag" },
    animationTime = 500,
    movetoBagTime = 400,
    children = frameChildren,
}

-- The Bandaid game: carry each bandaid onto the scratch of its shape. The
-- easy knee has two scratches, the hard one three; the bandaids fire on the
-- press, so the release that drops them reaches the game. Bandaids,
-- scratches and the shadow stand on their middles: a carried bandaid hangs
-- centred under the pointer, and a drop is judged at that middle against a
-- scratch's middle, where the player sees them meet.
local function scratch(frame, x, y, extra)
    local shape = { class = "Sprite", isScratch = true, image = "scratch:bandaid_minigame", frame = frame, x = x, y = y,
                    anchor = "center" }
    for key, value in pairs(extra or {}) do shape[key] = value end
    return shape
end
local function bandaid(frame, x, y, extra)
    local shape = { class = "Button", isBandaid = true, frame = frame, x = x, y = y, fireOnDown = true,
                    anchor = "center" }
    for key, value in pairs(extra or {}) do shape[key] = value end
    return shape
end
local box = { class = "Sprite", image = "plaster_box:bandaid_minigame", x = 520, y = 300 }
Bandaid = {
    heartPoints = 10,
    hideCursor = false,
    background__ = { class = "Sprite", image = "background:bandaid_minigame", anchor = "center", y = 50 },
    knee_ = { class = "Sprite", image = "knee:bandaid_minigame", anchor = "center", y = 0 },
    shadow = { class = "Sprite", image = "shadow:bandaid_minigame", anchor = "center" },
    variations = {
        { difficulty = "easy", hearts = { 30000, 20000, 10000 },
          shapes = { scratch(0, -180, -84), scratch(1, 140, 76), box,
                     bandaid(0, -560, 456), bandaid(1, -340, 456) } },
        { difficulty = "hard", hearts = { 25000, 16000, 8000 },
          shapes = { scratch(0, -220, -124), scratch(1, 120, 36), scratch(1, -80, 156, { isFlippedHorizontal = true }),
                     box, bandaid(1, -620, 456, { isFlippedHorizontal = true }), bandaid(0, -400, 456),
                     bandaid(1, -180, 456) } },
    },
}
-- The same table for the other appearances a patient may have.
for _, gender in ipairs({ "male", "female" }) do Bandaid["background_" .. gender .. "_"] = Bandaid.background__ end

-- The map's abilities screen: a tab for each of the cast, each with four
-- bars of five stars, the price of the next level and its upgrade button.
local members = { "dolven", "quib", "quenby", "holbrin" }
local abilityNames = { mov = "ABILITY_MOV", con = "ABILITY_CON", prof = "ABILITY_PROF", special = "ABILITY_SPECIAL" }
local function abilityBar(ability, member, y)
    -- The name and the price stand on the bar's middle, with its stars and
    -- its button.
    local children = {
        labelAt(abilityNames[ability], font, 40, 90, { name = "title1", textSize = 44, color0 = "black",
                                                       anchor = "left" }),
        labelAt(nil, font, 1000, 90, { name = "title2", text = "", textSize = 44, color0 = "black",
                                       anchor = "left" }),
        { class = "Button", name = "+button_full", image = "plus_button:abilities", x = 1160, y = 34,
          visible = false },
    }
    for star = 1, 5 do
        table.insert(children, { class = "Sprite", name = "star_full_" .. star, image = "star:abilities",
                                 x = 380 + 90 * star, y = 50, visible = false })
    end
    return { class = "Sprite", name = "bar_" .. ability .. "_" .. member, image = "ability_bar:abilities",
             x = 100, y = y, children = children }
end
-- Around the centre of the screen (the dialog's anchor): the panel of the
-- open tab, the tabs above its left, each centred in a slot of its own as
-- the open one is wider, the button that closes the screen on the panel's
-- top right corner and the player's money on a plate below its right.
local abilityChildren = {
    { class = "Button", name = "close_abil", image = "abilities_close:abilities", anchor = "center", x = 740,
      y = -430 },
    { class = "Sprite", name = "hud_score_group", image = "gold_plate:abilities", x = 470, y = 580,
      children = { labelAt(nil, font, 110, 55, { name = "label_gold", textSize = 48, anchor = "left",
                                                  color0 = "black" }) } },
    -- Below the panel's left: the staff's files (the dialog "cast").
    { class = "Button", name = "cast_files", image = "cast_files:cast", anchor = "center", x = -680, y = 635,
      children = { labelAt("CAST_FILES", font, 70, 0, { textSize = 44, anchor = "left", color0 = "white" }) },
      onClick = function(self)
          local files = scene and scene:createDialog("cast")
          if files then scene:openDialog(files) end
      end },
}
for index, member in ipairs(members) do
    local bars = {}
    for row, ability in ipairs({ "mov", "con", "prof", "special" }) do
        bars[row] = abilityBar(ability, member, 40 + 220 * (row - 1))
    end
    table.insert(abilityChildren, { class = "Sprite", name = "bg_" .. member, image = "abilities_panel:abilities",
                                    x = -750, y = -440, children = bars })
    table.insert(abilityChildren, { class = "Button", name = member .. "_tab_closed",
                                    image = member .. "_tab_closed:abilities", anchor = "top",
                                    x = -598 + 300 * (index - 1), y = -660 })
end
dialogs.abilitiesDialog = { class = "AbilitiesDialog", name = "abilitiesDialog", anchor = "center",
                            children = abilityChildren }
