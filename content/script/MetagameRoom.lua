-- The decoratable room's scene ("metagame"): the room is the story room's
-- level (script/levels/story_metagameroom_1.lua), dressed as the player
-- chose; over it the diamonds and coins at the top, the back button and the
-- camera, and along the bottom the decoration menu. The menu's slots and
-- product buttons are copied from the prototypes below (hidden, never shown
-- themselves); a node placed inside another counts from that node's own
-- place (a slot's middle, a product's left end). Pictures by
-- content/tools/make_metagame.py.
scenes = scenes or {}
blueprints = blueprints or {}
dialogs = dialogs or {}

-- The text of the watermark on the room's screenshots.
marzolaNiceURL = "maz.example.org"

local function ui(image) return image .. ":metagame_ui" end

local function part(class, name, image, x, y, extra)
    local description = { class = class, name = name, image = image, x = x, y = y, anchor = "center" }
    for key, value in pairs(extra or {}) do description[key] = value end
    return description
end

local function hudLabel()
    return labelAt(nil, "main_font:fonts", 0, 0, { name = "label", textSize = 36, anchor = "center",
                                                   color0 = "black" })
end

-- The panels' places are the window's bottom edge; their parts stand above
-- it, and the room slides them in and out by their height. They wait below
-- the window until then.
local panelHeight = 300
local belowWindow = 4000

scenes.metagame = scenes.metagame or {}
local room = scenes.metagame
room.class = "MetagameScene"
room.name = "metagame"
room.slotSpacing = 20
room.numVisibleSlots = 4
room.productsSpacing = 30
room.colorSpacing = 8
room.colorMargin = 12
-- The room's controls (the band, counters, back, camera and the menu's
-- panels) are left out of its photos: a photo shows the room and its
-- watermark, the logo over the address in the bottom right corner.
local function watermarkAt(node, fromBottom)
    node.layout = function(self)
        self.x = KX.getUnitWidth() - 30
        self.y = KX.getUnitHeight() - fromBottom
    end
    return node
end
room.components = {
    -- A band behind the counters.
    { class = "Sprite", name = "ui", SkipScreenshot = true, children = {
        { class = "BorderSprite", name = "bg", image = ui("menu_bar"), x = 0, y = -30, width = 2048, height = 150,
          borderLeft = 24, borderRight = 24, borderTop = 24, borderBottom = 24, alpha = 0.5 },
    } },
    { class = "Sprite", name = "hud_counter_group", x = 1024, y = 60, SkipScreenshot = true, children = {
        part("Button", "hud_diamond", "ls_box:map_scene", -160, 0, { children = { hudLabel() } }),
        { class = "BorderSprite", name = "hud_coins", image = "ls_box:map_scene", x = 160, y = 0, anchor = "center",
          children = {
            hudLabel(),
            { class = "Sprite", name = "coin", image = "ls_coin:map_scene", x = -80, y = 0, anchor = "center" },
        } },
        part("Button", "diamond_plus", "ls_plus:map_scene", -60, 0),
        part("Button", "icon", "little_diamond:map_scene", -250, 0),
    } },
    part("Button", "back", "shop_back:shop", 20, 20, { anchor = "topLeft", SkipScreenshot = true }),
    part("Button", "take_screenshot", ui("camera"), 2028, 20, { anchor = "topRight", SkipScreenshot = true }),
    watermarkAt(labelAt(nil, "main_stroke_font:fonts", 2018, 1496, { name = "link", textSize = 40, anchor = "right",
                                                                     align = "right", color0 = "white",
                                                                     color1 = { r = 0.14, g = 0.19, b = 0.23 },
                                                                     visible = false }), 40),
    watermarkAt(part("Sprite", "logo", ui("room_logo"), 2018, 1446, { anchor = "bottomRight", visible = false }), 90),

    -- The slot list: one slot per item sold, between the arrows.
    { class = "Sprite", name = "hud_slot", x = 1024, y = belowWindow, height = panelHeight, SkipScreenshot = true,
      children = {
        { class = "BorderSprite", name = "slot_bar", image = ui("menu_bar"), x = -440, y = -290, width = 880,
          height = 270, borderLeft = 24, borderRight = 24, borderTop = 24, borderBottom = 24 },
        { class = "SwipeSpriteLight", name = "scroll", x = 0, y = -150, stops = { 0 }, needlePosition = 0,
          scrollLimitMin = 0, scrollLimitMax = 0 },
        part("Button", "scrollLeft", ui("arrow_left"), -366, -150, { anchor = "right" }),
        part("Button", "scrollRight", ui("arrow_right"), 366, -150, { anchor = "left" }),
        -- The slot's prototype (150 square), its parts around its middle;
        -- each slot stands where the list places it.
        part("Button", "slotP", ui("slot_frame"), 0, 0, { visible = false, children = {
            { class = "Sprite", name = "slot", children = {
                part("Sprite", "slot_bg", ui("slot_locked_bg"), 0, 0),
                part("Sprite", "slot_icon", ui("icon_s2_p1_c1"), 0, 0),
                part("Sprite", "slot_lock", ui("slot_lock"), 0, -15),
                part("Sprite", "slot_new", ui("slot_new"), 43, -63, { children = {
                    labelAt("METAGAME_NEW", "main_font:fonts", 0, 0, { name = "slot_new_text", textSize = 26,
                                                                        anchor = "center", align = "center",
                                                                        color0 = "white" }),
                } }),
                part("BorderSprite", "slot_button_edit", ui("slot_edit"), 57, 57, { children = {
                    part("Sprite", "slot_button_edit_icon", ui("slot_edit_icon"), 0, 0),
                } }),
                part("BorderSprite", "slot_button_level", ui("slot_plate"), 0, 51, { children = {
                    labelAt(nil, "main_font:fonts", 0, 0, { name = "slot_button_level_label", textSize = 28,
                                                           anchor = "center", align = "center",
                                                           color0 = "white" }),
                } }),
            } },
        } }),
    } },

    -- The products of the open slot, the chosen one ringed and carrying
    -- its colours, OK right of them and the close button left.
    { class = "Sprite", name = "hud_product", x = 1024, y = belowWindow, height = panelHeight, SkipScreenshot = true,
      children = {
        { class = "BorderSprite", name = "product_selector", image = ui("menu_bar"), x = 0, y = -250, width = 400,
          height = 200, borderLeft = 24, borderRight = 24, borderTop = 24, borderBottom = 24, children = {
            -- The product button's prototype (its icon 120 square).
            part("Button", "product", ui("icon_s2_p1_c1"), 40, 100, { anchor = "left", visible = false }),
        } },
        -- A product button's parts, around its icon's middle (60 right of
        -- the button's left end).
        part("Sprite", "product_selector_circle", ui("product_circle"), 60, 0, { visible = false }),
        part("Sprite", "product_selector_highlight", ui("product_highlight"), 60, 0, { visible = false }),
        part("Sprite", "product_selector_price", ui("price_tag"), 60, 68, { visible = false }),
        labelAt(nil, "main_font:fonts", 72, 68, { name = "product_price", textSize = 32, anchor = "center",
                                                   color0 = "white", visible = false }),
        { class = "Button", name = "button_ok", image = "button:default", x = 440, y = -150, anchor = "left",
          visible = false,
          label = { class = "Label", textId = "METAGAME_OK", font = "main_font:fonts", textSize = 48,
                    color0 = "white" } },
        part("Button", "button_close", "card_close:cards", -30, -250, { anchor = "topRight", visible = false }),
    } },
}

-- A product's colours: a frame over its button (scaled in when the product
-- is chosen) holding a paint drop per colour, the chosen one ringed.
blueprints.metagame_color_selector = { class = "BorderSprite", name = "color_selector", image = ui("menu_bar"),
                                       x = -36, y = -175, height = 100, scale = 0, borderLeft = 24,
                                       borderRight = 24, borderTop = 24, borderBottom = 24 }
blueprints.metagame_color = { class = "Button", image = ui("icon_c1"), x = 0, y = 50, anchor = "left", children = {
    part("Sprite", "color_selector_highlight", ui("color_highlight"), 40, 0),
} }

-- Too few diamonds: what they are, where they come from, and the way to
-- the map where they are won.
dialogs.no_diamonds = {
    class = "NoDiamondsDialog", name = "no_diamonds", image = "dialog_panel:default", width = 1200, height = 720,
    borderLeft = 64, borderRight = 64, borderTop = 160, borderBottom = 64, anchor = "center", autoCenter = true,
    closeOnClickOutside = true,
    children = {
        labelAt("NO_DIAMONDS_HEADER", "main_font:fonts", 0, 0, { name = "dialogTitle", textSize = 48,
                                                                 align = "center", color0 = "white" }),
        labelAt("NO_DIAMONDS_TEXT", "main_font:fonts", 0, -40, { name = "message", textSize = 48, align = "center",
                                                                 anchor = "top", maxWidth = 1040,
                                                                 wrapStyle = "word", color0 = "black" }),
        { class = "Button", name = "map", image = "button:default", anchor = "center", x = 0, y = 250,
          label = { class = "Label", textId = "NO_DIAMONDS_MAP", font = "main_font:fonts", textSize = 48,
                    color0 = "white" } },
        { class = "Button", name = "close", image = "card_close:cards", anchor = "center" },
    },
}
