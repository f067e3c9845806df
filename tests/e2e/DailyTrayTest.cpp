// The ward's first daily shift in the built program: its shift starts with
// the challenge bar open on the broken-tray rule, and the level's own timed
// "challenge" trigger breaks the heroine's tray of three slots down to two
// and counts the break, with no script error on the way. A first order left
// waiting brings the spotlight on its table only with a hint that says what
// to do, and the spotlight goes with the hint.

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

TEST_F(DailyTray, TheSpotlightOnTheFirstOrderLeftWaitingComesAndGoesWithItsHint) {
    const fs::path record = folder.Path() / "spotlight.txt";
    // Nobody is served. Every hint is read for a few frames and clicked
    // away; the frames in which the spotlight darkens the ward without a
    // hint's words are counted, but for its fade once the hint has gone.
    KX::Test::WriteWardHook(game.content, R"(
        if not moved then
            moved = true
            lines, lit, dark, afterHint, words = {}, 0, 0, 0, {}
            challenges[1][1] = challenges[1][6]
        end
        if written or not level.isGamePlayLevel then return end
        local focus = level.getFocusLayer
        local hint = scene:getDialog('DIALOG_HINT')
        local text = hint and hint:getChild('tipText_Label')
        local said = text and text.text or ''
        if hint then
            hintFrames = (hintFrames or 0) + 1
            if said ~= '' and hint.visible and not words[said] then
                words[said] = true
                lines[#lines + 1] = 'hint ' .. said
            end
            if hintFrames % 20 == 0 then hint:close() end
        else
            hintFrames = 0
        end
        if focus and focus.visible and focus.alpha > 0.5 then
            lit = lit + 1
            if said == '' then
                afterHint = afterHint + 1
                if afterHint > 10 then dark = dark + 1 end
            else
                afterHint = 0
            end
        end
        if level.elapsedTime < 25000 then return end
        lines[#lines + 1] = 'lit ' .. lit
        lines[#lines + 1] = 'dark ' .. dark
)" + KX::Test::WriteLinesAndQuit(record),
                            KX::Test::ShiftFirst("ward_daily_challenge_1.lua"));
    const KX::Test::RunResult run =
        game.RunWithHints(folder.Path() / "spotlight.png", "120", 240, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    EXPECT_EQ(KX::Test::RecordField(text, "dark"), "0") << text;
    EXPECT_NE(KX::Test::RecordField(text, "lit"), "0") << text;
    EXPECT_NE(text.find("hint These patients have ordered and are waiting."), std::string::npos) << text;
    EXPECT_EQ(run.output.find("Script error"), std::string::npos) << run.output;
}

}  // namespace
