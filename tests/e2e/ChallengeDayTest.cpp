// The ward's first challenge day in the built program: after the choice
// before it, passed by its continue button, its shift starts with the
// challenge bar open on the rule of the challenge table, whose text
// gives the goal, and each "challenge" trigger its script reports counts
// until the bar shows the rule done, with no script error on the way.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

class ChallengeDay : public KX::Test::GameCopyTest {
protected:
    ChallengeDay() : GameCopyTest("maz_challenge_day") {}
};

TEST_F(ChallengeDay, TheBarOpensOnTheRuleAndTheDaysTriggersCountItDone) {
    const fs::path record = folder.Path() / "challenge.txt";
    KX::Test::WriteWardHook(game.content, R"(
        -- The challenge day plays first: its challenge goes with it, before
        -- the shift starts.
        if not moved then
            moved = true
            lines = { 'started ' .. tostring(level.challengeManager ~= nil) }
            challenges[1][1] = challenges[1][2]
        end
        if written or not level.challengeManager or not challengeBar then return end
        if not opened then
            opened = true
            lines[#lines + 1] = 'text ' .. tostring(challengeBar:getChild({ 'text' }).text)
            lines[#lines + 1] = 'open ' .. tostring(challengeBar.isOpen)
            lines[#lines + 1] = 'chooser ' .. tostring(chooserPassed == true) .. ' ' .. tostring(chooserShop == true)
            iconBefore = tostring(challengeBar.icon)
            for i = 1, 6 do level:handleTrigger('challenge', { group = 'hook' }) end
            return
        end
        lines[#lines + 1] = 'iconChanged ' .. tostring(tostring(challengeBar.icon) ~= iconBefore)
)" + KX::Test::WriteLinesAndQuit(record),
                            KX::Test::ShiftFirst("ward_challenge_1.lua"));
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "challenge.png", "60", 120);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    ASSERT_EQ(KX::Test::RecordField(text, "started"), "false") << text;
    EXPECT_EQ(KX::Test::RecordField(text, "text"), "Serve 6 patients") << text << run.output;
    EXPECT_EQ(KX::Test::RecordField(text, "open"), "true") << text;
    // The day opens with the choice before it and the station shop's wares.
    EXPECT_EQ(KX::Test::RecordField(text, "chooser"), "true true") << text;
    EXPECT_EQ(KX::Test::RecordField(text, "iconChanged"), "true") << text;
    EXPECT_EQ(run.output.find("Script error"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Type not found"), std::string::npos) << run.output;
}

}  // namespace
