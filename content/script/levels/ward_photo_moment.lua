-- A photo moment over the ward's beds: 20 s into the shift three star
-- trails fly in from the right and circle above them, then a camera floats
-- in; a click within its 6 s takes a photo of the ward for the player's
-- memories, and the stars fly out to the left. Run by a day's level script
-- after its triggers are set.

local wardX = 189.5
local photoAt = { x = wardX + 520, y = 420 }

-- Each trigger is due its delay after the one before: the moment goes in
-- after the first trigger due 20 s in, due with it, so that it moves none
-- of the day's patients.
local photoDueMs, dueMs, photoIndex = 20000, 0, #levelDesc.triggers + 1
for index, entry in ipairs(levelDesc.triggers) do
    dueMs = dueMs + (tonumber(entry.delay) or 0)
    if dueMs >= photoDueMs then
        photoIndex = index + 1
        break
    end
end
table.insert(levelDesc.triggers, photoIndex, { trigger = "photo", delay = 0 })
local fireBeforePhoto = levelDesc.fireTrigger
levelDesc.fireTrigger = function(level, name, entry)
    if name ~= "photo" then return fireBeforePhoto(level, name, entry) end
    -- The moment stands at the game layer's origin: its points are the ward's.
    level.gameLayer:newChild({
        class = "Moment", name = "photo_moment", momentType = "ScreenshotMoment",
        startDuration = 1000, circleDuration = 2000, endDuration = 1000, momentDuration = 6000,
        perfectFraction = 0.33, circleRadius = 140, numStars = 3,
        circleTarget = photoAt, floatingThingPos = photoAt,
        initFloatingThing = function(moment, thing) end,
    })
end
