/*
 * Plays whichever game is open over the ward by comparing the images on screen with named
 * pictures. Call `playGame()` once a frame: it finds the `MINIGAME_` dialog, clicks its
 * how-to-play page away after two seconds, then tries the four players in turn. A player returns
 * false when its pictures are not shown, which passes the frame on to the next. When all four have
 * returned false for over 1500 ms, a click closes the frame. Drags and phases live in locals
 * between calls, one pointer step a call. Clicks go straight to `KX.postClick`, so the ward's
 * `lastClickAt` and its "hasty" note stay untouched.
 */
#pragma once

// How a player who acts only through the window plays the second day's
// games in their frame, from what each shows and what its how-to-play page
// says: Lung, Blood pressure, Laser and Removal. Lua put after the player's
// basics (ScreenPlayer.h) and a pace that defines `clock`, `gamePaced()` and
// `gamePaced()`: inside a game a person moves at her own quick pace (a pump
// squeezed, a circle tapped) however slowly she acts on the ward.

namespace KX::Test {

// `picture` stores false for a picture that gave no image, so nil alone means not yet looked up
// and a failed name is not probed every frame. The blood pressure phases run pump, watch, enter,
// moved on by lamp frame 2 appearing and then going. A twitch with the needle at 279 degrees gives
// floor(99 / 33 + 0.5) = 3. On a keypad box 580 by 220 a key is 100 wide and high with a pitch of
// 120, so 7 (column 1, row 1) is clicked at 170, 170 from its corner. A removal drag starts 40
// behind the arrow and is released 330 further on, at step 11.
inline constexpr const char* kGamePlayers = R"lua(
local gamePictures = {}
-- The picture of that name (id:section), read once.
local function picture(name)
    if gamePictures[name] == nil then
        local probe = gameTree:newChild({ class = 'Sprite', visible = false, image = name })
        gamePictures[name] = probe and probe:getImage() or false
        if probe then probe:remove() end
    end
    return gamePictures[name]
end
local function shows(sprite, name)
    return sprite.getImage and picture(name) and sprite:getImage() == picture(name)
end
-- The pictures shown in the frame, at any depth.
local function framePictures(frame)
    local found = {}
    local function walk(node)
        local part = node:firstChild()
        while part do
            if part:isVisible() and not part.obsolete then
                found[#found + 1] = part
                walk(part)
            end
            part = part:getSibling()
        end
    end
    walk(frame)
    return found
end
local function findShown(frame, name)
    for _, sprite in ipairs(framePictures(frame)) do if shows(sprite, name) then return sprite end end
end
-- The box a picture covers on the screen, found by where it answers.
local function box(sprite) return answeringBox(sprite, 1, 0.02) end
local function middle(sprite)
    local x0, y0, x1, y1 = box(sprite)
    if not x0 then return sprite.screenX, sprite.screenY end
    return (x0 + x1) / 2, (y0 + y1) / 2
end

-- Lung: "Click a circle on the chest to listen there": every circle once.
local lungClicked = {}
local function playLung(frame)
    for _, sprite in ipairs(framePictures(frame)) do
        if shows(sprite, 'circle:lung_minigame') then
            if not gamePaced() then return true end
            local x, y = middle(sprite)
            local key = math.floor(x) .. ' ' .. math.floor(y)
            if not lungClicked[key] then
                lungClicked[key] = true
                note('game lung circle', key)
                KX.postClick(x, y)
                return true
            end
        end
    end
    return false
end

-- Blood pressure: "Squeeze the pump until the needle passes the top of the
-- dial", while the gauge's lamp is on; "as the cuff lets go" (its lamp
-- blinks another colour) "watch the numbers where the gauge twitches": the
-- dial's number k stands at 180 + 33 k degrees; "enter those numbers on
-- the keypad" once the lamp is out: 1 to 5 above, 6 to 9 and 0 below.
local pressure
local function playBloodPressure(frame)
    local gauge, needle = findShown(frame, 'gauge:bloodpressure_minigame'), findShown(frame, 'needle:bloodpressure_minigame')
    local lamp, pump = findShown(frame, 'lamp:bloodpressure_minigame'), findShown(frame, 'pump:bloodpressure_minigame')
    local keypad = findShown(frame, 'keypad:bloodpressure_minigame')
    if not (gauge and needle and lamp and pump and keypad) then return false end
    if not pressure or pressure.frame ~= frame then
        pressure = { frame = frame, readings = {}, entered = {}, restX = gauge.screenX, restY = gauge.screenY,
                     phase = 'pump' }
        note('game bloodpressure lamp', lamp:getFrame())
    end
    local lampFrame = lamp:getFrame()
    if pressure.phase == 'pump' then
        if lampFrame == 2 then
            pressure.phase = 'watch'
            note('game bloodpressure letting go at', math.floor(needle:getRotation()))
        elseif gamePaced() then
            KX.postClick(middle(pump))
            return true
        end
    end
    if pressure.phase == 'watch' then
        -- A twitch shakes the gauge: it stands elsewhere than a frame before.
        local moved = math.abs(gauge.screenX - pressure.restX) > 0.5 or math.abs(gauge.screenY - pressure.restY) > 0.5
        pressure.restX, pressure.restY = gauge.screenX, gauge.screenY
        if moved then
            local number = math.floor((needle:getRotation() - 180) / 33 + 0.5)
            if number >= 1 and number <= 9 and pressure.readings[#pressure.readings] ~= number then
                pressure.readings[#pressure.readings + 1] = number
                note('game bloodpressure twitch', number, math.floor(needle:getRotation()))
            end
        end
        if lampFrame ~= 2 then
            pressure.phase = 'enter'
            note('game bloodpressure readings', table.concat(pressure.readings, ' '))
        end
        return true
    end
    if pressure.phase == 'enter' and gamePaced() then
        for _, number in ipairs(pressure.readings) do
            if not pressure.entered[number] then
                pressure.entered[number] = true
                local x0, y0, x1, y1 = box(keypad)
                local column = number == 0 and 4 or (number - 1) % 5
                local row = (number == 0 or number > 5) and 1 or 0
                local w, h = (x1 - x0) / 5.8 * 1, (y1 - y0) / 2.2
                KX.postClick(x0 + column * w * 1.2 + w / 2, y0 + row * h * 1.2 + h / 2)
                return true
            end
        end
    end
    return true
end

-- Laser: "Hold the button and drag the laser onto the tattoo until its
-- light turns green. Press again and slide the knob until the ring turns
-- green. Let go in the green."
local laser
local function playLaser(frame)
    local head = findShown(frame, 'head:laser_minigame')
    local tattoo = findShown(frame, 'tattoo:laser_minigame')
    if not head or not tattoo then return false end
    if not laser or laser.frame ~= frame then laser = { frame = frame } end
    local locked = findShown(frame, 'green_light:laser_minigame') ~= nil
    local green = findShown(frame, 'green_target:laser_minigame') ~= nil
    local drag = laser.drag
    if drag then
        drag.step = drag.step + 1
        if drag.kind == 'aim' then
            local tx, ty = middle(tattoo)
            local t = math.min(1, drag.step / 8)
            KX.postPointer('move', drag.x + (tx - drag.x) * t, drag.y + (ty - drag.y) * t)
            if locked or drag.step > 12 then
                note('game laser aimed', locked and 'locked' or 'not locked')
                KX.postPointer('release', tx, ty)
                laser.drag = nil
            end
        else
            -- The knob follows the pointer across the head, left to right.
            if green then
                KX.postPointer('release', drag.x, drag.y)
                note('game laser fired')
                laser.drag = nil
            elseif drag.step > 40 then
                KX.postPointer('release', drag.x, drag.y)
                laser.drag = nil
            else
                drag.x = drag.x + 10
                KX.postPointer('move', drag.x, drag.y)
            end
        end
        return true
    end
    if not gamePaced() then return true end
    local hx, hy = middle(head)
    if not locked then
        laser.drag = { kind = 'aim', x = hx, y = hy, step = 0 }
    else
        laser.drag = { kind = 'fire', x = hx - 200, y = hy + 170, step = 0 }
    end
    KX.postPointer('press', laser.drag.x, laser.drag.y)
    return true
end

-- Removal: "The arrow shows which splinter comes next and which way it
-- comes out. Press just behind it, on its line. Drag the way the arrow
-- points, past the splinter's end, without leaving its line."
local removal
local function playRemoval(frame)
    local arrow = findShown(frame, 'arrow:removal_minigame')
    if not arrow then return false end
    if not removal or removal.frame ~= frame then removal = { frame = frame } end
    local drag = removal.drag
    if drag then
        drag.step = drag.step + 1
        local x, y = drag.x + drag.dx * 30 * drag.step, drag.y + drag.dy * 30 * drag.step
        if drag.step <= 10 then
            KX.postPointer('move', x, y)
        else
            note('game removal pulled', drag.dx, drag.dy)
            KX.postPointer('release', x, y)
            removal.drag = nil
        end
        return true
    end
    if not gamePaced() then return true end
    -- The arrow's picture points right; turned a quarter it points down,
    -- mirrored the other way.
    local upright = math.abs(arrow:getRotation() - 90) < 10
    local way = arrow:isFlipHorizontal() and -1 or 1
    local dx, dy = upright and 0 or way, upright and way or 0
    local x, y = arrow.screenX - dx * 40, arrow.screenY - dy * 40
    removal.drag = { x = x, y = y, dx = dx, dy = dy, step = 0 }
    KX.postPointer('press', x, y)
    return true
end

-- The frame of a game open over the ward: its how-to-play page is read and
-- clicked away, the game played from its pictures, and the frame closed by
-- a click once the game is over. True while a frame is open.
local pageSince, gameClosing, openFrame, gameOpenSince = nil, 0, nil, nil
local function playGame()
    local frame
    for _, name in ipairs(openDialogs()) do
        if name:find('^MINIGAME_') then frame = dialog(name) end
    end
    inGameFrame = frame ~= nil
    if not frame then
        if openFrame then note('game closed', openFrame) openFrame, gameOpenSince = nil, nil end
        return false
    end
    openFrame = tostring(frame.name)
    gameOpenSince = gameOpenSince or clock
    stop('minigame')
    for _, sprite in ipairs(framePictures(frame)) do
        local page = false
        for _, game in ipairs({ 'lung', 'bloodpressure', 'laser', 'removal' }) do
            page = page or shows(sprite, game .. '_tutorial:minigames')
        end
        if page then
            -- The page: read, then clicked away.
            if not pageSince then
                pageSince = clock
                note('game page', tostring(frame.name))
            end
            if clock - pageSince > 2000 and gamePaced() then KX.postClick(1024, 768) end
            return true
        end
    end
    pageSince = nil
    if playLung(frame) or playBloodPressure(frame) or playLaser(frame) or playRemoval(frame) then
        gameClosing = clock
        return true
    end
    -- Nothing left to do in it: the game is over, and a click closes it.
    if clock - gameClosing > 1500 and gamePaced() then KX.postClick(1024, 768) end
    return true
end
)lua";

}  // namespace KX::Test
