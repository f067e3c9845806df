-- The upgrade shop's scene and its item dialog; the room itself is
-- script/rooms/shop.lua. The scene shows the player's diamonds and coins at
-- the top and a back button; the dialog shows one upgrade with its picture,
-- price and buy button, or its tick once owned.
scenes = scenes or {}
dialogs = dialogs or {}
blueprints = blueprints or {}

local function shopButton(name, image, x, y, extra)
    local description = { class = "Button", name = name, image = image, x = x, y = y, anchor = "center" }
    for key, value in pairs(extra or {}) do description[key] = value end
    return description
end

-- A counter's number, in ink right of its icon inside its box.
local function hudLabel()
    return labelAt(nil, "main_font:fonts", 24, 0, { name = "label", textSize = 40, anchor = "center", color0 = "black" })
end

local function hudIcon(name, image)
    return { class = "Sprite", name = name, image = image, x = -70, y = 0, anchor = "center" }
end

scenes.shop = {
    class = "ShopScene",
    name = "shop",
    components = {
        { class = "Sprite", name = "hud_counter_group", x = 1024, y = 60, children = {
            shopButton("hud_diamond", "shop_hud_box:shop", -160, 0, { children = {
                hudIcon("diamond_icon", "little_diamond:map_scene"),
                hudLabel(),
                shopButton("diamond_plus", "ls_plus:map_scene", 80, 0),
            } }),
            { class = "Sprite", name = "hud_coins", image = "shop_hud_box:shop", x = 160, y = 0, anchor = "center",
              children = {
                hudIcon("icon", "ls_coin:map_scene"),
                hudLabel(),
            } },
        } },
        shopButton("back", "shop_back:shop", 10, 1526, { anchor = "bottomLeft" }),
    },
}

-- The price on a tag, right of its coin.
blueprints.shop_tag_label = labelAt(nil, "main_font:fonts", 50, 8,
                                    { textSize = 44, anchor = "center", align = "center", color0 = "black" })

local function panelLabel(name, y, size, extra)
    local description = labelAt(nil, "main_font:fonts", 0, y, { name = name, textSize = size, align = "center",
                                                                anchor = "center", color0 = "black" })
    for key, value in pairs(extra or {}) do description[key] = value end
    return description
end

dialogs.shop_item = {
    class = "ShopItemDialog", name = "shop_item", image = "dialog_panel:default", width = 1200, height = 900,
    borderLeft = 64, borderRight = 64, borderTop = 160, borderBottom = 64, anchor = "center", autoCenter = true,
    closeOnClickOutside = true,
    children = {
        labelAt(nil, "main_font:fonts", 0, 0, { name = "dialogTitle", textSize = 48, align = "center",
                                                color0 = "black" }),
        { class = "Sprite", name = "item_bg", x = -300, y = -40, anchor = "center" },
        panelLabel("desc", -60, 40, { x = 180, maxWidth = 560, wrapStyle = "word" }),
        -- The coin goes with the price: an owned upgrade shows its tick alone.
        panelLabel("price", 150, 56, { x = 220, children = {
            { class = "Sprite", name = "price_coin", image = "icon_coin:ui", x = -100, y = 0, anchor = "center" } } }),
        -- Owned, the tick stands below the description, which then takes the
        -- price's place.
        { class = "Sprite", name = "tag_check", image = "checkbox_full:ui", x = 180, y = 320, anchor = "center" },
        panelLabel("notenough", 300, 44),
        { class = "Button", name = "buy", image = "button:default", anchor = "center", x = 0, y = 300,
          label = { class = "Label", textId = "SHOP_BUY", font = "main_font:fonts", textSize = 48,
                    color0 = "black" } },
        { class = "Button", name = "close", image = "card_close:cards", anchor = "center" },
    },
}
