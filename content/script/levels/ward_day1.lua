-- The ward's first day. The level controller builds it from levelDesc: the
-- floor and three props, the heroine in her teal scrubs, a 20 x 15 walk
-- grid whose flag rows block the cells under the props, one area where
-- patients come in and leave, the event object and the tunable values.

-- Flag rows, one string of hexadecimal cells per row: 1 blocked, 2 no turn,
-- 4 slow; the props stand on the blocked cells.
local flags = {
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

levelDesc = {
    class = "MazLevel",
    name = "ward",
    values = { closeDelay = 90000, heroWalkSpeed = 220, maxTraySize = 3, extraTraySlots = 0 },
    valueMultipliers = { heroWalkSpeed = 1 },
    grid = { class = "Grid", gridWidth = 20, gridHeight = 15, cellWidth = 51, cellHeight = 51, flags = flags },
    objects = {
        -- Everything stands on the floor: its own floor lies far below theirs.
        { class = "SpriteExt", name = "floor", image = "level_floor:level", floor = -10000 },
        { name = "bed", object = { class = "SpriteExt", image = "prop_bed:level", x = 100, y = 300,
                                   upgradeGroup = "beds" } },
        { class = "SpriteExt", name = "plant", image = "prop_plant:level", x = 870, y = 150 },
        { class = "SpriteExt", name = "desk", image = "prop_desk:level", x = 410, y = 510 },
        -- Her look is the base "heroine" with a facing, the animation and,
        -- over it, the tray she carries: heroine_down_idle with
        -- heroine_down_idle_tray on top; facing left shows the right
        -- pictures mirrored. She starts with her first picture until her
        -- appearances are given (onObjectCreated below).
        { class = "SpriteExt", name = "heroine", x = 700, y = 400, image = "heroine_down_idle:level",
          baseAnimation = "heroine", defaultSection = "level", defaultAnimation = "idle",
          defaultCycles = -1, defaultFrameTime = 400, allowAutoHorizontalFlip = true,
          overheadId = "exclamation", overheadFrameTime = 300 },
    },
    areas = {
        { class = "Area", name = "entrance_hall", entranceList = { { 520, 740 } }, exitList = { { 990, 700 } } },
    },
    eventDesc = { class = "Event" },
    -- Between two breaths the heroine stands still for a while.
    animationDescs = { idle = { holdCycleDuration = { 1200, 2400 } } },

    onObjectCreated = function(level, node, description)
        if node.name ~= "heroine" or not node.setAppearance then return end
        node:setAppearance({ "direction", "down" })
        -- Scored below the animation, so the tray comes last in her picture's name.
        node:setAppearance({ "tray", "tray", 1 })
    end,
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
