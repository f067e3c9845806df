// The built program starting the game itself, end to end under the virtual
// display: the first profile in the save folder, the splash with its fairy
// dust drawn over the sky, sound through the null output, and a second start
// that keeps the profile. Every run has a save and a runtime folder of its own.

#include <algorithm>
#include <cstdio>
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

// The splash's button caption is drawn inside the button, where the hit test
// takes it to be: the frame with the caption differs from the frame without
// it only inside the button's rectangle.
TEST_F(MazGameStart, TheSplashButtonsCaptionIsDrawnInsideTheButton) {
    struct Shot {
        Picture picture;
        float x = 0, y = 0, w = 0, h = 0;  // the button, in units
    };
    const auto take = [this](bool caption, Shot& shot) {
        const fs::path rect = folder.Path() / "rect.txt";
        std::ofstream(content / "Personal.lua")
            << "local frames = 0\n"
               "gameTree:newChild({ class = 'GameNode', name = 'caption_probe', onTick = function(self, ms)\n"
               "    frames = frames + 1\n"
               "    if frames == 3 then\n"
               "        local b = scene:getChild('button_map')\n"
               "        local out = io.open('" << rect.string() << "', 'w')\n"
               "        out:write(b.x, ' ', b.y, ' ', b.width, ' ', b.height); out:close()\n"
            << (caption ? "" : "        b:setCaption('')\n") <<
               "    end\n"
               "end })\n";
        const fs::path png = folder.Path() / (caption ? "caption.png" : "blank.png");
        const RunResult run = TimedRun(png);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_EQ(std::sscanf(ReadFile(rect).c_str(), "%f %f %f %f", &shot.x, &shot.y, &shot.w, &shot.h), 4);
        ASSERT_TRUE(shot.picture.Read(png)) << run.output;
    };
    Shot with, without;
    take(true, with);
    take(false, without);
    ASSERT_EQ(with.picture.width, without.picture.width);
    ASSERT_GT(with.w, 0.0f);

    // Pixels that changed, inside the button and in a band of half its size
    // around it (where a caption centred on one of its corners would be); the
    // picture fills the window's width.
    const double scale = with.picture.width / 1024.0;
    const int left = std::max(0, int((with.x - with.w / 2) * scale));
    const int right = std::min(with.picture.width, int((with.x + 1.5f * with.w) * scale));
    const int top = std::max(0, int((with.y - with.h / 2) * scale));
    const int bottom = std::min(with.picture.height, int((with.y + 1.5f * with.h) * scale));
    int inside = 0, outside = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint8_t* a = with.picture.Pixel(x, y);
            const uint8_t* b = without.picture.Pixel(x, y);
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 60)
                continue;
            const bool in = x >= with.x * scale && x < (with.x + with.w) * scale && y >= with.y * scale &&
                            y < (with.y + with.h) * scale;
            ++(in ? inside : outside);
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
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
