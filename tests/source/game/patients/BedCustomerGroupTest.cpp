// The bed group: whether a finished step leads on or to the cleaning before
// paying, the lying figure and the order pose, leaving a dirty bed, the
// cleaning pose and what it stops, which beds it may move to, where its
// hearts hang, and letting its bed go.

#include "source/game/patients/BedCustomerGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/game/places/Bed.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"
#include "source/game/profile/Player.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace {

namespace State = CustomerGroupState;
namespace BedState = BedCustomerGroupState;

// The player's never-show flag for this hint is how the first test sees that the tip was given.
// The flag sits on the player and not on the group, so once set it stays set for the later cases
// of that test.
const KX::utf8string kBedTip("STATION_HOSPITAL_BED_TIP");

class BedGroupTest : public GroupTest::GroupFixture {
protected:
    // The handler's name equals the place of the beds and groups made below. ResolveHandler in
    // Patient depends on that match, and the tests read what the group told the handler from its
    // calls list.
    BedGroupTest() { handler = AddHandler("bed"); }

    // A bed of one chair in the "bed" place.
    Bed* AddBed(const std::string& name, const std::string& keys = "") {
        // The extra keys are spliced in after the defaults, so a repeated key takes over: the
        // place = 'table' passed by the fit test wins over place = 'bed'. An empty string adds no
        // comma and leaves the description as it is.
        auto* bed = dynamic_cast<Bed*>(Add("{ class = 'Bed', name = '" + name + "', place = 'bed', x = 100, y = 100" +
                                           (keys.empty() ? "" : ", " + keys) + " }"));
        // The chair is named after the bed and added before OnLevelInitialized. Nothing else here
        // ties the two together, and tests that seat a patient rely on finding it as
        // GetChairs()[0].
        AddChair(name + "_chair1", 100, 100);
        bed->OnLevelInitialized();
        return bed;
    }
    // A bed group made by the level from its class name, known to scripts as
    // "g", with one patient "p1" (more: "p2", ...), holding the bed.
    BedCustomerGroup* Patient(Bed* bed, int size = 1) {
        // The group is built from a description with no customers in it, hence
        // allowConstructEmpty; the patients are added one by one further down.
        KX::GameNode* made = level->GetGameLayer()->AddChildFromDescription(
            world.Run("return { class = 'BedCustomerGroup', name = 'g', place = 'bed', allowConstructEmpty = true }"));
        auto* group = dynamic_cast<BedCustomerGroup*>(made);
        if (!group) return nullptr;
        // Each call points the global g at the newest group, so a script line run after Patient
        // speaks of that group and no longer of an earlier one.
        world.State()->GetGlobals()["g"] = group->GetTable();
        for (int i = 1; i <= size; ++i) {
            Customer* patient = AddCustomer("p" + std::to_string(i), group);
            // Names count from 1: a size of 2 gives p1 and p2. The base animation "body" is also
            // the pose name that the cleaning test expects when nothing has changed.
            patient->SetDefaultSection("ward");
            patient->SetBaseAnimation(KX::utf8string("body"));
        }
        // The handler is resolved before the bed is assigned. A null bed is allowed and leaves the
        // group without a table, which the fit test uses for its case with no bed of its own.
        group->ResolveHandler();
        if (bed) group->AssignTable(bed);
        return group;
    }
    // Each inner list becomes one step and each string in it one product, so {{"A"}, {"B"}} is an
    // order of two steps with a single product each.
    static void GiveOrder(CustomerGroup* group, const std::vector<std::vector<std::string>>& steps) {
        auto order = std::make_shared<Order>();
        for (const auto& products : steps) {
            Step* step = order->AddStep();
            for (const std::string& product : products) step->AddProduct(KX::utf8string(product));
        }
        group->SetOrder(order);
    }
    static const Animation& Playing(SpriteExt* sprite) { return sprite->GetCurrentAnimation(); }

    GroupTest::RecordingHandler* handler = nullptr;
};

// Each case finishes one step and looks at which way the group went. Going on raises the step
// index by one and leaves the bed Occupied; ending keeps the index, dirties the bed and waits in
// AskCleanToPay. Mood 1 ends and mood 2 goes on, unless a menu step that was handed over comes
// first.
TEST_F(BedGroupTest, AFinishedStepLeadsOnOnlyInAGoodMoodOrAfterAFirstMenuStep) {
    Player* player = GetCurrentGamePlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_FALSE(player->IsNeverShowHint(kBedTip));
    // The script hook notes mood, state and the number of products still open at the moment it is
    // called. That makes the order visible: the state it records must still be Eating, before
    // OnStepDone moves the group on.
    world.Run(
        "stepDone = {} function level:onCustomerGroupStepDone(step, g) "
        "stepDone[#stepDone + 1] = g.mood .. ' ' .. g.state .. ' ' .. #step.productNames end");
    struct Case {
        const char* what;
        int mood;
        std::vector<std::vector<std::string>> steps;
        // Zero-based index of the step being finished. The case with index 1 shows that a menu
        // step counts only when it is the first of the order.
        int stepIndex;
        const char* delivered;  // "": nothing handed over yet
        // The two key strings are used differently: bedKeys become part of the bed's description,
        // while groupKeys is a Lua statement run on g once the group exists.
        const char* bedKeys;
        const char* groupKeys;
        const KX::utf8string& state;
        int indexAfter;
    };
    const Case cases[] = {
        {"mood 1 after step 1 of 2", 1, {{"A"}, {"B"}}, 0, "#A", "", "", BedState::AskCleanToPay, 0},
        {"mood 2 goes on", 2, {{"A"}, {"B"}}, 0, "#A", "", "", State::Thinking, 1},
        {"the bed skips thinking", 2, {{"A"}, {"B"}}, 0, "#A", "skipThink = true", "", State::Ordering, 1},
        {"the group skips thinking",
         2,
         {{"A"}, {"B"}},
         0,
         "#A",
         "",
         "g.skipThinkAfterFirstStep = true",
         State::Ordering,
         1},
        {"a first menu step leads on in any mood",
         0,
         {{"menu_soup"}, {"B"}},
         0,
         "#menu_soup",
         "",
         "",
         State::Thinking,
         1},
        {"a menu step later does not",
         1,
         {{"A"}, {"menu_soup"}, {"C"}},
         1,
         "#menu_soup",
         "",
         "",
         BedState::AskCleanToPay,
         1},
        {"a menu not handed over does not", 1, {{"menu_soup"}, {"B"}}, 0, "", "", "", BedState::AskCleanToPay, 0},
        {"the last step ends it in any mood", 8, {{"A"}}, 0, "#A", "", "", BedState::AskCleanToPay, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The level lives through all the cases, so each round takes a fresh bed name, B0, B1 and
        // so on.
        Bed* bed = AddBed("B" + std::to_string(index++), c.bedKeys);
        BedCustomerGroup* group = Patient(bed);
        ASSERT_NE(group, nullptr);
        world.Run(c.groupKeys);
        GiveOrder(group, c.steps);
        group->GetOrder()->SetCurrentStepIndex(c.stepIndex);
        // The step index must be set first, because the delivery goes to whatever step is current.
        // The delivered name carries a leading # that the name given to AddProduct does not.
        if (*c.delivered) group->GetOrder()->GetCurrentStep()->Deliver(KX::utf8string(c.delivered), true);
        group->SetMood(c.mood);
        group->OverwriteState(State::Eating);
        // Busy is neither of the two expected results, so both Dirty and Occupied prove that
        // OnStepDone changed the bed.
        bed->SetTableState(TableState::Busy);

        group->OnStepDone();
        EXPECT_EQ(group->GetState(), c.state) << c.what;
        EXPECT_EQ(group->GetOrder()->GetCurrentStepIndex(), c.indexAfter) << c.what;
        const bool pays = c.state == BedState::AskCleanToPay;
        EXPECT_EQ(bed->GetTableState(), pays ? TableState::Dirty : TableState::Occupied) << c.what;
        // This holds for the cases that go on as well, but only because the first case in the list
        // ends at the bed and sets the flag. Moving a case that goes on to the front would break
        // the check.
        EXPECT_EQ(player->IsNeverShowHint(kBedTip), true) << c.what << ": the tip came with the first end";
        group->SetObsolete(true);
    }
    // The level heard of each step, with what was left of it, while the group still ate it.
    EXPECT_EQ(world.Run("return stepDone[1] .. ', ' .. stepDone[7] .. ', ' .. #stepDone").AsString().Bytes(),
              "1 Eating 0, 1 Eating 1, 8");
}

// The patient and the bed's fake customer trade places: in every step exactly one of them is
// visible, and the patient's top part follows the patient.
TEST_F(BedGroupTest, ThePatientLiesInTheBedWhileItWaitsAndLeavesAndSitsUpOtherwise) {
    Bed* bed = AddBed("B");
    BedCustomerGroup* group = Patient(bed);
    ASSERT_NE(group, nullptr);
    Customer* patient = group->GetMainCustomer();
    // The patient is seated first because the test needs its top part, which the next line insists
    // on before its visibility is read.
    patient->SitAtChair(bed->GetChairs()[0].Get(), false);
    ASSERT_NE(patient->GetTopPart(), nullptr);
    Character* figure = AddCharacter("figure");
    bed->SetFakeCustomer(figure);

    // Within this test the name Step means this struct and hides the order's Step class from the
    // header.
    struct Step {
        const KX::utf8string& state;
        bool lying;
    };
    // One group runs through the whole list, so the order matters. The second Lookout lays the
    // patient down again, so that AskCleanToOrder has something to undo.
    const Step steps[] = {
        {State::Lookout, true}, {State::Thinking, false}, {State::Lookout, true}, {BedState::AskCleanToOrder, false}};
    for (const Step& s : steps) {
        group->SetState(s.state);
        EXPECT_EQ(patient->IsVisible(), !s.lying) << s.state.Bytes();
        EXPECT_EQ(patient->GetTopPart()->IsVisible(), !s.lying) << s.state.Bytes();
        EXPECT_EQ(figure->IsVisible(), s.lying) << s.state.Bytes();
    }
}

TEST_F(BedGroupTest, WaitingForTheCleaningDirtiesTheBedAndTakesItsOrderPose) {
    struct Case {
        const char* bedKeys;
        const KX::utf8string& state;
        const char* pose;
        int playback;
    };
    // Without keys the pose is sit_order_right. The bed's orderAnimation replaces that name
    // entirely, with no side added, and the play mode text 'Ping pong' arrives as kPingPong.
    const Case cases[] = {
        {"", BedState::AskCleanToOrder, "sit_order_right", Animation::kPlayDefault},
        {"orderAnimation = 'lie_order', orderAnimationPlayMode = 'Ping pong'", BedState::AskCleanToPay, "lie_order",
         Animation::kPingPong},
    };
    int index = 0;
    for (const Case& c : cases) {
        Bed* bed = AddBed("B" + std::to_string(index++), c.bedKeys);
        // Two patients are used so that the loop below shows the pose reaching each member and not
        // just the main one.
        BedCustomerGroup* group = Patient(bed, 2);
        ASSERT_NE(group, nullptr);
        group->OverwriteState(State::Lookout);
        group->SetState(c.state);
        EXPECT_EQ(bed->GetTableState(), TableState::Dirty) << c.pose;
        for (const KX::WeakPtr<Customer>& member : group->GetCustomers()) {
            const Animation& pose = Playing(member.Lock().Get());
            EXPECT_EQ(pose.animation.Bytes(), c.pose);
            EXPECT_EQ(pose.playbackType, c.playback) << c.pose;
            EXPECT_EQ(pose.whenFinished, Animation::kStay) << c.pose;
            EXPECT_EQ(pose.cycles, -1) << c.pose;
        }
        group->SetObsolete(true);
    }
}

// The first half leaves while the bed is Dirty: bed, group and hearts stay linked and the bed
// shows an exclamation. The second half leaves an Occupied bed: the link is cut on both sides, the
// bed becomes Empty and the hearts are gone.
TEST_F(BedGroupTest, LeavingADirtyBedKeepsItAndTheHeartsWhileAtACleanOneTheBaseLetsItGo) {
    Bed* dirty = AddBed("B1");
    BedCustomerGroup* group = Patient(dirty);
    ASSERT_NE(group, nullptr);
    // The script version of leaveRoom counts its calls, so the test can tell that the patient was
    // sent out exactly once while p1 stays there to be examined.
    world.Run("left = 0 function p1:leaveRoom(i, exit, served) left = left + 1 end");
    dirty->SetTableState(TableState::Dirty);
    group->OverwriteState(BedState::AskCleanToPay);
    group->SetState(State::Leaving);
    EXPECT_EQ(handler->calls, std::vector<std::string>{"leaving"});
    EXPECT_EQ(world.Run("return left").ToNumber(), 1);
    EXPECT_EQ(group->GetAssignedTable(), dirty);
    EXPECT_EQ(dirty->GetCustomerGroup(), group);
    EXPECT_EQ(dirty->GetOverhead()->GetBaseAnimation().Bytes(), "exclamation");
    EXPECT_NE(group->GetHeartsNode(), nullptr);
    EXPECT_FALSE(group->GetMainCustomer()->IsClickable());
    EXPECT_FALSE(group->GetMainCustomer()->IsVisible()) << "lying again";
    // Hearts gained on the way out still show, yet are not moved to the bed.
    KX::GameNode* heartsParent = group->GetHeartsNode()->GetParent();
    group->SetMood(3);
    group->AddHearts(1);
    group->CreateMoodHearts(16);
    EXPECT_FLOAT_EQ(group->GetHeartsNode()->GetColor().alpha, 1.0f);
    EXPECT_EQ(group->GetHeartsNode()->GetParent(), heartsParent);

    handler->calls.clear();
    Bed* clean = AddBed("B2");
    group = Patient(clean);
    // The name p1 now belongs to the second group's patient, so the counting function has to be
    // defined again; the same line also puts the count back to 0.
    world.Run("left = 0 function p1:leaveRoom(i, exit, served) left = left + 1 end");
    clean->SetTableState(TableState::Occupied);
    group->OverwriteState(State::Ordering);
    group->SetState(State::Leaving);
    EXPECT_EQ(handler->calls, std::vector<std::string>{"leaving"});
    EXPECT_EQ(world.Run("return left").ToNumber(), 1);
    EXPECT_FALSE(group->HasTable());
    EXPECT_EQ(clean->GetCustomerGroup(), nullptr);
    EXPECT_EQ(clean->GetTableState(), TableState::Empty);
    EXPECT_EQ(group->GetHeartsNode(), nullptr);
}

// The same script call is made in three states. In Ordering it does nothing; in AskCleanToOrder
// the group counts as cleaned but its mood still drops; in AskCleanToPay it is cleaned and the
// mood stops dropping.
TEST_F(BedGroupTest, TheCleaningPoseComesOnlyWhileWaitingForItAndStopsTheMoodWhileWaitingToPay) {
    struct Case {
        const KX::utf8string& state;
        const char* bedKeys;
        bool cleaned;
        bool dropping;
        const char* lyingPose;  // of the patient not on a chair
    };
    const Case cases[] = {
        {State::Ordering, "", false, true, "body"},
        {BedState::AskCleanToOrder, "", true, true, "sit_idle"},
        {BedState::AskCleanToPay, "sitAnimation = 'lie_idle'", true, false, "lie_idle"},
    };
    int index = 0;
    for (const Case& c : cases) {
        Bed* bed = AddBed("B" + std::to_string(index++), c.bedKeys);
        BedCustomerGroup* group = Patient(bed, 2);
        ASSERT_NE(group, nullptr);
        // The bed has one chair for two patients, so both kinds of pose can be seen at once. The
        // seated one gets sit_idle_right even when the bed names a sitAnimation; the one without a
        // chair gets that name, or sit_idle.
        Customer* seated = group->GetMainCustomer();
        Customer* lying = group->GetCustomers()[1].Lock().Get();
        seated->SitAtChair(bed->GetChairs()[0].Get(), false);
        // Taken after sitting down and before the cleaning call, as this is the pose that must
        // survive in the state where the call does nothing.
        const std::string seatedBefore = Playing(seated).animation.Bytes();
        lying->PlayAnimation(Animation(KX::utf8string("body"), -1, -1, Animation::kStay, Animation::kPlayDefault, false,
                                       Animation::kStoryUnset, -1, -1, Animation::FrozenFrames()));
        group->OverwriteState(c.state);

        world.Run("g:doCleaningAppearance()");
        EXPECT_EQ(group->IsCleaned(), c.cleaned) << c.state.Bytes();
        EXPECT_EQ(group->IsMoodDropping(), c.dropping) << c.state.Bytes();
        EXPECT_EQ(Playing(lying).animation.Bytes(), c.lyingPose) << c.state.Bytes();
        EXPECT_EQ(Playing(seated).animation.Bytes(), c.cleaned ? "sit_idle_right" : seatedBefore)
            << c.state.Bytes() << ": the chair's pose";
        if (c.cleaned) {
            EXPECT_EQ(Playing(lying).cycles, 0);
            EXPECT_EQ(Playing(lying).whenFinished, Animation::kStay);
        }

        // Once cleaned the hearts keep what they show.
        KX::Sprite* hearts = group->GetHeartsNode();
        // Half transparency serves as a marker. CreateMoodHearts changes it for a group that is
        // not cleaned and must leave it at 0.5 for one that is.
        hearts->SetAlpha(0.5f);
        group->CreateMoodHearts(100);
        if (c.cleaned) {
            EXPECT_FLOAT_EQ(hearts->GetColor().alpha, 0.5f) << c.state.Bytes();
        } else {
            EXPECT_NE(hearts->GetColor().alpha, 0.5f) << c.state.Bytes();
        }
        group->SetObsolete(true);
    }
}

// Taken together, the cases say that the other bed must be in the group's place and held by no
// group. Beyond that it must be Empty, unless the group's own bed is Dirty or it has none, in
// which case an Occupied bed will do.
TEST_F(BedGroupTest, AGroupWhoseBedIsDirtyFitsAnotherBedWhateverItsState) {
    struct Case {
        const char* what;
        int ownState;  // -1: no bed of its own
        int otherState;
        bool otherTaken;
        const char* otherPlace;
        bool fits;
    };
    const Case cases[] = {
        {"own dirty, other occupied", TableState::Dirty, TableState::Occupied, false, "bed", true},
        {"own dirty, other dirty", TableState::Dirty, TableState::Dirty, false, "bed", true},
        {"own occupied, other occupied", TableState::Occupied, TableState::Occupied, false, "bed", false},
        {"own occupied, other empty", TableState::Occupied, TableState::Empty, false, "bed", true},
        {"none of its own", -1, TableState::Occupied, false, "bed", true},
        {"own dirty, other held by a group", TableState::Dirty, TableState::Occupied, true, "bed", false},
        {"own dirty, other of another place", TableState::Dirty, TableState::Occupied, false, "table", false},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string n = std::to_string(index++);
        Bed* own = c.ownState >= 0 ? AddBed("own" + n) : nullptr;
        Bed* other = AddBed("other" + n, std::string("place = '") + c.otherPlace + "'");
        BedCustomerGroup* group = Patient(own);
        ASSERT_NE(group, nullptr);
        if (own) own->SetTableState(c.ownState);
        other->SetTableState(c.otherState);
        // The holder keeps the second group alive until the round ends. It is taken off the bed
        // again below, before this pointer goes out of scope.
        KX::SmartPtr<CustomerGroup> holder = c.otherTaken ? MakeGroup() : nullptr;
        if (holder) other->SetGroup(holder.Get());
        EXPECT_EQ(group->FitsTable(other), c.fits) << c.what;
        other->SetGroup(nullptr);
        group->SetObsolete(true);
    }
}

TEST_F(BedGroupTest, TheHeartsHangOverTheBedsOverheadAndWhileWaitingToPayOnlyOverTheLastOne) {
    // With a lapse of 0 the hearts reach full alpha in a single CreateMoodHearts call, so the
    // checks need no waiting.
    world.Run("MoodHeartsAppearLapse = 0");
    Bed* bed = AddBed("B");
    BedCustomerGroup* group = Patient(bed);
    ASSERT_NE(group, nullptr);
    group->OverwriteState(BedState::AskCleanToOrder);
    bed->SetOverheadAnimation(KX::utf8string("icon"), bed, KX::utf8string(), 0);
    SpriteExt* overhead = bed->GetOverhead().Get();
    ASSERT_NE(overhead, nullptr);
    // Hidden or not, the bed's overhead carries them.
    overhead->SetVisible(false);
    group->CreateMoodHearts(16);
    KX::Sprite* hearts = group->GetHeartsNode();
    EXPECT_EQ(group->GetHeartsAnchor(), overhead);
    EXPECT_EQ(hearts->GetParent(), overhead);
    EXPECT_FLOAT_EQ(hearts->GetColor().alpha, 1.0f);
    // The hearts sit 3 units below the overhead's top edge, measured upwards by its height: an
    // overhead 40 high would give -37. The same value is stored in its script table as
    // moodHeartPos.y.
    EXPECT_FLOAT_EQ(hearts->GetY(), 3.0f - overhead->GetHeight());
    EXPECT_FLOAT_EQ(static_cast<float>(overhead->GetTable().Get("moodHeartPos").Get("y").ToNumber()),
                    3.0f - overhead->GetHeight());

    // Without any overhead the patient carries them, except while waiting to
    // pay: then only an overhead they hung on before does.
    struct Case {
        const KX::utf8string& state;
        bool shown;
    };
    const Case cases[] = {{BedState::AskCleanToOrder, true}, {BedState::AskCleanToPay, false}};
    int index = 0;
    for (const Case& c : cases) {
        BedCustomerGroup* bare = Patient(AddBed("bare" + std::to_string(index++)));
        bare->OverwriteState(c.state);
        bare->CreateMoodHearts(16);
        // Parent and alpha are compared with the same flag: waiting to order, the patient carries
        // visible hearts; waiting to pay, it does not and they stay at alpha 0. The anchor is null
        // either way, since it stands for an overhead and not for the patient.
        EXPECT_EQ(bare->GetHeartsNode()->GetParent() == bare->GetMainCustomer(), c.shown) << c.state.Bytes();
        EXPECT_EQ(bare->GetHeartsNode()->GetColor().alpha > 0.0f, c.shown) << c.state.Bytes();
        EXPECT_EQ(bare->GetHeartsAnchor(), nullptr);
        bare->SetObsolete(true);
    }
}

// The result depends on the bed's state beforehand: Busy turns to Dirty, while Dirty and Occupied
// turn to Empty. In every case the group and the bed forget each other.
TEST_F(BedGroupTest, ReleasingTheBedFreesADirtyOneAndKeepsItsReservation) {
    struct Case {
        int before;
        int after;
    };
    const Case cases[] = {{TableState::Busy, TableState::Dirty},
                          {TableState::Dirty, TableState::Empty},
                          {TableState::Occupied, TableState::Empty}};
    int index = 0;
    for (const Case& c : cases) {
        Bed* bed = AddBed("B" + std::to_string(index++));
        BedCustomerGroup* group = Patient(bed);
        ASSERT_NE(group, nullptr);
        // The reservation is set before the release so that its survival can be checked; letting
        // the group go must not clear it.
        bed->SetReserved(true);
        bed->SetTableState(c.before);
        group->ReleaseBed();
        EXPECT_EQ(bed->GetTableState(), c.after) << c.before;
        EXPECT_TRUE(bed->IsReserved()) << c.before;
        EXPECT_EQ(bed->GetCustomerGroup(), nullptr);
        EXPECT_FALSE(group->HasTable());
        // A bed that ends up Empty has lost its overhead too. For the one that turns Dirty nothing
        // is claimed here.
        if (c.after == TableState::Empty) {
            EXPECT_EQ(bed->GetOverhead(), nullptr) << c.before;
        }
        group->SetObsolete(true);
    }
}

}  // namespace
