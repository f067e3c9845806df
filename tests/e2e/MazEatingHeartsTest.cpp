// The built program on the ward's first day, end to end under the virtual
// display: the hearts a group gains when it is served are drawn over its
// table while it eats.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

class MazEatingHearts : public KX::Test::GameCopyTest {
protected:
    MazEatingHearts() : GameCopyTest("maz_eating_hearts") {}
};

TEST_F(MazEatingHearts, AServedGroupsHeartsShowOverItsTableWhileItEats) {
    // Every group orders a glass of water. The player waits for the first
    // group that orders, clicks the dispenser once it is ready and she is
    // free, then the group's table. Once the group has eaten for 1.6 s
    // (its gained heart has popped in; the hearts stay shown 2.5 s) the hook
    // writes down where the table is on the screen and quits: the last
    // frame is the picture.
    const fs::path record = folder.Path() / "hearts.txt";
    KX::Test::WriteWardHook(game.content, R"(
        if frames == 30 then
            lines = {}
            level.generateOrderDescription = function(steps, size, group)
                return { class = 'Order', steps = { { '#water' } } }
            end
            local shows = level.onCustomerGroupStateEnter
            level.onCustomerGroupStateEnter = function(self, group, state)
                shows(self, group, state)
                if not served and state == 'Ordering' then served = group end
                if group == served and state == 'Eating' then eatingSince = level.elapsedTime end
            end
        end
        if not lines or written then return end
        local busy = taskSystem:getScriptedAnimation('preShift') or taskSystem:getScriptedAnimation('fetch') or
                     taskSystem:getScriptedAnimation('serve') or hero.state ~= 'idle'
        if served and served.state == 'Ordering' and not busy and level.elapsedTime >= (nextClick or 0) then
            nextClick = level.elapsedTime + 500
            local tray = level:getChild('tray')
            if #tray.products == 0 then
                if level:getObject('water_dispenser').state == 'available' then KX.postClick(1596, 200) end
                return
            end
            local middle = served.table:toGlobal(160, 96)
            KX.postClick(middle.x, middle.y)
        end
        if eatingSince and level.elapsedTime >= eatingSince + 1600 then
            local seat = served.table
            lines[#lines + 1] = string.format('table %s %d %d %d %d %d', seat.name, seat.screenX, seat.screenY,
                                              seat:getWidth(), seat:getHeight(), served.mood)
            lines[#lines + 1] = 'state ' .. served.state
            )" + KX::Test::WriteLinesAndQuit(record) +
                                              R"(
        end
        if level.elapsedTime > 90000 then
            lines[#lines + 1] = 'never served'
            )" + KX::Test::WriteLinesAndQuit(record) +
                                              R"(
        end)");
    const fs::path shot = folder.Path() / "hearts.png";
    // The hook ends the run; the time is a safety net for a busy machine.
    const KX::Test::RunResult run = game.TimedRun(shot, "240", 300, KX::Test::kSteadyFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    std::istringstream table(KX::Test::RecordField(text, "table"));
    std::string name;
    int left = 0, top = 0, width = 0, height = 0, mood = -1;
    ASSERT_TRUE(table >> name >> left >> top >> width >> height >> mood) << text << run.output;
    ASSERT_EQ(KX::Test::RecordField(text, "state"), "Eating") << text;

    // The row of nine hearts hangs where the order balloon was: centred on
    // the table's overhead spot at its left edge, over its top. Counted on
    // each side of that spot in a band well above the plates and the
    // patients' heads: golden hearts for an ecstatic group, red ones else.
    KX::Test::RgbPicture picture;
    ASSERT_TRUE(picture.Read(shot)) << run.output;
    const double scale = picture.width / KX::Test::kUnitWidth;
    const uint32_t heart = mood == 8 ? 0xf4b942 : 0xe03a4e;
    const auto heartPixels = [&](int fromX, int toX, int fromY, int toY) {
        int count = 0;
        for (int y = int(fromY * scale); y < int(toY * scale); ++y)
            for (int x = int(fromX * scale); x < int(toX * scale); ++x) {
                const uint8_t* p = picture.Pixel(x, y);
                bool near = true;
                for (int c = 0; c < 3; ++c)
                    near = near && std::abs(int(p[c]) - int((heart >> (16 - 8 * c)) & 0xFF)) <= 24;
                count += near;
            }
        return count;
    };
    const int bandTop = top - 300, bandBottom = top - 60;
    EXPECT_GE(heartPixels(left - 110, left, bandTop, bandBottom), 200) << text;
    EXPECT_GE(heartPixels(left, left + 110, bandTop, bandBottom), 200) << text;
}

}  // namespace
