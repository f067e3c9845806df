// The built program's story cut-scenes and title cards, end to end under the
// virtual display: the first week's story part shows its title card, the
// first day opens with its cut-scene, whose skip control comes three seconds
// after loading and ends it as skipped; the second week's story part plays
// its own cut-scene before its title card.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

// A hook that takes the way to the first shift (so that cut-scenes on the way
// are skipped by their control), clicks story balloons away, and records the
// title cards it sees, the cut-scene's first picture, how many 100 ms frames
// after the window opened its skip control showed, and what the skip did.
std::string RecordingHook(const fs::path& record, const std::string& picture, const std::string& prelude = "") {
    return "if cineHooked then return end\ncineHooked = true\n" + prelude + KX::Test::kPressTowardsShift + R"(
lines = {}
local frames, onTheWay, cineAt, skippedAt, titles = 0, true, nil, nil, {}
gameTree:newChild({ class = 'GameNode', name = 'cine_record', onTick = function(self, ms)
    frames = frames + 1
    if written or not scene or not scene.getDialog then return end
    if onTheWay then onTheWay = pressTowardsShift(frames) end
    for episode = 1, 2 do
        local card = scene:getDialog('episode_title_' .. episode)
        if card and not titles[episode] then
            titles[episode] = true
            local header = card:getChild('header')
            lines[#lines + 1] = 'title' .. episode .. ' ' .. tostring(header and header.text)
        end
    end
    local balloon = level and level.topLayer and level.topLayer:getChild('story_balloon')
    if balloon then KX.postClick(balloon.screenX + 20, balloon.screenY + 20) end
    local window = scene:getDialog('cinematic')
    if window and not cineAt then cineAt = frames end
    if window and not skippedAt then
        if window:getChild(')" +
           picture + R"(') and not pictured then
            pictured = true
            lines[#lines + 1] = 'picture yes'
        end
        local skip = window:getChild('skipButton')
        if skip and skip:isVisible() then
            skippedAt = frames
            lines[#lines + 1] = 'skipAfter ' .. (frames - cineAt)
            KX.postClick(skip.screenX - 20, skip.screenY - 20)
        end
    elseif skippedAt and not window and not ended then
        ended = true
        lines[#lines + 1] = 'gone ' .. (frames - skippedAt)
        lines[#lines + 1] = 'skipped ' .. tostring(level and level.hasSkipStory)
    end
    if ended and (titles[1] or titles[2]) and frames > skippedAt + 5 then
        )" +
           KX::Test::WriteLinesAndQuit(record) + R"(
    end
end })
)";
}

class CinematicStory : public KX::Test::GameCopyTest {
protected:
    CinematicStory() : GameCopyTest("maz_cinematic_story") {}

    std::string Run(const std::string& hook) {
        std::ofstream(game.content / "Personal.lua") << hook;
        const KX::Test::RunResult run = game.TimedRun(folder.Path() / "last.png", "150", 240, "100");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        output = run.output;
        const fs::path logs = folder.Path() / "save/Quillfern/Games/Maz/log";
        if (fs::is_directory(logs))
            for (const auto& entry : fs::directory_iterator(logs)) output += KX::Test::ReadFile(entry.path());
        return KX::Test::ReadFile(record);
    }
    std::string output;  // the run's and its log's

    fs::path record = folder.Path() / "cinematic.txt";
};

TEST_F(CinematicStory, TheFirstWeekShowsItsTitleAndTheFirstDaysCutSceneIsSkippedByItsControl) {
    const std::string text = Run(RecordingHook(record, "nurse"));
    EXPECT_EQ(KX::Test::RecordField(text, "title1"), "Week 1") << text;
    EXPECT_EQ(KX::Test::RecordField(text, "picture"), "yes") << text;
    // About 3000 ms after the window opened: its loading takes a few frames.
    const int skipAfter = std::atoi(KX::Test::RecordField(text, "skipAfter").c_str());
    EXPECT_GE(skipAfter, 30) << text;
    EXPECT_LE(skipAfter, 36) << text;
    // Gone with the frame that took the click.
    const int gone = std::atoi(KX::Test::RecordField(text, "gone").c_str());
    EXPECT_GE(gone, 1) << text;
    EXPECT_LE(gone, 2) << text;
    EXPECT_EQ(KX::Test::RecordField(text, "skipped"), "true") << text;
    // The cut-scene runs over the story without pausing the level, and gives
    // back no pause at its end.
    EXPECT_EQ(output.find("pause count"), std::string::npos) << output;
}

TEST_F(CinematicStory, TheSecondWeeksStoryPartPlaysItsCutSceneBeforeItsTitleCard) {
    const std::string text = Run(RecordingHook(record, "plant", KX::Test::ShiftFirst("ward_metagameroom_story.lua")));
    EXPECT_EQ(KX::Test::RecordField(text, "picture"), "yes") << text;
    EXPECT_EQ(KX::Test::RecordField(text, "skipped"), "true") << text;
    EXPECT_EQ(KX::Test::RecordField(text, "title2").rfind("Week ", 0), 0u) << text;
}

}  // namespace
