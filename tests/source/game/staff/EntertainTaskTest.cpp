// The entertain task: the helper goes to the table's entertain position, and
// works where it stands at anything that is not a table.

#include "source/game/staff/EntertainTask.h"

#include <gtest/gtest.h>

#include "tests/source/game/staff/HelperTaskFixture.h"

namespace {

using EntertainTaskTest = HelperTaskTest::HelperTaskFixture;

// Makes entertain tasks from Lua table text and reads back the target each one answers: a point
// for a table, an invalid target for another object. The second test hands such a task to a
// character and runs a single frame, to show that the invalid target means work on the spot.
TEST_F(EntertainTaskTest, TheTargetIsTheTablesEntertainPositionAndNoneAtAnythingElse) {
    AddTable("T", 100, 100, "entertainPosition = { x = 120, y = 80 }, workPos = { 90, 90 }");
    AddTable("U", 200, 100);
    Add("{ class = 'Object', name = 'lamp', x = 30, y = 30, workPos = { 30, 40 } }");

    const Target atTable = Make<EntertainTask>("EntertainTask", "{ target = T }")->GetWorkTarget();
    EXPECT_EQ(atTable.GetKind(), Target::Point);
    EXPECT_EQ(atTable.GetPosition().x, 120.0f);
    EXPECT_EQ(atTable.GetPosition().y, 80.0f);
    // Never set: the point (0, 0).
    const Target unset = Make<EntertainTask>("EntertainTask", "{ target = U }")->GetWorkTarget();
    EXPECT_EQ(unset.GetKind(), Target::Point);
    EXPECT_EQ(unset.GetPosition().x, 0.0f);
    EXPECT_EQ(unset.GetPosition().y, 0.0f);
    // The lamp has a workPos of its own, so the invalid target also shows that the task does not
    // fall back to it.
    EXPECT_FALSE(Make<EntertainTask>("EntertainTask", "{ target = lamp }")->GetWorkTarget().IsValid());
}

TEST_F(EntertainTaskTest, AtAnythingButATableTheWorkStartsWithoutAWalk) {
    Add("{ class = 'Object', name = 'lamp', x = 30, y = 30, workPos = { 30, 40 } }");
    Character* helper = AddCharacter("helper", 300, 300);
    const auto task = Make<EntertainTask>("EntertainTask", "{ target = lamp, duration = 1000 }", helper);
    // The helper stands at (300, 300), far from the lamp's (30, 40), yet one frame is enough to
    // have the work running with no walk before it.
    helper->UpdateTasks(16);
    EXPECT_TRUE(system->IsRunning(task.get()));
    EXPECT_EQ(helper->GetFirstLiveTask(), task);
}

}  // namespace
