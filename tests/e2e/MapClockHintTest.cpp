// The map's daily clock as a new player meets it: the first daily hint is
// clicked away, the second asks for a click on the clock, and that one
// click opens the daily challenge.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

class MapClockHint : public KX::Test::GameCopyTest {
protected:
    MapClockHint() : GameCopyTest("maz_map_clock_hint") {}
};

TEST_F(MapClockHint, TheClickTheClocksHintAsksForOpensTheDailyChallenge) {
    const fs::path record = folder.Path() / "steps.txt";
    // A new player is handed to the first shift, which the hook leaves for
    // the map at once. Each step waits for the hint to take clicks.
    std::ofstream(game.content / "Personal.lua") << R"lua(
if clockHooked then return end
clockHooked = true
local out = io.open(')lua" + record.string() + R"lua(', 'w')
local function note(text) out:write(text, '\n') out:flush() end
local left, step, frames = false, 'first', 0
gameTree:newChild({ class = 'GameNode', name = 'clock_hint', onTick = function(self, ms)
    if not scene then return end
    if scene.name == 'game' and not left then left = true gotoScene('map') return end
    if scene.name ~= 'map' then return end
    frames = frames + 1
    local hint = scene:getDialog('DIALOG_HINT')
    if step == 'first' and hint and frames > 30 then
        -- Anywhere on the lawn closes the first hint.
        KX.postClick(KX.getUnitWidth() * 0.5, 300)
        step, frames = 'second', 0
    elseif step == 'second' and frames > 30 then
        note('a hint on the clock ' .. tostring(hint ~= nil))
        local clock = scene:getChild('daily_btn')
        KX.postClick(clock.screenX, clock.screenY)
        step, frames = 'clicked', 0
    elseif step == 'clicked' and frames > 30 then
        note('daily challenge open ' .. tostring(scene:getDialog('daily_dialog') ~= nil))
        note('hint left ' .. tostring(hint ~= nil))
        out:close()
        step = 'done'
        KX.exitApp()
    end
end })
)lua";
    const KX::Test::RunResult run = game.RunWithHints(folder.Path() / "clock.png", "120", 180, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(KX::Test::ReadFile(record), "a hint on the clock true\ndaily challenge open true\nhint left false\n")
        << run.output;
}

}  // namespace
