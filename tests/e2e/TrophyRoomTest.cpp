// The trophy room as a new player meets it in the built program: its shelves
// hold the trophies the hall of fame counts, every one inside the window,
// and the words under the shelves tell the way that shows a trophy's goal:
// pointing at a trophy only lifts it, a click shows how to win it.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

// Drives the game copy twice over the same folder: a first run with the player-making hook, then a
// run whose Lua hook walks from the map into the trophy room. That hook moves through its steps by
// frame count and writes what it sees to a text record. The test compares the whole record at the
// end, so the order and wording of the notes matter as much as the counts.
class TrophyRoom : public KX::Test::GameCopyTest {
protected:
    TrophyRoom() : GameCopyTest("maz_trophy_room") {}
};

TEST_F(TrophyRoom, TheShelvesHoldTheTrophiesTheHallOfFameCountsAndTheTextSaysWhatShowsAGoal) {
    // The stream is a temporary, closed at the end of this statement, so the hook is complete on
    // disk before the run starts.
    std::ofstream(game.content / "Personal.lua") << KX::Test::kMakePlayerHook;
    // An assertion, since the second run builds on this one.
    ASSERT_EQ(game.TimedRun(folder.Path() / "first.png", "60", 120, KX::Test::kQuickFrameMs).exitCode, 0);

    // The path is pasted into a single-quoted Lua string below, so it must hold no quote or
    // backslash.
    const fs::path record = folder.Path() / "room.txt";
    // Replaces the first hook. After each pointer event the hook waits 10 frames before it reads
    // the description, and each note is flushed, so a stalled run still shows its last step.
    std::ofstream(game.content / "Personal.lua") << R"lua(
if trophyHooked then return end
trophyHooked = true
local frames, step, waitUntil, left = 0, 'map', 0, false
local out = io.open(')lua" + record.string() + R"lua(', 'w')
local function note(text) out:write(text, '\n') out:flush() end
local function description() return level:getChild('description').text end
gameTree:newChild({ class = 'GameNode', name = 'trophy_room', onTick = function(self, ms)
    frames = frames + 1
    if frames < waitUntil or not scene then return end
    if step == 'map' then
        if scene.name == 'game' and not left then left = true gotoScene('map') end
        if scene.name == 'map' then gotoScene('trophy') step = 'room' waitUntil = frames + 20 end
    elseif step == 'room' and scene.name == 'trophy' and level then
        local shelved, outside = 0, 0
        local width, height = KX.getUnitWidth(), KX.getUnitHeight()
        for n = 2, totalTrophyCount do
            local trophy = level:getChild('trophy' .. n)
            if trophy.visible then
                shelved = shelved + 1
                local x, y = trophy.screenX, trophy.screenY
                if x < 100 or y < 100 or x > width - 100 or y > height - 100 then outside = outside + 1 end
            end
        end
        note('shelves ' .. shelved .. ' hall of fame ' .. player.trophyManager:getGoal(0) .. ' outside ' .. outside)
        note('default ' .. description())
        local second = level:getChild('trophy2')
        KX.postPointer('move', second.screenX, second.screenY)
        step = 'pointed' waitUntil = frames + 10
    elseif step == 'pointed' then
        note('pointed ' .. description())
        local second = level:getChild('trophy2')
        KX.postClick(second.screenX, second.screenY)
        step = 'clicked' waitUntil = frames + 10
    elseif step == 'clicked' then
        note('clicked ' .. description())
        out:close()
        KX.exitApp()
        step = 'done'
    end
end })
)lua";
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "room.png", "60", 120, KX::Test::kQuickFrameMs);
    // Checked before the record, so that a failed run stops here with its output.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The pointed line must equal the default one, and only the clicked line differs.
    EXPECT_EQ(KX::Test::ReadFile(record),
              "shelves 13 hall of fame 13 outside 0\n"
              "default Click a trophy to read how to win it.\n"
              "pointed Click a trophy to read how to win it.\n"
              "clicked Finish every day of the first ward with at least one star.\n")
        << run.output;
}

}  // namespace
