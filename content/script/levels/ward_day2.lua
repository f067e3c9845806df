-- The ward's second day. Velmira takes from the same two stations as on
-- the first, but her patients now come for other places: two beds on the
-- left, where a patient lies until it is seen to and sits up to be treated,
-- the examination couch on the right, and the waiting room's chairs at the
-- front. A bed's patient comes for its lungs or its blood pressure; once
-- treated, it waits for its bed to be made up before it pays. A waiting
-- room's patient sits there until the player picks it (a click on it) and
-- sends it to the examination table (a click on the table), where it comes
-- for the laser or for a splinter to be drawn. A click on a bed or on the
-- examination table while its patient waits for the order sends her there;
-- her work there opens the patient's game. Patients pay where they were
-- treated. A bed or table left behind is made up again by the cleaner.
-- Two floor markers, each a supply trolley with an empty glass and an
-- empty pill cup on it, ask for her by themselves: marker A, a moment after
-- the start, shows a product; she brings it, works there and earns 10
-- points. Once A has had its one request, marker B takes over and keeps
-- asking until the ward closes, which takes back a request nobody served.
-- A teddy left on the floor shows a lens while the mouse is over it.
-- At the inspector's desk in the corner a patient is treated as at any
-- table; then the inspector asks for something. The judge rules on what
-- the ward cannot have (a click on him); what it has, she brings. Once she
-- has brought it, the patient pays and goes.
-- An untidy child at the play table, once treated, gets up to play: a
-- stand-in plays at its chair until it has dropped its things, then the
-- child comes back, pays and goes.
-- A patient who cannot speak sits at the board of pictures in the corner;
-- once treated it points out, three times, what it needs, resting a
-- moment between its gestures, and then pays and goes. She stays by it.
-- A carer waits beside the nursery on the right; let in, she goes to one
-- of its two cradles, picks up the baby, asks for something at the
-- changing table and, once served and paid, puts the baby back and goes.
-- Later in the day three more patients come: one asks standing at the
-- pharmacy hatch in the wall and is served there; one rests in the
-- recliner, whose drip gives back a heart once to a patient who loses
-- heart waiting, and the trainee sits with her should she lose heart
-- again; one asks for her by name at the fourth floor marker (a remedy,
-- then her notes). A trainee shadows her all day, keeping to the spot
-- nearest to her, and at closing time wipes down her spot and goes home;
-- after the day's result the staff go out by the exit. A wheelchair left
-- in the ward waits for her to fetch it back to its place by the wall.
-- The morning's greeting is filmed for the hospital's channel: the
-- camera's frame shows until she has spoken.
-- Patients keep coming, one every 14 s once the first dozen are in, until
-- 25 s before the shift closes with the level-done dialog, 164 s in.

-- The ward is 2048 units wide and lies this far right in the level, as on
-- the first day; every position below is the ward's own plus this.
local wardX = 189.5

local heroSpot = { x = wardX + 1362, y = 1024 }
local entrance = { x = wardX + 1040, y = 1480 }
-- She works at the stations from in front of them, her picture clear of theirs.
local dispenserSpot = { x = wardX + 1596, y = 520 }
local cabinetSpot = { x = wardX + 1256, y = 520 }
local cleanerSpot = { x = wardX + 1400, y = 1400 }
local stationWorkTime = 1500
local serveWorkTime = 800

-- The beds, one above the other against the left wall, each with the spot
-- she serves it from on its right.
local beds = {
    { name = "bed1", x = wardX + 140, y = 330, workPos = { x = wardX + 680, y = 560 } },
    { name = "bed2", x = wardX + 140, y = 720, workPos = { x = wardX + 680, y = 950 } },
}
local examination = { name = "exam_table", x = wardX + 1498, y = 840, workPos = { x = wardX + 1678, y = 1180 } }
-- The waiting room's three chairs, side by side facing the ward, far enough
-- apart that the hearts over their patients stay three rows.
local waitChairs = { wardX + 620, wardX + 840, wardX + 1060 }
local waitChairY = 1130
-- The floor markers, each with the spot she works it from on its right.
local markers = {
    { name = "marker_a", x = wardX + 1160, y = 1140, workPos = { x = wardX + 1290, y = 1240 } },
    { name = "marker_b", x = wardX + 1800, y = 1130, workPos = { x = wardX + 1760, y = 1310 } },
}
local markerWorkTime = 300
-- Marker B's requests for the day: more than a shift has time for. Each is
-- a request of its own, so that each waits its delay after the one before;
-- a marker whose count runs out keeps its last request and asks again at once.
local markerBRequests = 40
-- The inspector's desk (its name tells the patients' rules it is hers),
-- with the inspector beside it and the judge behind.
local inspection = { name = "table_zq-1", x = wardX + 170, y = 1040, workPos = { x = wardX + 560, y = 1240 } }
local inspectorSpot = { x = wardX + 620, y = 1150 }
local judgeSpot = { x = wardX + 90, y = 1010 }
-- The play table at the top, between the beds and the stations.
local playTable = { name = "play_table", x = wardX + 640, y = 330, workPos = { x = wardX + 1060, y = 470 } }
-- Where the play table's patient sits: the feet of its chair's character.
local playSeat = { x = playTable.x - 8, y = playTable.y + 200 }
-- What the untidy child plays with: its stand-in "fakeCustomer2" plays.
local untidyGame = "#restock2"
-- The board of pictures at the bottom left, below the inspector's desk,
-- its patient's chair clear of the desk's so that the patient's hearts
-- show beside the desk's balloon. The shift's bar covers the ward from 1368
-- down in a 4:3 window: the board, its chair and her spot beside it, and
-- what lies on the floor near them, stay above that.
local gestureStation = { name = "gesture_station", x = wardX + 410, y = 1200, workPos = { x = wardX + 550, y = 1336 } }
-- The nursery on the right: the changing table between two cradles, where
-- a carer stands in front of her cradle, and the spot before the table
-- where she is served; she waits at the lookout beside the nursery.
local nursery = { name = "nursery_table", x = wardX + 1690, y = 580, serveAt = { x = wardX + 1760, y = 790 },
                  workPos = { x = wardX + 1470, y = 800 }, lookout = { x = wardX + 1975, y = 860 } }
local cradles = { { x = wardX + 1570, y = 620 }, { x = wardX + 1850, y = 620 } }

-- The walk grid: 20 x 15 cells of 102 units, its columns starting 14.5
-- units right of the ward's edge. The wall, the plant, the beds, the
-- tables, the recliner, the board of pictures and the cradles block the
-- cells along their foot; chairs stay free, as patients walk up to where
-- they sit.
local function blockedFlags()
    local rows = {}
    for row = 1, 15 do
        rows[row] = {}
        for column = 1, 20 do rows[row][column] = 0 end
    end
    local function block(x1, y1, x2, y2)
        for row = math.floor(y1 / 102) + 1, math.floor(y2 / 102) + 1 do
            for column = math.floor((x1 - 14.5) / 102) + 1, math.floor((x2 - 14.5) / 102) + 1 do
                if rows[row] and rows[row][column] then rows[row][column] = 1 end
            end
        end
    end
    block(0, 0, 2047, 305)
    block(1760, 306, 1900, 600)
    for _, bed in ipairs(beds) do block(bed.x - wardX, bed.y + 40, bed.x - wardX + 430, bed.y + 200) end
    block(examination.x - wardX + 25, examination.y, examination.x - wardX + 295, examination.y + 160)
    block(inspection.x - wardX + 25, inspection.y + 40, inspection.x - wardX + 295, inspection.y + 150)
    block(playTable.x - wardX - 60, playTable.y + 40, playTable.x - wardX + 295, playTable.y + 140)
    block(gestureStation.x - wardX - 110, gestureStation.y + 40, gestureStation.x - wardX + 90, gestureStation.y + 110)
    block(cradles[1].x - wardX, nursery.y + 40, cradles[2].x - wardX + 96, nursery.y + 110)
    block(1025, 880, 1215, 980)
    for row = 1, 15 do rows[row] = table.concat(rows[row], ",") end
    return rows
end

-- The cleaner waits beside the entrance until a bed or the table is left
-- dirty; she goes to each in turn and makes it ready again.
local cleaner = wardDays.newCleaner(cleanerSpot, function(dirty) return dirty.workPos end,
    function(walk, helper, dirty, done)
        walk:add({ class = "LuaTask", actor = helper, isScripted = true, start = function(task)
            -- A bed's patient who waited for its bed to be made up, before it
            -- orders or before it pays, is tidied up with it.
            local group = dirty.group
            local waited = group and group.state
            if waited == "AskCleanToOrder" or waited == "AskCleanToPay" then group:doCleaningAppearance() end
            dirty.plateState = "empty"
            if waited == "AskCleanToOrder" then group.state = "Thinking" end
            -- Treated and tidied, it pays at its bed and goes.
            if waited == "AskCleanToPay" then group.state = "LookingForCounterPositionToPay" end
            done()
        end })
    end)
local callCleaner = cleaner.call

-- The children playing at the play table, each with the ms left until its
-- stand-in has dropped its things; and the patients done with play, who
-- pay where they are (the ward has no counter to pay at).
local playing, donePlaying, playTime = {}, {}, 4000

-- A stand-in stopped before its time drops nothing.
local function stopPlaying(fake)
    for i = #playing, 1, -1 do
        if playing[i].fake == fake then table.remove(playing, i) end
    end
end

local function tickPlay(ms)
    for i = #playing, 1, -1 do
        local entry = playing[i]
        entry.left = entry.left - ms
        if entry.left <= 0 then
            table.remove(playing, i)
            entry.fake:onDropDone()
        end
    end
    for i = #donePlaying, 1, -1 do
        local group = table.remove(donePlaying, i)
        if group.state == "LookingForCounterPositionToPay" then
            group:handleCustomerPay()
            if group.state ~= "Leaving" then group:leave(true) end
        end
    end
end

-- The patients gesturing at the board, each with its gestures made and
-- the ms left of the present gesture or rest. A gesture lasts while its
-- patient loses heart; a rest does not.
local gesturing, gestureCount, gestureTime, gestureRest = {}, 3, 1500, 800

local function showGestureSign(shown)
    local sign = level and level:getSpriteExt("gesture_sign")
    if sign then sign.visible = shown end
end

-- The treatment hands over to the patient: the station calls this each
-- time it starts, after a rest too.
local function startGesture(station)
    local group = station.group
    if not group then return end
    showGestureSign(true)
    if gesturing[group] then return end
    group:setNumberOfSteps(gestureCount)
    group.tipTarget = station
    group:doGestureTip()
    gesturing[group] = { made = 0, left = gestureTime }
end

local function tickGestures(ms)
    for group, entry in pairs(gesturing) do
        if group.state == "Eating" or group.state == "HidingGesture" then entry.left = entry.left - ms end
        if group.state ~= "Eating" and group.state ~= "HidingGesture" then
            -- Gone before it was done (out of patience).
            gesturing[group] = nil
            showGestureSign(false)
        elseif entry.left > 0 then
            -- Still gesturing or resting.
        elseif group.state == "HidingGesture" then
            entry.left = gestureTime
            group.state = "Eating"
        else
            group:completeStep()
            entry.made = entry.made + 1
            showGestureSign(false)
            if entry.made >= gestureCount then
                gesturing[group] = nil
                group:onDoneEating()
            else
                entry.left = gestureRest
                group.state = "HidingGesture"
            end
        end
    end
end

-- The carers who have paid, each with the ms left until she goes: a
-- carer leaves only when told to, once her floaters have risen.
local paidCarers, carerStay = {}, 1500

local function tickCarers(ms)
    for group, left in pairs(paidCarers) do
        if group.state ~= "PayingAnimation" then
            paidCarers[group] = nil
        elseif left - ms > 0 then
            paidCarers[group] = left - ms
        else
            paidCarers[group] = nil
            group:leave(true)
        end
    end
end

-- The games each place's patients come for, in turn; an entry's `game`
-- (a product such as "#lung") names one of its own.
local placeGames = { bed = { "#lung", "#bloodpressure" }, examination = { "#laser", "#removal" } }
local placeGameTurns = {}
local function nextGame(place)
    local games = placeGames[place]
    if not games then return nil end
    placeGameTurns[place] = (placeGameTurns[place] or 0) % #games + 1
    return games[placeGameTurns[place]]
end

-- A patient comes in at the entrance and heads for its place: "bed",
-- "waitzone" (and from there, once sent, the examination table; a patient
-- for "examination" starts there too), "zq" or the day's other places; an
-- untidy child plays with what the entry names once treated; a bed's
-- patient (a "BedCustomerGroup") lies in its bed while it waits. A carer
-- is already waiting beside the nursery, where the carer sprite shows her:
-- she steps in from there, a few steps from her cradle, and goes back there
-- when she leaves.
local function spawnGroup(level, entry)
    local door = entry.class == "CarerCustomerGroup" and nursery.lookout or entrance
    local customers = { { class = "Customer", traits = entry.child and "child" or "adult",
                          x = door.x, y = door.y, orderOffsetY = PatientOrderOffsetY } }
    local place, worklocation = entry.place, nil
    if place == "waitzone" or place == "examination" then
        place, worklocation = "waitzone", { "examination" }
        -- The waiting room is no place to be kept: its patients lose heart
        -- twice as fast until they are sent on.
        customers[1].moodDropTime = 1500
    end
    local group = level.gameLayer:newChild({ class = entry.class or "CustomerGroup", customers = customers,
                                             place = place, worklocation = worklocation, quickBonus = true,
                                             playsWith = entry.playsWith, entrance = door,
                                             orderSize = entry.orderSize })
    if group then
        group:onInitialized()
        group.ordersGame = entry.game or nextGame(worklocation and worklocation[1] or place)
    end
    return group
end

-- When her work at a station ends, its product goes onto her tray.
local function serve(product)
    return function(self, task)
        self:cpp_onWorkFinish(task)
        if not hero or task.actor ~= hero then return end
        local tray = level:getChild("tray")
        if tray then tray:commitProduct(hero, product, tray:getProductScreenPos(hero, self), self) end
        self:setIngredientState("prepare")
    end
end
-- An emptied stock comes back a unit every 4 s, as on the first day.
local refill = table.copy_into({ prepareDuration = 3000, decayDelay = 0 }, wardDays.restockWhenEmpty(4000))

globalThrowDuration = 500

local objects = {
    { class = "SpriteExt", name = "floor", image = "level_floor:level", x = wardX, floor = -10000 },
    { class = "SpriteExt", name = "plant", image = "prop_plant:level", x = wardX + 1740, y = 300 },
    table.copy_into({ class = "IngredientButton", name = "water_dispenser",
      image = wardDays.waterStation() .. ":level", baseAnimation = wardDays.waterStation(), defaultSection = "level",
      x = wardX + 1540, y = 80, initialMaxStock = 4, stockPos = { 56, -28 }, workPos = dispenserSpot,
      listPossibleIngredients = function(self) return { "#water" } end,
      getProductCenter = function(self) return { x = self.x + 56, y = self.y + 48 } end,
      onWorkFinish = serve("#water") }, refill),
    table.copy_into({ class = "IngredientButton", name = "pill_cabinet", image = "pill_cabinet:level",
      x = wardX + 1160, y = 56, initialMaxStock = 3, stockPos = { 96, -28 }, workPos = cabinetSpot,
      listPossibleIngredients = function(self) return { "#pill" } end,
      onWorkFinish = serve("#pill") }, refill),
    -- Bed patients line up here for a bed; a patient may be sent to a bed
    -- that is still being made up.
    { class = "BedQueue", name = "bed", placeClass = "bed", queueDesc = { class = "Queue", positions = {
        { { wardX + 860, 560 }, { wardX + 980, 560 } },
        { { wardX + 860, 700 }, { wardX + 980, 700 } },
    } } },
    -- The examination table's handler, which seats a patient sent there
    -- (it bears the name of their place); its line stays empty, as every
    -- patient for the table is sent from the waiting room.
    { class = "TableQueue", name = "examination", placeClass = "examination",
      queueDesc = { class = "Queue", positions = { { { wardX + 1120, 720 }, { wardX + 1240, 720 } } } } },
    -- The examination table: a click on it while a waiting room's patient
    -- is picked sends that patient there.
    { class = "SpecialStationWait", name = examination.name, place = "examination", image = "exam_couch:level",
      x = examination.x, y = examination.y, orderAnimation = "sit", skipCounter = true, workPos = examination.workPos,
      sparklePosition = { wardX + 1658, 880 }, onTableStateChanged = callCleaner },
    { class = "Chair", name = "exam_table_chair1", image = "chair:level", x = wardX + 1442, y = 888,
      direction = "right", sitAnimation = "sit", characterPos = { wardX + 1490, 1040 }, platePosition = { 124, -8 } },
    -- The waiting room: patients sit on its chairs and wait to be sent on.
    { class = "WaitSpot", name = "waitzone", queueDesc = { class = "Queue", positions = {
        { { waitChairs[1] + 48, 1380 }, { waitChairs[2] + 48, 1380 }, { waitChairs[3] + 48, 1380 } },
    } }, intermediateLeave = { wardX + 1200, 1400 }, outsidePoint = entrance },
    -- A teddy a patient left on the floor below the inspector's desk: while
    -- the mouse is over it a lens takes the pointer's place, until the shift
    -- closes.
    { class = "EventObject", name = "teddy", image = "teddy:level", x = wardX + 150, y = 1275 },
    -- The inspector, who asks once a patient at her desk is treated, and
    -- the judge; they stand before the desk so that its lists reach her.
    { class = "ZQ", name = "inspector", image = "inspector:level", x = inspectorSpot.x, y = inspectorSpot.y,
      workPos = inspection.workPos },
    { class = "Judge", name = "judge", image = "judge:level", x = judgeSpot.x, y = judgeSpot.y },
    { class = "SpecialStationTable", name = inspection.name, place = "zq", image = "table:level",
      x = inspection.x, y = inspection.y, orderAnimation = "sit", skipCounter = true, workPos = inspection.workPos,
      sparklePosition = { inspection.x + 160, inspection.y + 40 }, onTableStateChanged = callCleaner },
    { class = "Chair", name = inspection.name .. "_chair1", image = "chair:level", x = inspection.x - 56,
      y = inspection.y + 48, direction = "right", sitAnimation = "sit",
      characterPos = { inspection.x - 8, inspection.y + 200 }, platePosition = { 124, -8 } },
    { class = "TableQueue", name = "zq", placeClass = "zq",
      queueDesc = { class = "Queue", positions = { { { wardX + 700, 960 }, { wardX + 820, 960 } } } } },
    -- The play table, its chair and its queue; and the untidy child's
    -- stand-in, hidden until it plays there.
    { class = "Table", name = playTable.name, place = "playroom", image = "table:level",
      x = playTable.x, y = playTable.y, orderAnimation = "sit", skipCounter = true, workPos = playTable.workPos,
      sparklePosition = { playTable.x + 160, playTable.y + 40 }, onTableStateChanged = callCleaner },
    { class = "Chair", name = playTable.name .. "_chair1", image = "chair:level", x = playTable.x - 56,
      y = playTable.y + 48, direction = "right", sitAnimation = "sit",
      characterPos = { playSeat.x, playSeat.y }, platePosition = { 124, -8 } },
    { class = "TableQueue", name = "playroom", placeClass = "playroom",
      queueDesc = { class = "Queue", positions = { { { wardX + 1000, 600 }, { wardX + 1000, 720 } } } } },
    { class = "DropperObject", name = "fakeCustomer2", x = wardX + 900, y = 1200, visible = false,
      -- It is put at its chair's corner; it plays standing where the child
      -- sat, its feet on the floor before the chair.
      ForceStar = function(self)
          self.x, self.y = playSeat.x, playSeat.y
          playing[#playing + 1] = { fake = self, left = playTime }
      end,
      ForceStop = function(self) stopPlaying(self) end },
    -- The board of pictures, its chair and its queue, and the balloon
    -- shown while its patient makes a gesture.
    { class = "SpecialStationTable", name = gestureStation.name, place = "gesture", image = "gesture_board:level",
      x = gestureStation.x, y = gestureStation.y, orderAnimation = "sit", skipCounter = true,
      workPos = gestureStation.workPos, waitAtStation = true, onStartEating = startGesture,
      -- Its patient gestures from its chair rather than eats.
      consumeAnimationPrefix = "sit",
      sparklePosition = { gestureStation.x + 48, gestureStation.y + 20 }, onTableStateChanged = callCleaner },
    -- Its plate rests on the board's ledge, below the pictures (the
    -- position counts from the chair's corner).
    { class = "Chair", name = gestureStation.name .. "_chair1", image = "chair:level", x = gestureStation.x - 110,
      y = gestureStation.y + 8, direction = "right", sitAnimation = "sit",
      characterPos = { gestureStation.x - 62, gestureStation.y + 160 }, platePosition = { 158, 56 } },
    { class = "TableQueue", name = "gesture", placeClass = "gesture",
      queueDesc = { class = "Queue", positions = { { { wardX + 560, 1400 }, { wardX + 680, 1400 } } } } },
    { class = "SpriteExt", name = "gesture_sign", image = "gesture_sign:level", x = gestureStation.x + 100,
      y = gestureStation.y - 40, visible = false },
    -- The nursery: its changing table, the two cradles a carer stands at
    -- (each with its baby), its queue, and the carer waiting beside it.
    { class = "Table", name = nursery.name, place = "nursery", image = "changing_table:level",
      x = nursery.x, y = nursery.y, skipCounter = true, workPos = nursery.workPos,
      sparklePosition = { nursery.x + 64, nursery.y + 20 }, onTableStateChanged = callCleaner,
      carerCharacter = "carer_waiting", actionPositions = { nursery.serveAt }, deliverPositions = { nursery.workPos },
      thinkAnimation = "idle", orderAnimation = "idle", consumeAnimationPrefix = "idle", calmAnimation = "idle",
      calmDuration = 1500,
      -- While she holds the baby a click on her serves her too.
      makeCarerClickable = function(self) if self.group then self.group.main.clickable = true end end,
      removeCarerClickable = function(self) if self.group then self.group.main.clickable = false end end },
    { class = "Chair", name = nursery.name .. "_chair1", image = "cradle:level", x = cradles[1].x, y = cradles[1].y,
      direction = "right", sitAnimation = "idle", doTopPartSplit = false,
      characterPos = { cradles[1].x + 48, cradles[1].y + 180 }, workPos = { cradles[1].x + 48, cradles[1].y + 180 },
      platePosition = { 24, 16 } },
    { class = "Chair", name = nursery.name .. "_chair2", image = "cradle:level", x = cradles[2].x, y = cradles[2].y,
      direction = "left", sitAnimation = "idle", doTopPartSplit = false,
      characterPos = { cradles[2].x + 48, cradles[2].y + 180 }, workPos = { cradles[2].x + 48, cradles[2].y + 180 },
      platePosition = { 24, 16 } },
    { class = "SpriteExt", name = "baby1", image = "baby:level", x = cradles[1].x + 24, y = cradles[1].y + 14 },
    { class = "SpriteExt", name = "baby2", image = "baby:level", x = cradles[2].x + 24, y = cradles[2].y + 14 },
    { class = "TableQueue", name = "nursery", placeClass = "nursery",
      queueDesc = { class = "Queue", positions = { { { nursery.lookout.x, nursery.lookout.y } } } } },
    { class = "SpriteExt", name = "carer_waiting", image = "carer:level", x = nursery.lookout.x - 64,
      y = nursery.lookout.y - 224 },
    { class = "Hero", name = "velmirra", x = entrance.x, y = entrance.y, image = "heroine_down_idle:level",
      baseAnimation = "heroine", defaultSection = "level", defaultAnimation = "idle",
      defaultCycles = -1, defaultFrameTime = 400, allowAutoHorizontalFlip = true,
      walkFrameDistanceHor = 52, walkFrameDistanceVer = 40, overheadFrameTime = 300 },
    cleaner.object,
}
-- Each bed with the spot on it where its patient sits up, facing the ward,
-- and its patient lying in it, shown while the patient lies down.
for _, bed in ipairs(beds) do
    objects[#objects + 1] = { class = "Bed", name = bed.name, place = "bed", image = "prop_bed:level", x = bed.x,
                              y = bed.y, orderAnimation = "sit", skipCounter = true, workPos = bed.workPos,
                              sparklePosition = { bed.x + 220, bed.y + 40 }, onTableStateChanged = callCleaner }
    objects[#objects + 1] = { class = "SpriteExt", name = bed.name .. "_patient", image = "bed_patient:level",
                              x = bed.x, y = bed.y, visible = false }
    objects[#objects + 1] = { class = "Chair", name = bed.name .. "_chair1", image = "chair:level",
                              x = bed.x + 330, y = bed.y + 60, flipHorizontal = true, direction = "left",
                              sitAnimation = "sit", characterPos = { bed.x + 300, bed.y + 200 },
                              -- Its patient walks up to the bed's right side.
                              workPos = { bed.x + 510, bed.y + 230 },
                              platePosition = { -60, 40 } }
end
-- A marker's request seats nobody, but it takes the marker's one seat
-- while it runs; the seat is no chair to see.
for _, marker in ipairs(markers) do
    objects[#objects + 1] = { class = "CrimeSceneMarker", name = marker.name, image = marker.name .. ":level",
                              x = marker.x, y = marker.y, workPos = marker.workPos, skipCounter = true }
    objects[#objects + 1] = { class = "Chair", name = marker.name .. "_chair1", x = marker.x, y = marker.y,
                              characterPos = { marker.x + 36, marker.y + 80 } }
end
for i, x in ipairs(waitChairs) do
    objects[#objects + 1] = { class = "Chair", name = "waitzone_chair" .. i, image = "chair:level", x = x,
                              y = waitChairY, direction = "down", sitAnimation = "sit",
                              characterPos = { x + 48, waitChairY + 152 } }
end

levelDesc = {
    class = "MazLevel",
    name = "ward",
    heroId = "velmirra",
    resourceSection = "demo",
    -- Every place pays where it treats; a patient whose patience is spent
    -- goes home.
    skipCounter = true,
    -- The ward closes 25 s after the last patient came in.
    values = { closeDelay = 25000, heroWalkSpeed = 440, maxTraySize = 3, extraTraySlots = 0,
               -- Patients lose a heart every 3 s of waiting.
               moodDropTime = 3000, lookoutDuration = 3000, thinkTime = 3000, waitAtDirtyTableTime = 8000,
               eatTime = 4000, quickBonusDuration = 12000, moneyFullOrderAtOncePerProduct = 5 },
    metadifficulty3StarsMaxScoreExcess = 1000,
    metadifficulty3StarsMinScoreExcess = 300,
    kitchenAreaTopLeft = { wardX + 1120, 320 },
    kitchenAreaBottomRight = { wardX + 2048, 800 },
    heroPosition = heroSpot,
    grid = { class = "Grid", gridWidth = 20, gridHeight = 15, cellWidth = 102, cellHeight = 102,
             offset = { x = -2, y = 0 }, flags = blockedFlags() },
    objects = objects,
    areas = {
        { class = "Area", name = "entrance_hall", entranceList = { { entrance.x, entrance.y } },
          exitList = { { wardX + 1980, 1400 } } },
    },
    eventDesc = { class = "Event", onInitialized = function(event) end,
                  onShiftClose = function(event) event.completed = true end,
                  onTick = function(event, ms)
                      tickPlay(ms)
                      tickGestures(ms)
                      tickCarers(ms)
                  end },
    -- Marker A asks once, 100 ms after the start, then hands over to B,
    -- which asks again and again, 2 s after each request is done. What
    -- they ask for, and how long her work there lasts (in ms, counted in
    -- ticks of 10); no pose of her own is played there.
    activeCrimeSceneMarkers = {
        { tableName = "marker_a", active = "true", nextTable = "marker_b", requests = "dolven", delays = "100" },
        { tableName = "marker_b", active = "false", requests = string.rep("dolven;", markerBRequests),
          delays = string.rep("2000;", markerBRequests) },
    },
    dolvenProducts = "#water;#pill",
    -- What the inspector may ask for: the judge rules on the first, whose
    -- balloon shows his gavel, nothing a station makes; she brings the
    -- others.
    nonExistentProducts = "#ruling",
    existentProducts = "#water;#pill",
    dolvenTimeAnimations = "1500;1500",
    productSettings = { ["#water"] = { meltDuration = 12000, servedAs = "glass" }, ["#pill"] = { servedAs = "pill_cup" },
                        ["#water#pill"] = { hot = true, productTip = 3, servedAs = "glass" } },
    getDirtyStateImage = wardDays.servedLook,
    animationDescs = { idle = { holdCycleDuration = { 1200, 2400 } } },
    metadifficultySpawnDelayMultiplier = { 1.25, 1.0, 0.8 },
    metadifficultyMoodMultiplier = { 1.25, 1.0, 0.8 },

    -- Patients for each place, each delay counted from the one before.
    triggers = {
        { trigger = "spawn", delay = 1500, group = "first", place = "bed", class = "BedCustomerGroup" },
        -- The carer thinks at her cradle before she asks for one thing.
        { trigger = "spawn", delay = 1500, group = "carer", place = "nursery", class = "CarerCustomerGroup",
          orderSize = 1 },
        { trigger = "spawn", delay = 1500, group = "untidy", place = "playroom", child = true,
          class = "UntidyCustomerGroup", playsWith = untidyGame },
        { trigger = "spawn", delay = 1500, group = "gesturing", place = "gesture", class = "GestureCustomerGroup" },
        { trigger = "spawn", delay = 1500, group = "second", place = "examination" },
        { trigger = "spawn", delay = 1500, group = "inspected", place = "zq" },
        { trigger = "spawn", delay = 1500, group = "third", place = "bed", class = "BedCustomerGroup" },
        { trigger = "spawn", delay = 2000, group = "fourth", place = "waitzone", child = true },
        { trigger = "spawn", delay = 6000, group = "fifth", place = "examination", child = true },
        { trigger = "spawn", delay = 4000, group = "sixth", place = "waitzone" },
        { trigger = "spawn", delay = 18000, group = "inspected again", place = "zq", child = true },
        { trigger = "spawn", delay = 14000, group = "hatch", place = "hatch", orderSize = 1 },
        { trigger = "spawn", delay = 14000, group = "recliner", place = "recliner" },
        { trigger = "spawn", delay = 14000, group = "named", place = "crime_scene",
          class = "CrimeSceneMarkerCustomerGroup" },
        { trigger = "spawn", delay = 14000, group = "seventh", place = "bed", class = "BedCustomerGroup" },
        { trigger = "spawn", delay = 14000, group = "eighth", place = "waitzone" },
        { trigger = "spawn", delay = 14000, group = "ninth", place = "bed", class = "BedCustomerGroup", child = true },
        { trigger = "spawn", delay = 14000, group = "tenth", place = "waitzone", child = true },
    },

    fireTrigger = function(level, name, entry)
        if taskSystem and taskSystem:handleTrigger(name, entry) then return end
        print(string.format("Trigger %s (%s) at %d ms", tostring(name), tostring(entry and entry.group),
                            math.floor(level.elapsedTime)))
        if name == "spawn" then spawnGroup(level, entry or {}) end
    end,

    onObjectCreated = function(level, node, description)
        if node.usesStock then node:resetStock() end
        if node.name ~= "velmirra" or not node.setAppearance then return end
        node:setAppearance({ "tray", "tray", 1 })
    end,

    -- A click on a ready station sends her there to work; a click on a bed
    -- or the examination table whose patient waits for the order, or on
    -- that patient, sends her to serve it. One errand at a time, in the
    -- order clicked; one no longer due by its turn is passed over, but a
    -- station still refilling is waited at.
    onClick = function(level, object)
        if not hero or not object then return false end
        local seat = object
        if object.className == "Customer" then seat = object.group and object.group.table end
        local group = seat and seat.group
        local duration, treated
        local function stillDue() return object.clickable end
        local station = object.name == "water_dispenser" or object.name == "pill_cabinet"
        if station then
            duration = stationWorkTime
            -- A station still refilling by her turn keeps the click: she
            -- waits there until it is ready.
            stillDue = function() return object.clickable or object.state == "prepare" end
        elseif object.className == "CrimeSceneMarker" then
            duration = markerWorkTime
        elseif object.className == "ZQ" and object.clickable then
            duration = serveWorkTime
        elseif group and group.state == "Ordering" then
            duration = serveWorkTime
            object = seat
            stillDue = function() return seat.group == group and group.state == "Ordering" end
            -- The examination table takes no work of its own: from its spot
            -- she treats the patient itself.
            if seat.className == "SpecialStationWait" then treated = group.main end
        else
            return false
        end
        return wardDays.queueErrand("fetch", stillDue, function(animation)
            local walk = animation:add({ class = "WalkToTask", actor = hero, target = object, isScripted = true,
                                         playDefaultOnFinish = true })
            if station then
                walk = walk:add({ class = "LuaTask", actor = hero, isScripted = true,
                                  update = function(task) return object.state ~= "prepare" end })
            end
            return walk:add({ class = "WorkTask", actor = hero, target = treated or object, duration = duration,
                              isScripted = true })
        end)
    end,
    onWorkStart = function(level, task)
        local target = task.target
        if target and target.takeNotes then target:takeNotes(task) end
        return false
    end,

    onLevelInitialized = function(level)
        for _, name in ipairs({ "bed1", "bed2", examination.name, inspection.name, playTable.name,
                                gestureStation.name, nursery.name }) do
            level:getObject(name):cpp_onLevelInitialized()
        end
        for _, name in ipairs({ "bed", "examination", "waitzone", "zq", "playroom", "gesture", "nursery" }) do
            level:getObject(name):onLevelInitialized()
        end
        level.cleaner = level:getObject("cleaner")
        for _, marker in ipairs(markers) do
            local node = level:getObject(marker.name)
            node:cpp_onLevelInitialized()
            node.dolvenWorkPosition = marker.workPos
        end
        if event then event.customCursor = { image = "lens_cursor:level", x = 4, y = 4, mousePointer = "none" } end
        level:getObject("teddy"):onLevelInitialized()
        level:getObject(nursery.name).babyObjects = { level:getSpriteExt("baby1"), level:getSpriteExt("baby2") }
        for _, bed in ipairs(beds) do
            level:getObject(bed.name).fakeCustomer = level:getSpriteExt(bed.name .. "_patient")
        end
        -- The games are offered too; only the patients who come for one
        -- order it (see below).
        for _, id in ipairs(levelDesc.minigames) do level:addPossibleProduct("#" .. id) end
        -- An order keeps only what the shift offers; the child's game is
        -- offered here, but never ordered by anyone else (see below).
        level:addPossibleProduct(untidyGame)
        -- A hands over after one request; B asks all day.
        level:getObject("marker_a").nrRequests = 1
        level:getObject("marker_b").nrRequests = markerBRequests
    end,
    onProductsInitialized = function(level) end,
    -- A patient who sits down on an unmade bed calls the cleaner.
    onCustomerGroupStateEnter = function(level, group, state)
        if state == "AskCleanToOrder" and group.table then callCleaner(group.table) end
        -- Nothing else on the ward says that a waiting room's patient is
        -- sent on by the player: the first one to sit there says how.
        if state == "WaitingAtLookout" and group.place == "waitzone" and hints and group.customers[1] then
            hints:offerHint("WAITING_ROOM_TIP", group.customers[1])
        end
        if group.className == "CarerCustomerGroup" and state == "PayingAnimation" then paidCarers[group] = carerStay end
        if group.className ~= "UntidyCustomerGroup" then return end
        if state == "LookingForCounterPositionToPay" then donePlaying[#donePlaying + 1] = group end
    end,

    -- As on the first day: at closing time the groups go home, whatever
    -- place they came for, and the level shows that the ward has closed.
    onLevelEnd = wardDays.sendGroupsHome,
    onWinFinishDay = function(level) end,
    createPostShiftAnimation = wardDays.walkOut(entrance),
    -- Her words on camera; a day made from this one names its own.
    greeting = "STORY_WARD_BACK",
    storyAnimations = {
        -- The camera films her greeting: its frame shows while she speaks.
        -- The player has met her on the first day: she welcomes the player
        -- back and says what is new, rather than greeting as on that day.
        preShift = wardDays.greeting(heroSpot, function(walk)
            local filming = walk:add({ class = "RecordingFXTask", actor = hero, isScripted = true, showFX = true })
            local speech = addStorySpeech(filming, hero, levelDesc.greeting)
            speech:add({ class = "RecordingFXTask", actor = hero, isScripted = true, showFX = false })
        end),
    },
}

-- The waiting room's first patient: a note beside the patient, gone with
-- any click, that says how a patient there is sent on.
hintDesc = hintDesc or {}
hintDesc.WAITING_ROOM_TIP = { pointerType = "Auto", flags = "BlockInputToLevel CloseOnClickAnywhere" }

-- The minigames the shift's patients may order, each with the difficulty
-- of its first play and of every later one; a day made from this one may
-- add its own.
levelDesc.minigames = { "lung", "bloodpressure", "laser", "removal" }
for _, id in ipairs(levelDesc.minigames) do levelDesc[id] = { "easy", "hard" } end

-- The stations hand over a glass of water or a pill as each is made, and
-- nothing joins the two on the tray: the ward's patients ask for those two
-- only (a day made from this one may name its own).
levelDesc.orderedProducts = { "#water", "#pill" }

-- A patient who comes for a game orders just that; any other one or two of
-- the products the shift offers that the day lets patients order, in one
-- step.
local day = levelDesc
function levelDesc.generateOrderDescription(orderSteps, orderSize, group)
    if group and group.ordersGame then return { class = "Order", steps = { { group.ordersGame } } } end
    local games = {}
    for _, id in ipairs(day.minigames) do games["#" .. id] = true end
    local offered = {}
    for _, name in ipairs(level and level.possibleProducts or {}) do
        if name ~= untidyGame and not games[name] then offered[#offered + 1] = name end
    end
    if #offered == 0 then offered = { "#water", "#pill", "#water#pill" } end
    offered = wardDays.orderable(day, offered)
    local size = math.max(1, math.min(2, math.floor(tonumber(orderSize) or math.random(1, 2))))
    local step = {}
    for i = 1, size do step[i] = offered[math.random(#offered)] end
    -- An untidy child's game comes last, after its treatment.
    if group and group.playsWith then return { class = "Order", steps = { step, { group.playsWith } } } end
    return { class = "Order", steps = { step } }
end

-- The pharmacy hatch, the recliner, the fourth floor marker, the trainee
-- and the wheelchair.
do
    local objects = levelDesc.objects
    local function add(entry) objects[#objects + 1] = entry end

    -- The hatch in the wall between the play table and the pill cabinet: one
    -- patient at a time asks there standing, and she serves it from its right.
    -- Her balloon's foot, from her own feet.
    local hatch = { x = wardX + 975, y = 186, spot = { wardX + 1055, 420 }, workPos = { wardX + 1150, 470 },
                    balloonAt = { x = -150, y = -145 } }
    add({ class = "SpriteExt", name = "hatch_wall", image = "hatch:level", x = hatch.x, y = hatch.y })
    add({ class = "OrderingQueue", name = "hatch", queueDesc = { class = "Queue", positions = { { hatch.spot } } },
          workPositions = { hatch.workPos } })

    -- The recliner in the middle of the ward, its patients lining up on its
    -- left; its drip gives back a heart once to a patient who loses heart
    -- while it waits for its order; should she lose heart again, the trainee
    -- sits with her at its foot a while, which cheers her by a heart more. The drip stand at its
    -- head drips while a patient lies there.
    local recliner = { x = wardX + 1000, y = 860, workPos = { x = wardX + 1300, y = 980 } }
    add({ class = "FishingBoat", name = "drip_recliner", place = "recliner", image = "recliner:level",
          x = recliner.x, y = recliner.y, orderAnimation = "sit", skipCounter = true, workPos = recliner.workPos,
          entertainPosition = { x = recliner.x + 180, y = recliner.y + 170 }, entertainDirection = "left",
          entertainDuration = 2500,
          sparklePosition = { recliner.x + 120, recliner.y + 20 }, onTableStateChanged = callCleaner,
          animatedObject = "drip_stand", onPlaceAnimationID = 1, onLeaveAnimationID = 2 })
    add({ class = "AnimatedObject", name = "drip_stand", image = "drip_stand:level", defaultSection = "level",
          x = recliner.x - 4, y = recliner.y, animation1 = "drip_stand_drip", speed1 = 400,
          animation2 = "drip_stand", speed2 = 400 })
    -- Its patient walks up to its front and lies down.
    add({ class = "Chair", name = "drip_recliner_chair1", x = recliner.x + 60, y = recliner.y + 20, direction = "right",
          sitAnimation = "sit", characterPos = { recliner.x + 110, recliner.y + 100 },
          workPos = { recliner.x + 110, recliner.y + 180 }, platePosition = { 100, -8 } })
    add({ class = "TableQueue", name = "recliner", placeClass = "recliner",
          queueDesc = { class = "Queue", positions = { { { wardX + 920, 900 } } } } })

    -- The fourth marker, on the floor before the exit: a patient stands on
    -- it and asks for her by name, for a remedy from the ward's list and then
    -- her notes.
    local named = { x = wardX + 1540, y = 1270, workPos = { x = wardX + 1470, y = 1340 } }
    add({ class = "CrimeSceneMarker", name = "marker_c", place = "crime_scene", image = "marker_c:level",
          x = named.x, y = named.y, workPos = named.workPos, skipCounter = true, clickable = true,
          sparklePosition = { named.x + 60, named.y }, onTableStateChanged = callCleaner })
    add({ class = "Chair", name = "marker_c_chair1", x = named.x, y = named.y, direction = "down",
          sitAnimation = "idle", characterPos = { named.x + 60, named.y + 40 } })
    add({ class = "CrimeSceneMarkerQueue", name = "crime_scene", placeClass = "crime_scene",
          queueDesc = { class = "Queue", positions = { { { wardX + 1700, 1450 } } } } })
    levelDesc.CustomOrders = { { tableName = "marker_c", tableProducts = "#water,#pill" } }

    -- The trainee shadows her: every few seconds she takes the spot of these
    -- nearest to Velmira and turns to her side. She cheers the recliner's
    -- patient by cooling her brow with her cloth. At closing time she wipes
    -- down her spot once more and goes home by the exit.
    local traineeSpots = { { x = wardX + 1420, y = 560 }, { x = wardX + 1250, y = 1120 }, { x = wardX + 760, y = 860 } }
    add({ class = "FollowCharacter", name = "trainee", x = traineeSpots[2].x, y = traineeSpots[2].y,
          image = "cleaner_down_idle:level", baseAnimation = "cleaner", defaultSection = "level",
          defaultAnimation = "idle", defaultCycles = -1, defaultFrameTime = 450, allowAutoHorizontalFlip = true,
          walkFrameDistanceHor = 52, walkFrameDistanceVer = 40, helperType = "trainee",
          workAnimation = "clean", entertainFrameTime = 200,
          waitPositions = traineeSpots, backToSpotDuration = 3000,
          backToWaitPosition = function(self)
              if not taskSystem or taskSystem:getScriptedAnimation("trainee") then return end
              local spot = self.waitPosition
              if math.abs(self.x - spot.x) <= 1 and math.abs(self.y - spot.y) <= 1 then return end
              local animation = taskSystem:newAnimation({ name = "trainee" }, { self })
              local walk = animation:add({ class = "WalkToTask", actor = self, target = spot, isScripted = true,
                                           playDefaultOnFinish = true })
              walk:add({ class = "DirectionTask", actor = self, isScripted = true,
                         direction = hero and hero.x < spot.x and "left" or "right" })
          end })

    -- A wheelchair left in the ward's bottom left corner: a click sends her
    -- to it, and she pushes it back to its place by the wall, in the corner
    -- right of the plant, where nothing stands in front of it.
    local wheelchairHome = { x = wardX + 1944, y = 330 }
    add({ class = "FetchObject", name = "wheelchair", image = "wheelchair:level", x = wardX + 20, y = 1266,
          clickable = true, workPos = { wardX + 120, 1340 } })

    -- Her errands to the hatch's patient and to the wheelchair, in turn with
    -- every errand.
    local clickWithoutExtras = levelDesc.onClick
    levelDesc.onClick = function(level, object)
        local group = object and object.className == "Customer" and object.group
        local atHatch = group and group.place == "hatch" and group.state == "Ordering"
        local wheelchair = object and object.className == "FetchObject" and object.clickable
        if not hero or not (atHatch or wheelchair) then return clickWithoutExtras(level, object) end
        local target = atHatch and group.main or object
        local function stillDue()
            if atHatch then return group.state == "Ordering" end
            return object.clickable
        end
        return wardDays.queueErrand("fetch", stillDue, function(animation)
            local walk = animation:add({ class = "WalkToTask", actor = hero, target = target, isScripted = true,
                                         playDefaultOnFinish = true })
            local work = walk:add({ class = "WorkTask", actor = hero, target = target, isScripted = true,
                                    duration = serveWorkTime })
            if not wheelchair then return work end
            -- She takes hold of it; it rolls in front of her until she lets go.
            local grab = work:add({ class = "ParentingTask", actor = hero, isScripted = true, start = function(task)
                object.clickable = false
                object.pushed = true
            end })
            local push = grab:add({ class = "WalkToTask", actor = hero, isScripted = true, playDefaultOnFinish = true,
                                    target = { x = wheelchairHome.x - 40, y = wheelchairHome.y + 120 } })
            return push:add({ class = "ComplexTask", actor = hero, isScripted = true, start = function(task)
                object.pushed = false
                object.x, object.y = wheelchairHome.x, wheelchairHome.y
                object.fetched = true
            end })
        end)
    end

    -- The hatch gives its patients no patience of its own: they lose heart
    -- from when they reach it, as everywhere in the ward. Its patient stands
    -- just below the top of the window, so her balloon would rise past it
    -- over her head: it stands beside her shoulders instead, on the side of
    -- the hatch, its top well inside the window.
    local enteredWithoutExtras = levelDesc.onCustomerGroupStateEnter
    levelDesc.onCustomerGroupStateEnter = function(level, group, state)
        enteredWithoutExtras(level, group, state)
        if group.place == "hatch" and state == "InQueueAtCounter" then
            group.moodTimer.duration = levelDesc.values.moodDropTime
            group.moodTimer:reset()
            if group.main then group.main.overheadPosition = hatch.balloonAt end
        end
    end

    local closedWithoutExtras = levelDesc.onLevelEnd
    levelDesc.onLevelEnd = function(level)
        closedWithoutExtras(level)
        local trainee = level:getObject("trainee")
        if not trainee or not taskSystem then return end
        trainee.stationaryActive = false
        taskSystem:cancelAllTasksFor(trainee)
        local exit = { x = wardX + 1980, y = 1400 }
        local animation = taskSystem:newAnimation({ name = "traineeHome" }, { trainee })
        -- Her leaving tells the ward that today all staff go out by the exit
        -- before the day is over.
        local everyoneOut = animation:add({ class = "ExitAllCharactersTask", actor = trainee, isScripted = true })
        local wipe = everyoneOut:add({ class = "PlayAnimationTask", actor = trainee, isScripted = true,
                                       animation = "clean", cycles = 2, frameTime = 150, wait = true })
        local walk = wipe:add({ class = "WalkToTask", actor = trainee, target = exit, isScripted = true })
        walk:add({ class = "ExitTask", actor = trainee, isScripted = true, exit = exit })
    end

    local initializedWithoutExtras = levelDesc.onLevelInitialized
    levelDesc.onLevelInitialized = function(level)
        initializedWithoutExtras(level)
        level:getObject("drip_recliner"):onLevelInitialized()
        local marker = level:getObject("marker_c")
        marker:cpp_onLevelInitialized()
        marker.nrRequests = 1
        for _, name in ipairs({ "hatch", "recliner", "crime_scene" }) do level:getObject(name):onLevelInitialized() end
        level.resolveActor = function(level, name) return level:getObject(name) end
        local trainee = level:getObject("trainee")
        trainee.followObject = "velmirra"
        trainee.stationaryActive = true
        trainee:resetStationaryTimer()

        local boat, wheelchair = level:getObject("drip_recliner"), level:getObject("wheelchair")
        level.topLayer:newChild({ class = "GameNode", name = "ward_extras_clock", onTick = function(self, ms)
            -- The drip: once per patient, when it has lost a heart since it began to wait.
            local group = boat.group
            if group and group.state == "Ordering" and not group.dripGiven then
                group.waitedWithMood = group.waitedWithMood or group.mood
                if group.mood < group.waitedWithMood then
                    local before = group.mood
                    boat:secondOrder(group, "#water")
                    group.dripGiven = { before = before, after = group.mood }
                end
            end
            -- The trainee sits with a patient who loses heart again after the
            -- drip, once; at the recliner's foot she cheers her by a heart more.
            local trainee = level:getObject("trainee")
            local again = group and group.dripGiven and group.mood < group.dripGiven.after
            if again and group.state == "Ordering" and not group.cheerSent and trainee
                and not level.isShiftClosed and not taskSystem:getScriptedAnimation("trainee") then
                group.cheerSent = true
                -- The one who cheers patients is the ward's entertainer.
                level.entertainer = trainee
                local animation = taskSystem:newAnimation({ name = "trainee" }, { trainee })
                local walk = animation:add({ class = "WalkToTask", actor = trainee, target = boat, isScripted = true,
                                             playDefaultOnFinish = true })
                local cheer = walk:add({ class = "EntertainTask", actor = trainee, target = boat, isScripted = true })
                -- Not to where patients are served but to where they are cheered.
                walk.target = cheer.workTarget
            end
            -- The wheelchair rolls in front of her while she pushes it.
            if wheelchair.pushed and hero then wheelchair.x, wheelchair.y = hero.x - 110, hero.y - 80 end
        end })
    end
end

-- The hint arrow for a game a patient comes for points at where the patient
-- waits, whose click starts it.
function levelDesc.getObjectInLevelThatCanMakeIngredient(self, ingredient, item, pending)
    return wardDays.gameSeat(level, item, levelDesc.minigames)
end

-- Patients walk to where they will sit, clear of the furniture.
wardDays.approachSeats(levelDesc.objects)
