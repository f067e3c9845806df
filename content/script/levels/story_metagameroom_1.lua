-- The story room: the level both room scenes build, with the room's items
-- (dressed by the room as the player chose them) and the decoration book.
-- The book shows one page of decorations at a time, each page over its wall;
-- the decorations are this level's objects, placed where the page shows them.
-- Pictures by content/tools/make_book.py; the room's by make_metagame.py.

-- The room lies in its level as a ward does: its 2048 units begin this far
-- right, which a 4:3 window shows from there.
local roomX = 189.5
local pageX = 704
local pageY = 300

local function decoration(name, x, y)
    return { class = "Object", name = name, image = name .. "_focus:book", defaultSection = "book",
             x = pageX + x, y = pageY + y, visible = false }
end

levelDesc = {
    class = "MazLevel",
    name = "story_metagameroom",
    resourceSection = "book",
    isGamePlayLevel = false,
    triggers = {},
    objects = {
        -- The room's wall and floor, behind everything.
        { class = "SpriteExt", name = "room_wall", image = "room_wall:metagame", x = 0, y = 0, floor = -10000 },
        { class = "Object", name = "book_wall1", image = "book_wall1:book", x = pageX, y = pageY, visible = false },
        { class = "Object", name = "book_wall2", image = "book_wall2:book", x = pageX, y = pageY, visible = false },
        decoration("deco_lamp", 40, 100),
        decoration("deco_rug", 260, 290),
        decoration("deco_clock", 470, 40),
        decoration("deco_picture", 430, 40),
        decoration("deco_fern", 220, 120),
        -- The room's items, as in the ward's story part.
        { class = "Object", name = "s1", image = "s1_p1_c1:metagame", shadowResource = "s1_p1_shadow:metagame",
          x = roomX + 200, y = 760, children = { { class = "Sprite", name = "s1_glint", image = "room_glint:metagame" } } },
        { class = "Object", name = "s2", image = "s2_basic:metagame", shadowResource = "s2_basic_shadow:metagame",
          x = roomX + 420, y = 800 },
        { class = "Object", name = "s3", image = "s3_locked:metagame", shadowResource = "s3_p1_shadow:metagame",
          x = roomX + 1500, y = 700 },
        { class = "Object", name = "s4", image = "s4_p1_c1:metagame", shadowResource = "s4_p1_shadow:metagame",
          x = roomX + 1760, y = 780 },
        { class = "Object", name = "s5", image = "s5_p1_c1:metagame", shadowResource = "s5_p1_shadow:metagame",
          x = roomX + 820, y = 1020 },
        { class = "Object", name = "s6", image = "s6_basic:metagame", shadowResource = "s6_basic_shadow:metagame",
          x = roomX + 760, y = 300, floor = -5000 },
        -- The book moves the scene's token counter in here, its box clear of
        -- the window's top edge.
        { class = "Sprite", name = "ShowDiamonds", x = 1024, y = 80 },
        { class = "MetagameMenu", name = "MetagameMenu", nrOfPages = 2, visible = false },
    },
}

-- The book's pages, each with decorations of its own. The rug unlocks once
-- the second week's first day is done.
ShopUpgrades = ShopUpgrades or {}
ShopUpgrades.metagame_page1 = {
    { object = "book_wall1", isBackground = true },
    { object = "deco_lamp", price = 3, description = "BOOK_DECO_LAMP" },
    { object = "deco_rug", price = 5, description = "BOOK_DECO_RUG", minEpisode = 2, minShift = 1 },
    { object = "deco_clock", price = 2, description = "BOOK_DECO_CLOCK" },
}
ShopUpgrades.metagame_page2 = {
    { object = "book_wall2", isBackground = true },
    { object = "deco_picture", price = 2, description = "BOOK_DECO_PICTURE" },
    { object = "deco_fern", price = 4, description = "BOOK_DECO_FERN" },
}

-- The room's tutorial hints, each once per player: the whole slot list after
-- the first visit's gift, then a product's colours and the OK button.
hintDesc = hintDesc or {}
hintDesc.METAGAME_HINT_2_3 = { target = "slot_bar", pointerType = "BottomLeft", targetAnchor = "top",
                               flags = "CloseOnClickAnywhere" }
hintDesc.METAGAME_HINT_2_4 = { pointerType = "BottomLeft", targetAnchor = "top", flags = "CloseOnClickAnywhere" }
hintDesc.METAGAME_HINT_2_5 = { target = "button_ok", pointerType = "BottomRight", targetAnchor = "top",
                               flags = "CloseOnClickAnywhere" }
