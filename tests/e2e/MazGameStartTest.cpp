// The built program starting the game itself, end to end under the virtual
// display: the first profile in the save folder, the splash with its fairy
// dust drawn over the sky, sound through the null output, and a second start
// that keeps the profile. Every run has a save and a runtime folder of its own.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>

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
using KX::Test::WriteWardHook;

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
        game.Make(folder.Path());
        content = game.content;
        program = game.program;
    }

    // A timed run with sound on the null output, writing its last frame.
    RunResult TimedRun(const fs::path& screenshot, const char* seconds = "1.5", const char* frameMs = "") {
        return game.TimedRun(screenshot, seconds, 120, frameMs);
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
    KX::Test::GameCopy game;
    fs::path content, program;
};

TEST_F(MazGameStart, AFirstStartMakesVelmiraShowsTheSplashWithItsEffectAndASecondStartKeepsHer) {
    const fs::path shot = folder.Path() / "shot.png";
    // The last frame while the studio's card is on show, the sky around it.
    std::ofstream(content / "Personal.lua") << KX::Test::kSplashCardHook;
    const RunResult first = TimedRun(shot, "60", "100");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ExpectOnlyVelmiraOnTheFirstLevel();

    const std::string log = LogText();
    EXPECT_EQ(log.find("Audio is not available"), std::string::npos) << log;
    EXPECT_EQ(log.find("Type not found"), std::string::npos) << log;

    // The fairy dust plays at (200, 600) of the splash, in the sky; a patch
    // of sky away from it stays sky. The picture fills the window's width.
    Picture picture;
    ASSERT_TRUE(picture.Read(shot)) << first.output;
    const double unit = 1.0 / KX::Test::kUnitWidth;
    const double unitY = unit * picture.width / picture.height;
    EXPECT_GT(picture.CountLit(120 * unit, 500 * unitY, 280 * unit, 680 * unitY), 0);
    EXPECT_EQ(picture.CountLit(40 * unit, 840 * unitY, 200 * unit, 960 * unitY), 0);

    std::filesystem::remove(content / "Personal.lua");
    const RunResult second = TimedRun(folder.Path() / "shot2.png");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    ExpectOnlyVelmiraOnTheFirstLevel();
}

TEST_F(MazGameStart, TheSplashHandsANewPlayerToTheFirstShiftAndTheMapShowsItsDays) {
    // A hook beside the pack waits for the splash to hand over, writes down
    // where it went, goes to the map as the pause menu would and, a while
    // into the map, writes down where the middles of its first two days are:
    // the first an ordinary day, the second the first challenge.
    const fs::path record = folder.Path() / "scene.txt";
    std::ofstream(content / "Personal.lua")
        << "local frames, mapAt, from = 0, nil, nil\n"
           "gameTree:newChild({ class = 'GameNode', name = 'press_map', onTick = function(self, ms)\n"
           "    frames = frames + 1\n"
           "    if not from and scene and scene.name ~= 'splash' then\n"
           "        from = scene.name\n"
           "        gotoScene('map')\n"
           "    elseif from and not mapAt and scene.name == 'map' then\n"
           "        mapAt = frames\n"
           "    elseif mapAt and frames == mapAt + 30 then\n"
           "        local out = io.open('"
        << record.string()
        << "', 'w')\n"
           "        out:write(from, ' ', scene.name)\n"
           "        for _, name in ipairs({ 'day_1', 'day_2' }) do\n"
           "            local day = scene:getChild(name)\n"
           "            out:write(' ', day.screenX, ' ', day.screenY)\n"
           "        end\n"
           "        out:close()\n"
           "        KX.exitApp()\n"
           "    end\n"
           "end })\n";
    // The hook ends the run; the time is a safety net only, since a busy
    // machine may take seconds for its frames.
    const fs::path shot = folder.Path() / "shot.png";
    const RunResult run = TimedRun(shot, "60", KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    char from[16] = {}, scene[16] = {};
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(std::sscanf(ReadFile(record).c_str(), "%15s %15s %lf %lf %lf %lf", from, scene, &x1, &y1, &x2, &y2), 6)
        << run.output;
    EXPECT_STREQ(from, "game");
    EXPECT_STREQ(scene, "map");

    Picture picture;
    ASSERT_TRUE(picture.Read(shot)) << run.output;
    const double pixelsPerUnit = picture.width / KX::Test::kUnitWidth;
    const auto at = [&](double x, double y) {
        const uint8_t* p = picture.Pixel(int(x * pixelsPerUnit), int(y * pixelsPerUnit));
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    };
    const auto near = [](uint32_t colour, uint32_t expected) {
        for (int shift : {16, 8, 0})
            if (std::abs(int((colour >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 40) return false;
        return true;
    };
    // The first day is open and not yet played: no gold star where its
    // first one would stand, up and left of the day's middle, and the ring
    // of a playable day around it.
    const uint32_t star = at(x1 - 45, y1 - 45);
    EXPECT_FALSE(((star >> 16) & 0xFF) > 0xD0 && ((star >> 8) & 0xFF) > 0xB0 && (star & 0xFF) < 0xA0)
        << std::hex << star;
    int ring = 0;
    for (double y = y1 - 88; y < y1 - 72; y += 1.0 / pixelsPerUnit)
        for (double x = x1 - 60; x < x1 + 60; x += 1.0 / pixelsPerUnit) ring += near(at(x, y), 0xF7F3E8) ? 1 : 0;
    EXPECT_GT(ring, 0);
    // The challenge day's number is drawn in its own dark blue, not left out
    // as a colour without alpha would be: some of its pixels above the
    // middle are that blue.
    int blue = 0;
    for (double y = y2 - 26; y < y2; y += 1.0 / pixelsPerUnit)
        for (double x = x2 - 12; x < x2; x += 1.0 / pixelsPerUnit) blue += near(at(x, y), 0x1D4D8A) ? 1 : 0;
    EXPECT_GT(blue, 0);
}

// The size of the display the tests run on, as the X server reports it.
bool ScreenSize(int& width, int& height) {
    FILE* info = popen("xdpyinfo 2>/dev/null", "r");
    if (!info) return false;
    char line[512];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, info))
        found = std::sscanf(line, " dimensions: %dx%d", &width, &height) == 2;
    pclose(info);
    return found;
}

// Where the X server has the game's window ("Maz") once `ready` exists. The
// game, waiting to be looked at, keeps its window open until the caller says
// it is done; a run that ends first (`ended`) leaves nothing to find.
bool WaitForWindowPosition(const fs::path& ready, const std::atomic<bool>& ended, int& x, int& y) {
    while (!fs::exists(ready)) {
        if (ended) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (int attempt = 0; attempt < 100 && !ended; ++attempt) {
        FILE* geometry = popen("xdotool search --name '^Maz$' getwindowgeometry 2>/dev/null", "r");
        if (!geometry) return false;
        char line[512];
        bool found = false;
        while (!found && std::fgets(line, sizeof line, geometry))
            found = std::sscanf(line, " Position: %d,%d", &x, &y) == 2;
        pclose(geometry);
        if (found) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A hook beside the pack that runs `action` (Lua) on the second frame and
// then quits, once the file `until` exists when one is named: the run ends
// when the test has seen what it needs, however slowly the frames come.
void WriteSecondFrameHook(const fs::path& content, const std::string& action, const fs::path& until = {}) {
    std::ofstream(content / "Personal.lua")
        << "local frames, quitting = 0, false\n"
           "local function told()\n"
        << (until.empty() ? "    return true\n"
                          : "    local file = io.open('" + until.string() +
                                "')\n"
                                "    if file then file:close() end\n"
                                "    return file ~= nil\n")
        << "end\n"
           "gameTree:newChild({ class = 'GameNode', name = 'e2e_settings', onTick = function(self, ms)\n"
           "    frames = frames + 1\n"
           "    if frames == 2 then\n"
        << action
        << "\n    elseif frames > 2 and not quitting and told() then\n"
           "        quitting = true\n"
           "        KX.exitApp()\n"
           "    end\n"
           "end })\n";
}

// The hooks end these runs; the time is a safety net for a busy machine.
constexpr const char* kSettingsRunSeconds = "60";

TEST_F(MazGameStart, FullScreenAndBothVolumesAreKeptBetweenRunsAlsoAfterAKilledOne) {
    // The first start fills the screen. The player leaves full screen and
    // sets the music as the settings dialog stores it (KX.registry) and
    // the sound through the settings table, then quits.
    WriteSecondFrameHook(content,
                         "KX.registry.fullscreen = false\n"
                         "KX.registry.musicvolume = 0.3\n"
                         "KX.settings.soundvolume = 0.6");
    const RunResult first = TimedRun(folder.Path() / "first.png", kSettingsRunSeconds);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    Picture picture;
    ASSERT_TRUE(picture.Read(folder.Path() / "first.png"));
    int screenWidth = 0, screenHeight = 0;
    ASSERT_TRUE(ScreenSize(screenWidth, screenHeight));
    EXPECT_EQ(picture.width, screenWidth);
    EXPECT_EQ(picture.height, screenHeight);

    // Each later start is windowed at the command script's size with the
    // volumes the first run left, also after a run that ended without its
    // shutdown. A screen without room for that window and its frame (4
    // pixels a side, a caption of 23) gets it smaller, in the same shape.
    const bool room = screenWidth - 8 >= 1024 && screenHeight - 23 >= 768;
    const fs::path record = folder.Path() / "settings.txt";
    const fs::path seen = folder.Path() / "seen";
    auto expectWindowedWithTheVolumes = [&](const char* shot) {
        std::filesystem::remove(record);
        std::filesystem::remove(seen);
        WriteSecondFrameHook(content,
                             "local out = io.open('" + record.string() +
                                 "', 'w'); out:write(string.format('%.2f,%.2f,%s', KX.settings.musicvolume,"
                                 " KX.settings.soundvolume, tostring(KX.settings.fullscreen))); out:close()",
                             seen);
        RunResult run;
        std::atomic<bool> ended{false};
        std::thread running([&] {
            run = TimedRun(folder.Path() / shot, kSettingsRunSeconds);
            ended = true;
        });
        // Centred on the screen, once the game runs its frames.
        int x = -1, y = -1;
        const bool placed = WaitForWindowPosition(record, ended, x, y);
        KX::Test::WriteFile(seen, "");
        running.join();
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(placed) << shot;
        EXPECT_EQ(ReadFile(record), "0.30,0.60,false") << shot;
        Picture windowed;
        ASSERT_TRUE(windowed.Read(folder.Path() / shot));
        if (room) {
            EXPECT_EQ(windowed.width, 1024) << shot;
            EXPECT_EQ(windowed.height, 768) << shot;
        } else {
            EXPECT_LT(windowed.width, 1024) << shot;
            EXPECT_NEAR(windowed.width * 3.0 / 4.0, windowed.height, 1.0) << shot;
        }
        EXPECT_EQ(x, (screenWidth - windowed.width) / 2) << shot;
        EXPECT_EQ(y, (screenHeight - windowed.height) / 2) << shot;
    };
    expectWindowedWithTheVolumes("second.png");
    WriteSecondFrameHook(content, "os.exit(3)");
    EXPECT_EQ(TimedRun(folder.Path() / "killed.png", kSettingsRunSeconds).exitCode, 3);
    expectWindowedWithTheVolumes("last.png");
}

// A button's caption is drawn inside the button, where the hit test takes
// it to be: the frame with the caption differs from the frame without it
// only inside the button's rectangle. The button is the level start card's
// "play", opened by the map's first day.
TEST_F(MazGameStart, TheLevelStartCardsPlayCaptionIsDrawnInsideTheButton) {
    struct Shot {
        Picture picture;
        float x = 0, y = 0, w = 0, h = 0;  // the button, in units
    };
    const auto take = [this](bool caption, Shot& shot) {
        const fs::path rect = folder.Path() / "rect.txt";
        std::ofstream(content / "Personal.lua")
            << "local frames, asked, clock, openedAt, shotFrame = 0, false, 0, nil, nil\n"
               "gameTree:newChild({ class = 'GameNode', name = 'caption_probe', onTick = function(self, ms)\n"
               "    clock = clock + ms\n"
               // The splash hands the new player to the shift; the probe
               // goes on to the map and opens the first day's card.
               "    if not asked and scene and scene.name == 'game' then asked = true gotoScene('map') end\n"
               "    if scene and scene.name == 'map' then frames = frames + 1 end\n"
               "    if frames == 3 then\n"
               "        local day = scene:getChild('day_1')\n"
               "        day.onClick(day)\n"
               "        openedAt = clock\n"
               // Well after the card's pop-in on the game's clock, however
               // quickly the frames come; the button stands around its
               // middle.
               "    elseif openedAt and not shotFrame and clock - openedAt >= 1500 then\n"
               "        shotFrame = frames\n"
               "        local b = scene:getDialog('levelStart'):getChild('play')\n"
               "        local out = io.open('"
            << rect.string()
            << "', 'w')\n"
               "        out:write(b.screenX - b.width / 2, ' ', b.screenY - b.height / 2, ' ', b.width, ' ', "
               "b.height); out:close()\n"
            << (caption ? "" : "        b:setCaption('')\n") <<
            // The picture is the next frame's, however long a loaded
            // machine took to get here.
            "    elseif shotFrame and frames == shotFrame + 1 then\n"
            "        KX.exitApp()\n"
            "    end\n"
            "end })\n";
        const fs::path png = folder.Path() / (caption ? "caption.png" : "blank.png");
        const RunResult run = TimedRun(png, "90", KX::Test::kSteadyFrameMs);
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
    const double scale = with.picture.width / KX::Test::kUnitWidth;
    const int left = std::max(0, int((with.x - with.w / 2) * scale));
    const int right = std::min(with.picture.width, int((with.x + 1.5f * with.w) * scale));
    const int top = std::max(0, int((with.y - with.h / 2) * scale));
    const int bottom = std::min(with.picture.height, int((with.y + 1.5f * with.h) * scale));
    int inside = 0, outside = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint8_t* a = with.picture.Pixel(x, y);
            const uint8_t* b = without.picture.Pixel(x, y);
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 60) continue;
            const bool in = x >= with.x * scale && x < (with.x + with.w) * scale && y >= with.y * scale &&
                            y < (with.y + with.h) * scale;
            ++(in ? inside : outside);
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

// A point of the ward in units and the colour drawn there.
struct Sample {
    const char* what;
    int x, y;
    int red, green, blue;
};

// The picture fills the window's width.
void ExpectColours(const Picture& picture, std::initializer_list<Sample> samples) {
    const double scale = picture.width / KX::Test::kUnitWidth;
    for (const Sample& sample : samples) {
        const uint8_t* p = picture.Pixel(int(sample.x * scale), int(sample.y * scale));
        EXPECT_NEAR(p[0], sample.red, 12) << sample.what;
        EXPECT_NEAR(p[1], sample.green, 12) << sample.what;
        EXPECT_NEAR(p[2], sample.blue, 12) << sample.what;
    }
}

TEST_F(MazGameStart, TheMapLeadsToTheFirstDayOfTheWardWithItsFloorPropsAndVelmira) {
    // The hook writes down what the game scene built.
    const fs::path record = folder.Path() / "level.txt";
    WriteWardHook(content,
                  "if frames == 30 then\n"
                  "    local out = io.open('" +
                      record.string() +
                      "', 'w')\n"
                      "    out:write(scene.name, ',', levelDesc.levelFileName, ',', level.name, ',',\n"
                      "              tostring(level:getSpriteExt('velmirra') ~= nil), ',', tostring(event ~= nil))\n"
                      "    out:close()\n"
                      "end\n"
                      // The picture is of the day half a second after its opening
                      // cinematic, greeting and hints went, however long a loaded
                      // machine took to get there: until the shift runs, the view
                      // may still be zoomed on her greeting.
                      "if not level.isPlaying or scene:getDialog('cinematic') or scene:getDialog('DIALOG_HINT') then\n"
                      "    coveredAt = frames\n"
                      "end\n"
                      "if frames >= (coveredAt or 0) + 30 then KX.exitApp() end");
    const fs::path shot = folder.Path() / "ward.png";
    const RunResult run = TimedRun(shot, "120", KX::Test::kSteadyFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadFile(record), "game,ward_day1,ward,true,true") << run.output;
    const std::string log = LogText();
    EXPECT_EQ(log.find("Type not found"), std::string::npos) << log;
    EXPECT_EQ(log.find("outside the game's content"), std::string::npos) << log;

    // Points of the ward and the colour drawn there: the floor's
    // tiles, the bed's blanket, the plant's leaves, the desk's front, the
    // lamp on it, the dispenser's jug, the cabinet's drawer, and over each of
    // the two the stock counter, its last lit pip and the first dark one (4
    // of 5 and 3 of 5); the two tables' tops and the back of table2's fourth
    // chair, which no group of three or fewer takes. Velmira and the
    // patients walk about: their own tests sample them.
    Picture picture;
    ASSERT_TRUE(picture.Read(shot)) << run.output;
    ExpectColours(picture, {
                               {"floor", 600, 500, 0xa8, 0xd8, 0xc0},
                               {"bed", 480, 740, 0x2f, 0x63, 0xd0},
                               {"plant", 1830, 410, 0x2f, 0x9a, 0x48},
                               {"desk", 1060, 1110, 0x8a, 0x5a, 0x2b},
                               {"lamp", 908, 956, 0xf3, 0xc6, 0x23},
                               {"dispenser", 1612, 132, 0x7c, 0xc4, 0xee},
                               {"cabinet", 1200, 276, 0x4a, 0x65, 0x80},
                               {"dispenser stock 4", 1612, 52, 0x7b, 0xe0, 0x8a},
                               {"dispenser stock not 5", 1632, 52, 0x55, 0x60, 0x6a},
                               {"cabinet stock 3", 1252, 28, 0x7b, 0xe0, 0x8a},
                               {"cabinet stock not 4", 1272, 28, 0x55, 0x60, 0x6a},
                               {"table1", 1698, 860, 0xc9, 0x8a, 0x4b},
                               {"table2", 380, 1040, 0xc9, 0x8a, 0x4b},
                               {"the fourth chair of table2", 622, 1200, 0x6e, 0x43, 0x1a},
                           });
}

TEST_F(MazGameStart, TheWardsFirstDayIsBuiltInTaggedLayersWithItsObjectChainsAndLogsItsFirstSpawn) {
    // The hook writes down the built level, then lets the level's clock run
    // past the first spawn (1500 ms) and quits.
    const fs::path record = folder.Path() / "build.txt";
    WriteWardHook(content, R"(
        if frames == 30 then
            local out = io.open(')" +
                               record.string() + R"(', 'w')
            local function line(...) out:write(table.concat({ ... }, ' '), '\n') end
            local function children(node)
                local names, child = {}, node:firstChild()
                while child do
                    names[#names + 1] = tostring(child.name ~= '' and child.name or child.className)
                    child = child:getSibling()
                end
                return table.concat(names, ',')
            end
            local tags, layer = {}, level.gameLayer
            while layer do tags[#tags + 1] = layer:getTag(); layer = layer:getSibling() end
            line('layers', table.concat(tags, ','))
            line('ground', children(level.gameLayer:getSibling()))
            local desk = level:getSpriteExt('desk')
            line('desk', tostring(desk:getParent():getTag()), children(desk))
            line('phone', tostring(level:getSpriteExt('desk_phone')))
            for _, name in ipairs({ 'water_dispenser', 'pill_cabinet' }) do
                local o = level:getObject(name)
                line(name, o.className, tostring(o:getParent():getTag()), tostring(o.clickable),
                     o.stock .. '/' .. o.maxStock, tostring(o.displayStock))
            end
            line('triggers', tostring(level.triggerSystem:getParent():getTag()))
            local table1, table2 = level:getObject('table1'), level:getObject('table2')
            line('tables', table1.numChairs, table2.numChairs, table1.plateState, table2.plateState,
                 tostring(table1:allowWork(hero)))
            line('queue', level:getObject('table').className)
            local plant = level:getObject('plant')
            line('hero', hero.className, 'plant', plant.className, tostring(plant.upgradeMark))
            out:close()
        elseif level.elapsedTime > 1700 then
            KX.exitApp()
        end)");
    // The hook ends the run; the time is a safety net for a busy machine.
    const RunResult run = TimedRun(folder.Path() / "shot.png", "60", KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The layers tagged in order from the game layer, without the pre-shift
    // choice's two (no shop to offer, so the choice ended and took them),
    // and right behind the display's layer (3) the level's four untagged
    // corner widgets (the two skip buttons, the two click-to-continue
    // labels), and after the layers the manager of the greeting's
    // cinematic;
    // the grid and the entrance on the ground; the lamp and the papers on
    // the desk, the telephone between them in the chain but not shown on
    // this day; the tables with their chairs, empty before the first
    // patients come, and work at a table allowed by its class's base; the
    // waiting lines where patients queue for them; Velmira as the hero and
    // the plant, which the shop has not sold yet.
    EXPECT_EQ(ReadFile(record),
              "layers 0,1,2,3,0,0,0,0,4,7,8,9,10,11,0\n"
              "ground Grid,entrance_hall\n"
              "desk 0 desk_lamp,desk_papers\n"
              "phone nil\n"
              "water_dispenser IngredientButton 0 true 4/4 4\n"
              "pill_cabinet IngredientButton 0 true 3/3 3\n"
              "triggers 4\n"
              "tables 2 4 empty empty true\n"
              "queue TableQueue\n"
              "hero Hero plant MoodModifier false\n")
        << run.output;
    const std::string log = LogText();
    EXPECT_NE(log.find("Trigger spawn (first) at"), std::string::npos) << log;
}

// Velmira's scrubs, sampled 64 units above her feet (below the tray she
// holds); the picture fills the window's width.
bool ScrubsAt(const Picture& picture, int feetX, int feetY) {
    const double scale = picture.width / KX::Test::kUnitWidth;
    const uint8_t* p = picture.Pixel(int(feetX * scale), int((feetY - 64) * scale));
    return std::abs(p[0] - 0x2a) <= 12 && std::abs(p[1] - 0x9d) <= 12 && std::abs(p[2] - 0x8f) <= 12;
}

TEST_F(MazGameStart, VelmiraWalksInAndAScriptedClickSendsHerToWorkAtTheDispenserForWater) {
    // The hook writes down where she is on the first frame it runs, the
    // products the shift offers and her tray, and listens to the
    // dispenser's own work hooks; once she has walked in it clicks the
    // dispenser's middle the way the window reports a click. After her work
    // it writes down where she rests and, once the glass has had time to
    // fly onto the tray, what the tray holds.
    const fs::path record = folder.Path() / "walk.txt";
    WriteWardHook(content, R"(
        local dispenser = level:getObject('water_dispenser')
        local tray = level:getChild('tray')
        lines = lines or {}
        local function note(...) lines[#lines + 1] = table.concat({ ... }, ' ') end
        local function at() return string.format('%d %d %s', hero.x, hero.y, tostring(hero.state)) end
        local function onTray()
            local names = {}
            for _, product in ipairs(tray.products) do names[#names + 1] = product.name end
            return table.concat(names, ',')
        end
        if frames == 30 then
            stage = 'arriving'
            note('first', tostring(hero == level:getCharacter('velmirra')), tostring(hero.y > 1024))
            note('offers', table.concat(level.possibleProducts, ','))
            note('tray', tray.className, tostring(tray.maxSize), '[' .. onTray() .. ']')
            function dispenser:onWorkStart(task)
                note('work starts', at(), tostring(task.actor == hero))
                return self:cpp_onWorkStart(task)
            end
            local finish = dispenser.onWorkFinish
            function dispenser:onWorkFinish(task)
                note('work ends', at())
                finish(self, task)
                note('tray', '[' .. onTray() .. ']', dispenser.state)
                stage, doneAt = 'done', level.elapsedTime
            end
        end
        if stage == 'arriving' and not taskSystem:getScriptedAnimation('preShift') and hero.state == 'idle' then
            note('in', at())
            KX.postClick(1596, 200)
            stage = 'sent'
        elseif stage == 'done' and level.elapsedTime > doneAt + 1500 and dispenser.state == 'available' then
            note('rests', at())
            note('tray', '[' .. onTray() .. ']', dispenser.state)
            -- Where the screen shows the glass in the first slot (a little
            -- below the slot's centre) and the centres of the two empty
            -- slots: the slots lie 92 units apart.
            local glass, second, third = tray.products[1]:toGlobal(0, 7), tray.products[1]:toGlobal(92, 0),
                                         tray.products[1]:toGlobal(184, 0)
            note('slots', math.floor(glass.x), math.floor(glass.y), math.floor(second.x), math.floor(second.y),
                 math.floor(third.x), math.floor(third.y))
            local out = io.open(')" +
                               record.string() + R"(', 'w')
            out:write(table.concat(lines, '\n'), '\n')
            out:close()
            -- The run goes on for the frame of its last picture.
            stage = 'written'
            KX.exitApp()
        end)");
    // The hook ends the run; the time is a safety net for a busy machine.
    const fs::path shot = folder.Path() / "work.png";
    const RunResult run = TimedRun(shot, "60", KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = ReadFile(record);
    // She is the level's hero and starts below her spot, with her tray of
    // three slots empty; the shift offers the products of the dispenser's
    // and the cabinet's ingredients, and after them the Bandaid game that
    // the day's script adds. She reaches her spot (1551.5, 1024 in
    // the level, whose ward starts at x 189.5; she stands on whole units)
    // at rest; the click makes her walk to the dispenser's work position
    // (1785.5, 520), where the dispenser's own hooks see her work start and
    // end, and its end puts a glass of water on her tray, where it stays,
    // and sends the dispenser refilling until it is ready again; she rests
    // there afterwards.
    EXPECT_EQ(text.substr(0, text.find("slots ")),
              "first true true\n"
              "offers #pill,#water,#water#pill,#bandaid\n"
              "tray Tray 3 []\n"
              "in 1552 1024 idle\n"
              "work starts 1786 520 idle true\n"
              "work ends 1786 520 idle\n"
              "tray [#water] prepare\n"
              "rests 1786 520 idle\n"
              "tray [#water] available\n")
        << run.output;
    // The dispenser's work sent it refilling, and its timer made it ready
    // again: the station's own hooks wrote both changes.
    const std::string log = LogText();
    EXPECT_EQ(log.find("Type not found"), std::string::npos) << log;
    const size_t prepare = log.find("IngredientButton water_dispenser: prepare (scripted)");
    EXPECT_NE(prepare, std::string::npos) << log;
    EXPECT_NE(log.find("IngredientButton water_dispenser: available (timed)", prepare), std::string::npos) << log;

    // The last frame shows her in front of the dispenser and no longer on
    // her spot, and her tray, whose first slot holds the glass of water and
    // whose other two are still empty wells, each where the tray lays out
    // its slot.
    Picture picture;
    ASSERT_TRUE(picture.Read(shot)) << run.output;
    EXPECT_TRUE(ScrubsAt(picture, 1596, 520));
    EXPECT_FALSE(ScrubsAt(picture, 1362, 1024));
    const size_t slots = text.find("slots ");
    ASSERT_NE(slots, std::string::npos) << text;
    int glassX = 0, glassY = 0, secondX = 0, secondY = 0, thirdX = 0, thirdY = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + slots, "slots %d %d %d %d %d %d", &glassX, &glassY, &secondX, &secondY,
                          &thirdX, &thirdY),
              6)
        << text;
    ExpectColours(picture, {
                               {"water on the tray", glassX, glassY, 0x4a, 0xa8, 0xe8},
                               {"empty second slot", secondX, secondY, 0xb9, 0xc6, 0xcf},
                               {"empty third slot", thirdX, thirdY, 0xb9, 0xc6, 0xcf},
                           });
}

TEST_F(MazGameStart, TheWardsShiftClosesOnItsClockAndTheNextLevelLeadsBackToTheMap) {
    // The prelude cuts the shift's close to 3 s after its arrivals as the level file sets its
    // description (loading a level clears the old one first, so the new one
    // is a new global). The hook notes when the shift closes, goes on from
    // the level-done card once it takes input and notes the scene that
    // follows.
    const fs::path record = folder.Path() / "shift.txt";
    const std::string prelude = R"(
        setmetatable(_G, { __newindex = function(globals, key, value)
            if key == 'levelDesc' and type(value) == 'table' and type(value.values) == 'table' then
                value.values.closeDelay = 3000
            end
            rawset(globals, key, value)
        end }))";
    WriteWardHook(content,
                  R"(
        lines = lines or {}
        local function note(...) lines[#lines + 1] = table.concat({ ... }, ' ') end
        if frames == 30 then
            stage = 'playing'
            note('start', scene.name, tostring(level.levelDuration), tostring(level.isShiftClosed))
        elseif stage == 'playing' and scene.name == 'game' and level and level.isShiftClosed and not closed then
            closed = true
            note('closed', tostring(level.elapsedTime >= 3000))
        elseif stage == 'playing' and closed and not continued and scene:getChild('levelDone') then
            -- The result card takes input once its entrance is over (1.25 s);
            -- its button sits on its centre.
            if not cardSeen then
                cardSeen = frames
                note('dialog')
            end
            if frames >= cardSeen + 20 then
                continued = true
                local button = scene:getChild('levelDone'):getChild('score_window'):getChild('continue')
                KX.postClick(button.screenX, button.screenY)
            end
        elseif stage == 'playing' and scene.name == 'map' then
            note('then', scene.name)
            local out = io.open(')" +
                      record.string() + R"(', 'w')
            out:write(table.concat(lines, '\n'), '\n')
            out:close()
            stage = 'written'
            KX.exitApp()
        end)",
                  prelude);
    // The hook ends the run; the time is a safety net for a busy machine.
    const RunResult run = TimedRun(folder.Path() / "shift.png", "300", KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The shift's 3 s after its arrivals (its eight groups come in over
    // 78.5 s, one every 11 s after the first, so that a new player meets them
    // one or two at a time) starts open, closes once its clock has run out,
    // shows its result and, once the player goes on, hands over to the map,
    // since nothing was won.
    const std::string text = ReadFile(record);
    EXPECT_EQ(text.substr(0, text.find('\n')), "start game 81500 false") << run.output;
    EXPECT_NE(text.find("closed true\ndialog\n"), std::string::npos) << text << run.output;
    EXPECT_NE(text.find("then map\n"), std::string::npos) << text << run.output;
}

}  // namespace
