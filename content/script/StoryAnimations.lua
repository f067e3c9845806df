-- The level's task system builds a scripted animation by name with the
-- function the level description lists under that name in storyAnimations,
-- called as maker(taskSystem, params, root); it answers the animation, or
-- nil when the level lists no such name.
local taskSystemClass = getClass("TaskSystem")
if taskSystemClass then
    function taskSystemClass:createAnimation(name, params, root)
        local makers = type(levelDesc) == "table" and levelDesc.storyAnimations
        local maker = type(makers) == "table" and makers[name]
        if type(maker) ~= "function" then return nil end
        return maker(self, params, root)
    end
end

-- How long the game takes to slow to a stop when a story starts (and to
-- speed up again after it), and how long the head-up display takes to fade.
storyFadeDuration = 600
storyBarsDuration = 400

-- Where the story balloon's tail points, as a share of the picture's width
-- from its left edge, and how far from the window's edges its body keeps.
local storyBalloonTip = 30 / 320
local storyBalloonMargin = 16
-- The share of the picture's height that its body takes (the tail below),
-- and the room the text keeps under its last line.
storyBalloonBody = 78 / 96
local storyTextBottomMargin = 12

-- `node`'s rectangle in its parent's units, and the window's in the same
-- units, so that a balloon can be fitted into what the view shows however
-- the level is zoomed or scrolled.
local function windowInParent(node)
    local parent = node:getParent()
    local w, h = KX.getUnitWidth(), KX.getUnitHeight()
    if not parent or not w or w <= 0 or h <= 0 then return nil end
    local topLeft, bottomRight = parent:toLocal(0, 0), parent:toLocal(w, h)
    return topLeft.x, topLeft.y, bottomRight.x, bottomRight.y
end

-- The story balloon stands above `actor` with its tail at her head. One that
-- would run off the window's right edge turns round, its tail at its right,
-- so that it opens to her left; one still cut by an edge slides in, since
-- its whole text must show.
local function placeStoryBalloon(balloon, actor)
    local width, height = balloon:getWidth(), balloon:getHeight()
    local x, y = actor.x - 60, actor.y - 420
    local tipX = x + width * storyBalloonTip
    local left, top, right, bottom = windowInParent(balloon)
    if left then
        local scale = (right - left) / KX.getUnitWidth()
        local margin = storyBalloonMargin * scale
        if x + width > right - margin then
            x = tipX - width * (1 - storyBalloonTip)
            balloon:setFlipHorizontal(true)
        end
        x = math.max(left + margin, math.min(x, right - margin - width))
        y = math.max(top + margin, math.min(y, bottom - margin - height))
    end
    balloon.x, balloon.y = x, y
end

-- A text of more lines than the balloon's body holds (a long line, or a
-- language with longer words) is drawn smaller, so that all of it stays
-- inside the body.
function fitStoryText(balloon)
    local text = balloon:getChild("text")
    if not text or text.height <= 0 then return end
    local room = balloon.height * storyBalloonBody - text.y - storyTextBottomMargin
    if text.height > room then text:setScale(room / text.height) end
end

-- The balloon in which `actor` says the text of textId during a story, in
-- the level's top layer; nil when none could be made.
function newStoryBalloon(actor, textId)
    local balloon = level.topLayer:newChild({
        class = "Sprite", name = "story_balloon", image = "story_balloon:gamescene",
        children = {
            labelAt(textId, "main_font:fonts", 40, 20,
                    { name = "text", textSize = 36, maxWidth = 560, wrapStyle = "word",
                      color0 = { r = 0.14, g = 0.19, b = 0.23 } }),
        },
    })
    if balloon then
        fitStoryText(balloon)
        placeStoryBalloon(balloon, actor)
    end
    return balloon
end

-- A story step queued after `after` (an animation or a task): the game
-- slows to a stop, `actor` says the text of textId in a balloon over her
-- head, and a click anywhere (or the skip button) goes on; then the story
-- ends and the head-up display comes back. Answers the step, so that more
-- can follow it.
function addStorySpeech(after, actor, textId)
    return after:add({ class = "LuaTask", actor = actor, isScripted = true,
        start = function(task)
            level:startStory(true, true, true)
            task.balloon = newStoryBalloon(actor, textId)
            level:startStoryTaskStart(textId)
            level:showClickToContinue(1000)
        end,
        click = function(task)
            task.clicked = true
            return true
        end,
        update = function(task) return task.clicked == true end,
        finish = function(task)
            if task.balloon then task.balloon:remove() end
            level:endStoryTaskStart(textId, false)
            level:endStory(true, true)
        end,
    })
end

-- A speech balloon over a speaker in the level is at least this wide
-- before its text is widened to keep to its lines.
defaultMessageBalloonWidth = 300

-- `speaker` says the text of textId in a balloon over her head while the
-- game goes on: it pops in, follows her, and after showMs milliseconds pops
-- out, and she forgets it. Answers the balloon, nil when none was made.
function sayInBalloon(speaker, textId, showMs)
    if not speaker or not level then return nil end
    local balloon = level.gameLayer:newChild({
        class = "BalloonDialog", name = "speech " .. textId, anchor = "top",
        children = {
            labelAt(nil, "main_font:fonts", 0, 0,
                    { name = "message", textSize = 36, anchor = "top", align = "center", maxWidth = 560,
                      wrapStyle = "word", color0 = { r = 0.14, g = 0.19, b = 0.23 } }),
            { class = "Sprite", name = "tip" },
        },
        textId = textId,
    })
    if not balloon then return nil end
    balloon.sidePadding = 40
    balloon.topPadding = 22
    balloon.bottomPadding = 14
    balloon.maxLineCount = 2
    balloon.owner = speaker
    balloon.dialogId = textId
    speaker.messageDialogs = speaker.messageDialogs or {}
    speaker.messageDialogs[textId] = balloon
    if not speaker.removeMessageDialog then
        function speaker.removeMessageDialog(self, id)
            if type(self.messageDialogs) == "table" then self.messageDialogs[id] = nil end
        end
    end
    -- Shown first, so that it is placed where it is drawn.
    balloon:onShow()
    speaker:calcMessagePosition()
    balloon:onHide(showMs or 3000)
    return balloon
end
