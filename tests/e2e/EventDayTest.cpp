// The ward's open day in the built program: its rule breaks the stations
// in turn; the level script shows each broken one while the station itself
// is hidden and out of play; a click sends Velmira to mend it, the station
// comes back, and the mended stations complete the rule, with no script
// error on the way. And its second daily shift, which shows the rule that
// keeps products fresh on its bar.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

// Each test plays one special shift and judges it by a text record. It copies the wanted challenge
// into the first slot of the challenge table, and its Lua hook gathers lines from the running
// level until a condition ends the run. The test then compares named fields of that record, after
// checking the exit code, and searches the output for script errors.
class EventDay : public KX::Test::GameCopyTest {
protected:
    EventDay() : GameCopyTest("maz_event_day") {}
};

// Completion is read off the challenge bar: the hook keeps the first icon it sees and takes a
// different one as the rule completed. From frame 4000 it stops waiting and writes "completed
// false", so a rule that stays unfinished still leaves a record to compare.
TEST_F(EventDay, ABrokenStationIsShownMendedWithAClickAndBackAndTheMendsCompleteTheRule) {
    const fs::path record = folder.Path() / "event.txt";
    // The hook's body runs repeatedly, so moved limits the swap to one pass, while sawBreak and
    // sawBack note each change once. Equal minimum and maximum durations leave no spread in the
    // break time. A click waits until no mend animation is present, and the loop stops after one
    // station.
    KX::Test::WriteWardHook(game.content, std::string(KX::Test::kPlayerHelpers) + R"(
        -- The open day plays first, its stations quick to break.
        if not moved then
            moved = true
            lines = {}
            challenges[1][1] = challenges[2][5]
            challenges[1][1].breakDurationMin = 300
            challenges[1][1].breakDurationMax = 300
        end
        if written or not level.challengeManager or not challengeBar or not taskSystem then return end
        local dispenser, broken = level:getObject('water_dispenser'), level:getObject('water_dispenser_break')
        if not iconBefore then iconBefore = tostring(challengeBar.icon) end
        if not sawBreak and broken.visible then
            sawBreak = true
            lines[#lines + 1] = 'broken ' .. tostring(dispenser.visible) .. ' ' .. tostring(broken.clickable)
        end
        if sawBreak and not sawBack and not broken.visible then
            sawBack = true
            lines[#lines + 1] = 'back ' .. tostring(dispenser.visible)
        end
        for _, name in ipairs({ 'water_dispenser_break', 'pill_cabinet_break' }) do
            local item = level:getObject(name)
            if item.visible and not taskSystem:getScriptedAnimation('mend') then
                click(item)
                break
            end
        end
        local done = tostring(challengeBar.icon) ~= iconBefore
        if not done and frames < 4000 then return end
        lines[#lines + 1] = 'completed ' .. tostring(done)
)" + KX::Test::WriteLinesAndQuit(record),
                            KX::Test::ShiftFirst("ward_event_1.lua"));
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "event.png", "150", 200, KX::Test::kSteadyFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    // The dispenser's visibility comes first, then whether its broken form takes clicks, both read
    // on the pass that first shows the break.
    EXPECT_EQ(KX::Test::RecordField(text, "broken"), "false true") << text << run.output;
    // This line is written only after a break was seen, so a dispenser that stayed whole cannot
    // count as mended.
    EXPECT_EQ(KX::Test::RecordField(text, "back"), "true") << text;
    EXPECT_EQ(KX::Test::RecordField(text, "completed"), "true") << text;
    EXPECT_EQ(run.output.find("Script error"), std::string::npos) << run.output;
}

TEST_F(EventDay, TheSecondDailyShiftShowsItsFreshProductsRuleOnItsBar) {
    const fs::path record = folder.Path() / "fresh.txt";
    // Only passes with both the challenge manager and the bar present are counted. Text and open
    // state are read on pass 1, and the run ends on pass 120.
    KX::Test::WriteWardHook(game.content, R"(
        if not moved then
            moved = true
            lines = {}
            challenges[1][1] = challenges[2][6]
        end
        if written or not level.challengeManager or not challengeBar then return end
        shown = (shown or 0) + 1
        if shown == 1 then
            lines[#lines + 1] = 'text ' .. tostring(challengeBar:getChild({ 'text' }).text)
            lines[#lines + 1] = 'open ' .. tostring(challengeBar.isOpen)
        end
        -- The rule ticks a while before the program quits.
        if shown < 120 then return end
)" + KX::Test::WriteLinesAndQuit(record),
                            KX::Test::ShiftFirst("ward_daily_challenge_2.lua"));
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "fresh.png", "60", 120, KX::Test::kSteadyFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    EXPECT_EQ(KX::Test::RecordField(text, "text"), "Serve every product fresh") << text << run.output;
    EXPECT_EQ(KX::Test::RecordField(text, "open"), "true") << text;
    // This also catches errors raised in the passes after the bar was read.
    EXPECT_EQ(run.output.find("Script error"), std::string::npos) << run.output;
}

}  // namespace
