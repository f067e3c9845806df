#pragma once

// What the players that act only through the window's input share, as Lua
// put in front of a hook beside the pack: the record of the stops they
// reach (`RECORD` names its file), where to click a node, the dialogs, and
// the reflexes any player has before anything else (a cut-scene skipped, a
// hint read then clicked away or followed, a choice newly unlocked put to
// use, a story balloon clicked on).

#include <string>

#include "tests/e2e/E2ESupport.h"

namespace KX::Test {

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
)lua" + std::string(kAimHelper) +
                                         R"lua(
local function press(node)
    local x, y = aim(node)
    KX.postClick(x, y)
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
            local w, h = arrow:getWidth(), arrow:getHeight()
            local x0, y0, x1, y1
            for fy = -1.5, 1.5, 0.05 do
                for fx = -1.5, 1.5, 0.05 do
                    local x, y = arrow.screenX + w * fx, arrow.screenY + h * fy
                    if arrow:isInside(x, y) then
                        x0, y0 = math.min(x0 or x, x), math.min(y0 or y, y)
                        x1, y1 = math.max(x1 or x, x), math.max(y1 or y, y)
                    end
                end
            end
            if x0 then return corner[2] < 0 and x0 or x1, corner[3] < 0 and y0 or y1, corner[2], corner[3] end
        end
    end
end
-- What any player does first: skips a cut-scene by its control, clicks a
-- hint away (its button when it shows one; else the hint itself, and when
-- that does not close it, what its arrow points at), puts a choice newly
-- unlocked to use and clicks a story balloon on. True while one of them
-- holds the player.
local hintTries = 0
local function reflexes()
    local cine = dialog('cinematic')
    if cine then
        stop('cutscene')
        local skip = child(cine, 'skipButton')
        if shown(skip) then KX.postClick(skip.screenX - 20, skip.screenY - 20) end
        return true
    end
    local hint = dialog('DIALOG_HINT')
    if hint then
        local text = child(hint, 'tipText_Label')
        local id = text and text.text or '?'
        stop('hint')
        if not seen['hint ' .. id] then
            seen['hint ' .. id] = true
            hintTries = 0
            note('hint', id)
        end
        hintTries = hintTries + 1
        -- A player reads a note before clicking it away, and waits to see
        -- it go before clicking again (a click after it has gone would land
        -- on what lies under it).
        if hintTries <= 5 or (hintTries - 6) % 4 ~= 0 then return true end
        local attempt = (hintTries - 6) / 4 + 1
        local ok = child(hint, 'OK_Button')
        if shown(ok) then
            press(ok)
        elseif attempt % 4 ~= 0 then
            press(hint)
        else
            -- Around the tip, a little further each time: the arrow points
            -- at an edge of what it means.
            local x, y, dx, dy = arrowTip(hint)
            local around = { { 1, 1 }, { 0, 1 }, { 1, 0 }, { -1, 1 }, { 1, -1 }, { 0, 2 }, { 2, 0 }, { 2, 2 } }
            local step = around[(attempt / 4 - 1) % #around + 1]
            if x then KX.postClick(x + dx * 20 + step[1] * 30, y + dy * 20 + step[2] * 30) end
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
            press(use)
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
        if shown(window) and shown(button) then press(button) return true end
    end
    local card = dialog('crossPromotion')
    if shown(card) and shown(child(card, 'close')) then press(child(card, 'close')) return true end
    local balloon = level and level.topLayer and level.topLayer:getChild('story_balloon')
    if balloon then press(balloon) return true end
    return false
end
)lua";

}  // namespace KX::Test
