// The built program on the ward's first day, end to end under the virtual
// display: Velmira greets the first group of patients in a speech balloon
// over her head, which goes again by itself.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

class MazGreetingBalloon : public KX::Test::GameCopyTest {
protected:
    MazGreetingBalloon() : GameCopyTest("maz_greeting_balloon") {}
};

TEST_F(MazGreetingBalloon, VelmiraGreetsTheFirstGroupInABalloonOverHerHeadThatGoesByItself) {
    // Once the first group is in (1500 ms) and the balloon has popped in,
    // the hook writes down the balloon, its text, where its tip points and
    // where she stands; then it waits until the balloon has gone (it shows
    // for 3.5 s) and quits.
    const fs::path record = folder.Path() / "greeting.txt";
    KX::Test::WriteWardHook(game.content, R"(
        lines = lines or {}
        local balloon = hero.messageDialogs and hero.messageDialogs.WARD_GREETING
        if level.elapsedTime > 2000 and not seen then
            seen = true
            if balloon then
                local message = balloon:getChild('message')
                local tip = balloon:getChild('tip')
                local point = tip:toGlobal(0, tip:getHeight() - 38.625)
                lines[#lines + 1] = 'balloon ' .. balloon.className
                lines[#lines + 1] = 'text ' .. tostring(message.text)
                lines[#lines + 1] = string.format('tip %d %d', point.x, point.y)
                lines[#lines + 1] = string.format('feet %d %d', hero.screenX, hero.screenY)
            else
                lines[#lines + 1] = 'balloon none'
            end
        end
        if seen and (not balloon or level.elapsedTime > 8000) then
            lines[#lines + 1] = 'later ' .. tostring(balloon ~= nil)
            )" + KX::Test::WriteLinesAndQuit(record) +
                                              R"(
        end)");
    // The hook ends the run; the time is a safety net for a busy machine.
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "last.png", "120", 180, KX::Test::kSteadyFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    EXPECT_EQ(KX::Test::RecordField(text, "balloon"), "BalloonDialog") << text << run.output;
    EXPECT_EQ(KX::Test::RecordField(text, "text"), "Welcome! Take a seat, I'll be right with you.") << text;
    // The tip points at the top of her picture, above her feet.
    std::istringstream tip(KX::Test::RecordField(text, "tip")), feet(KX::Test::RecordField(text, "feet"));
    int tipX = 0, tipY = 0, feetX = 0, feetY = 0;
    ASSERT_TRUE(tip >> tipX >> tipY) << text;
    ASSERT_TRUE(feet >> feetX >> feetY) << text;
    EXPECT_NEAR(tipX, feetX, 60) << text;
    EXPECT_LT(tipY, feetY - 100) << text;
    EXPECT_EQ(KX::Test::RecordField(text, "later"), "false") << "she forgets it once it has gone: " << text;
}

}  // namespace
