// When the demo's patients come, level by level, read from the level scripts
// without starting the game: a shift's length is its closing time after the
// last of its timed triggers, and its patients keep coming until close to
// that end, with no long lull between two arrivals, so that a player who is
// behind can still catch up and the shift's end is no dead time.

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

// The longest a ward stands without a new patient, and the most of a shift
// left after its last patient came in: time enough to see that one through.
constexpr int kLongestLullMs = 20000;
constexpr int kLongestTailMs = 30000;

// Answers "include" for a file that only adds to a level, "none" for a level
// without patients, else "<length> <last arrival> <longest lull> <lull's
// end>" in ms, as a player at the middle difficulty meets them: each trigger
// is due its delay after the latest one before it.
const char* const kSchedule = R"(
if type(levelDesc) ~= 'table' then return 'include' end
local latest, lastArrival, lull, lullEnd, arrivals = 0, 0, 0, 0, 0
for _, entry in ipairs(levelDesc.triggers or {}) do
    local due = latest + (tonumber(entry.delay) or 0)
    if entry.trigger == 'spawn' then
        if due - lastArrival > lull then lull, lullEnd = due - lastArrival, due end
        lastArrival = due
        arrivals = arrivals + 1
    end
    latest = math.max(latest, due)
end
if arrivals == 0 then return 'none' end
local length = latest + (tonumber(levelDesc.values and levelDesc.values.closeDelay) or 0)
return string.format('%d %d %d %d', length, lastArrival, lull, lullEnd)
)";

TEST(DemoArrivals, EveryShiftsPatientsComeUntilCloseToItsEndWithoutALongLull) {
    const fs::path content = KX::Test::ScriptTestState::SourcePath("content");
    int shifts = 0;
    for (const auto& file : fs::directory_iterator(content / "script/levels")) {
        if (file.path().extension() != ".lua") continue;
        const std::string name = file.path().stem().string();
        KX::Test::ScriptTestState lua;
        KX::Test::LoadLevel(lua, content, name);
        lua.Run(std::string("schedule = loadstring([==[") + kSchedule + "]==])");
        const std::string answer = lua.Run("return schedule()").ToString().Bytes();
        ASSERT_FALSE(answer.empty()) << name << lua.DebugText();
        if (answer == "include" || answer == "none") continue;
        int length = 0, last = 0, lull = 0, lullEnd = 0;
        ASSERT_EQ(std::sscanf(answer.c_str(), "%d %d %d %d", &length, &last, &lull, &lullEnd), 4) << answer;
        EXPECT_LE(length - last, kLongestTailMs)
            << name << ": the last patient comes at " << last << " ms of " << length;
        EXPECT_LE(lull, kLongestLullMs) << name << ": nobody comes for " << lull << " ms before " << lullEnd;
        ++shifts;
    }
    // The ward's days, challenges, dailies and the open day.
    EXPECT_GE(shifts, 12);
}

}  // namespace
