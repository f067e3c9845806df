// The exit-all task: a signal to the level controller that leaves no task.

#include "source/game/staff/ExitAllCharactersTask.h"

#include <gtest/gtest.h>

#include "tests/source/game/staff/HelperTaskFixture.h"

namespace {

using ExitAllCharactersTaskTest = HelperTaskTest::HelperTaskFixture;

// Hands the task to a character and runs one frame. The start alone raises the flag on the shift
// and finishes the task, so neither list of the task system keeps it.
TEST_F(ExitAllCharactersTaskTest, StartingItRaisesTheControllersFlagAndLeavesNoTask) {
    Character* nurse = AddCharacter("nurse");
    const auto task = Make<ExitAllCharactersTask>("ExitAllCharactersTask", "{}", nurse);
    ASSERT_TRUE(task);
    EXPECT_FALSE(shift->GetExitAllCharacters());
    nurse->UpdateTasks(16);
    EXPECT_TRUE(shift->GetExitAllCharacters());
    EXPECT_TRUE(system->GetRunningTasks().IsEmpty());
    EXPECT_TRUE(system->GetWaitingTasks().IsEmpty());
    EXPECT_FALSE(nurse->GetFirstLiveTask());
    // The local pointer keeps the task alive, so its flag can still be read.
    EXPECT_TRUE(task->IsDoneFlag());
}

}  // namespace
