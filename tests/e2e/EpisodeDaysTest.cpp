// The ward's further days, which vary the first two: each opens as the first
// shift in the built program (two after the choice before them, passed by
// its continue button), every object its level names is made by the class
// it names, its patients come in, and its first seconds raise no script
// error.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

// How long of each shift is watched.
constexpr int kWatchMs = 5000;

class EpisodeDay : public KX::Test::GameCopyTest, public ::testing::WithParamInterface<const char*> {
protected:
    EpisodeDay() : GameCopyTest("maz_episode_day") {}
};

// Once the day's shift has run kWatchMs, the hook writes down the level's
// file, how many groups of patients came in and each named object's class as
// described and as made, and quits.
std::string WatchAction(const fs::path& record) {
    return R"(
        if written or not level or not level.gameLayer then return end
        groupsSeen = groupsSeen or {}
        local node = level.gameLayer:firstChild()
        while node do
            if node.className and node.className:find('CustomerGroup$') then groupsSeen[node] = true end
            node = node:getSibling()
        end
        if level.elapsedTime < )" +
           std::to_string(kWatchMs) + R"( then return end
        local groups = 0
        for _ in pairs(groupsSeen) do groups = groups + 1 end
        lines = { 'file ' .. tostring(levelDesc.levelFileName), 'groups ' .. groups,
                  'chooser ' .. tostring(chooserPassed == true) .. ' ' .. tostring(chooserShop == true) }
)" + KX::Test::kObjectLines +
           KX::Test::WriteLinesAndQuit(record);
}

TEST_P(EpisodeDay, OpensAsTheFirstShiftWithItsObjectsMadeAndItsPatientsComing) {
    const std::string day = GetParam();
    const fs::path record = folder.Path() / "day.txt";
    KX::Test::WriteWardHook(game.content, WatchAction(record), KX::Test::ShiftFirst(day + ".lua"));
    // The hook ends the run; the time is a safety net for a busy machine.
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "day.png", "120", 180, KX::Test::kSteadyFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    ASSERT_EQ(KX::Test::RecordField(text, "file"), day) << text << run.output;
    EXPECT_GE(std::stoi("0" + KX::Test::RecordField(text, "groups")), 2) << text;
    // The days that open with the choice pass it, with the station shop out.
    const bool chooses = day == "ward_challenge_1" || day == "ward_day3";
    EXPECT_EQ(KX::Test::RecordField(text, "chooser"), chooses ? "true true" : "false false") << text;

    EXPECT_GE(KX::Test::ExpectObjectsMadeAsDescribed(text), 15) << text;
    for (const std::string& output : {LogText(), run.output}) {
        EXPECT_EQ(output.find("Script error"), std::string::npos) << output;
        EXPECT_EQ(output.find("stack traceback"), std::string::npos) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(WardDays, EpisodeDay,
                         ::testing::Values("ward_challenge_1", "ward_day3", "ward_day4", "ward_daily_challenge_1",
                                           "ward_day5", "ward_day6", "ward_day7", "ward_challenge_2", "ward_event_1",
                                           "ward_daily_challenge_2"));

}  // namespace
