// A whole visit played frame by frame on an injected clock: a group of two
// seated at a table that lets it pay in place thinks, orders, is handed its
// two products from the hero's tray in one piece of work at the table, eats,
// pays by its mood with the tip multiplied for its place, and walks out once
// the floaters of its payment have had their turns.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/cm/actors/CharacterStates.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/game/products/Tray.h"
#include "tests/source/game/places/TableQueueTestSupport.h"

namespace {

namespace State = CustomerGroupState;

constexpr int kServedVisitFrameMs = 16;

class CustomerGroupServedVisitTest : public QueueTest::QueueFixture {
protected:
    CustomerGroupServedVisitTest() {
        queue = PrepareVisit();
        table = AddTable("T", 300, 300, "skipCounter = true");
        for (int n = 1; n <= 2; ++n) AddChair("T_chair" + std::to_string(n), 260.0f + 20.0f * n, 330.0f);
        table->OnLevelInitialized();
        hero = AddCharacter("hero");
        tray = shift->AddTray(nullptr, true, 3);
        tray->SetMainTray(true);
    }

    // Frames of 16 ms: the level's task system, every member, the group,
    // then the animations (the floaters among them).
    template <class EachFrame>
    void Play(int ms, EachFrame eachFrame) {
        for (int played = 0; played < ms; played += kServedVisitFrameMs) {
            TickGroups(kServedVisitFrameMs);
            tree->Advance(kServedVisitFrameMs);
            clock += kServedVisitFrameMs;
            eachFrame();
        }
    }
    // The floaters of the last sequence in the floater layer, in order.
    std::vector<BonusFloater*> Floaters() {
        std::vector<BonusFloater*> shown;
        const auto& sequences = shift->GetFloaterLayer()->GetSequences();
        if (sequences.IsEmpty()) return shown;
        for (const auto& weak : sequences[sequences.Count() - 1].Lock()->GetFloaters())
            shown.push_back(weak.Lock().Get());
        return shown;
    }

    TableQueue* queue = nullptr;
    Table* table = nullptr;
    Character* hero = nullptr;
    Tray* tray = nullptr;
    int clock = 0;
};

TEST_F(CustomerGroupServedVisitTest, AServedGroupPaysAtItsTableByItsMoodAndLeavesOnceItsFloatersAreDone) {
    CustomerGroup* group = Group(2);
    // Worth 2/3/4/5 a product from annoyed to ecstatic; a tip of 3 with 1
    // more when normal, 4 when happy, 6 when ecstatic; 1.5 times the tip at
    // a table, 3 times at the counter it never reaches.
    world.State()->GetGlobals()["p1"] = Member(group, 0)->GetTable();
    world.Run(
        "for k, v in pairs({ thinkTime = 500, eatTime = 800, moneyPerProductAnnoyed = 2, moneyPerProductNormal = 3,"
        " moneyPerProductHappy = 4, moneyPerProductEcstatic = 5, tip = 3, tipNormal = 1, tipHappy = 4,"
        " tipEcstatic = 6, tableTipMultiplier = 1.5, counterTipMultiplier = 3 }) do p1[k] = v end");
    group->GetTable()["orderSize"] = 2;
    world.Run("entered = '' function level:onCustomerGroupStateEnter(g, s) entered = entered .. s .. ' ' end");
    group->OnInitialized();
    group->SetMoodDropEnabled(false);
    group->SetMood(6);
    for (const char* product : {"#pill", "#water", "#soap"}) tray->AddProduct(KX::utf8string(product), KX::LuaVar());
    const int scoreBefore = shift->GetScore().GetValue();

    std::vector<KX::utf8string> states;
    int moodAtPay = -1, paidAt = -1, leftAt = -1, lastTurnAt = -1;
    bool leftEarly = false;
    auto work = std::make_shared<WorkTask>();
    work->SetActor(hero);
    work->SetWorkObject(table);
    Play(10000, [&] {
        const KX::utf8string& state = group->GetState();
        if (states.empty() || states.back() != state) states.push_back(state);
        if (state == State::Ordering && tray->GetProducts().Count() == 3) {
            ASSERT_TRUE(table->OnWorkStart(work.get()));
            table->OnWorkFinish(work.get());
        }
        if (state == State::PayingAnimation) {
            if (paidAt < 0) {
                paidAt = clock;
                moodAtPay = group->GetMood();
            }
            const std::vector<BonusFloater*> floaters = Floaters();
            if (lastTurnAt < 0 && !floaters.empty() && floaters.back()->IsStarted()) lastTurnAt = clock;
            leftEarly |= group->GetAssignedTable() != table;
            for (int i = 0; i < 2; ++i) leftEarly |= Member(group, i)->GetState() == CharacterState::Leaving;
        }
        if (state == State::Leaving && leftAt < 0) leftAt = clock;
    });

    // Paying at the table passes through looking for the counter within one
    // frame, so the frames see it go straight from eating to the payment.
    EXPECT_EQ(world.Run("return entered").ToString().Bytes(),
              "Lookout WalkingToTable Thinking Ordering Eating None LookingForCounterPositionToPay PayingAnimation "
              "Leaving ");
    EXPECT_EQ(states, (std::vector<KX::utf8string>{State::WalkingToTable, State::Thinking, State::Ordering,
                                                   State::Eating, State::PayingAnimation, State::Leaving}));
    EXPECT_EQ(tray->GetProducts().Count(), 1) << "both ordered products handed over in one piece of work";
    EXPECT_EQ(group->GetServedProductCount(), 2);

    // A heart for the delivery: it pays happy, 4 a product and
    // trunc((3 + 4) x 1.5) = 10 of tip.
    ASSERT_EQ(moodAtPay, 7);
    EXPECT_EQ(shift->GetScore().GetValue() - scoreBefore, 4 * 2 + 10);

    // Still at its table through the floaters' turns (the money's, then the tip's
    // of 450 ms each), up and away only once the last has had its turn.
    ASSERT_GE(paidAt, 0);
    ASSERT_GE(lastTurnAt, 0);
    ASSERT_GE(leftAt, 0);
    EXPECT_FALSE(leftEarly);
    EXPECT_GE(leftAt - lastTurnAt, 450 - kServedVisitFrameMs);
    EXPECT_LE(leftAt - lastTurnAt, 450 + 2 * kServedVisitFrameMs);
    EXPECT_EQ(table->GetCustomerGroup(), nullptr);
}

}  // namespace
