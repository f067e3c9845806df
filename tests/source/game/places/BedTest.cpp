// The bed: turning dirty with its trigger, hook and own overhead, the
// exclamation over a dirty bed, which state a reset leaves, when it needs
// cleaning, and the figure of the patient lying in it.

#include "source/game/places/Bed.h"

#include <gtest/gtest.h>

#include <string>

#include "source/game/patients/CustomerGroupStates.h"
#include "tests/source/game/places/TableTestSupport.h"

namespace {

// Puts one bed through its states and checks what it announces, shows and asks for. SetUp makes
// the bed from a string of keys, then replaces the level's trigger function and the bed's hook
// with ones that write to the Lua table heard. Overhead names the picture now over the bed, and
// GroupIn makes a group in a chosen state for it. The keys must be set before SetUp runs, which a
// derived fixture does in its constructor. The fixture keeps the group alive, while the bed only
// refers to it.
class BedTest : public TableTest::SeatFixture {
protected:
    void SetUp() override {
        bed = dynamic_cast<Bed*>(Add("{ class = 'Bed', name = 'B', x = 100, y = 100, " + keys + " }"));
        ASSERT_NE(bed, nullptr);
        bed->OnLevelInitialized();
        // Each entry notes plateState at the moment of the call, which shows whether the new state
        // was stored before or after it.
        world.Run(
            "heard = {}\n"
            "level.fireTrigger = function(self, name, t) heard[#heard + 1] = name .. ' while ' .. t.plateState end\n"
            "B.onTableStateChanged = function(self) heard[#heard + 1] = 'now ' .. self.plateState end");
    }
    std::string Heard() { return world.Run("return table.concat(heard, ', ')").AsString().Bytes(); }
    std::string Overhead() const {
        return bed->GetOverhead() ? bed->GetOverhead()->GetBaseAnimation().Bytes() : std::string("none");
    }
    // The returned pointer relies on the fixture's group: another call, or a null put there, lets
    // go of the earlier one. Setting the bed's own link to the group is left to the test.
    CustomerGroup* GroupIn(const KX::utf8string& state) {
        group = MakeGroup();
        AddCustomer("patient", group.Get());
        group->AssignTable(bed);
        group->OverwriteState(state);
        return group.Get();
    }

    std::string keys = "dirtyBusyImage = 'bed_dirty', dirtyPosition = { 11, 22 }, autoClean = true";
    Bed* bed = nullptr;
    KX::SmartPtr<CustomerGroup> group;
};

TEST_F(BedTest, EveryTurnToDirtyIsAnnouncedAndShowsTheBedsOwnOverheadAtItsPlace) {
    // Starts from busy with an empty log, so the first trigger has a state other than dirty to
    // report.
    world.Run("B.plateState = 'busy' heard = {}");
    // Twice: each time the trigger and the hook, the state stored in between;
    // the bed's autoClean does not apply to it.
    world.Run("B.plateState = 'dirty'");
    world.Run("B.plateState = 'dirty'");
    // The old state in the trigger and the new one in the hook prove the order: trigger, store,
    // hook. The second write finds the bed dirty already and still runs through all three.
    EXPECT_EQ(Heard(), "tableDirty while busy, now dirty, tableDirty while dirty, now dirty");
    EXPECT_EQ(bed->GetTableState(), TableState::Dirty);
    EXPECT_EQ(Overhead(), "bed_dirty");
    EXPECT_EQ(bed->GetOverhead()->GetLocation(), KX::Pointf(11.0f, 22.0f));

    // Other states are the table's.
    world.Run("heard = {} B.plateState = 'empty'");
    EXPECT_EQ(Heard(), "now empty");
    EXPECT_EQ(Overhead(), "none");
}

class PlainBedTest : public BedTest {
protected:
    PlainBedTest() { keys = "skipThink = true"; }
};

TEST_F(PlainBedTest, WithoutItsKeysADirtyBedShowsNoOverheadAndScriptsSeeTheTablesMembers) {
    world.Run("B.plateState = 'dirty'");
    // A new bed is empty, and that is the state the trigger still sees.
    EXPECT_EQ(Heard(), "tableDirty while empty, now dirty");
    EXPECT_EQ(Overhead(), "none");
    EXPECT_TRUE(world.Run("return B.skipThink and B.numChairs == 0").ToBoolean());
}

TEST_F(BedTest, TheExclamationShowsOnlyOverADirtyBed) {
    bed->SetOverheadAnimation(KX::utf8string("other"), bed, KX::utf8string(), 0);
    for (int32_t state : {TableState::Empty, TableState::Occupied, TableState::Busy}) {
        world.Run(std::string("B.plateState = '") + TableState::kNames[state] + "'");
        // A change of state can take the overhead away, so the picture is put back before asking.
        bed->SetOverheadAnimation(KX::utf8string("other"), bed, KX::utf8string(), 0);
        EXPECT_FALSE(bed->ShowDirtyExclamation()) << state;
        EXPECT_EQ(Overhead(), "other") << state;
    }
    bed->SetTableState(TableState::Dirty);
    // Moved off its place, so that finding it at (11, 22) again is the exclamation's doing.
    bed->GetOverhead()->SetLocation(0.0f, 0.0f);
    EXPECT_TRUE(bed->ShowDirtyExclamation());
    EXPECT_EQ(Overhead(), "exclamation");
    EXPECT_EQ(bed->GetOverhead()->GetLocation(), KX::Pointf(11.0f, 22.0f));
}

TEST_F(BedTest, ResetLeavesTheBedOccupiedOnlyForAGroupWaitingToOrder) {
    struct Case {
        const KX::utf8string* state;  // null: no group
        int32_t after;
    };
    const Case cases[] = {
        {nullptr, TableState::Empty},
        {&BedCustomerGroupState::AskCleanToOrder, TableState::Occupied},
        {&BedCustomerGroupState::AskCleanToPay, TableState::Empty},
        {&CustomerGroupState::Thinking, TableState::Empty},
    };
    for (const Case& c : cases) {
        bed->SetGroup(c.state ? GroupIn(*c.state) : nullptr);
        bed->SetTableState(TableState::Dirty);
        bed->ResetTableState();
        EXPECT_EQ(bed->GetTableState(), c.after) << (c.state ? c.state->Bytes() : "no group");
    }
}

TEST_F(BedTest, ADirtyBedNeedsCleaningOnlyWhileItsGroupWaitsForIt) {
    struct Case {
        const KX::utf8string* state;  // null: no group
        int32_t bedState;
        bool clickable;
        bool needs;
    };
    // Three things are needed together: a group in one of the two AskClean states, a dirty bed and
    // a clickable one. Each of the last four rows spoils one of them.
    const Case cases[] = {
        {&BedCustomerGroupState::AskCleanToPay, TableState::Dirty, true, true},
        {&BedCustomerGroupState::AskCleanToOrder, TableState::Dirty, true, true},
        {nullptr, TableState::Dirty, true, false},  // the patient has left
        {&CustomerGroupState::Eating, TableState::Dirty, true, false},
        {&BedCustomerGroupState::AskCleanToPay, TableState::Busy, true, false},
        {&BedCustomerGroupState::AskCleanToPay, TableState::Dirty, false, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        bed->SetGroup(c.state ? GroupIn(*c.state) : nullptr);
        bed->SetTableState(c.bedState);
        bed->SetClickable(c.clickable);
        EXPECT_EQ(bed->NeedsCleaning(), c.needs) << "case " << index++;
    }
    // The group going counts like leaving.
    bed->SetClickable(true);
    bed->SetTableState(TableState::Dirty);
    bed->SetGroup(GroupIn(BedCustomerGroupState::AskCleanToPay));
    EXPECT_TRUE(bed->NeedsCleaning());
    // The bed is not told; its link finds the group gone once the fixture lets go.
    group = nullptr;
    EXPECT_FALSE(bed->NeedsCleaning());
}

TEST_F(BedTest, TheLyingFigureReadsNilUntilAScriptSetsIt) {
    AddCharacter("figure");
    EXPECT_TRUE(world.Run("return B.fakeCustomer == nil").ToBoolean());
    EXPECT_EQ(bed->GetFakeCustomer(), nullptr);
    world.Run("B.fakeCustomer = figure");
    // Script and C++ must see the same figure, whichever side asks.
    EXPECT_TRUE(world.Run("return B.fakeCustomer == figure").ToBoolean());
    EXPECT_EQ(bed->GetFakeCustomer()->GetName(), "figure");
    world.Run("B.fakeCustomer = nil");
    EXPECT_EQ(bed->GetFakeCustomer(), nullptr);
}

}  // namespace
