// The hero's work at a group, at a member or at its table, opens a fresh
// record for the bonuses of the coming hand-over, unless the work only ends
// the visit.

#include <gtest/gtest.h>

#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace {

namespace State = CustomerGroupState;

class CustomerGroupWorkStartTest : public GroupTest::GroupFixture {};

TEST_F(CustomerGroupWorkStartTest, WorkAtAMemberOrTheTableOpensAFreshBonusRecordUnlessItEndsTheVisit) {
    struct Case {
        const KX::utf8string& state;
        bool atTable;
        bool opens;
    };
    for (const Case& c :
         {Case{State::Ordering, false, true}, Case{State::Ordering, true, true}, Case{State::Eating, true, true},
          Case{State::WaitingForTableClick, false, false}, Case{State::WaitingForTableClick, true, false}}) {
        CustomerGroup* group = Group(1);
        group->OverwriteState(c.state);
        // A record left over from earlier work is replaced, never kept.
        shift->BeginPendingBonuses();
        PendingBonuses* earlier = shift->GetPendingBonuses();
        EXPECT_TRUE(c.atTable ? group->OnTableWorkStart(nullptr) : group->OnWorkStart(nullptr)) << c.state.Bytes();
        EXPECT_EQ(shift->GetPendingBonuses() != earlier, c.opens) << c.state.Bytes() << " " << c.atTable;
    }
}

}  // namespace
