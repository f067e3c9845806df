// The crime-scene marker group: the two-step order it takes from the marker's
// product list while the marker has its last request left, and the marker
// moving on once the group that ordered there leaves.

#include "source/game/patients/CrimeSceneMarkerCustomerGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/WorkTask.h"
#include "source/game/places/CrimeSceneMarker.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"
#include "source/game/products/Tray.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace {

namespace State = CustomerGroupState;
using Names = std::vector<std::string>;

using GroupTest::Steps;

// The tests share one level, shift and Lua world. Each marker and patient gets its own number in
// its name, so a single test can build many of them side by side.
class MarkerGroupTest : public GroupTest::GroupFixture {
protected:
    MarkerGroupTest() {
        handler = AddHandler("table");
        // A fixed seed makes the random picks the same on every run. The test that collects both
        // possible picks over 16 rounds relies on this to be repeatable.
        KX::Random::Seed(19);
        // An order taken from this script function would show a step 'own'. No expectation in
        // these tests contains that step, so an order from the wrong source fails the comparison
        // of steps.
        world.Run("function level.generateOrderDescription(steps, size, g) return { steps = { { 'own' } } } end");
    }

    // A marker with one chair, its product list and requests left.
    CrimeSceneMarker* Marker(const std::string& products, int requests) {
        // Names follow the order of creation: the first marker of a test is M1, the second M2. The
        // delivery test names its markers in levelDesc before they exist, so an extra Marker()
        // call there would shift the names and give a marker the wrong request.
        auto* marker = dynamic_cast<CrimeSceneMarker*>(
            Add("{ class = 'CrimeSceneMarker', name = 'M" + std::to_string(++markers) +
                "', x = 100, y = 100, hasCustomOrder = true, customOrderProducts = '" + products + "' }"));
        if (!marker) return nullptr;
        // The chair is tied to its marker by name, for example "M1_chair1" for "M1", and stands 20
        // below it.
        AddChair(marker->GetName().Bytes() + "_chair1", 100, 120);
        marker->SetNrRequests(requests);
        return marker;
    }
    // A marker group made by the level from its class name, known to scripts
    // as "g", with one patient, seated at the marker when there is one.
    CrimeSceneMarkerCustomerGroup* Patient(Table* marker) {
        // The description has to allow an empty group, because the one patient is added only after
        // the group exists.
        KX::GameNode* made = level->GetGameLayer()->AddChildFromDescription(
            world.Run("return { class = 'CrimeSceneMarkerCustomerGroup', name = 'g', allowConstructEmpty = true }"));
        auto* group = dynamic_cast<CrimeSceneMarkerCustomerGroup*>(made);
        if (!group) return nullptr;
        // The global is replaced on each call, so "g" means the newest group. Script lines that
        // set keys on g must run before the next Patient() call.
        world.State()->GetGlobals()["g"] = group->GetTable();
        AddCustomer("p" + std::to_string(++patients), group);
        group->ResolveHandler();
        if (marker) group->AssignTable(marker);
        return group;
    }

    GroupTest::RecordingHandler* handler = nullptr;
    // Raised before use, so numbering starts at 1.
    int markers = 0;
    int patients = 0;
};

TEST_F(MarkerGroupTest, AtItsLastRequestTheMarkerOrdersOneOfItsProductsThenTheCastMember) {
    // These two are what the entry "all" stands for below. With "#p" as the last choice, "#q" is
    // the only one left.
    shift->AddPossibleProduct(KX::utf8string("#p"));
    shift->AddPossibleProduct(KX::utf8string("#q"));
    // The fields last and lastAfter are the shift's remembered request before and after the order
    // is made. groupKeys is a Lua assignment that gets "g." put in front of it; an empty one sets
    // nothing.
    struct Case {
        const char* what;
        const char* products;
        int requests;
        const char* last;
        const char* groupKeys;
        Names steps;
        const char* lastAfter;
    };
    // Each row leaves one possible result, so the random pick cannot blur it: "A,B" with A as the
    // last choice can only give B. The remembered value is the entry as the list has it, not the
    // step's product: "X;Y" orders #X but is remembered whole. The same "X;Y" with two requests
    // left gives both parts as steps and leaves the remembered Z alone.
    const Case cases[] = {
        {"the last choice is avoided", "A,B", 1, "A", "", {"#B", "#character"}, "B"},
        {"a lone entry is taken again", "A", 1, "A", "", {"#A", "#character"}, "A"},
        {"an entry of parts orders its first", "X;Y", 1, "", "", {"#X", "#character"}, "X;Y"},
        {"all is the level's products", "all", 1, "#p", "", {"#q", "#character"}, "#q"},
        {"the custom order gives its first step's first product",
         "A",
         1,
         "Z",
         "customOrder = { steps = { { 'P1', 'P2' }, { 'Q1' } } }",
         {"#P1", "#character"},
         "Z"},
        {"a custom order without steps orders the cast member alone",
         "A",
         1,
         "Z",
         "customOrder = { }",
         {"#character"},
         "Z"},
        {"more requests: the group's own order", "X;Y", 2, "Z", "", {"#X", "#Y"}, "Z"},
        {"no products: no order", "", 1, "Z", "", {}, "Z"},
    };
    for (const Case& c : cases) {
        // The pick is random, so one round could hit the right entry by luck. Six rounds make a
        // wrongly allowed entry likely to show.
        for (int round = 0; round < 6; ++round) {
            // Set again in each round because making the order overwrites it. After the first case
            // it holds B, and the next round would then avoid B and order A.
            shift->lastCrimeSceneRequest = KX::utf8string(c.last);
            CrimeSceneMarkerCustomerGroup* group = Patient(Marker(c.products, c.requests));
            ASSERT_NE(group, nullptr) << c.what;
            // For the empty custom order this runs "g.customOrder = nil g.customOrder = { }". Rows
            // without keys run just the clearing part.
            world.Run(std::string("g.customOrder = nil ") + (*c.groupKeys ? "g." : "") + c.groupKeys);
            // Set to true beforehand so that the false expected below can only come from
            // CreateOrder().
            group->SetOnlyAction(true);
            group->CreateOrder();
            const Names steps = Steps(group);
            EXPECT_EQ(steps, c.steps) << c.what;
            EXPECT_EQ(shift->lastCrimeSceneRequest.Bytes(), c.lastAfter) << c.what;
            // Limited to the rows where the marker supplies the order. The row with two requests
            // and the row without products make no statement about the flag.
            if (c.requests == 1 && *c.products) {
                EXPECT_FALSE(group->IsOnlyAction()) << c.what;
            }
            // A custom order is used up by the order made from it: the key is gone from the group
            // afterwards, even when it held no steps.
            if (*c.groupKeys) {
                EXPECT_TRUE(world.Run("return g.customOrder == nil").ToBoolean()) << c.what;
            }
            group->SetObsolete(true);
        }
    }
    // "all" next to other entries: x, #p and #q less the last choice, each
    // of the two left picked in turn.
    std::set<std::string> picked;
    // With two equally likely entries, 16 rounds would miss one of them about once in 32768 seeds.
    for (int round = 0; round < 16; ++round) {
        shift->lastCrimeSceneRequest = KX::utf8string("#p");
        CrimeSceneMarkerCustomerGroup* group = Patient(Marker("all,x", 1));
        group->CreateOrder();
        const Names steps = Steps(group);
        ASSERT_EQ(steps.size(), 2u);
        EXPECT_EQ(steps[1], "#character");
        const std::string last = shift->lastCrimeSceneRequest.Bytes();
        // The step's product always carries a '#', while the remembered entry keeps its own form.
        // A pick of "x" gives the step "#x", and "#q" is not given a second mark.
        EXPECT_EQ(steps[0], last[0] == '#' ? last : "#" + last);
        picked.insert(last);
        group->SetObsolete(true);
    }
    EXPECT_EQ(picked, (std::set<std::string>{"x", "#q"}));

    // Without a table there is no order at all.
    CrimeSceneMarkerCustomerGroup* alone = Patient(nullptr);
    alone->CreateOrder();
    EXPECT_EQ(alone->GetOrder(), nullptr);
}

TEST_F(MarkerGroupTest, TheGroupThatOrderedAdvancesTheMarkerOnceWhenItLeaves) {
    // With A as the last choice the marker can only offer B, which fixes the order expected below.
    shift->lastCrimeSceneRequest = KX::utf8string("A");
    CrimeSceneMarker* marker = Marker("A,B", 1);
    ASSERT_NE(marker, nullptr);
    CrimeSceneMarkerCustomerGroup* group = Patient(marker);
    ASSERT_NE(group, nullptr);
    group->CreateOrder();
    EXPECT_EQ(Steps(group), (Names{"#B", "#character"}));
    // The counted flag frames one request. It is true before the group orders, turns false on
    // Ordering and true again on Leaving, and only at that last change does the number of requests
    // drop, here from 1 to 0.
    EXPECT_TRUE(marker->IsRequestCounted());

    // The starting state is written directly, so that the step into Ordering is the transition
    // being tested.
    group->OverwriteState(State::WalkingToTable);
    group->SetState(State::Ordering);
    EXPECT_FALSE(marker->IsRequestCounted());
    EXPECT_EQ(marker->GetNrRequests(), 1) << "not before it leaves";
    group->SetState(State::Eating);
    group->SetState(State::Leaving);
    EXPECT_EQ(marker->GetNrRequests(), 0);
    EXPECT_TRUE(marker->IsRequestCounted());
    EXPECT_FALSE(group->HasTable());

    // A group that leaves before it ordered leaves the marker as it is, and
    // one that ordered advances it only once.
    marker->SetNrRequests(3);
    // This group goes from Thinking straight to Leaving. It never passed Ordering, so no request
    // is open for it to close and the count stays at 3.
    CrimeSceneMarkerCustomerGroup* early = Patient(marker);
    early->OverwriteState(State::Thinking);
    early->SetState(State::Leaving);
    EXPECT_EQ(marker->GetNrRequests(), 3);

    // Ordering is entered twice, once for each step, but the visit counts as one request: 3
    // becomes 2, not 1.
    CrimeSceneMarkerCustomerGroup* twice = Patient(marker);
    twice->OverwriteState(State::WalkingToTable);
    twice->SetState(State::Ordering);
    twice->SetState(State::Eating);
    twice->SetState(State::Ordering);
    twice->SetState(State::Leaving);
    EXPECT_EQ(marker->GetNrRequests(), 2);
    // Leaving gave up the table, so the group is seated again before it leaves a second time. The
    // count must stay at 2, since it did not order in between.
    twice->AssignTable(marker);
    twice->SetState(State::Lookout);
    twice->SetState(State::Leaving);
    EXPECT_EQ(marker->GetNrRequests(), 2);
}

TEST_F(MarkerGroupTest, AFinishedStepMakesTheMarkerClickableAgain) {
    CrimeSceneMarker* marker = Marker("A", 1);
    CrimeSceneMarkerCustomerGroup* group = Patient(marker);
    ASSERT_NE(group, nullptr);
    group->CreateOrder();
    group->OverwriteState(State::Eating);
    // Switched off by hand first, so that the true below can only be the work of OnStepDone().
    marker->SetClickable(false);
    group->OnStepDone();
    EXPECT_TRUE(marker->IsClickable());
}

TEST_F(MarkerGroupTest, AtTheHeroinesRequestHerTrayDeliversToTheGroupsOrderAndTheAnswerIsAlwaysFalse) {
    // The requests are found by table name, so this must be in place before OnLevelInitialized()
    // runs on each marker. M1 gets 'dolven' and M2 gets 'x', matching the order of the cases in
    // the loop.
    world.Run(
        "levelDesc = { activeCrimeSceneMarkers = { "
        "{ tableName = 'M1', active = 'true', requests = 'dolven', delays = '0' }, "
        "{ tableName = 'M2', active = 'true', requests = 'x', delays = '0' } } }");
    Character* hero = AddCharacter("hero", 300, 400);
    shift->SetHero(KX::SmartPtr<Character>(hero));
    Tray* tray = shift->AddTray(nullptr, true, 3);
    tray->SetMainTray(true);
    auto work = std::make_shared<WorkTask>();
    work->SetActor(hero);
    struct Case {
        const char* request;
        bool delivered;
    };
    for (const Case& c : {Case{"dolven", true}, Case{"x", false}}) {
        CrimeSceneMarker* marker = Marker("B", 1);
        marker->OnLevelInitialized();
        ASSERT_EQ(marker->GetCurrentRequest().Bytes(), c.request);
        CrimeSceneMarkerCustomerGroup* group = Patient(marker);
        // With one request left and "B" as the only product, the current step owes exactly #B, the
        // same product that is put on the tray.
        group->CreateOrder();
        while (!tray->GetProducts().IsEmpty()) tray->RemoveProduct(tray->GetProducts()[0].Get());
        tray->AddProduct(KX::utf8string("#B"), KX::LuaVar());

        // The result is false whether or not something was handed over, so it tells a caller
        // nothing. The tray and the step's open items are what show the delivery: both are empty
        // for 'dolven' and both untouched for 'x'.
        EXPECT_FALSE(group->DeliverForDolven(work.get())) << c.request;
        EXPECT_EQ(tray->GetProducts().IsEmpty(), c.delivered) << c.request;
        EXPECT_EQ(group->GetOrder()->GetCurrentStep()->GetItemsToDeliver().IsEmpty(), c.delivered) << c.request;
        EXPECT_FALSE(group->DeliverAtMarker(work.get(), KX::utf8string())) << c.request;
        group->SetObsolete(true);
    }
}

}  // namespace
