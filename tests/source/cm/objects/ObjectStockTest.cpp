// An object's stock and its counting sounds, its work hooks and its order.

#include <gtest/gtest.h>

#include <memory>

#include "source/cm/actors/WorkTask.h"
#include "source/cm/objects/Object.h"
#include "source/game/app/MazApp.h"
#include "source/game/challenges/BonusManager.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

using CmTest::ObjectFixture;
using CmTest::SoundRecorder;

class CountingBonus : public BonusManager {
public:
    void OnWorkTaskStarted(Task*) override { ++started; }
    void OnWorkTaskEnded(Task*) override { ++ended; }
    int started = 0;
    int ended = 0;
};

class RecordingChallenge : public Challenge {
public:
    void OnStockChanged(Object*, int stock, int change) override {
        lastStock = stock;
        lastChange = change;
    }
    void OnObjectWorkFinish(Task*) override { ++finished; }
    // Starts at -1 because 0 is a real stock; a test can thus tell a report of an empty stock from
    // no report.
    int lastStock = -1;
    int lastChange = 0;
    int finished = 0;
};

// A shift's level with a bonus manager and a current challenge.
class ShiftLevel : public MazLevel {
public:
    // Both getters return the address of a member, so the managers belong to the level and the
    // pointers are valid for as long as it lives.
    BonusManager* GetBonusManager() override { return &bonus; }
    ChallengeManager* GetChallengeManager() override { return &challenges; }
    CountingBonus bonus;
    ChallengeManager challenges;
};

class ObjectStockTest : public ObjectFixture {};

TEST_F(ObjectStockTest, TheStockIsBoundedByItsMaximumOnceItFirstRisesWhileEveryAmountWaitsToBeShown) {
    Object* shelf = Add("{ class = 'Object', name = 'shelf', values = { initialMaxStock = 5 } }");
    Object* bare = Add("{ class = 'Object', name = 'bare' }");
    ASSERT_NE(shelf, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(shelf->GetMaxStock(), 5);
    shelf->IncStock(1);
    shelf->IncStock(1);
    // Showing 1 uses up one of the two waiting rises, which leaves the real amount at 2, the shown
    // amount at 1 and one entry pending.
    shelf->IncDisplayStock(1);
    EXPECT_EQ(shelf->GetStock().GetValue(), 2);
    EXPECT_EQ(shelf->GetStock().GetDisplayedValue(), 1);
    EXPECT_EQ(shelf->GetStock().GetPending().Count(), 1);

    // Without a maximum the stock cannot rise, but the amount still waits.
    bare->IncStock(2);
    // The value stays at 0 while the full 2 is queued, so the waiting list alone does not tell
    // what the stock gained.
    EXPECT_EQ(bare->GetStock().GetValue(), 0);
    ASSERT_EQ(bare->GetStock().GetPending().Count(), 1);
    EXPECT_EQ(bare->GetStock().GetPending()[0], 2);
    EXPECT_FALSE(world.Run("return bare.usesStock").ToBoolean());
}

TEST_F(ObjectStockTest, AnOverfullRiseKeepsTheMaximumAndTellsTheChallengeTheRealChange) {
    auto* shift = new ShiftLevel();
    // The level is adopted before the shelf is added, so that the shelf reports its stock changes
    // to this level's challenge.
    Adopt(shift);
    auto challenge = std::make_shared<RecordingChallenge>();
    shift->challenges.SetCurrentChallenge(challenge);
    Object* shelf = Add("{ class = 'Object', name = 'shelf', values = { initialMaxStock = 3 } }");
    ASSERT_NE(shelf, nullptr);
    // From 0 a rise of 5 stops at the maximum of 3. The queue keeps the 5 that was asked for,
    // while the challenge hears the 3 that was really added.
    shelf->IncStock(5);
    EXPECT_EQ(shelf->GetStock().GetValue(), 3);
    ASSERT_EQ(shelf->GetStock().GetPending().Count(), 1);
    EXPECT_EQ(shelf->GetStock().GetPending()[0], 5);
    EXPECT_EQ(challenge->lastStock, 3);
    EXPECT_EQ(challenge->lastChange, 3);
    shelf->DecStock(1);
    EXPECT_EQ(challenge->lastChange, -1);
}

TEST_F(ObjectStockTest, TheCountingSoundRisesWithTheShownStock) {
    struct Case {
        int max;
        int startShown;
        int amount;
        const char* sound;
    };
    // The first two cases differ in their start alone. From 2 of 3 one more fills the shelf and
    // asks for sound 9; from 0 of 3 it asks for sound 7. In the last case 0 + 7 is held at 3, so
    // it sounds like a full shelf.
    const Case cases[] = {
        {3, 2, 1, "stock_sounds9:sound"},   // reaches a full stock
        {3, 0, 1, "stock_sounds7:sound"},   // 1 of 3
        {10, 0, 0, "stock_sounds1:sound"},  // 0 of 10
        {3, 0, 7, "stock_sounds9:sound"},   // held at the maximum
    };
    for (const Case& c : cases) {
        Object* shelf = Add("{ class = 'Object', values = { initialMaxStock = " + std::to_string(c.max) + " } }");
        ASSERT_NE(shelf, nullptr);
        shelf->SetStock(c.startShown);
        // A new recorder for each case, created after the starting stock is set, keeps the list
        // down to the one sound of the shown rise.
        SoundRecorder sounds;
        shelf->IncDisplayStock(c.amount);
        EXPECT_EQ(sounds.asked, std::vector<std::string>{c.sound}) << c.max << " " << c.startShown << " " << c.amount;
    }
}

TEST_F(ObjectStockTest, SettingTheStockCallsNoHookAndAResetFillsToTheMaximumAndCallsBoth) {
    Add("{ class = 'Object', name = 'shelf', values = { initialMaxStock = 4 } }");
    // Each hook writes down the amount it reads from the object, so the list shows the order of
    // the calls and also that the new amount was in place before the hook ran.
    world.Run(
        "calls = {} "
        "shelf.onStockChange = function(self) calls[#calls + 1] = 'stock' .. self.stock end "
        "shelf.onDisplayStockChange = function(self) calls[#calls + 1] = 'shown' .. self.displayStock end");
    // A plain assignment changes the stock without calling either hook, unlike the reset below.
    world.Run("shelf.stock = 2");
    EXPECT_EQ(world.Run("return #calls").ToNumber(), 0);
    // Even before the stock ever rose, a reset fills it to its maximum.
    world.Run("shelf:resetStock()");
    // The stock hook comes first and the display hook second, both seeing the maximum of 4.
    EXPECT_EQ(world.Run("return table.concat(calls, ',')").ToString(), "stock4,shown4");
}

TEST_F(ObjectStockTest, TheLuaStockMethodsTakeAnAmountAFlagOrBoth) {
    Object* shelf = Add("{ class = 'Object', name = 'shelf', values = { initialMaxStock = 9 } }");
    ASSERT_NE(shelf, nullptr);
    {
        SoundRecorder sounds;
        // A table gives the amount and the flag together. With true the shown amount rises as
        // well, so both reach 2 and one counting sound is asked for.
        world.Run("shelf:incStock({ 2, true })");
        EXPECT_EQ(shelf->GetStock().GetValue(), 2);
        EXPECT_EQ(shelf->GetStock().GetDisplayedValue(), 2);
        EXPECT_EQ(sounds.asked.size(), 1u);
    }
    // A number alone moves the real stock from 2 to 4 and leaves the shown amount at 2. The one
    // waiting entry is this rise, as the flagged call before it left none.
    world.Run("shelf:incStock(2)");
    EXPECT_EQ(shelf->GetStock().GetValue(), 4);
    EXPECT_EQ(shelf->GetStock().GetDisplayedValue(), 2);
    EXPECT_EQ(shelf->GetStock().GetPending().Count(), 1);
    // A flag alone means an amount of 1 that is shown at once: the stock goes from 4 to 5 and the
    // shown amount from 2 to 3.
    world.Run("shelf:incStock(true)");
    EXPECT_EQ(shelf->GetStock().GetValue(), 5);
    EXPECT_EQ(shelf->GetStock().GetDisplayedValue(), 3);
    // Without an argument the amount is 1.
    world.Run("shelf:decDisplayStock()");
    EXPECT_EQ(shelf->GetStock().GetDisplayedValue(), 2);
    // Both amounts drop by 2: the stock from 5 to 3 and the shown amount from 2 to 0.
    world.Run("shelf:decStock({ 2, true })");
    EXPECT_EQ(shelf->GetStock().GetValue(), 3);
    EXPECT_EQ(shelf->GetStock().GetDisplayedValue(), 0);
}

TEST_F(ObjectStockTest, TheCounterSpriteShowsTheShownStockAndGoesWithAMaximumOfZero) {
    Object* shelf = Add("{ class = 'Object', name = 'shelf', stockPos = { 4, -6 } }");
    ASSERT_NE(shelf, nullptr);
    ASSERT_NE(shelf->GetStockDisplay(), nullptr);
    // The counter is a child of the shelf, so its x of 4 is measured from the shelf and moves with
    // it.
    EXPECT_EQ(shelf->GetStockDisplay()->GetParent(), shelf);
    EXPECT_FLOAT_EQ(shelf->GetStockDisplay()->GetX(), 4.0f);
    EXPECT_EQ(shelf->GetStockDisplay()->GetBaseAnimation(), "item_count");
    // The shelf's description gives no maximum, so the reset finds 0 and removes the counter;
    // pointers to it taken earlier must not be used after this.
    shelf->ResetStock();
    EXPECT_EQ(shelf->GetStockDisplay(), nullptr);
}

// ---------------------------------------------------------------------------
// Work hooks

TEST_F(ObjectStockTest, AWorkStartOnAPlainLevelTellsNobodyAndStillStarts) {
    Object* desk = Add("{ class = 'Object', name = 'desk' }");
    ASSERT_NE(desk, nullptr);
    // This task has no work object and the level has neither a bonus manager nor a challenge to
    // tell, so the three calls without a check pass simply by returning.
    auto task = std::make_shared<WorkTask>();
    EXPECT_TRUE(desk->OnWorkStart(task.get()));
    desk->OnWorkTaskStarted(task.get());
    desk->OnWorkTaskEnded(task.get());
    desk->OnWorkFinish(task.get());
}

TEST_F(ObjectStockTest, AWorkStartCountsTwiceForTheBonusAndRetiresTheHintOfAStockNotFull) {
    auto* shift = new ShiftLevel();
    Adopt(shift);
    auto challenge = std::make_shared<RecordingChallenge>();
    shift->challenges.SetCurrentChallenge(challenge);
    Object* shelf = Add("{ class = 'Object', name = 'shelf', values = { initialMaxStock = 2 } }");
    Object* full = Add("{ class = 'Object', name = 'full', values = { initialMaxStock = 2 } }");
    Object* pump = Add("{ class = 'Object', name = 'pump', notifyObjectId = 'shelf' }");
    Object* tap = Add("{ class = 'Object', name = 'tap', notifyObjectId = 'full' }");
    Object* hose = Add("{ class = 'Object', name = 'hose', notifyObjectId = 'nothing' }");
    ASSERT_TRUE(shelf && full && pump && tap && hose);
    // The full shelf has 2 of 2 while the other stays at 0 of 2; that difference decides below
    // which hint is retired.
    full->SetStockAndDisplay(2);
    MazPlayer* player = world.App().GetCurrentMazPlayer();
    ASSERT_NE(player, nullptr);

    auto task = std::make_shared<WorkTask>();
    for (Object* object : {pump, tap, hose}) EXPECT_TRUE(object->OnWorkStart(task.get()));
    // Three starts at two counts each make 6.
    EXPECT_EQ(shift->bonus.started, 6);
    // The hint's key is "Stock" plus the name of the object being worked at, not of the one it
    // notifies. The pump points to a shelf with room left, so its hint goes. The tap points to a
    // full one and the hose to no object at all, so theirs stay.
    EXPECT_TRUE(player->IsNeverShowHint("Stockpump"));
    EXPECT_FALSE(player->IsNeverShowHint("Stocktap"));
    EXPECT_FALSE(player->IsNeverShowHint("Stockhose"));

    pump->OnWorkTaskEnded(task.get());
    pump->OnWorkFinish(task.get());
    // The end of the work is counted once, unlike its start, and the finish reaches the challenge
    // through a separate call.
    EXPECT_EQ(shift->bonus.ended, 1);
    EXPECT_EQ(challenge->finished, 1);
}

TEST_F(ObjectStockTest, AScriptWorkUpdateDecidesOtherwiseTheNativeOne) {
    Object* desk = Add("{ class = 'Object', name = 'desk' }");
    ASSERT_NE(desk, nullptr);
    auto task = std::make_shared<WorkTask>();
    // Without a script hook the native update answers, and for this task it returns false.
    EXPECT_FALSE(desk->DispatchWorkUpdate(task.get(), 16));
    // The hook's result depends on the elapsed time, so 16 giving true and 5 giving false show
    // that the milliseconds reach the script and its answer comes back.
    world.Run("desk.onWorkUpdate = function(self, task, ms) return ms > 10 end");
    EXPECT_TRUE(desk->DispatchWorkUpdate(task.get(), 16));
    EXPECT_FALSE(desk->DispatchWorkUpdate(task.get(), 5));
}

// ---------------------------------------------------------------------------
// Orders

TEST_F(ObjectStockTest, TheOrderBalloonShowsWhatTheCurrentStepStillExpects) {
    Object* bed = Add("{ class = 'Object', name = 'bed' }");
    ASSERT_NE(bed, nullptr);
    // The slot count is set before the balloon is made. The step holds three products, yet the
    // balloon has room for 4 icons in rows of 2, so the size follows orderMaxSlotCount and not the
    // order's length.
    world.Run(
        "bed.orderMaxSlotCount = 4; bed:createOrder({ steps = { { 'tea', 'milk', 'pill' } } }); "
        "bed:updateOrderOverhead(false)");
    auto* balloon = dynamic_cast<OrderBalloon*>(bed->GetOverhead().Get());
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->GetMaxIcons(), 4);
    EXPECT_EQ(balloon->GetMaxSlotsPerRow(), 2);

    // Updating the overhead after the order is gone must work without one, and must not bring the
    // order back.
    world.Run("bed:removeOrder(); bed:updateOrderOverhead(true)");
    EXPECT_FALSE(world.Run("return bed.order ~= nil").ToBoolean());
}

}  // namespace
