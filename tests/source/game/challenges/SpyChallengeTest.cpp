// Every hook a shift raises on its rule, in order and with its arguments:
// a group of two is seated, thinks and orders, the hero's tray is filled
// (preparing), she serves both products in one piece of work at the table,
// the group eats, pays and leaves; the hero walks, accepts the cleaning of
// the table it left and cleans it. Played at 10 ms and at 33 ms frames.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "source/cm/actors/WorkTask.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/game/places/TableState.h"
#include "source/game/products/Tray.h"
#include "tests/source/game/challenges/SpyChallenge.h"
#include "tests/source/game/places/TableQueueTestSupport.h"

namespace {

namespace State = CustomerGroupState;

class SpiedShift : public QueueTest::QueueFixture, public ::testing::WithParamInterface<int> {
protected:
    SpiedShift() {
        queue = PrepareVisit();
        world.Run("function level:onWorkStart(task) return false end");
        table = AddTable("T", 300, 300,
                         "skipCounter = true, workPos = { 300, 330 }, cleanPosition = { 300, 330 }, "
                         "cleanDuration = 500");
        for (int n = 1; n <= 2; ++n) AddChair("T_chair" + std::to_string(n), 260.0f + 20.0f * n, 330.0f);
        table->OnLevelInitialized();
        hero = AddCharacter("hero", 300, 330);
        hero->SetAppearanceEntry(KX::utf8string("base"), KX::utf8string("nurse"), 0);
        shift->SetHero(KX::SmartPtr<Character>(hero));
        tray = shift->AddTray(nullptr, true, 3);
        tray->SetMainTray(true);
        shift->challenges.SetCurrentChallenge(spy);
    }

    template <class EachFrame>
    void Play(int ms, EachFrame eachFrame) {
        const int step = GetParam();
        for (int played = 0; played < ms; played += step) {
            TickGroups(step);
            hero->UpdateTasks(step);
            tree->Advance(step);
            eachFrame();
        }
    }

    TableQueue* queue = nullptr;
    Table* table = nullptr;
    Character* hero = nullptr;
    Tray* tray = nullptr;
    std::shared_ptr<ChallengeSpy::SpyChallenge> spy = std::make_shared<ChallengeSpy::SpyChallenge>();
};

TEST_P(SpiedShift, AVisitFromSeatingToCleaningRaisesTheGoldenListOfHooks) {
    CustomerGroup* group = Group(2);
    group->SetName(KX::utf8string("group1"));
    world.State()->GetGlobals()["p1"] = Member(group, 0)->GetTable();
    world.Run(
        "for k, v in pairs({ thinkTime = 500, eatTime = 800, moneyPerProductHappy = 4, tip = 3, tipHappy = 4,"
        " tableTipMultiplier = 1.5 }) do p1[k] = v end");
    group->GetTable()["orderSize"] = 2;
    group->OnInitialized();
    group->SetMoodDropEnabled(false);
    group->SetMood(6);
    // Preparing: the hero's tray is filled.
    for (const char* product : {"#pill", "#water"}) tray->AddProduct(KX::utf8string(product), KX::LuaVar());

    auto serve = std::make_shared<WorkTask>();
    serve->SetActor(hero);
    serve->SetWorkObject(table);
    bool served = false;
    Play(10000, [&] {
        if (!served && group->GetState() == State::Ordering) {
            served = true;
            ASSERT_TRUE(table->OnWorkStart(serve.get()));
            table->OnWorkFinish(serve.get());
        }
    });
    ASSERT_TRUE(served);
    // Walking, then the cleaning of the table it left.
    shift->OnHeroWalked(120.0f);
    table->SetTableState(TableState::Dirty);
    auto clean = std::make_shared<WorkTask>();
    clean->SetWorkObject(table);
    hero->AddTask(clean);
    Play(1500, [] {});
    EXPECT_NE(table->GetTableState(), TableState::Dirty);

    // The patients' walks come every frame they walk: they are checked as a
    // set of walkers, the rest in order.
    std::vector<std::string> calls;
    std::set<std::string> walkers;
    for (const std::string& call : spy->calls) {
        const size_t quote = call.find('\'');
        if (call.compare(0, 9, "OnTravel ") == 0 && call.compare(quote, 2, "''") != 0)
            walkers.insert(call.substr(quote));
        else
            calls.push_back(call);
    }
    EXPECT_EQ(walkers, (std::set<std::string>{"'g1_0'", "'g1_1'"}));
    // The patients' hands-over come per item before the group hears of the
    // whole delivery, and the payment is asked for before its tips are told.
    const std::vector<std::string> golden = {
        "OnTaskAccepted task",
        "OnTaskAccepted work",
        "OnTaskAccepted task",
        "OnTaskAccepted work",
        "OnGroupArrived group1",
        "OnTrayCountChanged 0 1 3 no",
        "OnProductAddedToTray #pill",
        "OnTrayCountChanged 1 2 3 no",
        "OnProductAddedToTray #water",
        "OnTaskAccepted task",
        "OnTaskAccepted task",
        "OnTaskAccepted task",
        "OnTaskAccepted task",
        "OnOrderCreated group1",
        "OnProductRemovedFromTray #pill yes",
        "OnProductRemovedFromTray #water yes",
        "OnTrayCountChanged 2 0 3 yes",
        "OnProductDelivered group1  #pill",
        "OnProductDelivered group1  #water",
        "OnDeliveredToGroup group1",
        "OnMoodChanged 7",
        "OnOrderDelivered group1 7 table",
        "OnFullOrderAtOnce 2",
        "OnQuickBonus no",
        "OnObjectWorkFinish work at T",
        "MayPay 7",
        "OnTipsEarned 10",
        "GetScoreFloater floater",
        "OnGroupLeave group1 yes",
        "OnTravel 120 ''",
        "OnTaskAccepted work at T",
        "OnObjectWorkTaskStarted work at T",
        "OnWorkTaskStarted work at T",
        "OnObjectWorkTaskEnded work at T",
    };
    EXPECT_EQ(calls, golden);
}

INSTANTIATE_TEST_SUITE_P(FrameSizes, SpiedShift, ::testing::Values(10, 33));

}  // namespace
