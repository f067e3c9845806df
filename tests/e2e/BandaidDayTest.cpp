// The ward's first day in the built program: the group that comes for the
// Bandaid game orders it, and when Velmira is sent to its table the
// minigame frame opens on that game. The player sends every other group
// home as it orders, so that the group finds a free table.

#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

class BandaidDay : public KX::Test::GameCopyTest {
protected:
    BandaidDay() : GameCopyTest("maz_bandaid_day") {}
};

TEST_F(BandaidDay, TheGroupThatComesForTheBandaidOrdersItAndServingItOpensTheGame) {
    const fs::path record = folder.Path() / "bandaid.txt";
    KX::Test::WriteWardHook(game.content, std::string(KX::Test::kPlayerHelpers) + R"(
        lines = lines or {}
        if written then return end
        for _, g in ipairs(groups()) do
            if g.ordersBandaid then
                local frame = scene:getDialog('MINIGAME_' .. g.name)
                if frame then
                    lines[#lines + 1] = 'header ' .. tostring(frame:getChild({ 'header' }).text)
)" + KX::Test::WriteLinesAndQuit(record) + R"(
                    return
                end
                if g.state == 'Ordering' and g.order and not sent then
                    sent = true
                    lines[#lines + 1] = 'ordered ' .. tostring(g.order:countProduct('#bandaid'))
                    click(g.table)
                end
            elseif g.state == 'Ordering' then
                g:leave(false)
            end
        end
        if frames > 1500 then
            lines[#lines + 1] = 'header none'
)" + KX::Test::WriteLinesAndQuit(record) + R"(
        end
)");
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "bandaid.png", "200", 300, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    EXPECT_EQ(KX::Test::RecordField(text, "ordered"), "1") << text;
    EXPECT_EQ(KX::Test::RecordField(text, "header"), "Cover the scratches") << text << run.output;
    EXPECT_EQ(run.output.find("Script error"), std::string::npos) << run.output;
}

// A new player, the hints left on (each note clicked away as it opens): once
// the group that comes for the Bandaid game orders it, an arrow points at its
// table, where a click starts the game; it stands over the table, above the
// balloon there.
TEST_F(BandaidDay, ANewPlayerIsPointedAtTheTableOfThePatientWhoComesForTheGame) {
    const fs::path record = folder.Path() / "arrow.txt";
    KX::Test::WriteWardHook(game.content, std::string(KX::Test::kPlayerHelpers) + R"(
        lines = lines or {}
        if written then return end
        local note = scene and scene:getDialog('DIALOG_HINT')
        if note then note:close() end
        for _, g in ipairs(groups()) do
            if g.ordersBandaid then
                local arrow = level.topLayer:getChild('make #bandaid')
                if g.state == 'Ordering' and arrow and g.table then
                    local seat = g.table
                    lines[#lines + 1] = table.concat({ 'arrow', arrow.screenX, arrow.screenY, 'table', seat.screenX,
                                                       seat.screenY, seat.screenX + seat:getWidth() }, ' ')
)" + KX::Test::WriteLinesAndQuit(record) + R"(
                    return
                end
            elseif g.state == 'Ordering' then
                g:leave(false)
            end
        end
        if frames > 1500 then
            lines[#lines + 1] = 'arrow none'
)" + KX::Test::WriteLinesAndQuit(record) + R"(
        end
)");
    const KX::Test::RunResult run = game.RunWithHints(folder.Path() / "arrow.png", "200", 300, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    // "<x> <y> table <left> <top> <right>"
    std::istringstream arrow(KX::Test::RecordField(text, "arrow"));
    std::string word;
    double x = 0, y = 0, left = 0, top = 0, right = 0;
    ASSERT_TRUE(arrow >> x >> y >> word >> left >> top >> right) << text;
    EXPECT_GE(x, left) << text;
    EXPECT_LE(x, right) << text;
    EXPECT_LT(y, top) << text;
}

}  // namespace
