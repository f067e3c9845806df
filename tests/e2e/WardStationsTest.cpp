// The built program at the ward's two stations on the first day: a station
// emptied, by the raccoon or otherwise, fills up again by itself, a light of
// its counter at a time; and a station she has just worked at, refilling while
// the pointer still rests on it (so that it glows), is drawn as itself, full
// screen on the test display and in a window of 1024 x 768, not as a blank
// white box.

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/SaveDataFile.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

using KX::Test::RecordField;

class WardStations : public KX::Test::GameCopyTest {
protected:
    WardStations() : GameCopyTest("maz_ward_stations") {}

    // The first start leaves full screen for the game's own window.
    void StartWindowed() {
        const fs::path saves = folder.Path() / "save/Quillfern/Games/Maz";
        fs::create_directories(saves);
        KX::Test::ScriptTestState lua;
        lua.Run("windowedSettings = { fullscreen = false, shutdowncorrect = true }");
        ASSERT_TRUE(KX::SaveDataFile::Write(lua.State(), lua.State()->GetGlobals().Get("windowedSettings"),
                                            KX::utf8string("KX.registry"),
                                            KX::utf8string((saves / "registry.lua").string()), true));
    }
};

// The lights of both stations on a record line: the dispenser's, then the
// cabinet's.
struct Stocks {
    int dispenser = -1, cabinet = -1;
};

Stocks StocksOf(const std::string& record, const std::string& key) {
    Stocks stocks;
    std::istringstream(RecordField(record, key)) >> stocks.dispenser >> stocks.cabinet;
    return stocks;
}

TEST_F(WardStations, AnEmptiedStationFillsUpAgainALightAtATime) {
    // The raccoon raids the dispenser until its stock is gone; the moment
    // it is, the hook empties the cabinet the same way (its stock and the
    // lights of its counter) and writes the lights of both then, 6 s after
    // and 20 s after.
    const fs::path record = folder.Path() / "stock.txt";
    KX::Test::WriteWardHook(game.content, R"(
        if written then return end
        local dispenser, cabinet = level:getObject('water_dispenser'), level:getObject('pill_cabinet')
        local function shown() return dispenser.displayStock .. ' ' .. cabinet.displayStock end
        if not emptiedAt then
            if not level.isPlaying then return end
            lines = lines or { 'before ' .. shown() }
            if dispenser.stock > 0 then return end
            while cabinet.stock > 0 do
                cabinet:decStock(1)
                cabinet:decDisplayStock(1)
            end
            lines[#lines + 1] = 'emptied ' .. shown()
            emptiedAt = level.elapsedTime
            return
        end
        local since = level.elapsedTime - emptiedAt
        if since >= 6000 and not halfway then
            halfway = true
            lines[#lines + 1] = 'after6 ' .. shown()
        end
        if since < 20000 then return end
        lines[#lines + 1] = 'after20 ' .. shown()
        )" + KX::Test::WriteLinesAndQuit(record) +
                                              R"(
    )");
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "last.png", "200", 300, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    const Stocks before = StocksOf(text, "before"), emptied = StocksOf(text, "emptied");
    const Stocks halfway = StocksOf(text, "after6"), after = StocksOf(text, "after20");
    ASSERT_GT(before.dispenser, 1) << text << run.output;
    ASSERT_GT(before.cabinet, 1) << text;
    EXPECT_EQ(emptied.dispenser, 0) << text;
    EXPECT_EQ(emptied.cabinet, 0) << text;
    // Some lights are back, not all at once.
    EXPECT_GT(halfway.dispenser, 0) << text;
    EXPECT_LT(halfway.dispenser, before.dispenser) << text;
    EXPECT_GT(halfway.cabinet, 0) << text;
    EXPECT_LT(halfway.cabinet, before.cabinet) << text;
    // And in the end every one.
    EXPECT_EQ(after.dispenser, before.dispenser) << text;
    EXPECT_EQ(after.cabinet, before.cabinet) << text;
}

// The share of the station's place on the screen (inside its edges) drawn
// near white, from the run's last frame and the hook's record of where the
// station stands ("place": left, top, right, bottom, the screen's width, in
// units).
double NearWhiteShare(const fs::path& shot, const std::string& record, std::string& why) {
    double left = 0, top = 0, right = 0, bottom = 0, unitWidth = 0;
    std::istringstream(RecordField(record, "place")) >> left >> top >> right >> bottom >> unitWidth;
    KX::Test::RgbPicture picture;
    if (!(unitWidth > 0) || !(right > left) || !picture.Read(shot)) {
        why = "no place or no picture: " + record;
        return -1;
    }
    const double pixelsPerUnit = picture.width / unitWidth;
    // A tenth in from each edge: the heroine's head and her "!" may stand
    // over the lower part.
    const double insetX = (right - left) * 0.1, insetY = (bottom - top) * 0.1;
    int white = 0, all = 0;
    for (int y = int((top + insetY) * pixelsPerUnit); y < int((bottom - insetY) * pixelsPerUnit); ++y)
        for (int x = int((left + insetX) * pixelsPerUnit); x < int((right - insetX) * pixelsPerUnit); ++x) {
            if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
            const uint8_t* p = picture.Pixel(x, y);
            ++all;
            if (p[0] >= 240 && p[1] >= 240 && p[2] >= 240) ++white;
        }
    why = "in a picture of " + std::to_string(picture.width) + " x " + std::to_string(picture.height);
    return all > 0 ? double(white) / all : -1;
}

TEST_F(WardStations, AStationRefillingUnderThePointerIsDrawnAsItselfNotAsAWhiteBox) {
    for (const bool windowed : {false, true}) {
        if (windowed) StartWindowed();
        for (const char* station : {"water_dispenser", "pill_cabinet"}) {
            SCOPED_TRACE(std::string(station) + (windowed ? " in a window of 1024 x 768" : " full screen"));
            // Once she stands idle at her spot, the player clicks the station
            // and leaves the pointer on it; once her work there is done and
            // the station refills, the hook writes where the station stands
            // and quits, and the run writes its last frame.
            const fs::path record = folder.Path() / "place.txt";
            fs::remove(record);
            KX::Test::WriteWardHook(game.content, std::string("local name = '") + station + R"('
                if written then return end
                local target = level:getObject(name)
                -- A click that a tutorial note took is given again.
                local waiting = target.state == 'available' and not taskSystem:getScriptedAnimation('fetch')
                if not clickedAt or waiting and level.elapsedTime - clickedAt > 2000 then
                    if not level.isPlaying or hero.state ~= 'idle' or target.state ~= 'available' or
                       taskSystem:getScriptedAnimation('preShift') then
                        return
                    end
                    clickedAt = level.elapsedTime
                    KX.postClick(target.screenX + target:getWidth() / 2, target.screenY + target:getHeight() / 2)
                    return
                end
                if target.state ~= 'prepare' then return end
                -- The glow has come up.
                refillingMs = (refillingMs or 0) + ms
                if refillingMs < 500 then return end
                lines = { string.format('place %.1f %.1f %.1f %.1f %.1f', target.screenX, target.screenY,
                                        target.screenX + target:getWidth(), target.screenY + target:getHeight(),
                                        KX.getUnitWidth()) }
                )" + KX::Test::WriteLinesAndQuit(record) +
                                                      R"(
            )");
            const fs::path shot = folder.Path() / (std::string(station) + (windowed ? "_window.png" : "_full.png"));
            const KX::Test::RunResult run = game.TimedRun(shot, "200", 300, KX::Test::kQuickFrameMs);
            ASSERT_EQ(run.exitCode, 0) << run.output;
            std::string why;
            const double share = NearWhiteShare(shot, KX::Test::ReadFile(record), why);
            ASSERT_GE(share, 0.0) << why << run.output;
            EXPECT_LT(share, 0.25) << why << "; the picture is " << shot;
        }
    }
}

}  // namespace
