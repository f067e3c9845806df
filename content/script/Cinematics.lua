-- The story's cut-scenes, each a table named after it that the cinematic
-- player reads (pictures by content/tools/make_cinematics.py, the music by
-- content/tools/make_sounds.sh). Positions are in the scene's own units: the
-- hall is 3600 x 2000, and the camera shows about 2730 x 1500 of it on a 4:3
-- screen (letterboxed) and 2048 x 1150 on a 16:9 one. Pictures stand in the
-- order of their floors counted from their bottom edges, as in a level: the
-- hall's floor lies far below the rest.

local function picture(name, image, floor, extra)
    local object = { class = "CinematicObject", name = name, image = image .. ":cine_ward", floor = floor }
    for key, value in pairs(extra or {}) do object[key] = value end
    return object
end

local function text(name, textId, size, extra)
    local label = labelAt(textId, "main_font:fonts", 0, 0,
                          { name = name, textSize = size, anchor = "center", align = "center", maxWidth = 1300,
                            wrapStyle = "word", color0 = "black" })
    for key, value in pairs(extra or {}) do label[key] = value end
    return label
end

-- The skip control: a button at the bottom right with its word; the player
-- builds it three seconds after loading.
local skipControl = {
    class = "CinematicObject",
    name = "skipControl",
    children = {
        { class = "Button", name = "skipButton", image = "cine_skip:cine_ward", anchor = "bottomRight",
          children = { text("skipLabel", "CINEMATIC_SKIP", 44, { x = -130, y = -42, color0 = "white",
                                                                 maxWidth = 200 }) } },
    },
}

-- A skippable cut-scene whose window goes at its end: the story's music
-- and the hall, then `tasks`, the first of them named `first`.
local function cutScene(first, tasks)
    local list = {
        { id = "music", type = "playSound", audio = "story_loop:music", isStream = true, volume = 0.8,
          nextTask = "hall" },
        { id = "hall", object = picture("hall", "cine_ward_bg", -5000), width = 3600, height = 2000,
          nextTask = first },
    }
    for _, task in ipairs(tasks) do list[#list + 1] = task end
    return { canSkip = true, hideDialog = true, skipButton = skipControl, animTask = list }
end

-- The ward's morning, before the first day: the hall settles into view,
-- the sun comes up in its window and Velmira walks in while the view pans
-- along the hall and closes in on her; the time of day is told, the
-- player clicks the door open and slides the trolley over to her, and the
-- hall blurs away. Once the view has closed in, the hall shows from x 780
-- and from y 520 to 1680; she stands right of the door, so each prompt
-- stands on the floor below what it names, clear of the door and of her.
ward_morning = cutScene("sun", {
    { id = "sun", object = picture("sun", "cine_sun", -3000), x = 2030, y = 640, width = 260, height = 260,
      nextTask = "nurse" },
    { id = "nurse", object = picture("nurse", "cine_nurse", 0), x = 300, y = 700, width = 320, height = 640,
      nextTask = "start" },
    { id = "start", type = "setVisible", camx = 0, camy = 200, nextTask = "pan" },
    { id = "pan", type = "moveScene", x = 850, y = 200, moveDuration = 3000, nextTask = "settle" },
    { id = "settle", type = "animate", objectName = "hall", waitToFinish = true, duration = 1200, canSkip = true,
      nextTask = "sunrise",
      animation = { { type = "scale", startx = 1.06, starty = 1.06, endx = 1, endy = 1, duration = 1200 } } },
    { id = "sunrise", type = "animate", objectName = "sun", waitToFinish = true, duration = 2400, canSkip = true,
      nextTask = "walk",
      animation = { { type = "moveTo", x = 2030, y = 220, duration = 2400 },
                    { type = "alpha", startValue = 0.4, endValue = 1, duration = 2400, simultaneous = true } } },
    { id = "walk", type = "animate", objectName = "nurse", waitToFinish = true, duration = 2200, canSkip = true,
      nextTask = "closer",
      animation = { { type = "moveTo", x = 1640, y = 700, duration = 2200 } } },
    { id = "closer", type = "zoom", ratio = 1.3, zoomDuration = 1200, zoomOffset = { x = 251, y = -247 },
      waitToFinish = true, duration = 1400, canSkip = true, nextTask = "morning" },
    { id = "morning", type = "showText", object = text("morning", "CINEMATIC_WARD_MORNING", 64),
      position = { x = 1660, y = 1480 }, clearOnEnd = true, waitToFinish = true, duration = 2600, canSkip = true,
      nextTask = "door" },
    { id = "door", type = "showText", object = text("doorHint", "CINEMATIC_CLICK_DOOR", 48, { maxWidth = 760 }),
      position = { x = 1200, y = 1270 }, clearOnEnd = true, clickType = "click", clicks = 1, clickAnimSpeed = 120,
      clickPos = { x = 1290, y = 840 }, canSkip = true, nextTask = "opened",
      clickButton = { class = "CinematicObject", name = "doorPointer", image = "cine_pointer:cine_ward",
                      anchor = "center",
                      children = { { class = "Button", name = "button", image = "cine_pointer_hand:cine_ward",
                                     anchor = "center", x = 12, y = 24 } } } },
    -- The clicked door stays open: its opened picture over the hall's.
    { id = "opened", object = picture("doorOpen", "cine_door_open", -4000), x = 1100, y = 520, width = 380,
      height = 640, nextTask = "trolley" },
    -- The trolley stands on its rail and is dragged by itself.
    { id = "trolley", type = "showText", object = text("dragHint", "CINEMATIC_DRAG_TROLLEY", 48, { maxWidth = 760 }),
      position = { x = 1200, y = 1500 }, clearOnEnd = true, clickType = "drag", clickPos = { x = 1250, y = 1330 },
      canSkip = true, nextTask = "blur",
      clickButton = {
          dragTarget = { class = "CinematicObject", name = "trolleyRail" },
          dragButton = { class = "Button", name = "trolleyHandle", image = "cine_trolley:cine_ward",
                         anchor = "bottom" },
          dragPositions = { { x = 0, y = 0 }, { x = 340, y = 0 } },
          animatedObjects = {
              { class = "CinematicObject", name = "rail", image = "cine_track:cine_ward", anchor = "left",
                x = -30, y = 0 },
              { class = "CinematicObject", name = "way", image = "cine_arrow:cine_ward", anchor = "center",
                x = 220, y = -70 },
          },
      } },
    { id = "blur", type = "blur", objectName = "hall", blur = true, blurDuration = 900, waitToFinish = true,
      duration = 1100, nextTask = "quiet" },
    { id = "quiet", type = "stopSound", audio = "story_loop:music", isStream = true },
})

-- A line typed out character by character as it shows: nothing at first,
-- then one more character every 35 ms until the whole line stands.
local function typedText(name, textId, size)
    return text(name, textId, size, {
        class = "TypeLabel",
        init = function(self) self.characterIndex = 0 end,
        onTick = function(self, ms)
            self.typedMs = (self.typedMs or 0) + ms
            self.characterIndex = math.floor(self.typedMs / 35)
        end,
    })
end

-- The second week opens: the hall again, a plant new by the door grows in,
-- and the view drifts over to it; the week's line is typed in on the floor
-- right of the plant, clear of the doors and the windows, and high enough
-- to show on a wide screen too.
ward_second_week = cutScene("plant", {
    { id = "plant", object = picture("plant", "cine_plant", 0, { anchor = "bottom" }), x = 1700, y = 1320,
      width = 260, height = 420, nextTask = "start" },
    { id = "start", type = "setVisible", camx = 0, camy = 200, nextTask = "drift" },
    { id = "drift", type = "moveScene", x = 600, y = 200, moveDuration = 2500, nextTask = "grow" },
    { id = "grow", type = "animate", objectName = "plant", waitToFinish = true, duration = 1600, canSkip = true,
      nextTask = "week",
      animation = { { type = "scale", startx = 0.2, starty = 0.2, endx = 1, endy = 1, duration = 1500 },
                    { type = "alpha", startValue = 0, endValue = 1, duration = 900, simultaneous = true } } },
    { id = "week", type = "showText", object = typedText("week", "CINEMATIC_SECOND_WEEK", 64),
      position = { x = 2400, y = 1260 }, clearOnEnd = true, waitToFinish = true, duration = 2400, canSkip = true,
      nextTask = "quiet" },
    { id = "quiet", type = "stopSound", audio = "story_loop:music", isStream = true },
})
