// The ward's first daily shift in the built program: its shift starts with
// the challenge bar open on the broken-tray rule, and the level's own timed
// "challenge" trigger breaks the heroine's tray of three slots down to two
// and counts the break, with no script error on the way.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

class DailyTray : public KX::Test::GameCopyTest {
protected:
    DailyTray() : GameCopyTest("maz_daily_tray") {}
};

TEST_F(DailyTray, TheTimedTriggerBreaksTheTrayUnderTheBrokenTrayRule) {
    const fs::path record = folder.Path() / "tray.txt";
    KX::Test::WriteWardHook(game.content, R"(
        -- The daily shift plays first: its challenge goes with it, before
        -- the shift starts.
        if not moved then
            moved = true
            lines = {}
            challenges[1][1] = challenges[1][6]
        end
        if written or not level.challengeManager or not challengeBar then return end
        local tray = level:getChild('tray')
        if not opened then
            opened = true
            lines[#lines + 1] = 'text ' .. tostring(challengeBar:getChild({ 'text' }).text)
            lines[#lines + 1] = 'before ' .. tostring(tray.maxSize)
            return
        end
        if level.elapsedTime < 32000 then return end
        lines[#lines + 1] = 'after ' .. tostring(tray.maxSize)
)" + KX::Test::WriteLinesAndQuit(record),
                            KX::Test::ShiftFirst("ward_daily_challenge_1.lua"));
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "tray.png", "120", 240, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    EXPECT_EQ(KX::Test::RecordField(text, "text"), "Keep serving when your tray breaks") << text << run.output;
    EXPECT_EQ(KX::Test::RecordField(text, "before"), "3") << text;
    EXPECT_EQ(KX::Test::RecordField(text, "after"), "2") << text << run.output;
    EXPECT_EQ(run.output.find("Script error"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Type not found"), std::string::npos) << run.output;
}

}  // namespace
