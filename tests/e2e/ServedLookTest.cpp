// The built program on the ward's first day: a group served a glass of water
// and a pill at its table has a glass of water and a cup with a pill in front
// of it while it takes them, not plates of food.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

class ServedLook : public KX::Test::GameCopyTest {
protected:
    ServedLook() : GameCopyTest("maz_served_look") {}
};

TEST_F(ServedLook, AGroupServedWaterAndAPillHasAGlassAndAPillCupInFrontOfIt) {
    // The first group to order asks for a glass of water and a pill, one
    // each. The player fetches both and serves its table; a moment after
    // the group starts on them and the floaters have gone, the hook writes where each thing in front
    // of a patient stands on the screen and quits, and the run writes its
    // last frame.
    const fs::path record = folder.Path() / "served.txt";
    KX::Test::WriteWardHook(game.content, std::string(KX::Test::kPlayerHelpers) + R"(
        if frames == 30 then
            level.generateOrderDescription = function(steps, size, group)
                return { class = 'Order', steps = { { '#water', '#pill' } } }
            end
        end
        if written or frames < 30 then return end
        if not served then
            for _, group in ipairs(groups()) do
                if group.state == 'Ordering' and group.table then served = group end
            end
            return
        end
        local busy = taskSystem:getScriptedAnimation('fetch') or taskSystem:getScriptedAnimation('serve') or
                     hero.state ~= 'idle'
        if served.state == 'Ordering' and not busy and level.elapsedTime >= (nextClick or 0) then
            nextClick = level.elapsedTime + 500
            serveGroup(served, { { '#water', 'water_dispenser' }, { '#pill', 'pill_cabinet' } })
        end
        if served.state == 'Eating' then
            eatingMs = (eatingMs or 0) + ms
            -- Once the floaters of the payment have risen away from the table.
            if eatingMs < 2500 then return end
            lines = {}
            local plates = served.table:getChild('PlatesNode')
            local plate = plates and plates:firstChild()
            while plate do
                lines[#lines + 1] = string.format('served %.1f %.1f', plate.screenX, plate.screenY)
                plate = plate:getSibling()
            end
            )" + KX::Test::WriteLinesAndQuit(record) +
                                              R"(
        end)");
    const fs::path shot = folder.Path() / "served.png";
    const KX::Test::RunResult run = game.TimedRun(shot, "200", 300, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);

    KX::Test::RgbPicture picture;
    ASSERT_TRUE(picture.Read(shot)) << run.output;
    const double pixelsPerUnit = picture.width / KX::Test::kUnitWidth;
    // Whether a pixel near the thing's middle has the colour: the glass's
    // water or the pill.
    const auto shows = [&](double x, double y, int red, int green, int blue) {
        const int reach = int(24 * pixelsPerUnit);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int px = int(x * pixelsPerUnit) + dx, py = int(y * pixelsPerUnit) + dy;
                if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
                const uint8_t* p = picture.Pixel(px, py);
                if (std::abs(p[0] - red) < 24 && std::abs(p[1] - green) < 24 && std::abs(p[2] - blue) < 24) return true;
            }
        return false;
    };
    std::istringstream in(text);
    int things = 0, glasses = 0, cups = 0;
    for (std::string line; std::getline(in, line);) {
        double x = 0, y = 0;
        if (std::sscanf(line.c_str(), "served %lf %lf", &x, &y) != 2) continue;
        ++things;
        glasses += shows(x, y, 0x4a, 0xa8, 0xe8);
        cups += shows(x, y, 0xe0, 0x52, 0x4f);
    }
    EXPECT_EQ(things, 2) << text << run.output;
    EXPECT_EQ(glasses, 1) << text;
    EXPECT_EQ(cups, 1) << text;
}

}  // namespace
