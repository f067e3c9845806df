-- What every patient of the game shares, whatever the level: the two kinds
-- of patient, the face each mood shows, the settings of the mood hearts, and
-- the way a patient walks out of the level when its group leaves.

-- The kinds of patient by their "traits": every patient is set up from the
-- "default" entry first, then from its kind's, then from its description.
-- A patient stands on its feet (the bottom centre of its picture), shows
-- its look with the facing, animation and mood it has (see Resources.lua),
-- breathes while it waits and, seated, keeps its lowest 80 units behind the
-- table's edge. Over a patient without a table its mood hearts stand in a
-- row just above its head (moodHeartPos, from its feet).
characterTypes = {
    default = {
        defaultSection = "level",
        defaultCycles = -1,
        defaultFrameTime = 600,
        allowAutoHorizontalFlip = true,
        walkSpeed = 300,
        walkFrameDistanceHor = 36,
        walkFrameDistanceVer = 28,
        tableClipHeight = 80,
    },
    adult = { baseAnimation = "patient_adult", image = "patient_adult_down_idle:level",
              moodHeartPos = { x = 0, y = -206 } },
    child = { baseAnimation = "patient_child", image = "patient_child_down_idle:level", walkSpeed = 340,
              tableClipHeight = 60, moodHeartPos = { x = 0, y = -150 } },
}

-- Where an order balloon over a patient without a table hangs, from the top
-- of its picture: above its hearts, the balloon's tip ending over them. A
-- patient's own description gives it (a type's entry would not hold).
PatientOrderOffsetY = -105

-- What a patient's group pays, read from its first patient: per product
-- served by its mood when it pays, a tip that grows with a good mood and is
-- half as much again at a table, and a quick bonus of a heart for being
-- served in time.
for name, value in pairs({
    moneyPerProductAngry = 2, moneyPerProductAnnoyed = 4, moneyPerProductNormal = 6,
    moneyPerProductHappy = 8, moneyPerProductEcstatic = 10,
    tip = 1, tipNormal = 1, tipHappy = 3, tipEcstatic = 5, tableTipMultiplier = 1.5,
    quickBonus = 1,
}) do
    characterTypes.default[name] = value
end

-- The face of each mood, from 0 (angry) to 8 (ecstatic); a new group starts
-- at 7. "normal" has no picture of its own: the plain face shows.
moodAppearances = { "angry", "annoyed", "normal", "normal", "normal", "normal", "happy", "happy", "ecstatic" }

-- The mood hearts over a group. A group reads each of these when it is made,
-- and a missing one would read as 0.
MoodStartDecreaseAnimRelative = 0.6   -- the current heart drains over the last 60 % of its time
MoodStartShakeTimeMS = 3000           -- and shakes during its last 3 s
MoodHeartsAppearLapse = 150           -- each heart fades in over 150 ms
MoodFillDuration = 400                -- a gained heart fills in 400 ms
HeartsEatingHideDelay = 2500          -- gained hearts stay shown 2.5 s while the group eats
HeartBreakDelayTime = 4000            -- after a lost heart the next one waits 4 s
-- A lost heart shakes, jumps aside, grows and fades out.
HeartAnimationParameters = {
    shakeRotation = 12, durationOfOneShake = 120, shakeDuration = 480,
    xShake = 6, changeShakeState = 60,
    jumpDuration = 600, xJump = 60, yJumpTop = -80, yJumpBottom = 40,
    initialScale = 0.75, finalScale = 1.4,
    loseHeartSound = "pop",
    bubbleYDisplacement = -40,
}

-- A patient whose group leaves walks to its exit, the one its group drew
-- (an index into the exits of the level's first area) or a point of its
-- own, and is gone once it gets there. The members of a group set off one
-- after the other.
local customerClass = getClass("Customer")
if customerClass then
    local function exitPoint(exit)
        if type(exit) == "table" then return { x = exit.x, y = exit.y } end
        local area = levelDesc and levelDesc.areas and levelDesc.areas[1]
        local exits = area and (area.exitList or area.entranceList)
        local point = exits and exits[(tonumber(exit) or 0) + 1]
        return point and { x = point[1], y = point[2] } or nil
    end

    function customerClass:leaveRoom(index, exit, served)
        if not taskSystem then return end
        taskSystem:cancelAllTasksFor(self)
        local target = exitPoint(exit)
        if not target then
            self:setObsolete(true)
            return
        end
        local customer = self
        local animation = taskSystem:newAnimation({ name = "leaveRoom" }, { self })
        local wait = animation:add({ class = "Task", actor = self, duration = 300 * index, isScripted = true })
        local walk = wait:add({ class = "WalkToTask", actor = self, target = target, isScripted = true })
        walk:add({ class = "LuaTask", actor = self, isScripted = true,
                   start = function(task) customer:setObsolete(true) end })
    end
end
