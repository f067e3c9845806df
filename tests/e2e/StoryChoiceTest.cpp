// The built program's choice in the second week's story part, end to end
// under the virtual display: once she has asked where to begin, the option
// chooser covers the window with its two buttons, each with its option's
// photo, and her question above them; either button plays its
// own branch (she walks off and says its words), the chooser fades away, and
// after her words the shift's gameplay part comes.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

// A hook that opens the second week's story part first, clicks its story
// balloons away, each once (noting its text), and, once the chooser has shown
// for a second, notes what it shows and presses the button of `option` (0
// quits with the chooser on screen instead); it quits once the gameplay part
// after the story has started.
std::string ChoiceHook(const fs::path& record, int option) {
    return "if choiceHooked then return end\nchoiceHooked = true\n" +
           KX::Test::ShiftFirst("ward_metagameroom_story.lua") + KX::Test::kPressTowardsShift + R"(
lines = {}
local option = )" +
           std::to_string(option) +
           R"(
local frames, onTheWay, shownAt, pressed, said, clicked, clickedAt = 0, true, nil, nil, {}, nil, 0
local function note(line) lines[#lines + 1] = line end
gameTree:newChild({ class = 'GameNode', name = 'choice_record', onTick = function(self, ms)
    frames = frames + 1
    if written or not scene or not scene.getDialog then return end
    if onTheWay then onTheWay = pressTowardsShift(frames) return end
    if skipCutScene() then return end
    local balloon = level and level.topLayer and level.topLayer:getChild('story_balloon')
    if balloon then
        local text = balloon:getChild('text')
        local words = text and text.text or ''
        if not said[words] then
            said[words] = true
            note('said ' .. words)
        end
        -- Once per balloon, unless it stays: a click more could land on the
        -- chooser that follows the last one.
        if balloon ~= clicked or frames > clickedAt + 10 then
            clicked, clickedAt = balloon, frames
            KX.postClick(balloon.screenX + 20, balloon.screenY + 20)
        end
        return
    end
    local chooser = scene:getChild('story_choice')
    if chooser and not shownAt then
        shownAt = frames
        note('shown ' .. tostring(level and level.isGamePlayLevel))
    end
    if shownAt and not pressed and frames >= shownAt + 10 then
        if option == 0 then
            note('shot yes')
)" + KX::Test::WriteLinesAndQuit(record) +
           R"(
            return
        end
        pressed = frames
        -- The buttons stand side by side at half the window's height.
        KX.postClick(KX.getUnitWidth() * (option == 1 and 0.25 or 0.75), KX.getUnitHeight() * 0.5)
        return
    end
    if pressed and not chooser and not gone then
        gone = true
        note('gone ' .. (frames - pressed))
    end
    if pressed and level and level.isGamePlayLevel then
        note('next ' .. tostring(level.name))
)" + KX::Test::WriteLinesAndQuit(record) +
           R"(
    end
end })
)";
}

class StoryChoice : public KX::Test::GameCopyTest {
protected:
    StoryChoice() : GameCopyTest("maz_story_choice") {}

    // Each run starts from a new player.
    std::string Run(int option) {
        fs::remove_all(folder.Path() / "save");
        fs::create_directories(folder.Path() / "save");
        fs::remove(record);
        std::ofstream(game.content / "Personal.lua") << ChoiceHook(record, option);
        const KX::Test::RunResult run = game.TimedRun(folder.Path() / "last.png", "150", 240, "100");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return KX::Test::ReadFile(record);
    }

    fs::path record = folder.Path() / "choice.txt";
};

TEST_F(StoryChoice, TheChoiceComesAfterHerQuestionInTheStoryPart) {
    const std::string text = Run(0);
    EXPECT_NE(text.find("said Where shall we begin"), std::string::npos) << text;
    EXPECT_EQ(KX::Test::RecordField(text, "shown"), "false") << text;
    EXPECT_EQ(KX::Test::RecordField(text, "shot"), "yes") << text;
    // As a player sees it: both buttons drawn at their full size in their
    // picture's teal (beside their photos and below the label), the ward
    // dimmed around them.
    KX::Test::RgbPicture shot;
    ASSERT_TRUE(shot.Read(folder.Path() / "last.png"));
    const double unit = shot.width / KX::Test::kUnitWidth;
    const auto teal = [](const uint8_t* p) { return p[1] > p[0] + 60 && p[2] > p[0] + 60; };
    const auto at = [&](double x, double y) { return shot.Pixel(static_cast<int>(x), static_cast<int>(y)); };
    for (double x : {0.25, 0.75}) {
        SCOPED_TRACE(x);
        const double middle = x * shot.width;
        for (const auto& [px, py] :
             {std::pair{middle - 0.15 * shot.width, 0.3 * shot.height},
              std::pair{middle + 0.15 * shot.width, 0.3 * shot.height}, std::pair{middle, 0.7 * shot.height}}) {
            const uint8_t* p = at(px, py);
            EXPECT_TRUE(teal(p)) << px << " " << py << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
        }
        // Above its label, the option's photo: a white frame around a
        // picture, no bare teal.
        int photo = 0, bare = 0;
        const double top = shot.height / 2.0 - 370 * unit, bottom = shot.height / 2.0 - 60 * unit;
        for (double py = top; py < bottom; py += 2)
            for (double px = middle - 150 * unit; px < middle + 150 * unit; px += 2) {
                const uint8_t* p = at(px, py);
                bare += teal(p);
                photo += !teal(p);
            }
        EXPECT_GT(photo, 20 * bare) << "the photo covers the place above the label";
    }
    // The question stays on screen above the buttons, in white letters.
    int letters = 0;
    for (int py = static_cast<int>(0.02 * shot.height); py < static_cast<int>(0.18 * shot.height); ++py)
        for (int px = static_cast<int>(0.05 * shot.width); px < static_cast<int>(0.95 * shot.width); ++px) {
            const uint8_t* p = shot.Pixel(px, py);
            letters += p[0] > 220 && p[1] > 220 && p[2] > 220;
        }
    EXPECT_GT(letters, 500) << "the question above the buttons";
    const uint8_t* floor = shot.Pixel(shot.width / 2, shot.height * 95 / 100);
    EXPECT_LT(std::max({floor[0], floor[1], floor[2]}), 100) << int(floor[0]) << " " << int(floor[1]);
}

TEST_F(StoryChoice, EitherButtonPlaysItsOwnBranchAndThenTheShiftComes) {
    const struct {
        int option;
        const char* words;
        const char* other;
    } branches[] = {{1, "said Fresh flowers", "said The medicine cabinet"},
                    {2, "said The medicine cabinet", "said Fresh flowers"}};
    for (const auto& branch : branches) {
        SCOPED_TRACE(branch.words);
        const std::string text = Run(branch.option);
        EXPECT_NE(text.find(branch.words), std::string::npos) << text;
        EXPECT_EQ(text.find(branch.other), std::string::npos) << text;
        EXPECT_FALSE(KX::Test::RecordField(text, "gone").empty()) << text;
        EXPECT_FALSE(KX::Test::RecordField(text, "next").empty()) << text;
    }
}

}  // namespace
