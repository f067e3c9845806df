#pragma once

// What the players that act only through the window's input share, as Lua
// put in front of a hook beside the pack: the record of the stops they
// reach (`RECORD` names its file), a person's pace of clicking, where to
// click a node, the dialogs, the reflexes any player has before anything
// else (a cut-scene skipped, a hint read then clicked away or followed, a
// choice newly unlocked put to use, a story balloon clicked on), what an
// order balloon shows, the Bandaid game and the level-done card.

#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace KX::Test {

// The two paces of the new players: one who clicks every 700 ms and makes
// no slips, and a beginner who acts once every 2 s and makes the usual
// ones (serves the table nearest her first, one table a trip, and fetches
// one product at a time).
inline constexpr int kQuickPlayerMs = 700;
inline constexpr int kSlowPlayerMs = 2000;
// The Lua that sets a run's pace, in front of the player's basics: its
// `PACE_MS`, and `SLIPS` at the slow pace.
inline std::string PaceLua(int paceMs) {
    return "PACE_MS = " + std::to_string(paceMs) + "\nSLIPS = " + (paceMs >= kSlowPlayerMs ? "true" : "false") + "\n";
}
// A parameterised run's name by its pace.
inline std::string PaceName(const ::testing::TestParamInfo<int>& info) {
    return "Every" + std::to_string(info.param) + "ms";
}

// The record of stops, where to click a node, the dialogs. `RECORD` names
// the record's file.
inline const std::string kPlayerBasics = R"lua(
if screenPlayerHooked then return end
screenPlayerHooked = true
local record = io.open(RECORD, 'w')
local seen = {}
local frames, nextAct = 0, 0
-- A stop is written once, the first time the player reaches it.
local function stop(name, ...)
    if seen[name] then return false end
    seen[name] = true
    local extra = table.concat({ ... }, ' ')
    record:write('stop ', name, extra ~= '' and ' ' .. extra or '', '\n')
    record:flush()
    return true
end
local function note(...) record:write(table.concat({ ... }, ' '), '\n') record:flush() end
-- The stops of where the game stands: the splash, a story part, a shift's
-- level by its file.
local function stopWhereTheGameIs()
    if scene.name == 'splash' then stop('splash') end
    if scene.name == 'game' and level and levelDesc then
        local file = tostring(levelDesc.levelFileName)
        if file:find('story') then stop('story') end
        if level.isGamePlayLevel then stop(file) end
    end
end
-- The game's own time, which the player's hook adds up frame by frame
-- (`clock = clock + ms`): a person's pace is measured in it, however slowly
-- a busy machine draws the frames. A person leaves at least `clickPaceMs`
-- between two clicks (`PACE_MS` when the run sets it: a quick player's 700
-- ms, a slow one's 2 s); the first click that came sooner is noted
-- ("hasty").
local clock, lastClickAt, clickPaceMs = 0, -math.huge, PACE_MS or 700
local function postClick(x, y)
    if clock - lastClickAt < clickPaceMs and not seen.hasty then
        seen.hasty = true
        note('hasty', clock - lastClickAt)
    end
    lastClickAt = clock
    KX.postClick(x, y)
end
-- Whether a person would click again by now.
local function paced() return clock - lastClickAt >= clickPaceMs end
)lua" + std::string(kAimHelper) +
                                         R"lua(
local function press(node)
    local x, y = aim(node)
    postClick(x, y)
    return x, y
end
local function dialog(name) return scene and scene.getDialog and scene:getDialog(name) end
-- The names of the dialogs shown over the scene.
local function openDialogs()
    local names, layer = {}, scene and scene:getDialogLayer()
    local node = layer and layer:firstChild()
    while node do
        if node:isVisible() and not node.obsolete then names[#names + 1] = tostring(node.name) end
        node = node:getSibling()
    end
    return names
end
local function child(node, name) return node and node:getChild(name) end
-- The box a node covers on the screen, found by where it answers a point:
-- looked for `reach` times its size around its screen point, in steps of
-- `step` of its size.
local function answeringBox(node, reach, step)
    local w, h = node:getWidth(), node:getHeight()
    local x0, y0, x1, y1
    for fy = -reach, reach, step do
        for fx = -reach, reach, step do
            local x, y = node.screenX + w * fx, node.screenY + h * fy
            if node:isInside(x, y) then
                x0, y0 = math.min(x0 or x, x), math.min(y0 or y, y)
                x1, y1 = math.max(x1 or x, x), math.max(y1 or y, y)
            end
        end
    end
    return x0, y0, x1, y1
end
local function shown(node) return node and node:isVisible() and not node.obsolete end
)lua";

// What the player does before anything else.
inline constexpr const char* kReflexes = R"lua(
-- Where a hint's arrow points: just past the tip of the arrow it shows.
local arrows = { { 'arrow_topLeft', -1, -1 }, { 'arrow_topRight', 1, -1 }, { 'arrow_botLeft', -1, 1 },
                 { 'arrow_botRight', 1, 1 } }
local function arrowTip(hint)
    for _, corner in ipairs(arrows) do
        local arrow = child(hint, corner[1])
        if shown(arrow) then
            local x0, y0, x1, y1 = answeringBox(arrow, 1.5, 0.05)
            if x0 then return corner[2] < 0 and x0 or x1, corner[3] < 0 and y0 or y1, corner[2], corner[3] end
        end
    end
end
-- What any player does first: skips a cut-scene by its control, clicks a
-- hint away (its button when it shows one; else the hint itself, and when
-- that does not close it, what its arrow points at), puts a choice newly
-- unlocked to use and clicks a story balloon on. True while one of them
-- holds the player. A hint still open long after the first of those clicks
-- has left the shift deaf to them: it is noted ("deaf" and its text).
local hintId, hintSince, hintClicks, hintFirstClick
local function reflexes()
    local cine = dialog('cinematic')
    if cine then
        stop('cutscene')
        local skip = child(cine, 'skipButton')
        if shown(skip) and paced() then postClick(skip.screenX - 20, skip.screenY - 20) end
        return true
    end
    local hint = dialog('DIALOG_HINT')
    if not hint then hintId = nil end
    if hint then
        local text = child(hint, 'tipText_Label')
        local id = text and text.text or '?'
        stop('hint')
        if id ~= hintId then
            hintId, hintSince, hintClicks, hintFirstClick = id, clock, 0, nil
            if not seen['hint ' .. id] then
                seen['hint ' .. id] = true
                note('hint', id)
            end
        end
        -- A player reads a note a second before clicking it away, and
        -- waits to see it go before clicking again (a click after it has
        -- gone would land on what lies under it).
        if clock < hintSince + 1000 + hintClicks * 800 or not paced() then return true end
        if hintFirstClick and clock - hintFirstClick > 15000 and not seen['deaf ' .. id] then
            seen['deaf ' .. id] = true
            note('deaf', id)
        end
        hintClicks = hintClicks + 1
        hintFirstClick = hintFirstClick or clock
        local ok = child(hint, 'OK_Button')
        if shown(ok) then
            press(ok)
        elseif hintClicks % 4 ~= 0 then
            press(hint)
        else
            -- Around the tip, a little further each time: the arrow points
            -- at an edge of what it means.
            local x, y, dx, dy = arrowTip(hint)
            local around = { { 1, 1 }, { 0, 1 }, { 1, 0 }, { -1, 1 }, { 1, -1 }, { 0, 2 }, { 2, 0 }, { 2, 2 } }
            local step = around[(hintClicks / 4 - 1) % #around + 1]
            if x then postClick(x + dx * 20 + step[1] * 30, y + dy * 20 + step[2] * 30) end
        end
        return true
    end
    -- A choice newly unlocked is announced before the shift in a window
    -- that holds the input until it is answered: the player puts it to use,
    -- as its hint asks, and waits to see the window go.
    local unlocked = dialog('product_unlocked')
    if shown(unlocked) then
        local use = child(unlocked, 'use_Button')
        if shown(use) then
            if not seen.unlocked then
                seen.unlocked = true
                note('unlocked')
            end
            if paced() then press(use) end
            nextAct = frames + 10
        end
        return true
    end
    -- The window of a surprise box clicked by chance is clicked away (an
    -- available box is opened), and our other game's card, which the map
    -- shows once its day is won, is closed.
    for _, state in ipairs({ 'closed', 'available', 'spent' }) do
        local window = dialog('surprisebox_' .. state)
        local button = child(window, 'open') or child(window, 'ok')
        if shown(window) and shown(button) then
            if paced() then press(button) end
            return true
        end
    end
    local card = dialog('crossPromotion')
    if shown(card) and shown(child(card, 'close')) then
        if paced() then press(child(card, 'close')) end
        return true
    end
    local balloon = level and level.topLayer and level.topLayer:getChild('story_balloon')
    if balloon then
        if paced() then press(balloon) end
        return true
    end
    return false
end
)lua";

// What an order balloon shows, as a player reads it: `balloonShows(balloon)`,
// the products whose icons it pictures (the level's icon of each of the
// ward's products), in their order; nil while it shows the question mark in
// their place, empty while its icons are still fading in.
inline constexpr const char* kOrderBalloonReader = R"lua(
local iconsLevel, iconsRead
local function productIcons()
    if iconsLevel ~= level then
        iconsLevel, iconsRead = level, {}
        for _, name in ipairs({ '#water', '#pill', '#water#pill', '#bandaid' }) do
            local probe = level.topLayer:newChild({ class = 'Sprite', visible = false,
                                                    image = 'icon' .. name .. ':' .. level.iconSection })
            iconsRead[name] = probe and probe:getImage()
            if probe then probe:remove() end
        end
    end
    return iconsRead
end
local function balloonShows(balloon)
    local mark = balloon:getChild('questionmark')
    if mark and not mark.obsolete then return nil end
    local icons, shows = productIcons(), {}
    local function search(node)
        local part = node:firstChild()
        while part do
            if part:isVisible() and not part.obsolete and part.getImage and part:getAlpha() > 0.5 then
                local image = part:getImage()
                for name, icon in pairs(icons) do
                    if icon and image == icon then shows[#shows + 1] = name end
                end
            end
            search(part)
            part = part:getSibling()
        end
    end
    search(balloon)
    return shows
end
)lua";

// How the player plays the Bandaid game in its frame: the how-to-play
// page clicked away, then each bandaid carried onto a scratch of its shape
// (the same picture, mirrored alike), the likeliest first (the smallest
// such picture); a bandaid dropped where it does not stick goes home and
// the next is tried. A drag is held over frames, one pointer step a frame.
inline constexpr const char* kBandaidPlayer = R"lua(
local drag, tried = nil, {}
local function sprites(frame)
    local found, node = {}, frame:firstChild()
    while node do
        if node:isVisible() and not node.obsolete then found[#found + 1] = node end
        node = node:getSibling()
    end
    return found
end
local function alike(a, b)
    return a:getFrame() == b:getFrame() and a:isFlipHorizontal() == b:isFlipHorizontal() and
           a:isFlipVertical() == b:isFlipVertical()
end
local function playBandaid(frame)
    if drag then
        local x, y = drag.x, drag.y
        drag.step = drag.step + 1
        if drag.step == 1 then KX.postPointer('press', aim(drag.bandaid))
        elseif drag.step <= 3 then KX.postPointer('move', x, y)
        elseif drag.step == 4 then KX.postPointer('release', x, y)
        elseif drag.step >= 6 then
            if drag.bandaid:isVisible() then
                tried[drag.x .. ' ' .. drag.y] = true
            else
                stop('minigame_bandaid_placed')
            end
            drag = nil
        end
        return
    end
    local nodes = sprites(frame)
    for _, node in ipairs(nodes) do
        -- The how-to-play page covers the whole window until clicked away.
        if node:getWidth() >= 2000 then stop('minigame_tutorial') postClick(1024, 768) return end
    end
    for _, bandaid in ipairs(nodes) do
        if bandaid.className == 'Button' and bandaid.name ~= 'tutorial_button' then
            local best
            for _, scratch in ipairs(nodes) do
                if scratch.className == 'Sprite' and not tried[scratch.screenX .. ' ' .. scratch.screenY] and
                   alike(scratch, bandaid) and
                   (not best or scratch:getWidth() * scratch:getHeight() < best:getWidth() * best:getHeight()) then
                    best = scratch
                end
            end
            if best then
                stop('minigame_played')
                drag = { bandaid = bandaid, target = best, x = best.screenX, y = best.screenY, step = 0 }
                return
            end
        end
    end
    -- All placed: the frame closes on a click once the game is won.
    tried = {}
    postClick(1024, 768)
end
)lua";

// The level-done card, once its count has come to the shift's score: the
// score, the shift's first star and the score the bar along the bottom
// shows by then and its second star noted ("score") and the card continued. Nil without a card,
// false while it still counts.
inline constexpr const char* kLevelDoneCard = R"lua(
local function continueLevelDone()
    local done = scene:getChild('levelDone')
    if not done then return nil end
    stop('level_done')
    local window = done:getChild('score_window')
    local score = (window:getChild('score').text:gsub(',', ''))
    if score ~= tostring(level.score) then return false end
    local bar = level:getChild('score_value')
    note('score', score, level.star1Score, bar and (bar.text:gsub(',', '')) or '-', level.star2Score)
    press(window:getChild('continue'))
    return true
end
)lua";

// What a player reads off the ward as it is drawn, never from the game's
// state: `stockLights(station)`, how many lights of a station's stock
// counter are lit; `stationReady(station)`, whether it shows its ready
// frame with stock left; `someonePaying()`, whether a bag stands on the
// counter (a patient pays there); `childPicture(patient)`, whether the
// patient is drawn with a child's picture (nearer a child's height than an
// adult's); `drawnPatients()`, the patients seen in the ward; and
// `heroStandingMs()`, how long the heroine has been seen standing where she
// is (call `watchHero()` once a frame).
inline constexpr const char* kDrawnWard = R"lua(
local function stockLights(station)
    local part = station:firstChild()
    while part do
        if part.getFrameCount and part:getFrameCount() > 1 and part:isVisible() then return part:getFrame() end
        part = part:getSibling()
    end
    return 0
end
local function stationReady(station)
    return station:isVisible() and not station.obsolete and station:getFrame() == 0 and stockLights(station) > 0
end
local function someonePaying()
    for row = 1, 3 do
        local bag = level:getSpriteExt('bag_row' .. row)
        if bag and bag:isVisible() and not bag.obsolete and bag:getAlpha() > 0.5 then return true end
    end
    return false
end
local lookLevel, childHeight, adultHeight
local function childPicture(patient)
    if lookLevel ~= level then
        lookLevel = level
        local function height(image)
            local probe = level.topLayer:newChild({ class = 'Sprite', visible = false, image = image })
            local h = probe and probe:getHeight() or 0
            if probe then probe:remove() end
            return h
        end
        childHeight, adultHeight = height('patient_child_down_idle:level'), height('patient_adult_down_idle:level')
    end
    local h = patient:getHeight()
    return math.abs(h - childHeight) < math.abs(h - adultHeight)
end
local function drawnPatients()
    local found = {}
    local function walk(node)
        local part = node:firstChild()
        while part do
            if part:isVisible() and not part.obsolete then
                if part.className == 'Customer' then found[#found + 1] = part end
                walk(part)
            end
            part = part:getSibling()
        end
    end
    walk(level.gameLayer)
    return found
end
local heroSeenAt, heroStillSince, heroSeenClock
local function watchHero()
    local at = math.floor(hero.screenX) .. ' ' .. math.floor(hero.screenY)
    if at ~= heroSeenAt then heroSeenAt, heroStillSince = at, clock end
    heroSeenClock = clock
end
local function heroStandingMs() return heroStillSince and clock - heroStillSince or 0 end
)lua";

}  // namespace KX::Test
