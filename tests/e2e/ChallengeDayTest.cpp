// The ward's first challenge day in the built program: after the choice
// before it, passed by its continue button, its shift starts with the
// challenge bar open on the rule of the challenge table, whose text gives the
// goal, and a player who only clicks serves the groups that order (every one
// a glass of water and a pill) and rings up those that pay. The rule counts
// the served groups led by a child: the bar shows the check mark once the
// third of them is served, with no script error on the way.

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

TEST_F(ChallengeDay, TheBarOpensOnTheRuleAndServingThreeGroupsLedByAChildShowsItsCheckMark) {
    const fs::path record = folder.Path() / "challenge.txt";
    KX::Test::WriteWardHook(game.content,
                            std::string(KX::Test::kPlayerHelpers) + R"(
        -- The challenge day plays first: its challenge goes with it, before
        -- the shift starts.
        if not moved then
            moved = true
            lines = { 'started ' .. tostring(level.challengeManager ~= nil) }
            challenges[1][1] = challenges[1][2]
            level.generateOrderDescription = function()
                return { class = 'Order', steps = { { '#water', '#pill' } } }
            end
            childrenServed = 0
            local entered = level.onCustomerGroupStateEnter
            level.onCustomerGroupStateEnter = function(self, group, state)
                entered(self, group, state)
                local first = group.customers[1]
                if state == 'Eating' and first and first.traits == 'child' then childrenServed = childrenServed + 1 end
            end
        end
        if written or not level.challengeManager or not challengeBar then return end
        if not opened then
            opened = true
            lines[#lines + 1] = 'text ' .. tostring(challengeBar:getChild({ 'text' }).text)
            lines[#lines + 1] = 'open ' .. tostring(challengeBar.isOpen)
            lines[#lines + 1] = 'chooser ' .. tostring(chooserPassed == true) .. ' ' .. tostring(chooserShop == true)
            iconBefore = tostring(challengeBar.icon)
        end
        local done = tostring(challengeBar.icon) ~= iconBefore
        if done or level.elapsedTime > 99000 then
            lines[#lines + 1] = 'served ' .. childrenServed .. ' ' .. tostring(done)
)" + KX::Test::WriteLinesAndQuit(record) +
                                R"(
            return
        end
        local busy = taskSystem:getScriptedAnimation('preShift') or taskSystem:getScriptedAnimation('fetch') or
                     taskSystem:getScriptedAnimation('serve') or hero.state ~= 'idle'
        if busy or level.elapsedTime < (nextClick or 0) then return end
        nextClick = level.elapsedTime + 500
        for _, group in ipairs(groups()) do
            if group.state == 'Paying' then click(level:getObject('register')) return end
        end
        for _, group in ipairs(groups()) do
            if group.state == 'Ordering' then
                serveGroup(group, { { '#water', 'water_dispenser' }, { '#pill', 'pill_cabinet' } })
                return
            end
        end
)",
                            KX::Test::ShiftFirst("ward_challenge_1.lua"));
    // The hook ends the run; the time is a safety net for a busy machine.
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "challenge.png", "300", 360, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    ASSERT_EQ(KX::Test::RecordField(text, "started"), "false") << text;
    EXPECT_EQ(KX::Test::RecordField(text, "text"), "Serve 3 children") << text << run.output;
    EXPECT_EQ(KX::Test::RecordField(text, "open"), "true") << text;
    EXPECT_EQ(KX::Test::RecordField(text, "served"), "3 true") << text;
    // The day opens with the choice before it and the station shop's wares.
    EXPECT_EQ(KX::Test::RecordField(text, "chooser"), "true true") << text;
    EXPECT_EQ(run.output.find("Script error"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Type not found"), std::string::npos) << run.output;
}

// The ward's second challenge day: the same player serves the patients that
// order at their places (beds, the examination table, the waiting room and
// the like), each a glass of water and a pill; three served within a minute
// show the check mark.
TEST_F(ChallengeDay, ServingThreePatientsWithinAMinuteOnTheSecondChallengeDayShowsTheCheckMark) {
    const fs::path record = folder.Path() / "challenge2.txt";
    KX::Test::WriteWardHook(game.content,
                            std::string(KX::Test::kPlayerHelpers) + R"(
        if not moved then
            moved = true
            lines = {}
            challenges[1][1] = challenges[2][4]
            level.generateOrderDescription = function(steps, size, group)
                local order = { class = 'Order', steps = { { '#water', '#pill' } } }
                if group and group.playsWith then order.steps[2] = { group.playsWith } end
                return order
            end
        end
        if written or not level.challengeManager or not challengeBar then return end
        if not opened then
            opened = true
            lines[#lines + 1] = 'text ' .. tostring(challengeBar:getChild({ 'text' }).text)
            iconBefore = tostring(challengeBar.icon)
        end
        local done = tostring(challengeBar.icon) ~= iconBefore
        if done or level.elapsedTime > 115000 then
            lines[#lines + 1] = 'done ' .. tostring(done)
)" + KX::Test::WriteLinesAndQuit(record) +
                                R"(
            return
        end
        if hero.state ~= 'idle' or taskSystem:hasAnyTaskFor(hero) or level.elapsedTime < (nextClick or 0) then
            return
        end
        nextClick = level.elapsedTime + 500
        for _, group in ipairs(groups()) do
            if group.state == 'Ordering' and group.table then
                serveGroup(group, { { '#pill', 'pill_cabinet' }, { '#water', 'water_dispenser' } })
                return
            end
        end
)",
                            KX::Test::ShiftFirst("ward_challenge_2.lua"));
    const KX::Test::RunResult run =
        game.TimedRun(folder.Path() / "challenge2.png", "300", 360, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    EXPECT_EQ(KX::Test::RecordField(text, "text"), "Serve 3 patients within a minute") << text << run.output;
    EXPECT_EQ(KX::Test::RecordField(text, "done"), "true") << text;
    EXPECT_EQ(run.output.find("Script error"), std::string::npos) << run.output;
}

}  // namespace
