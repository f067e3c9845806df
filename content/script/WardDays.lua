-- What the ward's days share: the cleaner, who sees to the places left
-- dirty one at a time; Velmira's greeting, which starts with her walk in to
-- her spot; and her walk out once the day is over. Each day's level script
-- builds its own from these, as the level runs (the globals `level`, `hero`
-- and `taskSystem` are the running level's).
wardDays = {}

-- The look of the ward's water station: the water cooler once the player
-- bought it in the upgrade shop for the episode the day belongs to (the
-- first of the shop's offers, "room<episode>_shop1"), else the old water
-- dispenser.
function wardDays.waterStation()
    local episode = player and tonumber(player.episode)
    local owned = episode and player:hasUpgrade("room" .. episode .. "_shop1")
    return owned and "water_cooler" or "water_dispenser"
end

-- The day's cleaner, waiting at `spot` beside the desk until a place is left
-- dirty. She goes to the dirty places in the order they called her;
-- `cleanAt(place)` names where she stands for a place, and
-- `clean(walk, cleaner, place, done)` adds what she does there after her
-- walk, calling done() once the place is seen to. Answers
-- `call(place)`, for the places' onTableStateChanged, and `object`, her
-- level object: she walks back to her spot when no place has called her for
-- a while.
function wardDays.newCleaner(spot, cleanAt, clean)
    local waiting, busy = {}, false
    local cleaner = {}

    local function cleanNext()
        local helper = level and level:getObject("cleaner")
        if busy or not helper or not taskSystem then return end
        local place = table.remove(waiting, 1)
        while place and place.plateState ~= "dirty" do place = table.remove(waiting, 1) end
        if not place then return end
        busy = true
        local animation = taskSystem:newAnimation({ name = "clean " .. place.name }, { helper })
        local walk = animation:add({ class = "WalkToTask", actor = helper, target = cleanAt(place), isScripted = true })
        clean(walk, helper, place, function()
            busy = false
            cleanNext()
        end)
    end

    function cleaner.call(place)
        if place.plateState ~= "dirty" then return end
        for _, called in ipairs(waiting) do
            if called == place then return end
        end
        waiting[#waiting + 1] = place
        cleanNext()
    end

    -- In plum scrubs, at her spot from the start.
    cleaner.object = { class = "StationaryCharacter", name = "cleaner", x = spot.x, y = spot.y,
        image = "cleaner_down_idle:level", baseAnimation = "cleaner", defaultSection = "level",
        defaultAnimation = "idle", defaultCycles = -1, defaultFrameTime = 500, allowAutoHorizontalFlip = true,
        walkFrameDistanceHor = 52, walkFrameDistanceVer = 40, helperType = "cleaner", waitPosition = spot,
        backToWaitPosition = function(self)
            if busy or not taskSystem then return end
            local animation = taskSystem:newAnimation({ name = "cleanerHome" }, { self })
            animation:add({ class = "WalkToTask", actor = self, target = spot, isScripted = true,
                            playDefaultOnFinish = true, directionOnFinish = "down" })
        end }
    return cleaner
end

-- Her errands, one at a time in the order the player gave them: a click
-- while she is busy waits its turn rather than being lost. An errand is the
-- name of its scripted animation, `stillDue()`, asked when its turn comes
-- (an errand no longer due is passed over: a station already taken from
-- and refilling, patients who have gone), and `build(animation)`, which
-- adds her steps and answers the last of them. Answers whether the errand
-- was taken (not without her or a task system).
local errands = { level = nil, pending = {}, running = nil }

local function errandRunning()
    return errands.running ~= nil and taskSystem:getScriptedAnimation(errands.running) ~= nil
end

local function startNextErrand()
    if errandRunning() then return end
    errands.running = nil
    while #errands.pending > 0 do
        local errand = table.remove(errands.pending, 1)
        if errand.stillDue() then
            errands.running = errand.name
            local animation = taskSystem:newAnimation({ name = errand.name }, { hero })
            local last = errand.build(animation) or animation
            last:add({ class = "LuaTask", actor = hero, isScripted = true, start = function(task)
                errands.running = nil
                startNextErrand()
            end })
            return
        end
    end
end

function wardDays.queueErrand(name, stillDue, build)
    if not hero or not taskSystem or not level then return false end
    -- A new shift starts with none.
    if errands.level ~= level then errands.level, errands.pending, errands.running = level, {}, nil end
    errands.pending[#errands.pending + 1] = { name = name, stillDue = stillDue, build = build }
    startNextErrand()
    return true
end

-- A station's stock, which the raccoon raids, comes back once it is gone:
-- from the moment the station stands empty, a unit every `intervalMs`, a
-- light of its counter at a time, until it is full again. Restocking waits
-- for the stock to be gone, so that a raid runs its course and the raider
-- leaves. The keys for the station's description.
function wardDays.restockWhenEmpty(intervalMs)
    return { restockInterval = intervalMs, restockActive = false, onStockChange = function(self)
        if self.stock <= 0 then
            self.restockActive = true
        elseif self.stock >= self.maxStock then
            self.restockActive = false
        end
    end }
end

-- A patient walks to where it will sit: each chair of `objects` (a level
-- description's) without a spot of its own to walk to is approached at its
-- sitter's feet, which lie on a free cell of the walk grid, not on the
-- chair's corner over the furniture.
function wardDays.approachSeats(objects)
    for _, object in ipairs(objects) do
        if object.class == "Chair" and not object.workPos and object.characterPos then
            object.workPos = object.characterPos
        end
    end
end

-- What a seated patient was served stands in front of it while it takes it,
-- as the product's settings (`servedAs`) name it: a glass for water, a cup
-- for a pill; a plate for a product that names nothing. The level's
-- getDirtyStateImage.
function wardDays.servedLook(level, customer, settings)
    return type(settings) == "table" and type(settings.servedAs) == "string" and settings.servedAs or "plate"
end

-- The day's greeting, the story "preShift": `opening(animation)`, when
-- given, adds what comes before her walk and answers its last step; she
-- walks in to `spot` and faces the ward; `greet(walk)` adds the rest.
function wardDays.greeting(spot, greet, opening)
    return function(taskSystem)
        if not hero then return nil end
        local animation = taskSystem:newAnimation({ name = "preShift" }, { hero })
        local before = opening and opening(animation) or animation
        greet(before:add({ class = "WalkToTask", actor = hero, target = spot, isScripted = true,
                           playDefaultOnFinish = true, directionOnFinish = "down" }))
        return animation
    end
end

-- The opening of an episode's story part, for wardDays.greeting: its
-- cut-scene when it has one, then the episode's title card, which the story
-- waits out before she walks in.
wardDays.episodeTitleMs = 3950
function wardDays.storyOpening(episode, cinematic)
    return function(animation)
        local step = animation
        if cinematic then
            step = step:add({ class = "PlayCinematicTask", actor = hero, isScripted = true, cinematicName = cinematic })
        end
        return step:add({ class = "LuaTask", actor = hero, isScripted = true,
            start = function(task)
                local card = scene and scene:createDialog("episode_title_" .. episode)
                if card then scene:openDialog(card) end
            end,
            update = function(task, ms)
                task.shownMs = (task.shownMs or 0) + ms
                return task.shownMs >= wardDays.episodeTitleMs
            end })
    end
end

-- A choice between two story branches once a story part is told: the
-- option chooser "story_choice" over the whole window, its buttons labelled
-- with the texts of textId1 and textId2, each starting the story animation
-- of its name (one of the level's storyAnimations). The question (the text
-- of askId) stands above the buttons, since the chooser covers the words
-- that asked it, and each button shows the photo of its option (the image
-- named after its text id in small letters) above its label. The story
-- stays open until the branch's last words, so that she does not walk out
-- before.
wardDays.choiceName = "story_choice"
wardDays.choicePhotoSize = 340
function wardDays.offerChoice(level, textId1, branch1, textId2, branch2, askId)
    local chooser = scene and scene:newChild({ class = "OptionChooseDialog", name = wardDays.choiceName,
        photo_choise_1 = textId1, anim_name_1 = branch1, photo_choise_2 = textId2, anim_name_2 = branch2 })
    if not chooser then return end
    local width, height = KX.getUnitWidth(), KX.getUnitHeight()
    -- The buttons stand on (1/4, 1/2) and (3/4, 1/2) of the window, 3/5 of
    -- its height tall, their labels on their middles.
    for index, textId in ipairs({ textId1, textId2 }) do
        chooser:newChild({ class = "Sprite", name = "choice_photo_" .. index,
                           image = string.lower(textId) .. ":story_choice", anchor = "center",
                           x = width * (index == 1 and 0.25 or 0.75),
                           y = height * 0.5 - wardDays.choicePhotoSize / 2 - 40 })
    end
    if askId then
        chooser:newChild(labelAt(askId, "main_font:fonts", width * 0.5, height * 0.1,
                                 { name = "choice_question", textSize = 56, align = "center", anchor = "center",
                                   maxWidth = width * 0.85, wrapStyle = "word", color0 = "white",
                                   color1 = "black" }))
    end
    level:startStory(false, true, false)
end

-- A story branch, for wardDays.offerChoice: she walks to `spot`, faces the
-- ward and says the text of textId; her words end the story.
function wardDays.storyBranch(spot, textId)
    return function(taskSystem)
        if not hero then return nil end
        local animation = taskSystem:newAnimation({ name = "storyBranch" }, { hero })
        addStorySpeech(animation:add({ class = "WalkToTask", actor = hero, target = spot, isScripted = true,
                                       playDefaultOnFinish = true, directionOnFinish = "down" }), hero, textId)
        return animation
    end
end

-- The states of a group that is done and on its way to pay, or paying.
wardDays.payingStates = { LookingForCounterPositionToPay = true, WalkingToCounterFromTable = true,
                          WalkingToCounter = true, InQueueAtCounter = true, Paying = true, PayingAnimation = true }

-- The ward's closing time, the level's onLevelEnd: every group still in the
-- ward goes home, whatever its kind (seated at a table, lying in a bed, at
-- a floor marker, at the hatch, in the waiting room), since the day's
-- result waits for the last patient who has not set out for home. A group
-- already on its way to pay still pays: what it owes was earned.
function wardDays.sendGroupsHome(level)
    local node = level.gameLayer:firstChild()
    while node do
        local next = node:getSibling()
        local kind = node.className
        if type(kind) == "string" and kind:find("CustomerGroup$") and node.state ~= "Leaving" and
           not wardDays.payingStates[node.state] then
            node:leave(false)
        end
        node = next
    end
end

-- The day's close, the level's createPostShiftAnimation: once the player
-- goes on from the day's result she walks out at `exit`, and then the shift
-- is over.
function wardDays.walkOut(exit)
    return function(level)
        if not hero or not taskSystem then return level:shiftPendingFinish() end
        local animation = taskSystem:newAnimation({ name = "postShift" }, { hero })
        local walk = animation:add({ class = "WalkToTask", actor = hero, target = exit, isScripted = true })
        walk:add({ class = "LuaTask", actor = hero, isScripted = true,
                   start = function(task) level:shiftPendingFinish() end })
    end
end

-- The products a patient of `day` (its level description) may order: those
-- the shift offers, limited to the day's `orderedProducts` when it names
-- some of them.
function wardDays.orderable(day, offered)
    if type(day.orderedProducts) ~= "table" then return offered end
    local kept = {}
    for _, name in ipairs(offered) do
        for _, wanted in ipairs(day.orderedProducts) do
            if name == wanted then
                kept[#kept + 1] = name
                break
            end
        end
    end
    return #kept > 0 and kept or offered
end

-- Where a patient's game is played, for the hint arrow that points at what
-- makes a product: for `item`, one of the day's `games` (minigame ids) with
-- its "#", the seat (or, without one, the patient itself) of the first group
-- waiting for the step of its order that holds it, since a click there sends
-- her to start the game. Nothing for any other item, or when no group waits
-- for it.
function wardDays.gameSeat(level, item, games)
    local isGame = false
    for _, id in ipairs(games or {}) do isGame = isGame or item == "#" .. id end
    local node = isGame and level and level.gameLayer and level.gameLayer:firstChild()
    while node do
        local step = node.className:find("CustomerGroup$") and node.state == "Ordering" and node.order
            and node.order.currentStep
        if step and step:countProduct(item) > 0 then return node.table or node.main end
        node = node:getSibling()
    end
    return nil
end
