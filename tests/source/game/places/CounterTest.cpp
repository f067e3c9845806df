// The counter: one patient to a row, the bag of the paying row, the heroine's
// work position per row, the leave that frees the row and rings the register,
// the count the challenge hears and the rows a level script keeps.

#include "source/game/places/Counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/game/patients/CustomerGroupStates.h"
#include "tests/source/game/places/TableQueueTestSupport.h"

namespace {

// Three rows of one place each.
const char* const kThreeRows =
    "queueDesc = { class = 'Queue', positions = { { {0, 0} }, { {0, 100} }, { {0, 200} } } }, "
    "workPositions = { { x = 5, y = 6 }, { 7, 8 } }";

// Writes down every count it hears.
class CountingChallenge : public Challenge {
public:
    void OnCustomersAtCounter(int count) override { counts.push_back(count); }
    std::vector<int> counts;
};

class CounterTest : public QueueTest::QueueFixture {
protected:
    // Made and named "cnt"; bags are named in the Lua table before the level starts.
    Counter* AddCounter(const std::string& bags = "", const std::string& keys = kThreeRows) {
        // The name makes the counter reachable from scripts as cnt; a later counter of that name
        // takes the global over, which the row-limit loop relies on.
        auto* counter = dynamic_cast<Counter*>(Add("{ class = 'Counter', name = 'cnt', " + keys + " }"));
        if (!counter) return nullptr;
        if (!bags.empty()) world.Run(bags);
        counter->OnLevelInitialized();
        return counter;
    }
    // Starts invisible, so a bag found visible after initialisation has been switched on by the
    // counter.
    Object* AddBag(const std::string& name) {
        return Add("{ class = 'Object', name = '" + name + "', visible = false }");
    }
    // A one-patient group standing in the row's first place.
    CustomerGroup* InRow(Counter* counter, int row, int place = 0) {
        CustomerGroup* group = Group(1);
        // The place is set directly, without AdmitGroup, so a test can choose the row and place
        // instead of getting the next free one.
        Member(group, 0)->SetQueuePosition(counter->GetQueue()->GetLines()[row][place]);
        return group;
    }
    bool LuaHasCustomers() { return world.Run("return cnt.hasCustomers").ToBoolean(); }
};

TEST_F(CounterTest, TakesOneSinglePatientGroupPerFreeRowAndNoneWhenFull) {
    Counter* counter = AddCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->GetPlaces(), 3);  // the station admits the queue's places
    // Each admission uses up one row: the first group lands in row 0, the second in row 1, the
    // third in row 2. The maximum size stays 1 while a row is free and drops to 0 after the third.
    for (int admitted = 0; admitted < 3; ++admitted) {
        EXPECT_EQ(counter->GetMaxGroupSize(), 1) << admitted;
        CustomerGroup* group = Group(1);
        EXPECT_TRUE(counter->AdmitGroup(group));
        EXPECT_EQ(group->GetState(), CustomerGroupState::WalkingToCounter);
        EXPECT_EQ(Where(Member(group, 0)).first, admitted);
    }
    EXPECT_EQ(counter->GetMaxGroupSize(), 0);

    // Without a queue it takes nobody, yet the group is on its way all the same.
    Counter* bare = dynamic_cast<Counter*>(Add("{ class = 'Counter', name = 'bare' }"));
    ASSERT_NE(bare, nullptr);
    bare->OnLevelInitialized();
    EXPECT_EQ(bare->GetMaxGroupSize(), 0);
    CustomerGroup* group = Group(1);
    EXPECT_FALSE(bare->AdmitGroup(group));
    EXPECT_EQ(group->GetState(), CustomerGroupState::WalkingToCounter);
}

TEST_F(CounterTest, BagsAreCollectedInOrderUntilTheFirstNameOfNoSprite) {
    struct Case {
        const char* what;
        const char* keys;
        std::vector<std::string> bags;
    };
    // The keys are read by rising number. With bag2 missing, bagC under bag3 is not reached; with
    // bag2 repeating bagA, the walk goes on and bagB ends up second, so a bag's index need not
    // match its key's number.
    const Case cases[] = {
        {"three in a row", "cnt.bag1 = 'bagA'; cnt.bag2 = 'bagB'; cnt.bag3 = 'bagC'", {"bagA", "bagB", "bagC"}},
        {"a gap ends the walk", "cnt.bag1 = 'bagA'; cnt.bag3 = 'bagC'", {"bagA"}},
        {"a name of nothing ends it", "cnt.bag1 = 'bagA'; cnt.bag2 = 'nothing'; cnt.bag3 = 'bagC'", {"bagA"}},
        {"a repeat is skipped, not an end",
         "cnt.bag1 = 'bagA'; cnt.bag2 = 'bagA'; cnt.bag3 = 'bagB'",
         {"bagA", "bagB"}},
        {"not a string", "cnt.bag1 = 4", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three sprites exist in every case, so a short list comes from the names given and
        // not from a bag that was not made.
        for (const char* name : {"bagA", "bagB", "bagC"}) AddBag(name);
        Counter* counter = AddCounter(c.keys);
        ASSERT_NE(counter, nullptr);
        std::vector<std::string> names;
        for (const KX::SmartPtr<SpriteExt>& bag : counter->GetBags()) {
            names.push_back(bag->GetName().Bytes());
            EXPECT_TRUE(bag->IsVisible());
            // Visible but fully transparent: from here on, showing and hiding a bag is a matter of
            // its alpha.
            EXPECT_FLOAT_EQ(bag->GetColor().alpha, 0.0f);
        }
        EXPECT_EQ(names, c.bags);
        // Fresh sprites for the next case: these go with the counter.
        for (KX::GameNode* node = level->GetGameLayer()->GetFirstChild(); node; node = node->GetNextSibling())
            node->SetObsolete(true);
        // Marking does not unlink a node, so the loop above can still step to the next sibling;
        // the purge then removes them, and the next round's names find only fresh sprites.
        KX::GameNode::PurgeObsolete(level->GetGameLayer());
    }
}

TEST_F(CounterTest, APatientPayingInARowShowsItsBagAndIsServedFromItsWorkPosition) {
    AddBag("bag1st");
    AddBag("bag2nd");
    Counter* counter = AddCounter("cnt.bag1 = 'bag1st'; cnt.bag2 = 'bag2nd'");
    ASSERT_EQ(counter->GetBags().Count(), 2);
    SpriteExt* bag2 = counter->GetBags()[1].Get();
    EXPECT_FALSE(LuaHasCustomers());

    // Rows count from zero, so row 1 takes the second workPositions entry, { 7, 8 }, and the
    // second bag.
    CustomerGroup* group = InRow(counter, 1);
    Customer* patient = Member(group, 0);
    counter->StartPaying(patient);
    EXPECT_EQ(group->GetState(), CustomerGroupState::Paying);
    EXPECT_FLOAT_EQ(patient->GetWorkPos().x, 7.0f);
    EXPECT_FLOAT_EQ(patient->GetWorkPos().y, 8.0f);
    EXPECT_TRUE(LuaHasCustomers());
    counter->ContinueAfterOrder(group);
    // Tag 1 goes with a shown bag; the leave test below sees it return to 0.
    EXPECT_EQ(bag2->GetTag(), 1);
    EXPECT_FLOAT_EQ(bag2->GetColor().alpha, 1.0f);
    EXPECT_FLOAT_EQ(counter->GetBags()[0]->GetColor().alpha, 0.0f);

    // Row 2 has neither a bag nor a work position of its own.
    CustomerGroup* last = InRow(counter, 2);
    Customer* lastPatient = Member(last, 0);
    // Set beforehand so that the check can tell an untouched position from one the counter wrote.
    lastPatient->SetWorkPos(KX::Pointf(42.0f, 43.0f));
    counter->StartPaying(lastPatient);
    counter->ContinueAfterOrder(last);
    EXPECT_EQ(last->GetState(), CustomerGroupState::Paying);
    EXPECT_FLOAT_EQ(lastPatient->GetWorkPos().x, 42.0f);
    EXPECT_FLOAT_EQ(lastPatient->GetWorkPos().y, 43.0f);
}

TEST_F(CounterTest, AGroupWithAFurtherStepIsHandedOnInsteadOfPaying) {
    AddBag("bag1st");
    Counter* counter = AddCounter("cnt.bag1 = 'bag1st'");
    KX::SmartPtr<CustomerGroup> group = MakeGroup();
    groups.push_back(group);
    // The group needs a description with a work location of its own, which Group(1) does not give
    // it. Setup runs before the member joins, hence allowConstructEmpty.
    group->Setup(world.Run("return { allowConstructEmpty = true, worklocation = { 'xray' } }"));
    AddCustomer("stepper", group.Get());
    Member(group.Get(), 0)->SetQueuePosition(counter->GetQueue()->GetLines()[0][0]);
    // The step 'xray' is still ahead of the group, so the same call that shows a bag for a paying
    // group sends this one to wait for its next place, and row 0's bag stays transparent.
    counter->ContinueAfterOrder(group.Get());
    EXPECT_EQ(group->GetState(), CustomerGroupState::WaitingAtLookout);
    EXPECT_EQ(group->GetPlace(), "xray");
    EXPECT_TRUE(group->HasOrdered());
    EXPECT_TRUE(Member(group.Get(), 0)->IsClickable());
    EXPECT_FLOAT_EQ(counter->GetBags()[0]->GetColor().alpha, 0.0f);
    EXPECT_NE(counter->GetBags()[0]->GetTag(), 1);

    // Past the last step the name is empty.
    group->SetWorkLocationIndex(1);
    EXPECT_EQ(group->GetCurrentStepName(), "");
}

TEST_F(CounterTest, LeavingFadesThePaidBagWithSparklesForTheRowsNextPayerFreesTheRowAndRingsTheRegisterWhenEmpty) {
    AddBag("bag1st");
    AddBag("bag2nd");
    // The counter finds the register under "register3", not just under the plain name. Its own
    // 'till' animation keeps the later "register" apart from how it started.
    Object* cashRegister = Add("{ class = 'Object', name = 'register3', baseAnimation = 'till' }");
    Counter* counter = AddCounter("cnt.bag1 = 'bag1st'; cnt.bag2 = 'bag2nd'");
    CustomerGroup* staying = InRow(counter, 0);
    CustomerGroup* paying = InRow(counter, 1);
    counter->StartPaying(Member(paying, 0));
    counter->ContinueAfterOrder(paying);
    SpriteExt* bag2 = counter->GetBags()[1].Get();

    // Tag, queue place and row are cleared at once, while the fade runs on after the call.
    counter->OnGroupLeaving(paying);
    EXPECT_EQ(bag2->GetTag(), 0);
    EXPECT_EQ(Member(paying, 0)->GetQueuePosition(), nullptr);
    EXPECT_TRUE(counter->GetQueue()->GetLines()[1][0]->IsFree());
    EXPECT_TRUE(counter->IsRearrangePending());
    EXPECT_TRUE(LuaHasCustomers());  // row 0 still holds one
    EXPECT_NE(cashRegister->GetCurrentAnimation().animation, "register");
    int sparkles = 0;
    for (KX::GameNode* node = bag2->GetFirstChild(); node; node = node->GetNextSibling()) ++sparkles;
    EXPECT_EQ(sparkles, 20);
    AdvanceTo(400);
    EXPECT_GT(bag2->GetColor().alpha, 0.0f);
    EXPECT_LT(bag2->GetColor().alpha, 1.0f);
    EXPECT_FALSE(bag2->IsObsolete());
    AdvanceTo(900);
    EXPECT_FLOAT_EQ(bag2->GetColor().alpha, 0.0f);
    // Only faded: the row's next payer shows it again.
    EXPECT_FALSE(bag2->IsObsolete());
    CustomerGroup* next = InRow(counter, 1);
    counter->StartPaying(Member(next, 0));
    counter->ContinueAfterOrder(next);
    EXPECT_EQ(bag2->GetTag(), 1);
    EXPECT_FLOAT_EQ(bag2->GetColor().alpha, 1.0f);
    EXPECT_FALSE(bag2->IsObsolete());
    counter->OnGroupLeaving(next);

    // The bag of a row nobody paid in stays as it is; the last to go rings the register.
    counter->OnGroupLeaving(staying);
    EXPECT_FALSE(counter->GetBags()[0]->IsObsolete());
    EXPECT_FALSE(LuaHasCustomers());
    EXPECT_EQ(cashRegister->GetCurrentAnimation().animation, "register");
    EXPECT_EQ(cashRegister->GetCurrentAnimation().cycles, -1);
}

TEST_F(CounterTest, APatientLeavingFromTheSecondPlaceOfARowChangesNothing) {
    Object* cashRegister = Add("{ class = 'Object', name = 'register', baseAnimation = 'till' }");
    Counter* counter = AddCounter("", "queueDesc = { class = 'Queue', positions = { { {0, 0}, {10, 0} } } }");
    // Index 1 is the second place. Leaving takes effect from a row's first place, so this patient
    // keeps its queue position and no rearranging is called for.
    CustomerGroup* behind = InRow(counter, 0, 1);
    // Set by hand, since nobody has paid here: a leave that wrongly cleared the flag would
    // otherwise go unseen.
    counter->SetHasCustomers(true);
    counter->OnGroupLeaving(behind);
    EXPECT_EQ(Member(behind, 0)->GetQueuePosition(), counter->GetQueue()->GetLines()[0][1]);
    EXPECT_FALSE(counter->IsRearrangePending());
    EXPECT_TRUE(counter->HasCustomers());
    EXPECT_NE(cashRegister->GetCurrentAnimation().animation, "register");
}

TEST_F(CounterTest, TheChallengeHearsTheCountOnEveryTickWhileAnyoneStandsThere) {
    auto counting = std::make_shared<CountingChallenge>();
    shift->challenges.SetCurrentChallenge(counting);
    Counter* counter = AddCounter();
    counter->Tick(10);
    // An empty counter reports nothing, not even a 0.
    EXPECT_TRUE(counting->counts.empty());
    for (int row = 0; row < 3; ++row) InRow(counter, row);
    counter->Tick(10);
    counter->Tick(10);
    EXPECT_EQ(counter->GetCustomersAtCounter(), 3);
    // Two ticks with the same three patients give two entries, so the report is not limited to
    // changes.
    EXPECT_EQ(counting->counts, std::vector<int>({3, 3}));
}

TEST_F(CounterTest, AClickSendsOnlyAPickedGroupBoundForTheCounterAndIsAlwaysHandled) {
    Counter* counter = AddCounter();
    // IsClickable is asked after a tick here and in the loop, as the tick brings it up to date
    // with the picked group.
    counter->Tick(10);
    EXPECT_FALSE(counter->IsClickable());
    EXPECT_TRUE(counter->OnClick());

    struct Case {
        const char* step;
        const char* assigned;
    };
    // Both groups make the counter clickable; whether the click sends the group is settled in
    // OnClick by its current step, so the 'xray' group stays unassigned.
    for (const Case& c : {Case{"xray", ""}, Case{"counter", "cnt"}}) {
        KX::SmartPtr<CustomerGroup> group = MakeGroup();
        groups.push_back(group);
        group->Setup(
            world.Run(std::string("return { allowConstructEmpty = true, worklocation = { '") + c.step + "' } }"));
        AddCustomer(std::string("picked_") + c.step, group.Get());
        level->SetClickedGroup(group.Get());
        counter->Tick(10);
        EXPECT_TRUE(counter->IsClickable()) << c.step;
        EXPECT_TRUE(counter->OnClick()) << c.step;
        EXPECT_EQ(group->GetAssignedStation(), c.assigned) << c.step;
        level->SetClickedGroup(nullptr);
    }
}

TEST_F(CounterTest, LimitRowCountKeepsOnlyTheLastRows) {
    struct Case {
        int keep;
        std::vector<int> places;  // per row, after
    };
    // Keeping 1 of 3 empties rows 0 and 1 and leaves row 2, hence {0, 0, 1}; asking for 5 empties
    // none.
    const Case cases[] = {{0, {0, 0, 0}}, {1, {0, 0, 1}}, {3, {1, 1, 1}}, {5, {1, 1, 1}}};
    for (const Case& c : cases) {
        Counter* counter = AddCounter();
        world.Run("cnt:limitRowCount(" + std::to_string(c.keep) + ")");
        const Queue& queue = *counter->GetQueue();
        // Emptied rows stay in the list, so row numbers, which also pick bags and work positions,
        // do not shift.
        ASSERT_EQ(queue.GetLineCount(), 3) << c.keep;
        std::vector<int> places;
        for (const Queue::Line& line : queue.GetLines()) places.push_back(line.Count());
        EXPECT_EQ(places, c.places) << c.keep;
    }
}

TEST_F(CounterTest, SetBagsInactiveFadesAndRemovesEveryNodeUnderTheBagContainer) {
    Counter* counter = AddCounter();
    std::vector<KX::SmartPtr<KX::GameNode>> nodes;
    for (int i = 0; i < 2; ++i) {
        // Plain sprites put straight into the container, not named through bag1 and so on, so the
        // call has to work through the container's children and not through GetBags.
        nodes.emplace_back(new KX::Sprite());
        nodes.back()->SetTag(1);
        counter->GetBagContainer()->AddChild(nodes.back().Get());
    }
    world.Run("cnt:setBagsInactive()");
    AdvanceTo(400);
    for (const auto& node : nodes) {
        EXPECT_EQ(node->GetTag(), 0);
        EXPECT_FALSE(node->IsObsolete());
    }
    AdvanceTo(900);
    // Unlike a paid bag, which fades and stays, these are marked obsolete once the fade is over.
    for (const auto& node : nodes) EXPECT_TRUE(node->IsObsolete());
}

TEST_F(CounterTest, OutOfPatienceTheGroupLeavesAngry) {
    Counter* counter = AddCounter();
    CustomerGroup* group = InRow(counter, 0);
    // The order of the heard entries matters: the mood falls to 0 before the leave is reported, so
    // a listener learns of the anger first.
    const auto [heard, angrySounds] = ExpirePatience(counter, group);
    EXPECT_EQ(group->GetMood(), CustomerGroup::MinMood);
    EXPECT_EQ(group->GetState(), CustomerGroupState::Leaving);
    EXPECT_EQ(heard, (std::vector<std::string>{"mood 0", "leave"}));
    EXPECT_EQ(angrySounds, 1);
}

}  // namespace
