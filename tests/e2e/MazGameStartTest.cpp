// The built program starting the game itself, end to end under the virtual
// display: the first profile in the save folder, the splash with its fairy
// dust drawn over the sky, sound through the null output, and a second start
// that keeps the profile. Every run has a save and a runtime folder of its own.

#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/DisplayTurn.h"

#include "engine/io/SaveDataFile.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using KX::Test::ReadFile;
using KX::Test::RunProgram;
using KX::Test::RunResult;

struct Picture : KX::Test::RgbPicture {
    // Pixels of the box (fractions of the picture) lit far above the splash's
    // sky (red 61, green 143, blue 209) in every channel.
    int CountLit(double left, double top, double right, double bottom) const {
        int count = 0;
        for (int y = int(top * height); y < int(bottom * height); ++y)
            for (int x = int(left * width); x < int(right * width); ++x) {
                const uint8_t* p = Pixel(x, y);
                if (p[0] > 150 && p[1] > 190 && p[2] > 220) ++count;
            }
        return count;
    }
};

class MazGameStart : public ::testing::Test {
protected:
    // The program may switch the shared display to full screen.
    KX::Test::DisplayTurn turn;

    void SetUp() override {
        const char* binary = std::getenv("KX_BINARY_DIR");
        const fs::path build = binary ? binary : ".";
        ASSERT_TRUE(fs::exists(build / "maz"));
        ASSERT_TRUE(fs::exists(build / "main.dat"));
        // The pack and the loose branding beside the program's own copy, so
        // the content search finds nothing else.
        content = folder.Path() / "game";
        fs::create_directories(content / "branding");
        fs::copy_file(build / "main.dat", content / "main.dat");
        fs::copy_file(build / "branding/branding.lua", content / "branding/branding.lua");
        program = content / "maz";
        fs::copy_file(build / "maz", program);
        fs::create_directories(folder.Path() / "save");
        fs::create_directories(folder.Path() / "run");
        fs::permissions(folder.Path() / "run", fs::perms::owner_all);
    }

    // A timed run with sound on the null output, writing its last frame.
    RunResult TimedRun(const fs::path& screenshot) {
        return RunProgram(program, content,
                          {{"XDG_DATA_HOME", (folder.Path() / "save").string()},
                           {"XDG_RUNTIME_DIR", (folder.Path() / "run").string()},
                           {"KX_AUDIO_OUTPUT", "null"},
                           {"MAZ_RUN_SECONDS", "1.5"},
                           {"MAZ_SCREENSHOT", screenshot.string()}});
    }

    fs::path SaveFolder() const { return folder.Path() / "save/Quillfern/Games/Maz"; }

    std::string LogText() const {
        std::string text;
        if (fs::is_directory(SaveFolder() / "log"))
            for (const auto& entry : fs::directory_iterator(SaveFolder() / "log")) text += ReadFile(entry.path());
        return text;
    }

    // The profiles file, read as the program reads it.
    KX::LuaVar Profiles(KX::Test::ScriptTestState& lua) const {
        KX::LuaVar root;
        const auto status = KX::SaveDataFile::Read(lua.State(), KX::utf8string((SaveFolder() / "players.dtt").string()),
                                                   KX::utf8string("playerManager"), root);
        EXPECT_EQ(status, KX::SaveDataFile::Status::Loaded);
        return root;
    }

    void ExpectOnlyVelmiraOnTheFirstLevel() {
        KX::Test::ScriptTestState lua;
        const KX::LuaVar root = Profiles(lua);
        EXPECT_TRUE(root.Get("currentPlayer").EqualsString("Velmira"));
        const KX::LuaVar players = root.Get("players");
        ASSERT_EQ(players.GetLength(), 1);
        const KX::LuaVar velmira = players.Get(1);
        EXPECT_TRUE(velmira.Get("_name").EqualsString("Velmira"));
        EXPECT_TRUE(velmira.Get("class").EqualsString("MazPlayer"));
        for (const char* key : {"_unlockedEpisode", "_unlockedShift", "_episodeId", "_shiftId"})
            EXPECT_EQ(velmira.Get(key).ToNumber(), 1) << key;
    }

    KX::Test::TempFolder folder{"maz_start"};
    fs::path content, program;
};

TEST_F(MazGameStart, AFirstStartMakesVelmiraShowsTheSplashWithItsEffectAndASecondStartKeepsHer) {
    const fs::path shot = folder.Path() / "shot.png";
    const RunResult first = TimedRun(shot);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ExpectOnlyVelmiraOnTheFirstLevel();

    const std::string log = LogText();
    EXPECT_EQ(log.find("Audio is not available"), std::string::npos) << log;
    EXPECT_EQ(log.find("Type not found"), std::string::npos) << log;

    // The fairy dust plays at (100, 300) of the 1024 x 768 splash, in the
    // sky; a patch of sky away from it stays sky. The picture fills the
    // window's width.
    Picture picture;
    ASSERT_TRUE(picture.Read(shot)) << first.output;
    const double unit = 1.0 / 1024;
    const double unitY = unit * picture.width / picture.height;
    EXPECT_GT(picture.CountLit(60 * unit, 250 * unitY, 140 * unit, 340 * unitY), 0);
    EXPECT_EQ(picture.CountLit(20 * unit, 420 * unitY, 100 * unit, 480 * unitY), 0);

    const RunResult second = TimedRun(folder.Path() / "shot2.png");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    ExpectOnlyVelmiraOnTheFirstLevel();
}

TEST_F(MazGameStart, TheSplashButtonLeadsToTheMap) {
    // A hook beside the pack presses the splash's button as a click would
    // and writes down the scene shown a few frames later.
    const fs::path record = folder.Path() / "scene.txt";
    std::ofstream(content / "Personal.lua")
        << "local frames = 0\n"
           "gameTree:newChild({ class = 'GameNode', name = 'press_map', onTick = function(self, ms)\n"
           "    frames = frames + 1\n"
           "    if frames == 10 then\n"
           "        local button = scene:getChild('button_map')\n"
           "        button.onClick(button)\n"
           "    elseif frames == 20 then\n"
           "        local out = io.open('" << record.string() << "', 'w'); out:write(scene.name); out:close()\n"
           "        KX.exitApp()\n"
           "    end\n"
           "end })\n";
    const RunResult run = TimedRun(folder.Path() / "shot.png");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadFile(record), "map") << run.output;
}

TEST_F(MazGameStart, TheMapLeadsToTheWardWithItsFloorAndProps) {
    // A hook beside the pack presses the splash's button, then the map's.
    std::ofstream(content / "Personal.lua")
        << "local frames = 0\n"
           "gameTree:newChild({ class = 'GameNode', name = 'press_level', onTick = function(self, ms)\n"
           "    frames = frames + 1\n"
           "    local name = frames == 10 and 'button_map' or frames == 20 and 'button_level'\n"
           "    if name then\n"
           "        local button = scene:getChild(name)\n"
           "        button.onClick(button)\n"
           "    end\n"
           "end })\n";
    const fs::path shot = folder.Path() / "ward.png";
    const RunResult run = TimedRun(shot);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(LogText().find("Type not found"), std::string::npos);

    // Points of the 1024 x 768 ward and the colour drawn there: the floor's
    // tiles, the bed's blanket, the plant's leaves and the desk's front.
    Picture picture;
    ASSERT_TRUE(picture.Read(shot)) << run.output;
    const double scale = picture.width / 1024.0;
    struct Sample {
        const char* what;
        int x, y;
        int red, green, blue;
    } const samples[] = {
        {"floor", 300, 250, 0xa8, 0xd8, 0xc0},
        {"bed", 240, 370, 0x2f, 0x63, 0xd0},
        {"plant", 915, 205, 0x2f, 0x9a, 0x48},
        {"desk", 530, 555, 0x8a, 0x5a, 0x2b},
    };
    for (const Sample& sample : samples) {
        const uint8_t* p = picture.Pixel(int(sample.x * scale), int(sample.y * scale));
        EXPECT_NEAR(p[0], sample.red, 12) << sample.what;
        EXPECT_NEAR(p[1], sample.green, 12) << sample.what;
        EXPECT_NEAR(p[2], sample.blue, 12) << sample.what;
    }
}

}  // namespace
