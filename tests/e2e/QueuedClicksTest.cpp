// The built program on the ward's first day, clicked with the real mouse of
// the virtual display at a person's pace: clicks given while Velmira is
// still walking to her first errand are not lost but carried out after it,
// in the order given; and clicks on a station whose stock is gone and on the
// register with nobody to pay do not hold up the clicks after them.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/SaveDataFile.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"
#include "tests/support/Xdotool.h"

namespace {

namespace fs = std::filesystem;

class QueuedClicks : public KX::Test::GameCopyTest {
protected:
    QueuedClicks() : GameCopyTest("maz_queued_clicks") {}
};

// The size of the display, as the X server reports it: the game's first
// start fills it.
bool QueuedClicksScreenSize(int& width, int& height) {
    FILE* info = popen("xdpyinfo 2>/dev/null", "r");
    if (!info) return false;
    char line[512];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, info))
        found = std::sscanf(line, " dimensions: %dx%d", &width, &height) == 2;
    pclose(info);
    return found;
}

bool WaitForClickSpots(const fs::path& path, const std::atomic<bool>& ended) {
    while (!fs::exists(path)) {
        if (ended) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// A run whose hook writes to `ready` the spots to click ("x y" in screen
// units, one pair each) and waits for `clicked`: the real mouse clicks them
// in that order, `pauseMs` apart, then tells the hook.
struct ClickedRun {
    KX::Test::RunResult run;
    bool gave = false;  // every spot was read and clicked
    std::string positions;
};

ClickedRun RunClickingSpots(const KX::Test::GameCopy& game, const fs::path& folder, const fs::path& ready,
                            const fs::path& clicked, size_t spots, int pauseMs) {
    ClickedRun result;
    std::atomic<bool> ended{false};
    std::thread running([&] {
        result.run = game.TimedRun(folder / "shot.png", "240", 300);
        ended = true;
    });
    if (WaitForClickSpots(ready, ended)) {
        result.positions = KX::Test::ReadFile(ready);
        std::istringstream in(result.positions);
        std::vector<double> units;
        for (double unit; in >> unit;) units.push_back(unit);
        int width = 0, height = 0;
        if (units.size() == 2 * spots && QueuedClicksScreenSize(width, height)) {
            const double pixelsPerUnit = width / KX::Test::kUnitWidth;
            result.gave = true;
            for (size_t i = 0; i < spots; ++i) {
                if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                result.gave =
                    KX::test::RunXdotool("mousemove " + std::to_string(int(units[2 * i] * pixelsPerUnit)) + " " +
                                         std::to_string(int(units[2 * i + 1] * pixelsPerUnit)) + " click 1") &&
                    result.gave;
            }
        }
    }
    KX::Test::WriteFile(clicked, "");
    running.join();
    return result;
}

TEST_F(QueuedClicks, ClicksGivenWhileSheWalksAreCarriedOutInTheirOrder) {
    if (!KX::test::HasXdotool()) GTEST_FAIL() << "needs xdotool";
    // Once the shift runs, she stands idle at her spot and both stations are
    // ready, the hook writes where the dispenser and the cabinet are (in
    // screen units). The test clicks the dispenser, and 800 ms later, while
    // she is still on her way there, the cabinet. Once told that the clicks
    // were given, the hook waits until she has been idle a while, writes
    // down the products in the order they reached her tray and quits.
    const fs::path ready = folder.Path() / "ready.txt";
    const fs::path clicked = folder.Path() / "clicked";
    const fs::path record = folder.Path() / "tray.txt";
    KX::Test::WriteWardHook(game.content, R"(
        if written then return end
        local tray = level:getChild('tray')
        local busy = taskSystem:getScriptedAnimation('preShift') or taskSystem:getScriptedAnimation('fetch') or
                     hero.state ~= 'idle'
        if not arrivals then
            local dispenser, cabinet = level:getObject('water_dispenser'), level:getObject('pill_cabinet')
            if busy or not level.isPlaying or dispenser.state ~= 'available' or cabinet.state ~= 'available' then
                return
            end
            arrivals, idleMs = {}, 0
            local commit = tray.commitProduct
            tray.commitProduct = function(self, character, product, ...)
                arrivals[#arrivals + 1] = product
                return commit(self, character, product, ...)
            end
            local out = io.open(')" + ready.string() +
                                              R"(', 'w')
            for _, station in ipairs({ dispenser, cabinet }) do
                out:write(station.screenX + station:getWidth() / 2, ' ', station.screenY + station:getHeight() / 2, ' ')
            end
            out:close()
            return
        end
        local told = io.open(')" + clicked.string() +
                                              R"(')
        if not told then return end
        told:close()
        idleMs = busy and 0 or idleMs + ms
        if idleMs < 2000 then return end
        lines = { 'tray ' .. table.concat(arrivals, ' ') }
        )" + KX::Test::WriteLinesAndQuit(record) +
                                              R"(
    )");

    const ClickedRun clicks = RunClickingSpots(game, folder.Path(), ready, clicked, 2, 800);
    const KX::Test::RunResult& run = clicks.run;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(clicks.gave) << clicks.positions << run.output;
    // Both errands were run, the dispenser's first.
    EXPECT_EQ(KX::Test::RecordField(KX::Test::ReadFile(record), "tray"), "#water #pill") << run.output;
}

TEST_F(QueuedClicks, AnEmptiedStationAndTheRegisterWithNobodyToPayHoldUpNoLaterClick) {
    if (!KX::test::HasXdotool()) GTEST_FAIL() << "needs xdotool";
    // A player who has switched the tutorial notes off: a note that opens
    // as a click is given takes that click, which this run is not about.
    const fs::path saves = folder.Path() / "save/Quillfern/Games/Maz";
    fs::create_directories(saves);
    KX::Test::ScriptTestState lua;
    lua.Run(
        "profiles = { currentPlayer = 'Velmira', players = { { class = 'MazPlayer', _name = 'Velmira', "
        "_showHints = false } } }");
    ASSERT_TRUE(KX::SaveDataFile::Write(lua.State(), lua.State()->GetGlobals().Get("profiles"),
                                        KX::utf8string("playerManager"),
                                        KX::utf8string((saves / "players.dtt").string()), true));
    // Once the shift runs, she stands idle, both stations are ready and
    // nobody waits to pay, the hook empties the dispenser's stock and
    // lights as the raccoon does and writes where the dispenser, the
    // register and the cabinet are. The test clicks them in that order,
    // 1.2 s apart, so that the last two wait their turn while she works.
    // Once told, the hook waits until she has been idle a while, writes the
    // products in the order they reached her tray and how often she rang
    // the register, and quits.
    const fs::path ready = folder.Path() / "ready.txt";
    const fs::path clicked = folder.Path() / "clicked";
    const fs::path record = folder.Path() / "tray.txt";
    KX::Test::WriteWardHook(game.content, R"(
        if written then return end
        local busy = taskSystem:getScriptedAnimation('preShift') or taskSystem:getScriptedAnimation('fetch') or
                     hero.state ~= 'idle'
        if not arrivals then
            local dispenser, cabinet = level:getObject('water_dispenser'), level:getObject('pill_cabinet')
            local register = level:getObject('register')
            if busy or not level.isPlaying or dispenser.state ~= 'available' or cabinet.state ~= 'available' or
               register.needsHintArrow(register) then
                return
            end
            while dispenser.stock > 0 do
                dispenser:decStock(1)
                dispenser:decDisplayStock(1)
            end
            arrivals, rung, idleMs = {}, 0, 0
            local tray = level:getChild('tray')
            local commit = tray.commitProduct
            tray.commitProduct = function(self, character, product, ...)
                arrivals[#arrivals + 1] = product
                return commit(self, character, product, ...)
            end
            local ring = register.onWorkFinish
            register.onWorkFinish = function(...)
                rung = rung + 1
                return ring(...)
            end
            local out = io.open(')" + ready.string() +
                                              R"(', 'w')
            for _, node in ipairs({ dispenser, register, cabinet }) do
                out:write(node.screenX + node:getWidth() / 2, ' ', node.screenY + node:getHeight() / 2, ' ')
            end
            out:close()
            return
        end
        local told = io.open(')" + clicked.string() +
                                              R"(')
        if not told then return end
        told:close()
        idleMs = busy and 0 or idleMs + ms
        if idleMs < 2000 then return end
        lines = { 'tray ' .. table.concat(arrivals, ' '), 'rung ' .. rung }
        )" + KX::Test::WriteLinesAndQuit(record) +
                                              R"(
    )");

    const ClickedRun clicks = RunClickingSpots(game, folder.Path(), ready, clicked, 3, 1200);
    const KX::Test::RunResult& run = clicks.run;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(clicks.gave) << clicks.positions << run.output;
    const std::string text = KX::Test::ReadFile(record);
    // The emptied dispenser still pours, she rang the register once, and
    // the click after both still sent her to the cabinet.
    EXPECT_EQ(KX::Test::RecordField(text, "tray"), "#water #pill") << text << run.output;
    EXPECT_EQ(KX::Test::RecordField(text, "rung"), "1") << text;
}

}  // namespace
