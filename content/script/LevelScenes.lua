-- The demo's ward: a level scene reached from the map. The level is built
-- by the level controller from its description: the floor and three props,
-- a 20 x 15 walk grid whose flag rows block the cells under the props, one
-- area where patients come in and leave, and the level's tunable values.
scenes = scenes or {}

-- Flag rows, one string of hexadecimal cells per row: 1 blocked, 2 no turn,
-- 4 slow; the props stand on the blocked cells.
local wardFlags = {
    "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
    "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
    "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,1,0",
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,1,0",
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0",
    "0,0,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0",
    "0,0,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0",
    "0,0,0,0,0,0,0,0,4,4,4,4,0,0,0,0,0,0,0,0",
    "0,0,0,0,0,0,0,0,4,4,4,4,0,0,0,0,0,0,0,0",
    "0,0,0,0,0,0,0,0,1,1,1,1,1,0,0,0,0,0,0,0",
    "0,0,0,0,0,0,0,0,1,1,1,1,1,0,0,0,0,0,0,0",
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0",
    "2,2,2,2,2,2,2,2,2,2,0,0,0,0,0,0,0,0,0,0",
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0",
}

wardLevelDesc = {
    class = "MazLevel",
    name = "ward",
    values = { closeDelay = 90000, heroWalkSpeed = 220, maxTraySize = 3, extraTraySlots = 0 },
    valueMultipliers = { heroWalkSpeed = 1 },
    grid = { class = "Grid", gridWidth = 20, gridHeight = 15, cellWidth = 51, cellHeight = 51, flags = wardFlags },
    objects = {
        { class = "SpriteExt", name = "floor", image = "level_floor:level" },
        { name = "bed", object = { class = "SpriteExt", image = "prop_bed:level", x = 100, y = 300,
                                   upgradeGroup = "beds" } },
        { class = "SpriteExt", name = "plant", image = "prop_plant:level", x = 870, y = 150 },
        { class = "SpriteExt", name = "desk", image = "prop_desk:level", x = 410, y = 510 },
    },
    areas = {
        { class = "Area", name = "entrance_hall", entranceList = { { 520, 740 } }, exitList = { { 990, 700 } } },
    },
}

-- The ward's product group 1: its progression steps by product, and, for
-- the choices of its stations, the looks of each choice.
productGroups = productGroups or {}
productGroups[1] = {
    tea = {
        { goal = 5 }, { goal = 10 }, { goal = 20 },
        default = { images = { "prop_desk:level" } },
        green = { images = { "prop_desk:level" }, set = { speed = 1 } },
    },
}

scenes.level = {
    class = "Scene",
    name = "level",
    children = { wardLevelDesc },
}

local map = scenes.map
if map then
    map.children = map.children or {}
    table.insert(map.children, {
        class = "Button",
        name = "button_level",
        image = "button:default",
        x = 392,
        y = 560,
        label = { class = "Label", textId = "MAP_TO_LEVEL", font = "main_font:fonts", textSize = 24,
                  color0 = "white" },
        onClick = function(self) gotoScene("level") end,
    })
end
