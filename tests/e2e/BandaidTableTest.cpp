// The ward's first challenge in the built program, past the Bandaid game:
// the player sends Velmira to the table of the pair led by a child who
// comes for the game and wins it (the how-to-play page clicked away, each
// bandaid carried onto a scratch of its shape); one of the pair pays at the
// counter, rung up by the player, and then both leave. The table must then
// serve on: it is never left taken with no group at it, a waiting group
// sits down at it, and a click on it while that group waits for its order
// sends her there. Until the pair has a table, the player sends home every
// other group that orders, so that the pair finds a free one; the groups
// that come later wait for a table, until the waiting line is full and the
// next group to come is turned away at the door. Once the pair has gone,
// the groups at the other table are sent home as they order, so that the
// line moves on and a group small enough for the pair's table comes to it
// (most groups are three strong, too many for its two chairs). The record
// keeps, once a second, what the table, its group and the pair do.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

// The player's hand in the game's frame: the how-to-play page clicked away,
// then each bandaid carried onto a free scratch of the same picture (the
// same frame, mirrored alike), one pointer step a frame; a bandaid that does
// not stick goes home and another scratch is tried. Once none is left to
// place, a click closes the won game.
const std::string kBandaidHand = std::string(KX::Test::kAimHelper) + R"lua(
local drag, tried = nil, {}
local function alike(a, b)
    return a:getFrame() == b:getFrame() and a:isFlipHorizontal() == b:isFlipHorizontal() and
           a:isFlipVertical() == b:isFlipVertical()
end
local function playBandaid(frame)
    if drag then
        drag.step = drag.step + 1
        if drag.step == 1 then KX.postPointer('press', aim(drag.bandaid))
        elseif drag.step <= 3 then KX.postPointer('move', drag.x, drag.y)
        elseif drag.step == 4 then KX.postPointer('release', drag.x, drag.y)
        elseif drag.step >= 6 then
            if drag.bandaid:isVisible() then tried[drag.x .. ' ' .. drag.y] = true else placed = (placed or 0) + 1 end
            drag = nil
        end
        return
    end
    local nodes, node = {}, frame:firstChild()
    while node do
        if node:isVisible() and not node.obsolete then nodes[#nodes + 1] = node end
        node = node:getSibling()
    end
    for _, page in ipairs(nodes) do
        if page:getWidth() >= 2000 then KX.postClick(1024, 768) return end
    end
    for _, bandaid in ipairs(nodes) do
        if bandaid.className == 'Button' and bandaid.name ~= 'tutorial_button' then
            for _, scratch in ipairs(nodes) do
                if scratch.className == 'Sprite' and not tried[scratch.screenX .. ' ' .. scratch.screenY] and
                   alike(scratch, bandaid) then
                    drag = { bandaid = bandaid, x = scratch.screenX, y = scratch.screenY, step = 0 }
                    return
                end
            end
        end
    end
    tried = {}
    KX.postClick(1024, 768)
end
)lua";

class BandaidTable : public KX::Test::GameCopyTest {
protected:
    BandaidTable() : GameCopyTest("maz_bandaid_table") {}
};

TEST_F(BandaidTable, AfterTheWonBandaidGameTheTableSeatsTheNextGroupAndAClickOnItSendsHerThere) {
    const fs::path record = folder.Path() / "table.txt";
    KX::Test::WriteWardHook(game.content,
                            std::string(KX::Test::kPlayerHelpers) + R"(
        lines = lines or {}
        if written then return end
        local patient
        for _, g in ipairs(groups()) do
            if g.ordersBandaid then patient = g end
        end
        patient = patient or patientSeen
        patientSeen = patient
        -- Once the game is over the patient may be gone: its node is not asked.
        local frame = patient and not wonAt and scene:getDialog('MINIGAME_' .. patient.name)
        if frame then
            gameSeen = true
            -- A player looks at the game before touching it.
            looks = (looks or 0) + 1
            if looks > 5 then playBandaid(frame) end
            return
        end
        if not gameSeen then
            -- Until the patient has a table of its own, the others go home as
            -- they order.
            for _, g in ipairs(groups()) do
                if g ~= patient and g.state == 'Ordering' and not (patient and patient.table) then g:leave(false) end
            end
            if patient and patient.state == 'Ordering' and patient.order and not sent then
                sent = frames
                seat = patient.table
                lines[#lines + 1] = 'table ' .. seat.name
                click(seat)
            elseif sent and patient and patient.state == 'Ordering' and frames - sent > 50 then
                -- A click that a note took as it came up is given again, as
                -- a player does when she does not set off.
                sent = frames
                click(seat)
            end
            if frames > 3000 then
                lines[#lines + 1] = 'game none'
)" + KX::Test::WriteLinesAndQuit(record) +
                                R"(
            end
            return
        end
        if not wonAt then
            wonAt = level.elapsedTime
            lines[#lines + 1] = 'placed ' .. tostring(placed)
        end
        local since = level.elapsedTime - wonAt
        -- The patient's node is gone once it has walked out.
        local _, patientState = pcall(function() return patient.state end)
        -- What the table and the groups around it do, once a second.
        if since >= (nextNote or 0) then
            nextNote = (nextNote or 0) + 1000
            local group = seat.group
            lines[#lines + 1] = string.format('at %d table %s group %s patient %s hero %d %d',
                math.floor(since / 1000), tostring(seat.plateState),
                group and tostring(group.state) or 'none', tostring(patientState),
                math.floor(hero.x), math.floor(hero.y))
        end
        -- The player rings up whoever waits to pay.
        for _, g in ipairs(groups()) do
            if g.state == 'Paying' and level.elapsedTime >= (nextRing or 0) then
                nextRing = level.elapsedTime + 1000
                click(level:getObject('register'))
            end
        end
        -- Taken with nobody linked to it, the table would serve no one again.
        if seat.plateState == 'occupied' and not seat.group and not orphaned then
            orphaned = true
            lines[#lines + 1] = string.format('orphaned at %d', math.floor(since / 1000))
        end
        local group = seat.group
        if group and group ~= patient and not seated then
            seated = group
            lines[#lines + 1] = 'seated yes'
        end
        -- Once the pair has gone, the groups at the other table go home as
        -- they order.
        if patientState == nil then
            for _, g in ipairs(groups()) do
                if g.state == 'Ordering' and g.table and g.table ~= seat then g:leave(false) end
            end
        end
        if seated and seated.state == 'Ordering' and not clicked then
            clicked = since
            click(seat)
        end
        local spot = seat.workPos
        if clicked and math.abs(hero.x - spot.x) < 8 and math.abs(hero.y - spot.y) < 8 then
            lines[#lines + 1] = 'walked yes'
)" + KX::Test::WriteLinesAndQuit(record) +
                                R"(
            return
        end
        if since > 60000 then
            lines[#lines + 1] = 'walked no'
)" + KX::Test::WriteLinesAndQuit(record) +
                                R"(
        end
)",
                            KX::Test::ShiftFirst("ward_challenge_1.lua") + kBandaidHand);
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "table.png", "400", 480, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    ASSERT_EQ(KX::Test::RecordField(text, "table"), "table1") << text;
    ASSERT_NE(KX::Test::RecordField(text, "placed"), "nil") << text;
    EXPECT_EQ(KX::Test::RecordField(text, "orphaned"), "") << text;
    EXPECT_EQ(KX::Test::RecordField(text, "seated"), "yes") << text;
    EXPECT_EQ(KX::Test::RecordField(text, "walked"), "yes") << text;
    EXPECT_EQ(run.output.find("Script error"), std::string::npos) << run.output;
}

}  // namespace
