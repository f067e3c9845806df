// The built program on the ward's first day, end to end under the virtual
// display: the raccoon on its rails comes in from the corridor, stops in the
// corner, raids the water dispenser one glass at a time until it is empty
// and leaves the way it came, while the player does nothing.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

class MazOnRailsScenery : public KX::Test::GameCopyTest {
protected:
    MazOnRailsScenery() : GameCopyTest("maz_on_rails") {}
};

TEST_F(MazOnRailsScenery, TheRaccoonVisitsItsWaypointsInOrderAndEmptiesTheDispenserOneStealAtATime) {
    // The hook writes down each waypoint the raccoon comes to stand on and
    // each stock the dispenser shows, as they change, and when the tip
    // opened; once the raccoon is back at the door after its
    // raid, it quits.
    const fs::path record = folder.Path() / "raccoon.txt";
    KX::Test::WriteWardHook(game.content, R"(
        if written then return end
        lines = lines or {}
        local raccoon = level:getObject('raccoon')
        local dispenser = level:getObject('water_dispenser')
        if not raccoon or not dispenser then return end
        for _, name in ipairs({ 'raccoon_door', 'raccoon_corner', 'raccoon_dispenser' }) do
            local stop = level:getObject(name)
            -- A walk ends on the whole unit nearest its waypoint.
            local there = math.abs(raccoon.x - stop.x) <= 1 and math.abs(raccoon.y - stop.y) <= 1
            if there and name ~= lastStop then
                lastStop = name
                lines[#lines + 1] = 'at ' .. name
                raided = raided or name == 'raccoon_dispenser'
            end
        end
        -- The raccoon's tip opens as the hint dialog with its text.
        local hint = scene:getDialog('DIALOG_HINT')
        local label = hint and hint:getChild('tipText_Label')
        if label and label.text == texts.RACCOON_TIP and not tipShown then
            tipShown = true
            lines[#lines + 1] = 'raccoon tip'
        end
        if dispenser.stock ~= lastStock then
            lastStock = dispenser.stock
            lines[#lines + 1] = 'stock ' .. lastStock
        end
        if (raided and lastStop == 'raccoon_door') or level.elapsedTime > 80000 then
            )" + KX::Test::WriteLinesAndQuit(record) +
                                              R"(
        end)");
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "raccoon.png", "200", 300, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);

    std::vector<std::string> stops;
    std::vector<int> stocks;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("at ", 0) == 0) stops.push_back(line.substr(3));
        if (line.rfind("stock ", 0) == 0) stocks.push_back(std::stoi(line.substr(6)));
    }
    const std::vector<std::string> expectedStops = {"raccoon_door", "raccoon_corner", "raccoon_dispenser",
                                                    "raccoon_door"};
    EXPECT_EQ(stops, expectedStops) << text << run.output;
    // Full at the start, then one glass less with each steal down to none.
    ASSERT_GE(stocks.size(), 5u) << text;
    const std::vector<int> raid(stocks.begin(), stocks.begin() + 5);
    EXPECT_EQ(raid, (std::vector<int>{4, 3, 2, 1, 0})) << text;
    // The steals happened while it stood at the dispenser.
    const size_t atDispenser = text.find("at raccoon_dispenser");
    const size_t firstSteal = text.find("stock 3");
    const size_t lastSteal = text.find("stock 0");
    const size_t leftAgain = text.rfind("at raccoon_door");
    EXPECT_LT(atDispenser, firstSteal) << text;
    EXPECT_LT(lastSteal, leftAgain) << text;
    const size_t tip = text.find("raccoon tip");
    ASSERT_NE(tip, std::string::npos) << text;
    EXPECT_LT(atDispenser, tip) << text;
}

}  // namespace
