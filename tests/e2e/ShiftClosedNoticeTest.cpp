// The ward's first two days in the built program, cut short: when the clock
// runs out the shift-closed notice shows, and the day's own closing still
// sends home every patient group that was in the ward.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

class ShiftClosedNotice : public KX::Test::GameCopyTest {
protected:
    ShiftClosedNotice() : GameCopyTest("maz_shift_closed_notice") {}
};

TEST_F(ShiftClosedNotice, EachDayShowsTheNoticeAtClosingTimeAndSendsItsGroupsHome) {
    for (const char* day : {"ward_day1.lua", "ward_day2.lua"}) {
        SCOPED_TRACE(day);
        // Each day from a first start.
        fs::remove_all(folder.Path() / "save");
        const fs::path record = folder.Path() / (std::string(day) + ".txt");
        // The day plays first and closes 3 s after its last trigger.
        const std::string prelude = KX::Test::ShiftFirst(day) + R"(
            local dayFirst = getmetatable(_G).__newindex
            setmetatable(_G, { __index = getmetatable(_G).__index, __newindex = function(globals, key, value)
                if key == 'levelDesc' and type(value) == 'table' and type(value.values) == 'table' then
                    value.values.closeDelay = 3000
                end
                dayFirst(globals, key, value)
            end }))";
        KX::Test::WriteWardHook(game.content, R"(
            lines = lines or {}
            if written then return end
            if frames == 30 then lines[#lines + 1] = 'duration ' .. tostring(level.levelDuration) end
            if level.isShiftClosed and not closedAt then closedAt = frames end
            if closedAt and scene:getDialog('shift_close') and not noticed then
                noticed = true
                lines[#lines + 1] = 'notice'
            end
            if (closedAt and frames == closedAt + 5) or frames == 1500 then
                local staying, node = 0, level.gameLayer:firstChild()
                while node do
                    if node.className == 'CustomerGroup' and node.state ~= 'Leaving' then staying = staying + 1 end
                    node = node:getSibling()
                end
                lines[#lines + 1] = 'staying ' .. staying
)" + KX::Test::WriteLinesAndQuit(record) + R"(
            end)",
                                prelude);
        const KX::Test::RunResult run =
            game.TimedRun(folder.Path() / "closed.png", "200", 300, KX::Test::kQuickFrameMs);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string text = KX::Test::ReadFile(record);
        EXPECT_NE(text.find("notice\n"), std::string::npos) << text << run.output;
        EXPECT_EQ(KX::Test::RecordField(text, "staying"), "0") << text;
        EXPECT_EQ(run.output.find("Script error"), std::string::npos) << run.output;
    }
}

}  // namespace
