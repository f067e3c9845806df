// The ZQ and its judge: the first order once the shift runs, the kinds of
// orders and their products, the judge's answer and the pause it starts,
// and the hero serving a served order from the tray.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WorkTask.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/products/Tray.h"
#include "source/game/staff/Judge.h"
#include "source/game/staff/ZQ.h"
#include "tests/source/game/places/TableTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Plays the ZQ and the judge against each other. An order is of one of two kinds, each with its
// own product list, and appears as a balloon over the ZQ. A click on the judge sustains a judge
// order, which starts a pause before the next order, or overrules a served one. A served order is
// instead met by the hero's work, which takes the product from the tray. Ticks bring the first
// order, end the pause and refresh what can be clicked.
class ZQTest : public TableTest::SeatFixture {
protected:
    ZQTest() {
        shift->CreateTaskSystem();
        shift->SetShiftState(ShiftState::Running);
        // The task system's scripted animations are written down by name.
        world.Run("anims = {} function level:getTaskSystem() end");
        KX::LuaVar tasks = shift->GetTaskSystem()->GetTable();
        world.State()->GetGlobals()["tasks"] = tasks;
        // Set on the task system's own script table, so animations asked for by the ZQ and the
        // judge end up as names in a list and nothing is played.
        world.Run("function tasks:createAnimation(name) anims[#anims + 1] = name end");
        zq = dynamic_cast<ZQ*>(Add("{ class = 'ZQ', name = 'zq', x = 100, y = 100 }"));
        judge = dynamic_cast<Judge*>(Add("{ class = 'Judge', name = 'judge', x = 200, y = 100 }"));
        // The two lists share no product, so a product name also tells which kind of order it came
        // from.
        zq->GetJudgeProducts().PushBack(KX::utf8string("fish"));
        zq->GetJudgeProducts().PushBack(KX::utf8string("bread"));
        zq->GetServedProducts().PushBack(KX::utf8string("tea"));
        zq->GetServedProducts().PushBack(KX::utf8string("soup"));
        // Fixes the draws of kind and product, so that each run sees the same orders.
        KX::Random::Seed(5);
    }

    // Reading also empties the list, so each call answers the names since the call before. Tests
    // call it without using the result to drop earlier names.
    Lines Anims() {
        Lines names;
        const KX::LuaVar list = world.State()->GetGlobals().Get("anims");
        // Lua lists count from 1.
        for (int i = 1; i <= list.GetLength(); ++i) names.push_back(list.Get(i).ToString().Bytes());
        world.Run("anims = {}");
        return names;
    }
    // Null when no balloon is up, or when what hangs over the ZQ is no order balloon.
    OrderBalloon* Balloon() { return dynamic_cast<OrderBalloon*>(zq->GetOverhead().Get()); }
    // Orders until one of the kind comes (at least one new order).
    void OrderOfKind(int kind) {
        zq->MakeOrder();
        for (int i = 0; i < 20 && zq->GetOrderKind() != kind; ++i) zq->MakeOrder();
        // A fatal failure leaves just this helper; the calling test goes on.
        ASSERT_EQ(zq->GetOrderKind(), kind);
    }
    // The hero's work at the ZQ ends, as the task system would end it.
    void Work() {
        auto work = std::make_shared<WorkTask>();
        work->SetWorkObject(zq);
        // Calls the end of the work directly. The task never enters the task system, so neither a
        // walk nor a tick is involved.
        zq->OnWorkFinish(work.get());
    }
    Tray* HeroWithTray() {
        Character* hero = AddCharacter("hero", 300, 400);
        shift->SetHero(KX::SmartPtr<Character>(hero));
        Tray* tray = shift->AddTray(nullptr, true, 3);
        // Serving takes from the main tray, so a tray without this mark would not do.
        tray->SetMainTray(true);
        return tray;
    }
    static Lines Names(Tray* tray) {
        Lines names;
        for (const KX::SmartPtr<KX::Sprite>& product : tray->GetProducts()) names.push_back(product->GetName().Bytes());
        return names;
    }

    ZQ* zq = nullptr;
    Judge* judge = nullptr;
};

TEST_F(ZQTest, TheFirstOrderWaitsForTheShiftToRun) {
    world.Run("level.resourceSection = 'ward'");
    // -1 stands for no product chosen.
    EXPECT_EQ(zq->GetChosenIndex(), -1);
    zq->SetStartPending(true);
    shift->SetShiftState(ShiftState::Finishing);
    // The shift is not running, so the tick must leave the request pending instead of dropping it.
    zq->Tick(16);
    EXPECT_TRUE(zq->IsStartPending());
    EXPECT_EQ(zq->GetOverhead().Get(), nullptr);
    EXPECT_TRUE(Anims().empty());

    shift->SetShiftState(ShiftState::Running);
    zq->Tick(16);
    EXPECT_FALSE(zq->IsStartPending());
    EXPECT_EQ(Anims(), Lines{"ZQ_start"});
    ASSERT_NE(Balloon(), nullptr);
    EXPECT_EQ(Balloon()->GetSlots().Count(), 1);
    EXPECT_TRUE(judge->IsClickable());
    // The index counts within the list of the order's own kind, so the kind has to be looked at
    // first.
    const KX::KXVector<KX::utf8string>& list =
        zq->GetOrderKind() == ZQ::JudgeOrder ? zq->GetJudgeProducts() : zq->GetServedProducts();
    // For example, a judge order for "fish" shows "iconfish:ward_icons".
    EXPECT_EQ(zq->GetIconName(), "icon" + list[zq->GetChosenIndex()].Bytes() + ":ward_icons");
    // Served orders make the ZQ clickable, judge orders the judge only.
    EXPECT_EQ(zq->IsClickable(), zq->GetOrderKind() == ZQ::ServedOrder);
    EXPECT_EQ(judge->IsSustain(), zq->GetOrderKind() == ZQ::JudgeOrder);
}

TEST_F(ZQTest, AfterThreeJudgeOrdersTheNextOrderIsServed) {
    int forced = 0, drawnServed = 0;
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        // Read before the order is made, because MakeOrder changes it and the rule depends on the
        // old value.
        const int before = zq->GetJudgeOrderCount();
        zq->MakeOrder();
        const KX::KXVector<KX::utf8string>& list =
            zq->GetOrderKind() == ZQ::JudgeOrder ? zq->GetJudgeProducts() : zq->GetServedProducts();
        ASSERT_GE(zq->GetChosenIndex(), 0);
        ASSERT_LT(zq->GetChosenIndex(), list.Count());
        // At a count of 3 the next order must be a served one, and it sets the count back to 0.
        // The three judge orders need not follow each other: judge, served, judge, judge also
        // reaches 3, since a drawn served order in between changes nothing.
        if (before >= 3) {
            ++forced;
            EXPECT_EQ(zq->GetOrderKind(), ZQ::ServedOrder);
            EXPECT_EQ(zq->GetJudgeOrderCount(), 0);
        } else if (zq->GetOrderKind() == ZQ::JudgeOrder) {
            EXPECT_EQ(zq->GetJudgeOrderCount(), before + 1);
        } else {
            ++drawnServed;
            EXPECT_EQ(zq->GetJudgeOrderCount(), before) << "a drawn served order leaves the count";
        }
    }
    // Both ways to a served order must have come up in the 200 orders, or the checks in the
    // branches above would prove nothing.
    EXPECT_GT(forced, 0);
    EXPECT_GT(drawnServed, 0);
}

TEST_F(ZQTest, ASustainedClickBringsTheNextOrderOnThe201stTick) {
    OrderOfKind(ZQ::JudgeOrder);
    // Refreshes the judge after the order, so that the click finds her clickable.
    zq->Tick(16);
    Anims();
    // Held, so that a new balloon can never take the first one's place in memory.
    const KX::SmartPtr<SpriteExt> first = zq->GetOverhead();
    ASSERT_TRUE(first);
    EXPECT_TRUE(judge->OnClick());
    EXPECT_EQ(Anims(), (Lines{"judge_clicked", "judge_sustain"}));
    EXPECT_FALSE(judge->IsClickable());
    // The pause counts ticks whatever their length.
    for (int tick = 1; tick <= 200; ++tick) zq->Tick(tick % 2 ? 1 : 100);
    EXPECT_TRUE(zq->IsNewOrderPending());
    EXPECT_EQ(zq->GetOverhead(), first);
    // Tick 201 makes the new order, and with it the judge can be clicked again.
    zq->Tick(16);
    EXPECT_FALSE(zq->IsNewOrderPending());
    EXPECT_NE(zq->GetOverhead(), first);
    EXPECT_NE(zq->GetOverhead().Get(), nullptr);
    EXPECT_TRUE(judge->IsClickable());
}

TEST_F(ZQTest, AnOverruledClickOnlyMakesTheJudgeUnclickable) {
    OrderOfKind(ZQ::ServedOrder);
    SpriteExt* balloon = zq->GetOverhead().Get();
    Anims();
    EXPECT_TRUE(judge->OnClick());
    EXPECT_EQ(Anims(), (Lines{"judge_clicked", "judge_overrule"}));
    EXPECT_FALSE(judge->IsClickable());
    // Longer than the 201 ticks of a sustained pause, so a new order started by mistake would have
    // shown itself.
    for (int tick = 0; tick < 300; ++tick) zq->Tick(16);
    EXPECT_FALSE(zq->IsNewOrderPending());
    EXPECT_EQ(zq->GetOverhead().Get(), balloon);
}

TEST_F(ZQTest, TheJudgeLeavesOnceTheShiftRuns) {
    judge->SetLeavePending(true);
    shift->SetShiftState(ShiftState::Finishing);
    judge->Tick(16);
    EXPECT_TRUE(Anims().empty());
    shift->SetShiftState(ShiftState::Running);
    judge->Tick(16);
    // A second tick shows that the leaving is used up by the first: the animation is asked for
    // once.
    judge->Tick(16);
    EXPECT_EQ(Anims(), Lines{"judge_leave"});
}

TEST_F(ZQTest, TheHeroServesAServedOrderFromTheTray) {
    Tray* tray = HeroWithTray();
    OrderOfKind(ZQ::ServedOrder);
    // Which of the two products is wanted depends on the draw, so it is read from the ZQ while the
    // order stands.
    const std::string wanted = zq->GetServedProducts()[zq->GetChosenIndex()].Bytes();
    // The tray holds products by their menu names.
    tray->AddProduct(KX::utf8string("#bread"), KX::LuaVar());
    // Added after the bread, so taking simply the first product would be noticed.
    tray->AddProduct(KX::utf8string("#" + wanted), KX::LuaVar());
    zq->Tick(16);
    ASSERT_TRUE(zq->IsClickable());
    EXPECT_FALSE(zq->IsFinished());
    Work();
    EXPECT_EQ(Names(tray), Lines{"#bread"});
    EXPECT_EQ(zq->GetOverhead().Get(), nullptr);
    EXPECT_FALSE(zq->AcceptsWork());
    EXPECT_TRUE(zq->IsFinished()) << "her patient may pay and go";
    // Whether the ZQ can be clicked is brought up to date by a tick, not by the work itself.
    zq->Tick(16);
    EXPECT_FALSE(zq->IsClickable());
}

TEST_F(ZQTest, WorkWithoutAServableOrderLeavesTrayAndBalloon) {
    struct Case {
        const char* what;
        int kind;  // -1: no order yet
        std::vector<const char*> served;
    };
    // The case without an order has to come first: the cases share one ZQ, and after any later
    // case an order has been made.
    const Case cases[] = {
        {"before any order", -1, {"tea", "soup"}},
        {"a judge order", ZQ::JudgeOrder, {"tea", "soup"}},
        {"a product not on the tray", ZQ::ServedOrder, {"coffee"}},
        {"an empty served list", ZQ::ServedOrder, {}},
    };
    Tray* tray = HeroWithTray();
    // Every product the lists name but coffee, so only the order decides.
    for (const char* name : {"#tea", "#soup", "#fish"}) tray->AddProduct(KX::utf8string(name), KX::LuaVar());
    const Lines held = Names(tray);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zq->GetServedProducts().Clear();
        for (const char* name : c.served) zq->GetServedProducts().PushBack(KX::utf8string(name));
        if (c.kind >= 0) OrderOfKind(c.kind);
        // Null in the first case. The check after the work then says that no balloon has appeared.
        SpriteExt* balloon = zq->GetOverhead().Get();
        if (c.served.empty()) {
            // With nothing to choose from, the order is still made and its balloon still comes up,
            // but the index stays at -1.
            EXPECT_EQ(zq->GetChosenIndex(), -1);
            ASSERT_NE(Balloon(), nullptr);
            EXPECT_EQ(Balloon()->GetSlots().Count(), 0) << "no product, no icon";
        }
        Work();
        EXPECT_EQ(Names(tray), held);
        EXPECT_EQ(zq->GetOverhead().Get(), balloon);
        EXPECT_FALSE(zq->IsFinished());
    }
}

// Her patient has gone: whatever she had asked, or was about to ask, is
// over, and a click on the judge has nothing to rule on.
TEST_F(ZQTest, StoppedOrdersLeaveNothingToServeRuleOnOrCome) {
    struct Case {
        const char* what;
        void (*set)(ZQ*, Judge*);
    };
    const Case cases[] = {
        {"before the first order", [](ZQ* z, Judge*) { z->SetStartPending(true); }},
        {"a served order waiting",
         [](ZQ* z, Judge*) {
             while (z->GetOrderKind() != ZQ::ServedOrder) z->MakeOrder();
         }},
        {"a judge order waiting",
         [](ZQ* z, Judge*) {
             // Always makes a new order, even if the ZQ's kind already matches from an earlier
             // case.
             z->MakeOrder();
             while (z->GetOrderKind() != ZQ::JudgeOrder) z->MakeOrder();
         }},
        {"a sustained order's pause",
         [](ZQ* z, Judge* j) {
             z->MakeOrder();
             while (z->GetOrderKind() != ZQ::JudgeOrder) z->MakeOrder();
             // Sustains the judge order, so StopOrders meets a pause that is already running.
             j->OnClick();
         }},
    };
    // The cases run on the same ZQ and judge, so each one also shows that orders can start again
    // after a stop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(zq, judge);
        zq->StopOrders();
        EXPECT_EQ(zq->GetOverhead().Get(), nullptr);
        EXPECT_FALSE(zq->AcceptsWork());
        EXPECT_FALSE(zq->IsClickable());
        EXPECT_FALSE(judge->IsClickable());
        // Enough ticks for a sustained pause to run out, and for a pending first order to come, as
        // the shift is running.
        for (int tick = 0; tick < 300; ++tick) zq->Tick(16);
        EXPECT_EQ(zq->GetOverhead().Get(), nullptr) << "no order comes for nobody";
        EXPECT_FALSE(zq->IsClickable());
        EXPECT_FALSE(judge->IsClickable());
    }
}

// A patient who gave up before reading the finish must not hand it on to
// the next one: her treatment starts unfinished.
TEST_F(ZQTest, ANewTreatmentStartsUnfinished) {
    zq->SetFinished(true);
    zq->SetStartPending(true);
    // The tick that makes the first order is also what clears the finish left over from before.
    zq->Tick(16);
    EXPECT_FALSE(zq->IsStartPending());
    EXPECT_FALSE(zq->IsFinished());
}

}  // namespace
