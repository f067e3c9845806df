// The built program on the ward's first day, end to end under the virtual
// display: patients nobody serves lose their hearts and leave angry, and a
// table left dirty is wiped clean by the ward's cleaner.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

class MazMoodAndCleaning : public KX::Test::GameCopyTest {
protected:
    MazMoodAndCleaning() : GameCopyTest("maz_mood_cleaning") {}
};

// The words of the record's first line that starts with the word, without it.
std::vector<std::string> Words(const std::string& record, const std::string& word) {
    std::istringstream in(record);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(word + " ", 0) != 0) continue;
        std::istringstream words(line.substr(word.size() + 1));
        std::vector<std::string> found;
        for (std::string w; words >> w;) found.push_back(w);
        return found;
    }
    return {};
}

TEST_F(MazMoodAndCleaning, AnUnservedGroupLeavesAngryAndTheCleanerWipesADirtyTable) {
    // The copy's patients lose a heart every half second, with a tenth of
    // a second's rest after each. Once the shift has run for a second the
    // hook leaves a free table dirty; it writes down the first group that
    // leaves having lost hearts (its mood and state) and the table once it
    // is empty again (after how long, and where the cleaner stands), then
    // quits.
    const fs::path record = folder.Path() / "mood_cleaning.txt";
    KX::Test::WriteWardHook(game.content, R"(
        if frames == 30 then
            lines = {}
            level.values.moodDropTime = 500
            HeartBreakDelayTime = 100
            level.onCustomerGroupStateEntered = function(self, group, state)
                if state ~= 'Leaving' or angrySeen then return end
                -- Groups the waiting lines had no room for leave as they came.
                if group.mood ~= 7 then
                    angrySeen = true
                    lines[#lines + 1] = 'left ' .. tostring(group.mood) .. ' ' .. tostring(group.state)
                end
            end
        end
        if not lines or written then return end
        if not dirty and level.elapsedTime > 1000 then
            for _, name in ipairs({ 'table1', 'table2' }) do
                local candidate = level:getObject(name)
                if not dirty and not candidate.isOccupied then
                    dirty, dirtyAt = candidate, level.elapsedTime
                    candidate.plateState = 'dirty'
                    lines[#lines + 1] = 'dirty ' .. name .. ' ' .. candidate.plateState
                end
            end
        end
        if dirty and not cleanedAt and dirty.plateState == 'empty' then
            cleanedAt = level.elapsedTime
            local cleaner = level:getObject('cleaner')
            lines[#lines + 1] = 'cleaned ' .. dirty.name .. ' ' .. math.floor(cleanedAt - dirtyAt) .. ' ' ..
                                math.floor(cleaner.x) .. ' ' .. math.floor(cleaner.y)
        end
        if (angrySeen and cleanedAt) or level.elapsedTime > 60000 then
            )" + KX::Test::WriteLinesAndQuit(record) +
                                              R"(
        end)");
    const fs::path shot = folder.Path() / "mood_cleaning.png";
    // The hook ends the run; the time is a safety net for a busy machine.
    const KX::Test::RunResult run = game.TimedRun(shot, "240", 300, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);

    // A group nobody served lost every heart and left.
    EXPECT_EQ(Words(text, "left"), (std::vector<std::string>{"0", "Leaving"})) << text << run.output;

    // The free table went dirty and came back empty after the cleaner's
    // 2.5 s of wiping (and her walk there), with her within half a cell of its
    // wiping place (in the level, whose ward starts at x 189.5).
    const std::vector<std::string> dirty = Words(text, "dirty");
    ASSERT_EQ(dirty.size(), 2u) << text << run.output;
    EXPECT_EQ(dirty[1], "dirty");
    const std::vector<std::string> cleaned = Words(text, "cleaned");
    ASSERT_EQ(cleaned.size(), 4u) << text << run.output;
    EXPECT_EQ(cleaned[0], dirty[0]);
    EXPECT_GE(std::stoi(cleaned[1]), 2500) << text;
    const bool first = dirty[0] == "table1";
    EXPECT_NEAR(std::stoi(cleaned[2]), first ? 1747.5 : 669.5, 51) << text;
    EXPECT_NEAR(std::stoi(cleaned[3]), first ? 1180 : 1290, 51) << text;
}

}  // namespace
