// The ward's further days, which vary the first two: each shift of the
// episode list but those two opens as the first shift in the built program
// (those the list does not mark skipChooser after the choice before them,
// passed by its continue button), every object its level names is made by
// the class it names, its patients come in, and its first seconds raise no
// script error.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

// How long of each shift is watched.
constexpr int kWatchMs = 5000;

// The shifts of the episode list but the first two days.
std::vector<KX::Test::EpisodeShift> FurtherDays() {
    std::vector<KX::Test::EpisodeShift> days;
    for (const KX::Test::EpisodeShift& shift : KX::Test::EpisodeShifts())
        if (shift.level != "ward_day1" && shift.level != "ward_day2") days.push_back(shift);
    return days;
}

std::vector<std::string> FurtherDayNames() {
    std::vector<std::string> names;
    for (const KX::Test::EpisodeShift& day : FurtherDays()) names.push_back(day.level);
    // Listed, not dropped: an episode list that cannot be read fails a run.
    if (names.empty()) names.push_back("episode list unread");
    return names;
}

class EpisodeDay : public KX::Test::GameCopyTest, public ::testing::WithParamInterface<std::string> {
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
    bool chooses = false;
    for (const KX::Test::EpisodeShift& listed : FurtherDays()) chooses |= listed.level == day && listed.opensWithChoice;
    EXPECT_EQ(KX::Test::RecordField(text, "chooser"), chooses ? "true true" : "false false") << text;

    EXPECT_GE(KX::Test::ExpectObjectsMadeAsDescribed(text), 15) << text;
    for (const std::string& output : {LogText(), run.output}) {
        EXPECT_EQ(output.find("Script error"), std::string::npos) << output;
        EXPECT_EQ(output.find("stack traceback"), std::string::npos) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(WardDays, EpisodeDay, ::testing::ValuesIn(FurtherDayNames()));

}  // namespace
