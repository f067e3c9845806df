-- The ward's first day. The level controller builds it from levelDesc: the
-- floor, the bed, the desk and the things on it, a potted plant that calms
-- the ward, a water dispenser and a pill cabinet with their stock, two
-- tables with their chairs, the waiting lines where patients queue for a
-- table, the pay counter with its register and bags, Velmira in her teal scrubs as the level's hero, a 20 x 15 walk
-- grid whose flag rows block the cells under the props, one area where
-- patients come in and leave, the event object, the schedule of spawns and
-- the tunable values. Her shift opens with her walking in from the entrance
-- ("preShift") and greeting the player, which starts the shift; she greets
-- the first group of patients in a speech balloon as it comes in; a click on
-- the dispenser or the cabinet sends her to work there, and when her work
-- ends a glass of iced water or a pill flies onto her tray and the station
-- refills before it can be used again; a click on the floor in front of
-- the stations sends her back to her spot. Patients come in groups of one
-- to three, queue in the waiting lines and sit down at the smallest table
-- that seats them; a group left waiting loses its hearts and, with none
-- left, walks out. A table left dirty calls the cleaner over from her spot
-- beside the desk.
-- Patients who have eaten queue at the counter to pay; a click on the
-- register sends her there to ring up everyone who waits to pay.
-- The shift closes 35 seconds after the last group has come in, with the
-- level-done dialog; when the player goes on she walks out and the shift is
-- over.

-- The ward is 2048 units wide and lies this far right in the level: a
-- screen of 4:3 shows the level from there, so the whole ward; a narrower
-- one shows less of its right side. Every position in the level below is
-- the ward's own plus this.
local wardX = 189.5

-- Where she stands when no work calls her (her feet), where she comes in,
-- and where she stands to work at the dispenser and the cabinet, all on
-- free cells: in front of each station, far enough that her picture stays
-- clear of its.
local heroSpot = { x = wardX + 1362, y = 1024 }
local entrance = { x = wardX + 1040, y = 1480 }
local dispenserSpot = { x = wardX + 1596, y = 520 }
local cabinetSpot = { x = wardX + 1256, y = 520 }

-- The pay counter stands against the wall on the left: a patient pays in
-- front of one of its three numbered panels, far enough apart that the
-- hearts over neighbouring payers stay apart, and she rings them up from
-- in front of its register, a person's width from the third payer and from
-- the first patient of the back waiting line.
local counterX = wardX + 40
local counterRows = { wardX + 128, wardX + 328, wardX + 528 }
local registerSpot = { x = wardX + 644, y = 470 }
local registerWorkTime = 600
-- Whether she has said this shift what the register is for.
local payingSaid = false

-- The work at a station lasts this long.
local stationWorkTime = 1500

-- The cleaner waits at her spot beside the desk until a table is left
-- dirty; she wipes one table at a time, working at it from its own spot,
-- and goes back once she has had no table for a while.
local cleanerSpot = { x = wardX + 1400, y = 1400 }
local cleaner = wardDays.newCleaner(cleanerSpot, function(dirty) return dirty end,
    function(walk, helper, dirty, done)
        local wipe = walk:add({ class = "WorkTask", actor = helper, target = dirty, isScripted = true })
        wipe:add({ class = "LuaTask", actor = helper, isScripted = true, start = function(task) done() end })
    end)
-- A table that turns dirty calls her over.
local callCleaner = cleaner.call

-- The order of the patient who comes for the Bandaid game.
local bandaidGame = "#bandaid"

-- A group of patients comes in at the entrance: the first an adult, the
-- last `children` of them children; with `childrenFirst` the children lead
-- and the adults follow them. Once it is in the level it finds its queue and
-- lines up.
local function spawnGroup(level, entry)
    local size = tonumber(entry.size) or math.random(1, 3)
    local children = math.min(tonumber(entry.children) or 0, size - 1)
    local customers = {}
    for i = 1, size do
        local child = entry.childrenFirst and i <= children or not entry.childrenFirst and i > size - children
        customers[i] = { class = "Customer", traits = child and "child" or "adult",
                         x = entrance.x + (i - 1) * 40, y = entrance.y, orderOffsetY = PatientOrderOffsetY }
    end
    -- Served before its patience for a quick service runs out, a group gains a heart.
    local group = level.gameLayer:newChild({ class = "CustomerGroup", customers = customers, quickBonus = true })
    if group then group:onInitialized() end
    -- She greets the first group of the day as it comes in.
    if group and entry.group == "first" then sayInBalloon(hero, "WARD_GREETING", 3500) end
    -- One group of the day (and of the challenge made from it) comes for a
    -- scratched knee: its order is the Bandaid game.
    if group and (entry.group == "third" or entry.group == "group3") then group.ordersBandaid = true end
    -- A day made from this one may send a patient for another game: the
    -- entry's `game` names its product (such as "#yoga").
    if group and entry.game then group.ordersGame = entry.game end
    return group
end

-- The plant's calm shortens every station's refill by a quarter.
moodModifiers = { calm = 0.25 }

-- When her work at a station ends, its product goes onto her tray and the
-- station starts refilling.
local function serve(product)
    return function(self, task)
        self:cpp_onWorkFinish(task)
        if not hero or task.actor ~= hero then return end
        local tray = level:getChild("tray")
        if tray then tray:commitProduct(hero, product, tray:getProductScreenPos(hero, self), self) end
        self:setIngredientState("prepare")
    end
end

-- Whether a group in this state has eaten and is on its way to pay, not yet
-- paying at the counter.
local function onTheWayToPay(state)
    return wardDays.payingStates[state] == true and state ~= "Paying" and state ~= "PayingAnimation"
end

-- Whether her work at an object can start now that she stands there: a
-- station once it has refilled, the register once a patient pays or nobody
-- is on the way to pay any more.
local function readyToWorkAt(object)
    if object.name ~= "register" then return object.state ~= "prepare" end
    local node = level and level.gameLayer and level.gameLayer:firstChild()
    local coming = false
    while node do
        if node.className == "CustomerGroup" then
            if node.state == "Paying" then return true end
            coming = coming or onTheWayToPay(node.state)
        end
        node = node:getSibling()
    end
    return not coming
end

-- A station's refill: slow enough to notice, quick for a calm first shift;
-- a ready station never spoils. Its stock, once the raccoon has emptied it,
-- comes back a unit every 4 s: no station stays empty for the rest of the
-- shift.
local refill = table.copy_into({ prepareDuration = 3000, decayDelay = 0, moodModifier = "plant" },
                               wardDays.restockWhenEmpty(4000))

-- A product thrown onto the tray flies this many milliseconds.
globalThrowDuration = 500

-- Flag rows, one string of hexadecimal cells per row: 1 blocked, 2 no turn,
-- 4 slow; the wall, the counter, the plant, the bed, the tables, the tea
-- trolley and the desk stand on the blocked cells, and so does the row in
-- front of the bed and of the desk that their pictures reach into: walking
-- along it, a walker's feet would stand on their foot line and its body
-- would be drawn across them. The chairs' cells stay free: patients walk up
-- to where they sit.
-- The grid counts whole cells from the level's left edge, so its columns
-- start two cells in, 14.5 units right of the ward's edge.
local flags = {
    "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
    "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
    "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
    "1,1,1,1,1,1,1,1,0,0,0,0,0,0,0,0,0,1,1,0",
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,1,0",
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,1,0",
    "0,0,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0",
    "0,0,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0",
    "0,0,1,1,1,1,0,0,4,4,4,4,0,0,1,1,1,1,1,0",
    "0,0,0,0,0,0,0,0,4,4,4,4,0,0,1,1,1,1,1,0",
    "0,0,1,1,1,0,1,1,1,1,1,1,1,0,0,0,0,0,0,0",
    "0,0,1,1,1,0,1,1,1,1,1,1,1,0,0,0,0,0,0,0",
    "0,0,0,0,0,0,0,0,1,1,1,1,1,0,0,0,0,0,0,0",
    "2,2,2,2,2,2,2,2,2,2,0,0,0,0,0,0,0,0,0,0",
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0",
}

levelDesc = {
    class = "MazLevel",
    name = "ward",
    -- Its purchases in the station shop are kept under this name.
    layoutId = "ward",
    heroId = "velmirra",
    -- Its product icons and pictures are in "demo_icons".
    resourceSection = "demo",
    -- The ward closes 30 s after its last group has come in: time enough
    -- to see that group to the counter.
    values = { closeDelay = 30000, heroWalkSpeed = 440, maxTraySize = 3, extraTraySlots = 0,
               -- A patient's mood loses a heart every 10 s of waiting; a group
               -- looks out for a table 3 s before it stands waiting, thinks
               -- 3 s over its order, and gives a table that is not ready 8 s.
               moodDropTime = 10000, lookoutDuration = 3000, thinkTime = 3000, waitAtDirtyTableTime = 8000,
               -- Tables cleaned one after another pay a growing bonus: a
               -- chain holds while the next cleaning starts within 7 s (the
               -- cleaner's 5 s) and the cleaning's time, and widens with
               -- every bonus; past the fourth it pays the fourth again.
               cleanBonusHeroTime = 7000, cleanBonusCleanerTime = 5000, maxCleanBonus = 4,
               restartComboOnMax = false, cleanBonus2 = 10, cleanBonus3 = 20, cleanBonus4 = 30 },
    -- A first finish this far above the third star raises the difficulty by
    -- two, or by one.
    metadifficulty3StarsMaxScoreExcess = 1000,
    metadifficulty3StarsMinScoreExcess = 300,
    valueMultipliers = { heroWalkSpeed = 1 },
    -- A click on the floor in front of the stations sends her back to her spot.
    kitchenAreaTopLeft = { wardX + 1120, 320 },
    kitchenAreaBottomRight = { wardX + 2048, 800 },
    heroPosition = heroSpot,
    grid = { class = "Grid", gridWidth = 20, gridHeight = 15, cellWidth = 102, cellHeight = 102,
             offset = { x = -2, y = 0 }, flags = flags },
    objects = {
        -- Everything stands on the floor: its own floor lies far below theirs.
        { class = "SpriteExt", name = "floor", image = "level_floor:level", x = wardX, floor = -10000 },
        -- An upgradeable look is drawn from its appearances: the base names
        -- the picture, and the player's choice may add to it.
        { name = "bed", object = { class = "SpriteExt", baseAnimation = "prop_bed", defaultSection = "level",
                                   x = wardX + 200, y = 600, upgradeGroup = "beds" } },
        -- The potted plant calms the ward once it is bought in the station
        -- shop (ShopUpgrades.ward); bought, it stands in a glazed pot.
        { class = "MoodModifier", name = "plant", baseAnimation = "prop_plant", defaultSection = "level",
          x = wardX + 1740, y = 300, moodId = "calm", isGlobal = true },
        -- On the wall right of the water dispenser, sold in the shop: a
        -- clock, and a screen that takes its place; both show only once
        -- bought.
        { class = "Object", name = "wall_clock", baseAnimation = "wall_clock", defaultSection = "level",
          x = wardX + 1800, y = 20, visible = false },
        { class = "Object", name = "wall_screen", baseAnimation = "wall_screen", defaultSection = "level",
          x = wardX + 1760, y = 12, visible = false },
        -- The station shop: what the ward sells is ShopUpgrades.ward.
        { class = "UpgradeMenu", name = "UpgradeMenu" },
        -- The tea trolley beside the desk offers the ward's tea: before a
        -- shift the choice marks it, and it shows the tea the player chose.
        { class = "Object", name = "tea_trolley", productGroup = "tea", productPlace = 1,
          baseAnimation = "tea_trolley", defaultSection = "level", x = wardX + 620, y = 980, clickable = false },
        -- Against the wall, the two stations Velmira takes from: each
        -- shows its stock in the counter above it, and their ingredients
        -- make the shift's products: #water, #pill and #water#pill (an
        -- order names its products with a leading "#", as the tray does).
        table.copy_into({ class = "IngredientButton", name = "water_dispenser",
          image = wardDays.waterStation() .. ":level", baseAnimation = wardDays.waterStation(),
          defaultSection = "level",
          x = wardX + 1540, y = 80, initialMaxStock = 4, stockPos = { 56, -28 }, workPos = dispenserSpot,
          listPossibleIngredients = function(self) return { "#water" } end,
          -- A glass leaves from the top of the jug.
          getProductCenter = function(self) return { x = self.x + 56, y = self.y + 48 } end,
          -- Twinkles rise over the jug while it is ready (see the scenery).
          effect = "effects", effectName = "sparkle_table", effectPos = { 56, 24 },
          onWorkFinish = serve("#water") }, refill),
        table.copy_into({ class = "IngredientButton", name = "pill_cabinet", image = "pill_cabinet:level",
          baseAnimation = "pill_cabinet", defaultSection = "level",
          x = wardX + 1160, y = 56, initialMaxStock = 3, stockPos = { 96, -28 }, workPos = cabinetSpot,
          listPossibleIngredients = function(self) return { "#pill" } end,
          onWorkFinish = serve("#pill") }, refill),
        -- Two tables, each with its chairs named after it: the first seats
        -- two, face to face, the second four. A chair on a table's right
        -- faces left, drawn mirrored; the plate of a seat lies on the table
        -- in front of it. Patients wait for their order seated as they sat
        -- down. A dirty table takes 2.5 s to wipe, from a free cell beside it
        -- other than the one she serves it from, so that the cleaner and
        -- she never stand on one spot.
        { class = "Table", name = "table1", image = "table:level", x = wardX + 1498, y = 840, orderAnimation = "sit",
          cleanDuration = 2500, cleanPosition = { wardX + 1558, 1180 }, cleanDirection = "up",
          sparklePosition = { wardX + 1658, 880 }, onTableStateChanged = callCleaner },
        { class = "Chair", name = "table1_chair1", image = "chair:level", x = wardX + 1442, y = 888,
          direction = "right", sitAnimation = "sit", characterPos = { wardX + 1490, 1040 },
          platePosition = { 124, -8 } },
        { class = "Chair", name = "table1_chair2", image = "chair:level", x = wardX + 1818, y = 888,
          flipHorizontal = true, direction = "left", sitAnimation = "sit", characterPos = { wardX + 1866, 1040 },
          platePosition = { -28, -8 } },
        { class = "Table", name = "table2", image = "table:level", x = wardX + 220, y = 1020, orderAnimation = "sit",
          cleanDuration = 2500, cleanPosition = { wardX + 480, 1290 }, cleanDirection = "up",
          sparklePosition = { wardX + 380, 1060 }, onTableStateChanged = callCleaner },
        { class = "Chair", name = "table2_chair1", image = "chair:level", x = wardX + 124, y = 940,
          direction = "right", sitAnimation = "sit", characterPos = { wardX + 172, 1092 },
          platePosition = { 124, 80 } },
        { class = "Chair", name = "table2_chair2", image = "chair:level", x = wardX + 124, y = 1096,
          direction = "right", sitAnimation = "sit", characterPos = { wardX + 172, 1248 },
          platePosition = { 124, -8 } },
        { class = "Chair", name = "table2_chair3", image = "chair:level", x = wardX + 540, y = 940,
          flipHorizontal = true, direction = "left", sitAnimation = "sit", characterPos = { wardX + 588, 1092 },
          platePosition = { -28, 80 } },
        { class = "Chair", name = "table2_chair4", image = "chair:level", x = wardX + 540, y = 1096,
          flipHorizontal = true, direction = "left", sitAnimation = "sit", characterPos = { wardX + 588, 1248 },
          platePosition = { -28, -8 } },
        -- The waiting lines between the bed and the stations, which groups
        -- of patients join before they sit down ("table": the queue that a
        -- group without another place goes to): the front line holds two,
        -- the two behind it four each. A group takes one line, the front-
        -- most free one that has room for it behind every line taken.
        { class = "TableQueue", name = "table", queueDesc = { class = "Queue", positions = {
            { { wardX + 840, 840 }, { wardX + 960, 840 } },
            { { wardX + 720, 660 }, { wardX + 840, 660 }, { wardX + 960, 660 }, { wardX + 1080, 660 } },
            { { wardX + 720, 480 }, { wardX + 840, 480 }, { wardX + 960, 480 }, { wardX + 1080, 480 } },
        } } },
        -- The pay counter: one patient pays in front of each panel, facing
        -- it; a paying patient's bag stands on the counter over the panel
        -- (bag1 for the first row) and fades once the patient has gone.
        -- When the last payer has left, the register rings.
        { class = "Counter", name = "counter", image = "counter:level", x = counterX, y = 210,
          queueDesc = { class = "Queue", positions = {
              { { counterRows[1], 470 } }, { { counterRows[2], 470 } }, { { counterRows[3], 470 } } } },
          workPositions = { { counterRows[1] + 70, 560 }, { counterRows[2] + 70, 560 }, { counterRows[3] + 70, 560 } },
          bag1 = "bag_row1", bag2 = "bag_row2", bag3 = "bag_row3" },
        -- The bags and the register stand on the counter's top, so they
        -- are drawn in front of it.
        { class = "SpriteExt", name = "bag_row1", image = "bag:level", x = counterRows[1] - 22, y = 180, floor = 140 },
        { class = "SpriteExt", name = "bag_row2", image = "bag:level", x = counterRows[2] - 22, y = 180, floor = 140 },
        { class = "SpriteExt", name = "bag_row3", image = "bag:level", x = counterRows[3] - 22, y = 180, floor = 140 },
        { class = "Object", name = "register", x = counterX + 560, y = 146, floor = 150, image = "register_idle:level",
          baseAnimation = "register", defaultSection = "level", defaultAnimation = "idle", defaultFrameTime = 300,
          workPos = registerSpot, clickable = true,
          -- Her work there rings up every patient who waits to pay, all in
          -- one checkout.
          onWorkFinish = function(self, task)
              level:onCashRegisterStart(self)
              local count = 0
              local node = level.gameLayer:firstChild()
              while node do
                  local next = node:getSibling()
                  if node.className == "CustomerGroup" and node.state == "Paying" then
                      node:handleCustomerPay()
                      count = count + 1
                  end
                  node = next
              end
              level:onCashRegisterEnd(self, {}, count)
          end },
        -- The desk carries what stands on it, in the order of its uid chain:
        -- the lamp, the telephone (only on days that show it) and the papers.
        { class = "SpriteExt", name = "desk", image = "prop_desk:level", x = wardX + 820, y = 1020, childUid = 1 },
        { name = "desk_lamp", object = { class = "SpriteExt", image = "desk_lamp:level", x = 48, y = -88,
                                         __uid = 1, siblingUid = 2 } },
        { name = "desk_phone", object = { class = "SpriteExt", image = "desk_phone:level", x = 192, y = -28,
                                          __uid = 2, siblingUid = 3, defaultShow = false } },
        { name = "desk_papers", object = { class = "SpriteExt", image = "desk_papers:level", x = 320, y = -20,
                                           __uid = 3 } },
        -- Her look is the base "heroine" with the facing the character adds,
        -- the animation and, over it, the tray she carries: heroine_down_idle
        -- with heroine_down_idle_tray on top; facing left shows the right
        -- pictures mirrored. She stands on her feet (the bottom centre of
        -- her picture), first at the entrance. One walk frame covers a
        -- quarter of her stride.
        { class = "Hero", name = "velmirra", x = entrance.x, y = entrance.y, image = "heroine_down_idle:level",
          baseAnimation = "heroine", defaultSection = "level", defaultAnimation = "idle",
          defaultCycles = -1, defaultFrameTime = 400, allowAutoHorizontalFlip = true,
          walkFrameDistanceHor = 52, walkFrameDistanceVer = 40,
          overheadFrameTime = 300 },
        -- The cleaner: she waits at her spot, wipes the tables left dirty and
        -- walks back 4 s after her last table.
        cleaner.object,
    },
    areas = {
        { class = "Room", name = "entrance_hall", entranceList = { { entrance.x, entrance.y } },
          exitList = { { wardX + 1980, 1400 } } },
    },
    -- The ward's day holds no event of its own yet.
    eventDesc = { class = "Event", onInitialized = function(event) end },
    -- The iced water melts when it waits on the tray too long; the remedy
    -- is served hot.
    -- A patient served water or the remedy has a glass in front of it, one
    -- served a pill a cup.
    productSettings = {
        ["#water"] = { meltDuration = 12000, servedAs = "glass" },
        ["#pill"] = { servedAs = "pill_cup" },
        ["#water#pill"] = { hot = true, servedAs = "glass" },
    },
    getDirtyStateImage = wardDays.servedLook,
    -- Between two breaths she stands still for a while.
    animationDescs = { idle = { holdCycleDuration = { 1200, 2400 } } },

    -- Tuning by the player's difficulty: at the lowest, the default and the
    -- highest level. Patients come later and lose patience more slowly for a
    -- player who struggles, sooner and faster for one who does well.
    metadifficultySpawnDelayMultiplier = { 1.25, 1.0, 0.8 },
    metadifficultyMoodMultiplier = { 1.25, 1.0, 0.8 },

    -- Once the shift runs, groups of patients are sent in on a schedule,
    -- each delay counted from the one before: its size and how many of them
    -- are children (a group without a size has one to three patients).
    -- A new player learns the ward on this day: a group comes in every
    -- 11 s, so that she meets the groups one or two at a time rather than
    -- all at once.
    triggers = {
        { trigger = "spawn", delay = 1500, group = "first", size = 2, children = 1 },
        { trigger = "spawn", delay = 11000, group = "second", size = 3, children = 1 },
        { trigger = "spawn", delay = 11000, group = "third", size = 1 },
        { trigger = "spawn", delay = 11000, group = "fourth", size = 2 },
        { trigger = "spawn", delay = 11000, group = "fifth", size = 3, children = 2 },
        { trigger = "spawn", delay = 11000, group = "sixth", size = 1, children = 1 },
        { trigger = "spawn", delay = 11000, group = "seventh", size = 2, children = 1 },
        { trigger = "spawn", delay = 11000, group = "eighth", size = 2 },
    },

    -- The task system plays the animations; a spawn is written to the log
    -- and sends its group in.
    fireTrigger = function(level, name, entry)
        if taskSystem and taskSystem:handleTrigger(name, entry) then return end
        print(string.format("Trigger %s (%s) at %d ms", tostring(name), tostring(entry and entry.group),
                            math.floor(level.elapsedTime)))
        if name == "spawn" then spawnGroup(level, entry or {}) end
    end,

    onObjectCreated = function(level, node, description)
        -- The shift starts with every stock full.
        if node.usesStock then node:resetStock() end
        if node.name ~= "velmirra" or not node.setAppearance then return end
        -- Scored below the animation, so the tray comes last in her picture's name.
        node:setAppearance({ "tray", "tray", 1 })
    end,

    -- A click on a ready station sends her there to work, after the errands
    -- she was given before; so does a click on the register. A click is
    -- kept until it can be carried out: a station still refilling when she
    -- gets there is waited at until it is ready (two quick clicks give two
    -- products), and at the register she waits for the patients still on
    -- their way to pay.
    onClick = function(level, object)
        local stations = { water_dispenser = stationWorkTime, pill_cabinet = stationWorkTime,
                           register = registerWorkTime }
        local duration = hero and object and stations[object.name]
        if not duration then return false end
        local function stillDue() return object.clickable or object.state == "prepare" end
        return wardDays.queueErrand("fetch", stillDue, function(animation)
            local walk = animation:add({ class = "WalkToTask", actor = hero, target = object, isScripted = true,
                                         playDefaultOnFinish = true })
            local wait = walk:add({ class = "LuaTask", actor = hero, isScripted = true,
                                    update = function(task) return readyToWorkAt(object) end })
            return wait:add({ class = "WorkTask", actor = hero, target = object, duration = duration,
                              isScripted = true })
        end)
    end,

    -- A work at a table where patients sit has her take notes; the rest of
    -- every work's start is the object's own.
    onWorkStart = function(level, task)
        local target = task.target
        if target and target.takeNotes then target:takeNotes(task) end
        return false
    end,

    -- Once the level is set up, each table finds its chairs and the
    -- waiting lines lay out their places.
    onLevelInitialized = function(level)
        for _, name in ipairs({ "table1", "table2" }) do level:getObject(name):cpp_onLevelInitialized() end
        -- The second table's upper chairs stand beside its top, so its order
        -- balloon floats higher, above their heads rather than over them.
        level:getObject("table2").overheadPosition = { x = 0, y = -177 }
        level:getObject("table"):onLevelInitialized()
        level:getObject("counter"):onLevelInitialized()
        level.cleaner = level:getObject("cleaner")
        -- An order keeps only what the shift offers: the Bandaid game is
        -- offered here, and only the group that comes for it orders it.
        level:addPossibleProduct(bandaidGame)
        for _, id in ipairs(levelDesc.minigames) do
            if "#" .. id ~= bandaidGame then level:addPossibleProduct("#" .. id) end
        end
    end,
    onProductsInitialized = function(level) end,

    -- A patient who came from a table to pay shows the bag of the row it
    -- stands in; the counter fades it once the patient has gone.
    onCustomerGroupStateEnter = function(level, group, state)
        -- A group that leaves its table in good spirits sends a heart up.
        if state == "Paying" and (group.mood or 0) >= 5 then group:createFloatingHeart() end
        if state ~= "Paying" or group.place ~= "counter" then return end
        -- The register's arrow says nothing: she says, once a shift, what
        -- a click on it does.
        if not payingSaid then
            payingSaid = true
            sayInBalloon(hero, "HINT_PAYING", 6000)
        end
        for _, patient in ipairs(group.customers) do
            for row, x in ipairs(counterRows) do
                local bag = level:getSpriteExt("bag_row" .. row)
                if bag and math.abs(patient.x - x) < 20 and math.abs(patient.y - 470) < 20 then
                    bag:setTag(1)
                    bag:setAlpha(1)
                end
            end
        end
    end,

    -- When the ward closes, every group still in it goes home, so that the
    -- day can end. The close itself is left to the level, which shows that
    -- the ward has closed.
    onLevelEnd = wardDays.sendGroupsHome,

    -- Once the player goes on from the level-done dialog, the day closes:
    -- she walks out through the entrance, and then the shift is over.
    onWinFinishDay = function(level) end,
    createPostShiftAnimation = wardDays.walkOut(entrance),

    -- Her words once she stands at her spot; a day made from this one
    -- names its own, so that no two days open alike.
    greeting = "STORY_WARD_MORNING",

    -- The scripted animations, by the name the task system is asked for.
    storyAnimations = {
        -- A short cinematic tells the time of day; she walks in from the
        -- entrance to her spot and faces the ward, the view closes in on her
        -- and she greets the player; once the player goes on, the view
        -- widens again and the shift starts.
        preShift = wardDays.greeting(heroSpot, function(walk)
            local zoom = walk:add({ class = "SetZoomTask", actor = hero, isScripted = true, duration = 800,
                                    ease = "easeInOut", zoomAmount = 1.4,
                                    zoomAt = { x = wardX + 1100, y = heroSpot.y - 160 } })
            local speech = addStorySpeech(zoom, hero, levelDesc.greeting)
            speech:add({ class = "RemoveZoomTask", actor = hero, isScripted = true, duration = 600 })
        end, function(animation)
            return animation:add({ class = "PlayCinematicTask", actor = hero, isScripted = true,
                                   cinematicName = "ward_morning" })
        end),
        -- The start of a challenge made from this day, which has no
        -- greeting of its own: she walks in to her spot and faces the ward.
        walkIn = wardDays.greeting(heroSpot, function(walk) end),
    },
}

-- Serving. A seated group thinks, then orders one or two of the products
-- the shift offers, usually together, now and then one after the other; a
-- click on its table (or on one of its patients) while it waits for them
-- sends Velmira there, and her work hands over what her tray holds. The
-- patients eat, and one of them pays at the counter (see above) before
-- they leave: a whole order served at once
-- earns 5 a product more, and each order served right after another earns
-- a combo.
-- She serves the first table from its right, the second from the floor in
-- front of it, between its lower chairs.
local tableWorkSpots = { table1 = { x = wardX + 1678, y = 1180 }, table2 = { x = wardX + 380, y = 1290 } }
local serveWorkTime = 800
for _, object in ipairs(levelDesc.objects) do
    local spot = tableWorkSpots[object.name]
    if spot then
        object.workPos = spot
    end
end
-- The minigames the shift's patients may order, each with the difficulty of
-- its first play and of every later one.
levelDesc.minigames = { "bandaid" }
levelDesc.bandaid = { "easy", "hard" }
for name, value in pairs({ eatTime = 4000, quickBonusDuration = 12000, moneyFullOrderAtOncePerProduct = 5 }) do
    levelDesc.values[name] = value
end
-- The remedy is worth a tip of its own.
levelDesc.productSettings["#water#pill"].productTip = 3

-- The stations hand over a glass of water or a pill as each is made, and
-- nothing joins the two on the tray: the ward's patients ask for those two
-- only (a day made from this one may name its own).
levelDesc.orderedProducts = { "#water", "#pill" }
-- A waiting group's order stays in its balloon: the first days hide none
-- behind a question mark (a day made from this one may, with
-- showMenuForShortTimeDuration).

-- orderSize products (one or two when the group names no number; at most
-- two, what the tray holds with room to spare), in orderSteps steps (one
-- unless the group names more), from the products the shift offers that
-- the day lets patients order.
local day = levelDesc
function levelDesc.generateOrderDescription(orderSteps, orderSize, group)
    if group and group.ordersGame then return { class = "Order", steps = { { group.ordersGame } } } end
    if group and group.ordersBandaid then return { class = "Order", steps = { { bandaidGame } } } end
    local games = {}
    for _, id in ipairs(day.minigames) do games["#" .. id] = true end
    local offered = {}
    for _, name in ipairs(level and level.possibleProducts or {}) do
        if not games[name] then offered[#offered + 1] = name end
    end
    if #offered == 0 then offered = { "#water", "#pill", "#water#pill" } end
    offered = wardDays.orderable(day, offered)
    local size = math.max(1, math.min(2, math.floor(tonumber(orderSize) or math.random(1, 2))))
    local stepCount = math.max(1, math.min(size, math.floor(tonumber(orderSteps) or (math.random(4) == 1 and 2 or 1))))
    local steps = {}
    for i = 1, stepCount do steps[i] = {} end
    for i = 1, size do
        local step = steps[(i - 1) % stepCount + 1]
        step[#step + 1] = offered[math.random(#offered)]
    end
    return { class = "Order", steps = steps }
end

-- A click on a table whose group waits for its order, or on one of its
-- patients, sends her to work there once her errands before it are done,
-- unless the group no longer waits by then. So does a click on the table of
-- a seated group still choosing what to order: the click is kept, and
-- she waits at the table until the group orders. Any other click goes to
-- the stations.
local aboutToOrder = { Thinking = true, OrderingMenu = true }
local function tableOf(object)
    if object.className == "Table" then return object end
    local group = object.className == "Customer" and object.group
    return group and group.table or nil
end
local stationClick = levelDesc.onClick
levelDesc.onClick = function(level, object)
    local seat = hero and object and tableOf(object)
    local group = seat and seat.group
    if not group or (group.state ~= "Ordering" and not aboutToOrder[group.state]) then
        return stationClick(level, object)
    end
    local function stillDue()
        return seat.group == group and (group.state == "Ordering" or aboutToOrder[group.state] == true)
    end
    return wardDays.queueErrand("serve", stillDue, function(animation)
        local walk = animation:add({ class = "WalkToTask", actor = hero, target = seat, isScripted = true,
                                     playDefaultOnFinish = true })
        local wait = walk:add({ class = "LuaTask", actor = hero, isScripted = true,
                                update = function(task) return not stillDue() or group.state == "Ordering" end })
        return wait:add({ class = "WorkTask", actor = hero, target = seat, duration = serveWorkTime,
                          isScripted = true })
    end)
end

-- The ward's product group 1: the choices of its tea trolley, in order, each
-- with the patients' progress that unlocks it, the trolley's look and what
-- it gives (the icons of its announcement). Plain tea is there from the
-- start; green tea comes once five glasses of water were served, and the
-- choice before the next shift announces it.
productGroups = productGroups or {}
productGroups[1] = {
    tea = {
        { goal = 0, images = { "tea_trolley" }, icons = { "calm" } },
        { goal = 5, images = { "tea_trolley_green" }, icons = { "calm", "speed" } },
    },
}
levelDesc.productSettings["#water"].productChoiceGroup = { "tea" }

-- Scenery on rails. A raccoon slips in from the corridor on the left a few
-- seconds into the shift, sniffs about in the corner by the tables, then
-- raids the water dispenser one glass at a time (the first time, the player
-- is told) and leaves the way it came once the stock is gone, or when the
-- shift finishes. Now and then a bird glides past the window in the wall.
do
    local raccoonDoor = { x = wardX - 160, y = 1450 }
    local birds = { { name = "bird1", delay = 4000 }, { name = "bird2", delay = 9000 } }
    local objects = levelDesc.objects
    local function add(entry) objects[#objects + 1] = entry end

    -- Behind everything in front of the wall, the birds included; the floor
    -- lies lower still.
    add({ class = "SpriteExt", name = "ward_window", image = "ward_window:level", x = wardX + 380, y = 30,
          floor = -1000 })
    add({ class = "OnRailsWaypoint", name = "raccoon_door", x = raccoonDoor.x, y = raccoonDoor.y })
    add({ class = "OnRailsWaypoint", name = "raccoon_corner", x = wardX + 500, y = 1450 })
    -- Beside the dispenser, where it reaches up for a glass.
    add({ class = "OnRailsWaypoint", name = "raccoon_dispenser", x = wardX + 1470, y = 390, waypointType = "action",
          startAnimationName = "raccoon_steal", startAnimationFrameTime = 450, startAnimationWaitTime = 900 })
    add({ class = "OnRailsObject", name = "raccoon", x = raccoonDoor.x, y = raccoonDoor.y,
          image = "raccoon_idle:level", baseAnimation = "raccoon_idle", defaultSection = "level",
          idleAnimationName = "raccoon_idle", idleAnimationFrameTime = 400,
          walkAnimationName = "raccoon_walk", walkAnimationFrameTime = 120,
          hideObjectBeforeGameplay = true, startDelay = 3000, defaultMoveMode = "Walk", defaultWalkSpeed = 260,
          homeMode = "Never", sequenceMode = "In order", exitWaypoint = "raccoon_door",
          defaultIdleDirection = "Auto", defaultMinIdleDuration = 1500, defaultMaxIdleDuration = 2500,
          defaultOccasionalSoundEnabled = false,
          -- When the shift finishes it slips out through the door, out of sight.
          moveObjectAfterGameplay = true, objectBackstagePosition = raccoonDoor })

    -- A bird waits out of sight, then flies from the window's left edge to
    -- its right one on spread wings, and is gone again. A character's floor
    -- lifts its picture: the birds keep theirs at 0 on the way, and the
    -- left edge, where they appear, keeps the floor they come with.
    add({ class = "OnRailsWaypoint", name = "bird_west", x = wardX + 360, y = 140, enableCustomIdleParams = true,
          idleFloor = 140 })
    add({ class = "OnRailsWaypoint", name = "bird_east", x = wardX + 730, y = 110, enableCustomIdleParams = true,
          idleFloor = 0 })
    for _, bird in ipairs(birds) do
        add({ class = "OnRailsObject", name = bird.name, x = wardX - 300, y = 140,
              image = "bird_flap:level", baseAnimation = "bird_flap", defaultSection = "level",
              idleAnimationName = "bird_flap", idleAnimationFrameTime = 150,
              flyAnimationName = "bird_flap", flyAnimationFrameTime = 120,
              hideObjectBeforeGameplay = true, defaultMoveMode = "Teleport", defaultTeleportDelay = bird.delay,
              enableWaitOnWaypoints = false, homeMode = "Never", sequenceMode = "In order",
              defaultOccasionalSoundEnabled = false })
        add({ class = "OnRailsTransition", name = bird.name .. "_past_window", onRailsObject = bird.name,
              waypointA = "bird_west", waypointB = "bird_east", customMoveMode = "Fly", customFlySpeed = 25,
              customFlyCurve = 30, customFlyFloor = 0, enableCustomFlyAnimation = true,
              flyAnimationName = "bird_glide", flyAnimationFrameTime = 220 })
    end

    -- The waypoint's action and the routes are set once the level stands.
    local initializedWithoutRails = levelDesc.onLevelInitialized
    levelDesc.onLevelInitialized = function(level)
        initializedWithoutRails(level)
        local steal = level:getObject("raccoon_dispenser")
        steal.actionObject = "water_dispenser"
        steal.actionType = "StealRestock"
        local raccoon = level:getObject("raccoon")
        raccoon:setupPathWaypoints({ "raccoon_corner", "raccoon_dispenser" })
        raccoon:setupWaypointTransitions()
        for _, bird in ipairs(birds) do
            local flyer = level:getObject(bird.name)
            flyer:setupPathWaypoints({ "bird_west", "bird_east" })
            flyer:setupWaypointTransitions()
        end
        -- They see to the shift's end themselves: the shift waits for none
        -- of them to walk out.
        for _, name in ipairs({ "raccoon", "bird1", "bird2" }) do
            level:getObject(name).needsToExitForLevelEnd = false
        end
    end
end

-- The ward's scenery. Through the wide window in the wall the street rolls
-- by. Sliding glass doors open for whoever comes near the entrance and the
-- exit, and close behind them. A fern in the corner sways when clicked. A
-- ginger cat, a mouse and a duckling slip in from the corridor on the left,
-- one at a time (at most two in the ward at once), trot to a spot of their
-- own and go back out. The water dispenser sparkles while it is ready, the
-- spotlight shows the player the first group left waiting for its order,
-- and the music turns tense when closing time nears.
do
    local objects = levelDesc.objects
    local function add(entry) objects[#objects + 1] = entry end

    -- The street lies behind the window's frame, both behind everything in
    -- front of the wall.
    add({ class = "ParallaxObject", name = "street", x = wardX + 760, y = 60, floor = -1001, speed = -40,
          settingsFile = "street.lua" })
    add({ class = "SpriteExt", name = "street_window", image = "street_window:level", x = wardX + 740, y = 40,
          floor = -1000 })

    -- The doors stand at the bottom edge; each opens for anyone within its
    -- radius of its corner. The bar along the bottom of the screen covers
    -- the ward from y 1368 on (in a window of 4:3): the doors (80 units
    -- tall) stand whole above it, and the entrance and the exit, below
    -- them, lie well inside their radii. Standing on their bottom edge, they
    -- are drawn over the patients who pass through them and under those
    -- still walking up to them.
    for _, door in ipairs({ { name = "entrance_door", x = wardX + 920, radius = 260 },
                            { name = "exit_door", x = wardX + 1800, radius = 240 } }) do
        add({ class = "SenzorDoor", name = door.name, image = "door_close:level", x = door.x, y = 1280,
              frame = 3, openDoorAnimation = "door_open", closeDoorAnimation = "door_close", animationSpeed = 90,
              senzorRadius = door.radius })
    end

    add({ class = "InteractableObject", name = "fern", image = "fern:level", x = wardX + 20, y = 1230,
          onClickObjects = { "fern" }, onClickAnimations = { "fern_sway" } })

    -- The animals come in through the corridor door and go back out of it;
    -- each has a spot of its own.
    local animalDoor = { x = wardX - 160, y = 1370 }
    add({ class = "OnRailsWaypoint", name = "animal_door", x = animalDoor.x, y = animalDoor.y })
    local animals = {
        { name = "cat", spot = { x = wardX + 700, y = 1370 }, speed = 200 },
        { name = "mouse", spot = { x = wardX + 1180, y = 1330 }, speed = 260 },
        { name = "duckling", spot = { x = wardX + 260, y = 1390 }, speed = 110 },
    }
    for _, animal in ipairs(animals) do
        add({ class = "OnRailsWaypoint", name = animal.name .. "_spot", x = animal.spot.x, y = animal.spot.y })
        add({ class = "OnRailsObject", name = animal.name, x = animalDoor.x, y = animalDoor.y,
              image = animal.name .. "_idle:level", baseAnimation = animal.name .. "_idle", defaultSection = "level",
              idleAnimationName = animal.name .. "_idle", idleAnimationFrameTime = 400,
              walkAnimationName = animal.name .. "_walk", walkAnimationFrameTime = 120,
              hideObjectBeforeGameplay = true, defaultMoveMode = "Walk", defaultWalkSpeed = animal.speed,
              homeMode = "Always", homeWaypoint = "animal_door", sequenceMode = "In order",
              defaultIdleDirection = "Auto", defaultMinIdleDuration = 1500, defaultMaxIdleDuration = 3000,
              defaultOccasionalSoundEnabled = false })
    end
    add({ class = "OnRailsObjectSelector", name = "animal_selector" })

    -- The first group to wait for its order: when the player has left it
    -- waiting five seconds, the spotlight shows it, around its table, with
    -- the hint that says what to do, until the hint is clicked away or the
    -- group is served. A player who has read the hint before gets neither:
    -- the spotlight never darkens the ward without words.
    local firstOrder
    local enteredWithoutSpotlight = levelDesc.onCustomerGroupStateEnter
    levelDesc.onCustomerGroupStateEnter = function(level, group, state)
        enteredWithoutSpotlight(level, group, state)
        if state == "Ordering" and not firstOrder and group.table then
            firstOrder = { group = group, waitedMs = 0 }
        end
    end
    local function followFirstOrder(level, ms)
        local focus = level.getFocusLayer
        if not firstOrder or firstOrder.done or not focus then return end
        local waiting = firstOrder.group.state == "Ordering"
        if firstOrder.hinting then
            -- The spotlight has placed itself around the table on a frame
            -- of its own (it stays there while the hint holds the shift);
            -- still clear, it goes at once when the hint cannot be shown.
            firstOrder.hinting = false
            if not (hints and hints:offerHint("FIRST_ORDER_WAITING", firstOrder.group.table)) then
                firstOrder.done = true
                focus:skip()
            end
        elseif firstOrder.shown then
            local hint = scene and scene.getDialog and scene:getDialog("DIALOG_HINT")
            if not waiting or not hint then
                firstOrder.done = true
                focus:hide()
            end
        elseif not waiting then
            firstOrder.done = true
        else
            firstOrder.waitedMs = firstOrder.waitedMs + ms
            if firstOrder.waitedMs < 5000 then return end
            firstOrder.shown = true
            firstOrder.hinting = true
            focus.setCustomImage = "focus_spot"
            focus.setFollowTarget = firstOrder.group.table.name
            -- From the table's corner to the middle of its top.
            focus.setFollowOffset = { 150, 60 }
            focus.setTargetScale = 4
            focus:show("Custom", 0.8)
        end
    end

    local initializedWithoutScenery = levelDesc.onLevelInitialized
    levelDesc.onLevelInitialized = function(level)
        initializedWithoutScenery(level)
        for _, animal in ipairs(animals) do
            local object = level:getObject(animal.name)
            object:setupPathWaypoints({ animal.name .. "_spot" })
            object:setupWaypointTransitions()
            object.needsToExitForLevelEnd = false
            -- Back at the door, it waits out of sight for the selector.
            object.usingOnrailsObjectSelector = true
        end
        local selector = level:getObject("animal_selector")
        selector.maxEnabledObjects = 2
        selector.startDelay = 1000
        selector.minSpawnTime = 2000
        selector.maxSpawnTime = 3000
        selector:setupObjectsList({ "cat", "mouse", "duckling" })
        selector:setupSpawnTime()

        -- The music: calm while the ward is open, tense over the last
        -- quarter of the shift (its closing time and its spawns together),
        -- calm again once it has closed.
        local duration = tonumber(levelDesc.values.closeDelay) or 0
        for _, entry in ipairs(levelDesc.triggers) do duration = duration + (tonumber(entry.delay) or 0) end
        level.musicMood = "calm"
        -- The dispenser's twinkles rise anew every two seconds while it is
        -- ready to pour.
        local dispenser = level:getObject("water_dispenser")
        local sinceSparkle = 0
        level.topLayer:newChild({ class = "GameNode", name = "ward_scenery_clock", onTick = function(self, ms)
            local mood = "calm"
            if not level.isShiftClosed and level.elapsedTime >= duration * 0.75 then mood = "tense" end
            if level.musicMood ~= mood then level.musicMood = mood end
            sinceSparkle = sinceSparkle + ms
            if sinceSparkle >= 2000 then
                sinceSparkle = 0
                if dispenser.state == "available" then dispenser:startEffect() end
            end
            followFirstOrder(level, ms)
        end })
    end
end

-- Tutorial hints. The first shift teaches itself: the hint engine points one
-- arrow at the most useful next action (the station that makes what the
-- ordering patients want, the table to bring it to, the register while
-- patients wait to pay, a dirty table for the cleaner), and the stations
-- and the tray open their tips once per player, each pausing the shift
-- until it is clicked away.
-- The hints the game opens from this table, by id: where each points and
-- how it is closed.
hintDesc = {
    -- The raccoon at the dispenser: a note in the widest free corner beside
    -- the spot where it steals, so that it covers neither the raccoon nor the
    -- dispenser it talks about; gone with any click.
    RACCOON_TIP = { pointerType = "Auto", flags = "BlockInputToLevel CloseOnClickAnywhere" },
    -- A group that has to wait for a table, on later days: a note beside the
    -- waiting patients, gone with any click, so that the shift never waits
    -- for a click on them.
    DirtyTables = { pointerType = "Auto", flags = "BlockInputToLevel CloseOnClickAnywhere" },
    -- Ordering patients: the table they sit at, which takes the click.
    STATION_CATALOG_TIP = { target = "table1", subjects = { "table1" }, pointerType = "Auto" },
    -- The first order left waiting: a note beside its table, under the
    -- spotlight the day's scenery shows with it; gone with any click.
    FIRST_ORDER_WAITING = { pointerType = "Auto", flags = "BlockInputToLevel CloseOnClickAnywhere" },
    -- A choice unlocked before the shift: three notes, one after another,
    -- each beside what it talks about (the card that shows the choice, the
    -- trolley that shows it in the ward, the button that starts the shift)
    -- and gone with any click. None keeps the click for itself: the click
    -- on the card's "Use it" or on the start button under a note is that
    -- button's, and closes the note as it goes. The card leaves too little
    -- room around it for the first note, which stands on the card's right
    -- half, over its list of effects, its arrow down at the top of "Use it"
    -- (260 units above the card's bottom edge) and its box clear of it.
    FIRST_PRODUCT_UNLOCK1 = { pointerType = "BottomLeft", targetAnchor = "bottom", targetOffset = { x = 0, y = -260 },
                              flags = "CloseOnClickAnywhere" },
    FIRST_PRODUCT_UNLOCK2 = { target = "tea_trolley", pointerType = "Auto", flags = "CloseOnClickAnywhere" },
    FIRST_PRODUCT_UNLOCK3 = { target = "choice_continue", pointerType = "Auto", flags = "CloseOnClickAnywhere" },
}

-- The stations' tips: while one refills (with an OK button), and once it is
-- ready to take from.
for _, object in ipairs(levelDesc.objects) do
    if object.name == "water_dispenser" or object.name == "pill_cabinet" then
        object.preparingHintId = "HINT_PREPARING"
        object.firstUseHintId = "HINT_SERVING"
    end
    -- The register's arrow, while patients wait to pay.
    if object.name == "register" then
        object.hintArrowId = "HINT_PAYING"
        object.hintArrowImportance = 900
        object.needsHintArrow = function(self)
            local node = level and level.gameLayer and level.gameLayer:firstChild()
            while node do
                if node.className == "CustomerGroup" and node.state == "Paying" then return true end
                node = node:getSibling()
            end
            return false
        end
    end
end

-- The station that makes an ingredient, for the arrows that point at it; a
-- game a patient comes for is made where the patient waits, so that a new
-- player is pointed at the patient whose click starts it.
local makers = { ["#water"] = "water_dispenser", ["#pill"] = "pill_cabinet" }
function levelDesc.getObjectInLevelThatCanMakeIngredient(self, ingredient, item, pending)
    local name = makers[ingredient]
    if name then return level and level:getObject(name) or nil end
    return wardDays.gameSeat(level, item, levelDesc.minigames)
end

-- A full tray: a tip about delivering first, once per player.
for _, object in ipairs(levelDesc.objects) do
    local finish = (object.name == "water_dispenser" or object.name == "pill_cabinet") and object.onWorkFinish
    if finish then
        object.onWorkFinish = function(self, task)
            finish(self, task)
            local tray = level and level:getChild("tray")
            if hints and tray and tray.full then hints:doTrayFullTip() end
        end
    end
end

-- Patients walk to where they will sit, clear of the furniture.
wardDays.approachSeats(levelDesc.objects)
