// The carer group: the carer sprite standing in at the lookout, the random
// cradle and the walk there, thinking and the walk to the action position,
// the baby id in the poses, calming the baby before an unserved carer walks
// back to the cradle and out by the entrance, when the mood drops, and where
// its hearts hang while it is treated.

#include "source/game/patients/CarerCustomerGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace {

namespace State = CustomerGroupState;
namespace CarerState = CarerCustomerGroupState;

// Hands out its table when asked, walking there or not as asked.
class CarerHandler : public GroupTest::RecordingHandler {
public:
    // The request is recorded before the table is looked at, so a refused one shows up in the log
    // as well. A walking request starts the walk to the table, a plain one just assigns it; false
    // tells the group that there is none.
    bool FindTable(CustomerGroup* group, bool walk) override {
        calls.push_back(walk ? "find walk" : "find");
        if (!table) return false;
        if (walk)
            group->StartWalkingToTable(table);
        else
            group->AssignTable(table);
        return true;
    }
    void OnPatienceExpired(CustomerGroup*) override { calls.push_back("patience"); }
    // Null means there is no table to give; a test sets it at the moment one should become free.
    Table* table = nullptr;
};

class CarerGroupTest : public GroupTest::GroupFixture {
protected:
    CarerGroupTest() {
        // The task system is where queued walks wait, and Walk below searches it, so one is
        // created if the level has none yet.
        if (!level->GetTaskSystem()) level->CreateTaskSystem();
        KX::SmartPtr<CarerHandler> made(new CarerHandler());
        // The group finds its handler by this name. A test below renames it to get a group without
        // a handler.
        made->SetName(KX::utf8string("table"));
        level->GetGameLayer()->AddChild(made.Get());
        handler = made.Get();
        // The cradle table "T" at (200, 200): chairs at (150, 220) and (250, 220),
        // action positions 1 at (300, 100) and 2 at (400, 100).
        table = AddTable("T", 200, 200);
        AddChair("T_chair1", 150, 220, "characterPos = { 150, 220 }, workPos = { 140, 260 }");
        AddChair("T_chair2", 250, 220, "characterPos = { 250, 220 }, workPos = { 240, 260 }");
        table->OnLevelInitialized();
        carerSprite = Add("{ class = 'Object', name = 'carer_sprite' }");
        // The three table functions are replaced by recorders. Each adds ' bad self' when it is
        // not called on T, so comparing the plain names also proves the right receiver. The two
        // action positions use both spellings of a point, by position and by x and y.
        world.Run(
            "calls = {} "
            "for _, name in ipairs({ 'makeCarerClickable', 'removeCarerClickable', 'stopMechanic' }) do "
            "  T[name] = function(self, extra) calls[#calls + 1] = name .. (self == T and '' or ' bad self') end "
            "end "
            "T.carerCharacter = 'carer_sprite' "
            "T.actionPositions = { { 300, 100 }, { x = 400, y = 100 } }");
        // A fixed seed makes the random choice of the cradle come out the same on every run.
        KX::Random::Seed(3);
    }

    // A carer group made by the level from its class name, known to scripts
    // as "g", its carer "p1", holding the table.
    CarerCustomerGroup* Carer(const std::string& extra = "") {
        KX::GameNode* made = level->GetGameLayer()->AddChildFromDescription(
            world.Run("return { class = 'CarerCustomerGroup', name = 'g', allowConstructEmpty = true" +
                      (extra.empty() ? "" : ", " + extra) + " }"));
        auto* group = dynamic_cast<CarerCustomerGroup*>(made);
        if (!group) return nullptr;
        world.State()->GetGlobals()["g"] = group->GetTable();
        Customer* carer = AddCustomer("p1", group);
        carer->SetDefaultSection("ward");
        carer->SetBaseAnimation(KX::utf8string("body"));
        // The global left stays nil until the carer is sent out, then holds the arguments in
        // order: customer index, exit x, exit y and whether it was served.
        world.Run("left = nil function p1:leaveRoom(i, exit, served) left = { i, exit.x, exit.y, served } end");
        group->ResolveHandler();
        // Every group here is given the same table T. A test that makes several must free it
        // between rounds, or the next carer meets a table that is still held.
        group->AssignTable(table);
        return group;
    }
    // Returns what the table functions recorded and empties the list, so each call covers the time
    // since the one before. Some tests call it just to discard earlier entries.
    std::vector<std::string> ScriptCalls() {
        std::vector<std::string> lines;
        const KX::LuaVar list = world.State()->GetGlobals().Get("calls");
        for (int i = 1; i <= list.GetLength(); ++i) lines.push_back(list.Get(i).ToString().Bytes());
        world.Run("calls = {}");
        return lines;
    }
    // The carer's walk waiting in the level's task system; null without one.
    WalkToTask* Walk(Customer* customer) {
        Task* walk = level->GetTaskSystem()->FindWaitingTask(
            [customer](Task* task) { return task->GetActor() == customer && dynamic_cast<WalkToTask*>(task); });
        return dynamic_cast<WalkToTask*>(walk);
    }

    CarerHandler* handler = nullptr;
    Table* table = nullptr;
    Object* carerSprite = nullptr;
};

// The zero-based action index picks an entry from T.babyId, so index 1 takes the second one, 'b',
// and gives "_b". A number works too: 7 gives "_7". With false or no list the id is empty and no
// order pose is played.
TEST_F(CarerGroupTest, TheBabyIdIsTheChosenCradlesEntryAndNamesThePoses) {
    struct Case {
        const char* babyId;
        int actionIndex;
        const char* expected;
        const char* orderPose;  // after entering Ordering; "" when none is played
    };
    const Case cases[] = {
        {"{ 'a', 'b' }", 1, "_b", "sit_order_b"},
        {"{ 'a', 'b' }", 0, "_a", "sit_order_a"},
        {"{ 7, false }", 0, "_7", "sit_order_7"},
        {"{ 'a', false }", 1, "", ""},
        {"nil", 0, "", ""},
    };
    for (const Case& c : cases) {
        world.Run(std::string("T.babyId = ") + c.babyId);
        CarerCustomerGroup* group = Carer();
        ASSERT_NE(group, nullptr);
        group->SetActionIndex(c.actionIndex);
        EXPECT_EQ(group->GetBabyId().Bytes(), c.expected) << c.babyId;
        EXPECT_EQ(world.Run("return g:getBabyId()").ToString().Bytes(), c.expected) << c.babyId;

        Customer* carer = group->GetMainCustomer();
        // A known pose goes first, so that a case without an order pose can be told by "idle"
        // still being there.
        carer->PlayAnimation(Animation(KX::utf8string("idle"), -1, -1, Animation::kStay, Animation::kPlayDefault, false,
                                       Animation::kStoryUnset, -1, -1, Animation::FrozenFrames()));
        group->OverwriteState(CarerState::WalkToActionPosition);
        group->SetState(State::Ordering);
        const Animation& pose = carer->GetCurrentAnimation();
        EXPECT_EQ(pose.animation.Bytes(), *c.orderPose ? c.orderPose : "idle") << c.babyId;
        if (*c.orderPose) {
            EXPECT_EQ(pose.whenFinished, Animation::kStay);
        }
        group->SetObsolete(true);
        // Marking the group obsolete is followed by freeing the shared table by hand for the next
        // round.
        table->SetGroup(nullptr);
    }
    // The table's own pose name comes first.
    world.Run("T.babyId = { 'a', 'b' } T.orderAnimation = 'hold'");
    CarerCustomerGroup* group = Carer();
    group->SetActionIndex(1);
    group->OverwriteState(CarerState::WalkToActionPosition);
    group->SetState(State::Ordering);
    EXPECT_EQ(group->GetMainCustomer()->GetCurrentAnimation().animation.Bytes(), "hold_b");
}

// Follows one carer from the hidden wait at the lookout to its cradle chair. The carer and the
// carer sprite are never both shown at the points checked: the sprite is hidden when the carer
// sets off.
TEST_F(CarerGroupTest, AtTheLookoutTheCarerSpriteStandsInUntilATableIsFoundThenTheCarerWalksToARandomCradle) {
    // The entrance mixes a named x with a numbered second entry, and both forms must be understood
    // within one point.
    CarerCustomerGroup* group = Carer("entrance = { x = 5, [2] = 6 }");
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->GetEntrance().x, 5.0f);
    EXPECT_FLOAT_EQ(group->GetEntrance().y, 6.0f);
    group->AssignTable(nullptr);
    // The link is cut on both sides, on the group above and on the table here, because the test
    // starts with a carer that has no table.
    table->SetGroup(nullptr);
    Customer* carer = group->GetMainCustomer();

    group->SetState(State::Lookout);
    EXPECT_FALSE(carer->IsVisible());
    // Not admitted: it waits, still hidden.
    group->Tick(16);
    EXPECT_EQ(group->GetState(), State::WaitingAtLookout);
    EXPECT_FALSE(carer->IsVisible());
    EXPECT_TRUE(carerSprite->IsVisible());

    // No table yet: nothing happens but the patience rule.
    handler->calls.clear();
    // With 0 of 1000 elapsed the patience rule is not due. At 1000 of 1000 further down it is, and
    // the search for a table still comes first in the log.
    group->GetStateTimer().SetDuration(1000);
    group->GetStateTimer().SetTime(0);
    group->ShowMenu(16);
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"find"}));
    EXPECT_EQ(group->GetState(), State::WaitingAtLookout);
    group->GetStateTimer().SetTime(1000);
    handler->calls.clear();
    group->ShowMenu(16);
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"find", "patience"}));

    // A table is given: the carer gives it up and is sent walking there.
    handler->table = table;
    group->GetStateTimer().SetTime(0);
    handler->calls.clear();
    group->ShowMenu(16);
    // The plain request comes first and assigns the table; the second one asks for the walk. Both
    // entries in this order show that the table was found, given up and asked for again.
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"find", "find walk"}));
    EXPECT_EQ(group->GetState(), State::WalkingToTable);
    EXPECT_EQ(group->GetAssignedTable(), table);
    EXPECT_TRUE(carer->IsVisible());
    EXPECT_FALSE(carerSprite->IsVisible());
    // The index is random, so the test reads it and compares against it. The table has two chairs,
    // which leaves 0 or 1.
    const int index = group->GetActionIndex();
    ASSERT_TRUE(index == 0 || index == 1);
    WalkToTask* walk = Walk(carer);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->GetTarget().GetSprite(), table->GetChair(index));
    EXPECT_EQ(walk->GetTarget().GetKind(), Target::Actor);
    EXPECT_TRUE(walk->GetPlayDefaultOnFinish());

    // Seated: the carer alone sits on that cradle chair.
    group->SitDown();
    EXPECT_EQ(carer->GetChair(), table->GetChair(index));

    // Both cradles come up over a few draws.
    bool seen[2] = {false, false};
    for (int i = 0; i < 16; ++i) {
        // Every call draws the cradle anew, which is why repeating it is enough to see both.
        group->QueueCustomerTasks();
        seen[group->GetActionIndex()] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(CarerGroupTest, WithoutAHandlerTheLookoutGivesWayToWaitingAndNothingIsAsked) {
    // The rename must come before Carer, since that is where the group resolves its handler.
    handler->SetName(KX::utf8string("elsewhere"));
    CarerCustomerGroup* group = Carer();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetHandler(), nullptr);
    group->OverwriteState(State::Lookout);
    group->ShowMenu(16);
    EXPECT_EQ(group->GetState(), State::WaitingAtLookout);
    // A duration of 0 would make the patience rule due at once, yet with no handler to tell, the
    // state stays and nothing is recorded.
    group->GetStateTimer().SetDuration(0);
    group->ShowMenu(16);
    EXPECT_EQ(group->GetState(), State::WaitingAtLookout);
    EXPECT_TRUE(handler->calls.empty());
}

// Thinking ends at the carer's place, and the distance to the order position decides what follows:
// close enough and it orders at once, otherwise it walks there and orders on arrival.
TEST_F(CarerGroupTest, AfterThinkingTheCarerOrdersAtItsActionPositionAtOnceWhenWithinTenUnits) {
    world.Run(
        "T.babyId = { 'a', 'b' } T.walkEmotion = 'happy' "
        "T.deliverPositions = { { 310, 130 }, { 410, 130 } } T.deliverFloaters = { { 320, 90 }, { 420, 90 } } "
        "baby1 = nil");
    Object* babyA = Add("{ class = 'Object', name = 'babyA' }");
    Object* babyB = Add("{ class = 'Object', name = 'babyB' }");
    world.Run("T.babyObjects = { babyA, babyB }");
    // The product "second" is looked up with a leading # and names action position 2, counted from
    // 1, which is x = 400. The product "first" has no entry and goes to the first position, x =
    // 300.
    shift->GetTable()["productSettings"] = world.Run("return { ['#second'] = { carerActionIndex = 2 } }");
    struct Case {
        const char* product;
        float x, y;  // the carer's place when thinking ends
        bool ordersAtOnce;
        float goalX;
    };
    // The limit applies to each axis and excludes 10 itself. At (309.9, 90.1) both differences to
    // (300, 100) are 9.9 and it orders at once, though the straight distance is about 14. At (310,
    // 100) or (300, 110) one difference is 10 and it walks.
    const Case cases[] = {
        {"first", 309.9f, 90.1f, true, 300.0f},   {"first", 310.0f, 100.0f, false, 300.0f},
        {"first", 300.0f, 110.0f, false, 300.0f}, {"second", 250.0f, 220.0f, false, 400.0f},
        {"second", 395.0f, 95.0f, true, 400.0f},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.product) + " from " + std::to_string(c.x) + "," + std::to_string(c.y);
        CarerCustomerGroup* group = Carer();
        ASSERT_NE(group, nullptr);
        // The cradle is index 1 in all cases, so the baby is b throughout, even when the product
        // sends the carer to the first action position.
        group->SetActionIndex(1);
        auto order = std::make_shared<Order>();
        order->AddStep()->AddProduct(KX::utf8string(c.product));
        group->SetOrder(order);
        Customer* carer = group->GetMainCustomer();
        carer->SetHeight(60.0f);
        carer->SetLocation(250.0f, 220.0f);
        // The round before has hidden this baby, so it is shown again to make the check after
        // thinking starts mean something.
        babyB->SetVisible(true);

        group->OverwriteState(State::WalkingToTable);
        group->SetState(State::Thinking);
        EXPECT_EQ(carer->GetCurrentAnimation().animation.Bytes(), "sit_order_b") << what;
        EXPECT_EQ(table->GetOverhead() ? table->GetOverhead()->GetBaseAnimation().Bytes() : "", "think_icon") << what;
        EXPECT_FALSE(babyB->IsVisible()) << what;
        EXPECT_TRUE(babyA->IsVisible()) << what;
        // Moved over the chair's work position at the carer's head height and
        // kept; the think icon then rises just over the carer's head.
        EXPECT_FLOAT_EQ(group->GetSavedOverheadPosition().x, 240.0f - 200.0f) << what;
        // The saved place is relative to the table: the chair's work position y of 260 less the
        // table's 200 leaves 60, and the 50 for the head makes it 10.
        EXPECT_FLOAT_EQ(group->GetSavedOverheadPosition().y, 260.0f - 200.0f - 50.0f) << what;
        EXPECT_FLOAT_EQ(table->GetOverheadPosition().x, 240.0f - 200.0f) << what;
        // The icon is placed from the carer's own y and not from the work position: 220 - 50 + 5 -
        // 200 = -25.
        EXPECT_FLOAT_EQ(table->GetOverheadPosition().y, 220.0f - 50.0f + 5.0f - 200.0f) << what;

        // The carer is moved after thinking has begun, because the overhead places checked above
        // were worked out from its seat at (250, 220).
        carer->SetLocation(c.x, c.y);
        // With a duration of 0 the next ShowMenu ends the thinking, so no time has to be counted
        // out.
        group->GetStateTimer().SetDuration(0);
        group->ShowMenu(16);
        EXPECT_EQ(carer->GetEmotion().Bytes(), "happy_b") << what;
        if (c.ordersAtOnce) {
            EXPECT_EQ(group->GetState(), State::Ordering) << what;
            EXPECT_EQ(ScriptCalls(), std::vector<std::string>{"makeCarerClickable"}) << what;
            EXPECT_EQ(Walk(carer), nullptr) << what;
        } else {
            EXPECT_EQ(group->GetState(), CarerState::WalkToActionPosition) << what;
            EXPECT_TRUE(ScriptCalls().empty()) << what;
            WalkToTask* walk = Walk(carer);
            ASSERT_NE(walk, nullptr) << what;
            EXPECT_FLOAT_EQ(walk->GetTarget().GetPosition().x, c.goalX) << what;
            EXPECT_FLOAT_EQ(walk->GetTarget().GetPosition().y, 100.0f) << what;
            // The overhead place is relative to the table, so 200 is taken off; the work and
            // floater positions below are level coordinates. For "second" that gives 200 here,
            // then 410 and 420 from the second entries of the table's lists.
            EXPECT_FLOAT_EQ(table->GetOverheadPosition().x, c.goalX - 200.0f) << what;
            EXPECT_FLOAT_EQ(table->GetOverheadPosition().y, 100.0f - 200.0f - 50.0f) << what;
            EXPECT_FLOAT_EQ(table->GetWorkPos().x, c.goalX + 10.0f) << what;
            EXPECT_FLOAT_EQ(table->GetWorkPos().y, 130.0f) << what;
            EXPECT_FLOAT_EQ(table->GetFloaterPosition().x, c.goalX + 20.0f) << what;
            // Arriving there gives the order.
            group->OnCustomerArrived(carer, walk->GetTarget());
            EXPECT_EQ(group->GetState(), State::Ordering) << what;
            EXPECT_EQ(ScriptCalls(), std::vector<std::string>{"makeCarerClickable"}) << what;
        }
        group->SetObsolete(true);
        table->SetGroup(nullptr);
    }
}

// Leave(false) does not let the carer go at once. It passes through CalmBaby, then WalkToCradle if
// the cradle is too far off, and reaches Leaving after that; the table is held until then.
TEST_F(CarerGroupTest, AnUnservedCarerCalmsTheBabyWalksBackToTheCradleAndLeavesByTheEntrance) {
    world.Run("T.calmAnimation = 'rock' T.babyId = { 'a', 'b' } T.calmBabySound = 'hush'");
    CmTest::SoundRecorder sounds;
    Object* babyB = Add("{ class = 'Object', name = 'babyB', visible = false }");
    // The first entry is false, so cradle 1 has no baby object. The carer uses index 1, whose baby
    // starts hidden and must be visible again once the carer leaves.
    world.Run("T.babyObjects = { false, babyB }");
    struct Case {
        bool atCradle;  // the carer stands within 10 units of its chair when calming ends
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        CarerCustomerGroup* group = Carer("entrance = { -40, 300 }");
        ASSERT_NE(group, nullptr);
        group->SetActionIndex(1);
        Customer* carer = group->GetMainCustomer();
        carer->SetLocation(400.0f, 100.0f);
        // As on its walk to the table: the sprite is hidden, its name known.
        group->SetCarerVisible(false);
        EXPECT_FALSE(carerSprite->IsVisible());
        group->OverwriteState(State::Ordering);
        challenge->log.clear();
        ScriptCalls();

        group->Leave(false);
        EXPECT_EQ(group->GetState(), CarerState::CalmBaby);
        EXPECT_FALSE(group->HasLeftServed());
        // The carer stops taking clicks before the mechanic is stopped, and the list checks that
        // order as well.
        EXPECT_EQ(ScriptCalls(), (std::vector<std::string>{"removeCarerClickable", "stopMechanic"}));
        EXPECT_FALSE(group->IsMoodDropEnabled());
        EXPECT_FALSE(group->IsMoodDropping());
        EXPECT_EQ(carer->GetCurrentAnimation().animation.Bytes(), "rock_b");
        EXPECT_EQ(std::count(sounds.asked.begin(), sounds.asked.end(), "hush"), 1);
        sounds.asked.clear();
        EXPECT_EQ(group->GetCalmTimer().GetDuration(), CarerCustomerGroup::kDefaultCalmDurationMs);
        EXPECT_TRUE(challenge->log.empty()) << "the challenge hears of it when the carer really leaves";

        // The two calls add up to the default calm time: after 499 the baby is still being calmed,
        // and 1 more reaches 500 and ends it.
        group->ShowMenu(499);
        EXPECT_EQ(group->GetState(), CarerState::CalmBaby);
        // The chair is at (250, 220), so this spot is 9 away on both axes and counts as being
        // there. The walk is skipped and the carer leaves straight away.
        if (c.atCradle) carer->SetLocation(259.0f, 211.0f);
        group->ShowMenu(1);
        if (!c.atCradle) {
            EXPECT_EQ(group->GetState(), CarerState::WalkToCradle);
            WalkToTask* walk = Walk(carer);
            ASSERT_NE(walk, nullptr);
            EXPECT_EQ(walk->GetTarget().GetSprite(), table->GetChair(1));
            EXPECT_FLOAT_EQ(table->GetOverheadPosition().x, -5000.0f) << "back to the saved place";
            EXPECT_FALSE(group->IsMoodDropping());
            group->OnCustomerArrived(carer, walk->GetTarget());
        }
        EXPECT_EQ(group->GetState(), State::Leaving);
        EXPECT_EQ(challenge->log, std::vector<std::string>{"leave"});
        EXPECT_TRUE(babyB->IsVisible());
        EXPECT_TRUE(carer->GetEmotion().IsEmpty());
        EXPECT_FALSE(group->HasTable());
        EXPECT_TRUE(
            world.Run("return left[1] == 0 and left[2] == -40 and left[3] == 300 and left[4] == false").ToBoolean());

        // Out at the entrance: hidden, and the carer sprite is back.
        EXPECT_TRUE(carer->IsVisible());
        group->OnCustomerArrived(carer, Target(KX::Pointf(-40.0f, 300.0f)));
        EXPECT_FALSE(carer->IsVisible());
        EXPECT_TRUE(carerSprite->IsVisible());
        group->SetObsolete(true);
        // Hidden again for the second round, so that its reappearance is shown by that round too.
        babyB->SetVisible(false);
    }
}

// Index 2 has a baby id but no chair, as the table has only two. The carer must not be sent to a
// missing chair and goes from calming directly to Leaving, still by its own entrance.
TEST_F(CarerGroupTest, ACalmedCarerWhoseCradleChairIsGoneLeavesFromWhereItStands) {
    world.Run("T.calmDuration = 40 T.babyId = { 'a', 'b', 'c' }");
    CarerCustomerGroup* group = Carer("entrance = { -40, 300 }");
    ASSERT_NE(group, nullptr);
    group->SetActionIndex(2);  // the table has two chairs
    Customer* carer = group->GetMainCustomer();
    carer->SetLocation(400.0f, 100.0f);
    group->OverwriteState(State::Ordering);

    group->Leave(false);
    ASSERT_EQ(group->GetState(), CarerState::CalmBaby);
    group->ShowMenu(40);
    EXPECT_EQ(group->GetState(), State::Leaving) << "no walk to a cradle that is not there";
    EXPECT_EQ(Walk(carer), nullptr);
    EXPECT_EQ(challenge->log, std::vector<std::string>{"leave"});
    EXPECT_TRUE(world.Run("return left ~= nil and left[2] == -40 and left[4] == false").ToBoolean());
    group->SetObsolete(true);
}

// Calming needs both an unserved carer and a table. Each case lacks one of the two, so Leave goes
// directly to Leaving although the table sets a calm time.
TEST_F(CarerGroupTest, AServedCarerOrOneWithoutATableLeavesAtOnceAndLeaveServedDoesNothing) {
    world.Run("T.calmDuration = 40");
    struct Case {
        bool served;
        bool withTable;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        CarerCustomerGroup* group = Carer();
        ASSERT_NE(group, nullptr);
        if (!c.withTable) {
            group->AssignTable(nullptr);
            table->SetGroup(nullptr);
        }
        group->OverwriteState(State::Eating);
        // For a carer LeaveServed alone changes nothing, so the state is still Eating; it is Leave
        // that does the work.
        group->LeaveServed();
        EXPECT_EQ(group->GetState(), State::Eating);
        challenge->log.clear();
        group->Leave(c.served);
        EXPECT_EQ(group->GetState(), State::Leaving) << c.served;
        EXPECT_EQ(group->HasLeftServed(), c.served);
        EXPECT_EQ(challenge->log, std::vector<std::string>{c.served ? "leave served" : "leave"});
        EXPECT_TRUE(world.Run("return left[4]").ToBoolean() == c.served);
        group->SetObsolete(true);
    }
    // The table's calm time counts.
    CarerCustomerGroup* group = Carer();
    // With a table and unserved, the carer does calm the baby. The 40 set on the table replaces
    // the default, and a single step of 40 is enough to end it.
    group->OverwriteState(State::Ordering);
    group->Leave(false);
    EXPECT_EQ(group->GetCalmTimer().GetDuration(), 40);
    group->ShowMenu(40);
    EXPECT_NE(group->GetState(), CarerState::CalmBaby);
}

TEST_F(CarerGroupTest, TheMoodDropsOnlyWhileTheCarerWaitsAtTheTableForItsOrder) {
    CarerCustomerGroup* group = Carer();
    ASSERT_NE(group, nullptr);
    struct Case {
        const KX::utf8string& state;
        bool dropping;
    };
    const Case cases[] = {
        {State::Lookout, false},           {State::WaitingAtLookout, false},
        {State::Thinking, false},          {CarerState::WalkToActionPosition, false},
        {CarerState::CalmBaby, false},     {CarerState::WalkToCradle, false},
        {State::Leaving, false},           {State::WalkingToCounter, false},
        {State::Ordering, true},           {State::Eating, true},
        {CarerState::HidingGesture, true}, {State::Paying, true},
    };
    for (const Case& c : cases) {
        // The states are written one after another into the same group, so the answer must follow
        // from the current state and not from how it was reached.
        group->OverwriteState(c.state);
        EXPECT_EQ(group->IsMoodDropping(), c.dropping) << c.state.Bytes();
    }
    // Treatment begins: the carer no longer takes clicks.
    ScriptCalls();
    // The list leaves the group in Paying, so this is a real change into Eating. The recorded
    // calls were emptied just before, which ties the one entry to this step.
    group->SetState(State::Eating);
    EXPECT_EQ(ScriptCalls(), std::vector<std::string>{"removeCarerClickable"});
    group->OverwriteState(State::Ordering);
    group->SetMoodDropPaused(true);
    EXPECT_FALSE(group->IsMoodDropping());
    // The group's own pause is lifted before the level is paused, so each of the two is shown to
    // stop the mood by itself.
    group->SetMoodDropPaused(false);
    level->IncPaused();
    EXPECT_FALSE(group->IsMoodDropping());
    // The level's pause is counted up and down, so the test gives back the one it took.
    level->DecPaused();
}

TEST_F(CarerGroupTest, WhileTreatedTheHeartsHangAtTheGroupsGesturePositionOnTheTable) {
    world.Run("MoodHeartsAppearLapse = 0");
    CarerCustomerGroup* group = Carer();
    ASSERT_NE(group, nullptr);
    KX::Sprite* hearts = group->GetHeartsNode();
    ASSERT_NE(hearts, nullptr);
    // The position is given in level coordinates with fractions that are dropped. Less the table's
    // (200, 200), 230.9 becomes 30 and 150.2 becomes -50, relative to the table as the new parent.
    world.Run("g.moodHeartsGesturePosition = { 230.9, 150.2 }");
    group->OverwriteState(State::Eating);
    group->CreateMoodHearts(16);
    EXPECT_EQ(hearts->GetParent(), table);
    EXPECT_FLOAT_EQ(hearts->GetX(), 30.0f);
    EXPECT_FLOAT_EQ(hearts->GetY(), -50.0f);

    // Elsewhere, the base places them.
    group->OverwriteState(State::Ordering);
    group->CreateMoodHearts(16);
    EXPECT_NE(hearts->GetParent(), table);

    // Clicks go to the object asked for.
    group->OverwriteState(State::Eating);
    EXPECT_EQ(group->GetClickTarget(group->GetMainCustomer()), group->GetMainCustomer());
}

}  // namespace
