// The built program at the ward's two stations on the first day: a station
// emptied, by the raccoon or otherwise, fills up again by itself, a light of
// its counter at a time.

#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

using KX::Test::RecordField;

class WardStations : public KX::Test::GameCopyTest {
protected:
    WardStations() : GameCopyTest("maz_ward_stations") {}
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

}  // namespace
