// The scenario tests' guard against groups that never move on.

#include "tests/source/game/patients/GroupWatchdog.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

// Steps the watchdog by hand with made-up frame times against a 1000 ms limit, and checks when a
// count restarts and when it is reported.
class GroupWatchdogTest : public CmTest::ObjectFixture {
protected:
    KX::SmartPtr<CustomerGroup> group{new CustomerGroup()};
};

TEST_F(GroupWatchdogTest, AGroupStuckInOneStateFailsOnceAndAChangeOrALeaveRestartsTheCount) {
    group->SetName("stuck");
    GameTest::GroupWatchdog watchdog(1000);
    watchdog.Watch(group.Get());
    group->OverwriteState(CustomerGroupState::Thinking);
    watchdog.Advance(10);  // the change is seen
    watchdog.Advance(1000);
    // The count stands at 1000, which is still allowed; one more millisecond makes 1001 and fails.
    EXPECT_NONFATAL_FAILURE(watchdog.Advance(1), "'stuck' stuck in state Thinking");
    watchdog.Advance(5000);  // reported once only

    GameTest::GroupWatchdog fresh(1000);
    fresh.Watch(group.Get());
    fresh.Advance(900);
    group->OverwriteState(CustomerGroupState::Ordering);
    fresh.Advance(900);
    // The step before saw the change and only set the count to 0, so this one brings it to 900.
    fresh.Advance(900);
    group->OverwriteState(CustomerGroupState::Leaving);
    fresh.Advance(5000);
    group = nullptr;
    fresh.Advance(5000);
}

}  // namespace
