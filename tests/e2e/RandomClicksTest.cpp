// A player clicking anywhere: the built game on the demo content takes seeded
// random clicks over the splash, the map and the ward's first day, and real
// Escape keys now and then, and goes on running without a single script
// error in its log.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"
#include "tests/support/Xdotool.h"

namespace {

namespace fs = std::filesystem;

using KX::Test::ReadFile;
using KX::Test::RunResult;

// The seed of the clicks: a failure names it, and the same seed clicks the
// same places in the same frames again.
constexpr int kSeed = 20240611;

class RandomClicks : public KX::Test::GameCopyTest {
protected:
    RandomClicks() : GameCopyTest("maz_random_clicks") {}

    // A hook beside the pack: from its first frame on one click a frame at a
    // random place of the screen. The splash leaves by itself; a map that has
    // had its share of clicks without being left is left through its own
    // button, as a player would at last; once the shift has had its share, the hook writes that the
    // game still runs and quits. Scenes are written down as they come.
    void WriteHook(const fs::path& record, int sceneClicks, int shiftClicks) {
        std::ofstream(game.content / "Personal.lua")
            << "if randomClicksHooked then return end\n"
               "randomClicksHooked = true\n"
               "math.randomseed("
            << kSeed
            << ")\n"
               "local out = io.open('"
            << record.string()
            << "', 'w')\n"
               "local frames, clicks, seen, done = 0, {}, {}, false\n"
               "local function leave(button)\n"
               "    local b = scene:getChild(button)\n"
               "    if b then b.onClick(b) end\n"
               "end\n"
               "gameTree:newChild({ class = 'GameNode', name = 'random_clicks', onTick = function(self, ms)\n"
               "    if done then return end\n"
               "    frames = frames + 1\n"
               "    local name = scene and scene.name or '-'\n"
               "    if not seen[name] then seen[name] = true out:write('scene ', name, '\\n') out:flush() end\n"
               "    clicks[name] = (clicks[name] or 0) + 1\n"
               // The map is left through its first day's card.
               "    if name == 'map' and clicks[name] % "
            << sceneClicks
            << " == 0 then\n"
               "        leave('day_1')\n"
               "        local card = scene:getDialog('levelStart')\n"
               "        local play = card and card:getChild('play')\n"
               "        if play then play.onClick(play) end\n"
               "        return\n"
               "    end\n"
               "    if (clicks.game or 0) >= "
            << shiftClicks
            << " then\n"
               "        done = true\n"
               "        out:write('running after ', frames, ' frames\\n') out:close()\n"
               "        return KX.exitApp()\n"
               "    end\n"
               "    KX.postClick(math.random() * KX.getUnitWidth(), math.random() * KX.getUnitHeight())\n"
               "end })\n";
    }

    std::string LogText() const {
        std::string text;
        const fs::path logs = folder.Path() / "save/Quillfern/Games/Maz/log";
        if (fs::is_directory(logs))
            for (const auto& entry : fs::directory_iterator(logs)) text += ReadFile(entry.path());
        return text;
    }
};

TEST_F(RandomClicks, OverTheSplashAndAShiftRaiseNoScriptErrorAndTheGameRunsOn) {
    const fs::path record = folder.Path() / "record.txt";
    WriteHook(record, 60, 600);

    // Real Escape keys go to the window under the pointer, the game's full
    // screen, all along the run.
    std::atomic<bool> running{true};
    std::thread escapes([&] {
        if (!KX::test::HasXdotool()) return;
        while (running) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            if (running) KX::test::RunXdotool("key Escape");
        }
    });
    // The hook ends the run after its count of frames; the time is a safety
    // net only, long enough for those frames on a busy machine.
    const RunResult run = game.TimedRun(folder.Path() / "shot.png", "300", 360);
    running = false;
    escapes.join();

    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string seen = ReadFile(record);
    // The splash hands the new player to the first shift by itself.
    for (const char* scene : {"scene splash\n", "scene game\n"})
        EXPECT_NE(seen.find(scene), std::string::npos) << scene << " (seed " << kSeed << ")\n" << seen;
    EXPECT_NE(seen.find("running after "), std::string::npos) << "seed " << kSeed << "\n" << seen << run.output;

    const std::string log = LogText();
    for (const std::string& text : {log, run.output}) {
        EXPECT_EQ(text.find("Script error"), std::string::npos) << "seed " << kSeed << "\n" << text;
        EXPECT_EQ(text.find("stack traceback"), std::string::npos) << "seed " << kSeed << "\n" << text;
    }
}

}  // namespace
