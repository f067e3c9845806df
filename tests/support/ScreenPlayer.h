#pragma once

// What the players that act only through the window's input share, as Lua
// put in front of a hook beside the pack: the record of the stops they
// reach (`RECORD` names its file), a person's pace of clicking, where to
// click a node, the dialogs, the reflexes any player has before anything
// else (a cut-scene skipped, a hint read then clicked away or followed, a
// choice newly unlocked put to use, a story balloon clicked on), what an
// order balloon shows, the Bandaid game and the level-done card; and the
// first day's new player, who serves a shift by sight.

#include <string>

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

// Lua for the players that aim as a person does, as a local: `aim(node)`,
// the point of the node whose surroundings all lie inside it (its middle
// where there is none), wherever the node keeps its screen point.
inline constexpr const char* kAimHelper = R"lua(
local function aim(node)
    local w, h = node:getWidth(), node:getHeight()
    local x0, y0 = node.screenX, node.screenY
    for _, c in ipairs({ { 0, 0 }, { 0.5, 0.5 }, { -0.5, -0.5 }, { 0.5, -0.5 }, { -0.5, 0.5 }, { 0, 0.5 }, { 0.5, 0 } }) do
        local x, y = x0 + w * c[1], y0 + h * c[2]
        local inside = true
        for _, d in ipairs({ { 0.3, 0.3 }, { -0.3, -0.3 }, { 0.3, -0.3 }, { -0.3, 0.3 }, { 0, 0 } }) do
            inside = inside and node:isInside(x + w * d[1], y + h * d[2])
        end
        if inside then return x, y end
    end
    return x0 + w / 2, y0 + h / 2
end
)lua";

// Lua for the players that click their way through a shift, as locals:
// `click(node)` on the node's middle, `countOnTray(name)`, how many of that
// product the hero's tray holds, and `groups()`, the patient groups on the
// level's game layer.
inline constexpr const char* kPlayerHelpers = R"(
local function click(node)
    KX.postClick(node.screenX + node:getWidth() / 2, node.screenY + node:getHeight() / 2)
end
local function countOnTray(name)
    local n = 0
    for _, product in ipairs(level:getChild('tray').products) do n = n + (product.name == name and 1 or 0) end
    return n
end
local function groups()
    local found, node = {}, level.gameLayer:firstChild()
    while node do
        if node.className:find('CustomerGroup$') then found[#found + 1] = node end
        node = node:getSibling()
    end
    return found
end
-- Serves an ordering group as a player does: the first of `needs` (product,
-- station pairs) its order wants more of than the tray holds is fetched from
-- its station when that is free; with all on the tray, its table is clicked.
local function serveGroup(group, needs)
    for _, need in ipairs(needs) do
        if countOnTray(need[1]) < group.order:countProduct(need[1]) then
            local station = level:getObject(need[2])
            if station.state == 'available' then click(station) end
            return
        end
    end
    click(group.table)
end
)";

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
// adult's); `drawnPatients()`, the patients seen in the ward;
// `orderBalloons()`, the order balloons shown; and `heroStandingMs()`, how long the heroine has been seen standing
// where she is (call `watchHero()` once a frame).
inline constexpr const char* kDrawnWard = R"lua(
local function orderBalloons()
    local found, node = {}, level.systemLayer:firstChild()
    while node do
        if node.className == 'OrderBalloon' and node:isVisible() and not node.obsolete then found[#found + 1] = node end
        node = node:getSibling()
    end
    return found
end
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

// How the new player serves a shift, by sight. A plan is the clicks of one
// trip: the station of each product the chosen groups lack, then their
// tables; the next is made once she stands idle again. The groups waiting
// longest come first, a game a patient asks for before them, and on a
// challenge whose bar asks for children the groups a child leads before
// all. The register is rung while patients stand at the counter; what no
// order wants goes off the tray.
inline constexpr const char* kSightPlayer = R"lua(
local stations = { ['#water'] = 'water_dispenser', ['#pill'] = 'pill_cabinet' }
local function tray() return level:getChild('tray') end
-- The products the tray shows, by name.
local function onTray()
    local names = {}
    for _, product in ipairs(tray().products) do names[#names + 1] = product.name end
    return names
end
-- The products an order's product is brought as: the remedy as a glass of
-- water and a pill.
local function parts(product)
    local list = {}
    for part in product:gmatch('#[^#]+') do list[#list + 1] = part end
    return list
end
local function distance(a, b) return math.sqrt((a.screenX - b.screenX) ^ 2 + (a.screenY - b.screenY) ^ 2) end
-- The table a balloon floats over: the nearest table below it.
local function tableUnder(balloon)
    local best, bestDistance
    for _, name in ipairs({ 'table1', 'table2' }) do
        local place = level:getObject(name)
        if place and place.screenY > balloon.screenY and math.abs(place.screenX - balloon.screenX) < 500 then
            local d = math.abs(place.screenX - balloon.screenX)
            if not bestDistance or d < bestDistance then best, bestDistance = place, d end
        end
    end
    return best
end
-- Whether a child is seen among the patients at a table.
local function childAt(place)
    for _, patient in ipairs(drawnPatients()) do
        if math.abs(patient.screenX - place.screenX) < 450 and math.abs(patient.screenY - place.screenY) < 300 and
           childPicture(patient) then
            return true
        end
    end
    return false
end
-- What each table's patients asked for, as its balloon showed it: the
-- products, since when they wait and whether a child sits there; kept while
-- the balloon hides them behind its question mark, forgotten with the
-- balloon.
local asked, askedLevel = {}, nil
local function readBalloons()
    if askedLevel ~= level then asked, askedLevel = {}, level end
    local present = {}
    for _, balloon in ipairs(orderBalloons()) do
        local place = tableUnder(balloon)
        if place then
            local name = place.name
            present[name] = true
            local shows = balloonShows(balloon)
            if not shows then stop('question_mark') end
            if shows and #shows > 0 then
                local memory = asked[name]
                if not memory then
                    memory = { since = clock }
                    asked[name] = memory
                end
                local said = table.concat(shows, ' ')
                if memory.said ~= said then note('asked', name, said, math.floor(clock)) end
                memory.products, memory.place, memory.said = shows, place, said
                memory.child = memory.child or childAt(place)
            end
        end
    end
    for name in pairs(asked) do
        if not present[name] then asked[name] = nil end
    end
end
local function wants(memory, product)
    for _, item in ipairs(memory.products) do
        if item == product then return true end
    end
    return false
end
-- The tables waiting, the first to see to first: a game before products,
-- on a challenge whose bar asks for children the tables where a child sits
-- before all; then the one waiting longest, or with `SLIPS` (a beginner's)
-- the one nearest her.
local function waitingTables()
    local bar = challengeBar and challengeBar:getChild({ 'text' })
    local favourChildren = bar and tostring(bar.text):find('child') ~= nil
    local list = {}
    for _, memory in pairs(asked) do list[#list + 1] = memory end
    local function rank(memory)
        local r = SLIPS and distance(memory.place, hero) or memory.since
        if not wants(memory, '#bandaid') then r = r + 1e9 end
        if favourChildren and not memory.child then r = r + 1e10 end
        return r
    end
    table.sort(list, function(a, b) return rank(a) < rank(b) end)
    return list
end
local plan, planAt, registerAt = {}, 0, -math.huge
-- The clicks of the next trip, or nil when there is nothing to do.
local function makePlan()
    local held = onTray()
    local wanted = {}
    for _, memory in pairs(asked) do
        for _, item in ipairs(memory.products) do
            for _, part in ipairs(parts(item)) do wanted[part] = true end
        end
    end
    for _, product in ipairs(tray().products) do
        if not wanted[product.name] then return { { node = product } } end
    end
    local pool, count, fetch, tables = held, #held, {}, {}
    for _, memory in ipairs(waitingTables()) do
        if wants(memory, '#bandaid') then
            if #tables == 0 then return { { node = memory.place } } end
        elseif #tables < (SLIPS and 1 or 2) then
            local left, need = {}, {}
            for i, name in ipairs(pool) do left[i] = name end
            for _, item in ipairs(memory.products) do
                for _, part in ipairs(parts(item)) do
                    local found = false
                    for i, name in ipairs(left) do
                        if not found and name == part then
                            table.remove(left, i)
                            found = true
                        end
                    end
                    if not found then need[#need + 1] = part end
                end
            end
            if count + #need <= tray().maxSize then
                pool, count = left, count + #need
                for _, part in ipairs(need) do fetch[#fetch + 1] = { station = stations[part], product = part } end
                tables[#tables + 1] = { node = memory.place }
            end
        end
    end
    if #tables == 0 then
        -- Nothing fits beside what the tray holds: the first product off it.
        if #held > 0 then return { { node = tray().products[1] } } end
        return nil
    end
    table.sort(fetch, function(a, b) return a.station < b.station end)
    for _, step in ipairs(tables) do fetch[#fetch + 1] = step end
    return fetch
end
-- A station clicked once is not clicked again before its product reached
-- the tray: a person sees the glass arrive.
local awaiting = {}
local frameSeenAt
local function playShift()
    watchHero()
    readBalloons()
    for _, name in ipairs(openDialogs()) do
        if name:find('^MINIGAME_') then
            stop('minigame')
            -- A player looks at the game a moment before touching it.
            frameSeenAt = frameSeenAt or clock
            if clock > frameSeenAt + 500 and paced() then playBandaid(dialog(name)) end
            return
        end
    end
    frameSeenAt = nil
    if not paced() then return end
    for station, waited in pairs(awaiting) do
        if countOnTray(waited.product) > waited.count or clock > waited.at + 10000 then awaiting[station] = nil end
    end
    -- Patients standing at the counter to pay: their bags stand on it.
    if someonePaying() and clock > registerAt + 6000 then
        registerAt = clock
        press(level:getObject('register'))
        return
    end
    local step = plan[1]
    if step then
        if step.station then
            local station = level:getObject(step.station)
            -- A beginner fetches one product at a time: she waits to see it
            -- reach the tray before the next click.
            local ready = stationReady(station) and not awaiting[step.station] and not (SLIPS and next(awaiting))
            if not ready then
                if clock > planAt + 12000 then plan = {} end
                return
            end
            awaiting[step.station] = { product = step.product, count = countOnTray(step.product), at = clock }
            press(station)
        elseif step.node and not step.node.obsolete then
            press(step.node)
        end
        table.remove(plan, 1)
        return
    end
    -- The next trip once she is seen standing still a moment and what she
    -- fetched has reached the tray: her work of the last one is done.
    if heroStandingMs() < 1000 or next(awaiting) then return end
    plan, planAt = makePlan() or {}, clock
    if #plan > 0 then
        local words = {}
        for _, step in ipairs(plan) do words[#words + 1] = step.station or tostring(step.node.name) end
        note('trip', math.floor(clock), table.concat(words, ' '))
    end
end
-- What the player does in a shift: the choice before it passed by its
-- continue button, the level-done card continued, the shift played. True
-- once the card was continued.
local function inShift()
    if scene:getChild('levelDone') and not paced() then return false end
    local continued = continueLevelDone()
    if continued ~= nil then return continued end
    if not level.isGamePlayLevel or not hero then return false end
    local continue = level:getChild('choice_continue')
    if continue and continue.visible then
        stop('chooser')
        if paced() then press(continue) end
        return false
    end
    local rule = challengeBar and challengeBar:getChild({ 'text' })
    if rule and tostring(rule.text) ~= '' then stop('challenge_bar', (tostring(rule.text):gsub(' ', '_'))) end
    playShift()
    return false
end
)lua";

// The new player who serves a shift by sight at a pace of `paceMs`, with
// every piece before her: Lua for the front of a hook whose stops go to the
// file `record`. It defines `inShift()`, what she does on a frame of a
// shift's scene, and `reflexes()`, what she does before anything else.
inline std::string SightPlayer(const std::string& record, int paceMs = kQuickPlayerMs) {
    return "RECORD = '" + record + "'\n" + PaceLua(paceMs) + kPlayerBasics + kPlayerHelpers + kOrderBalloonReader +
           kDrawnWard + kBandaidPlayer + kLevelDoneCard + kSightPlayer + kReflexes;
}

}  // namespace KX::Test
