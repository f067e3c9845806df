// The clean-bonus chain, driven through the tables' own work hooks: quick
// successive cleanings pay a growing bonus at the table, other work breaks
// the chain, and the finish flag never holds the shift back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "source/cm/actors/WorkTask.h"
#include "source/game/challenges/BonusManager.h"
#include "source/game/places/Table.h"
#include "source/game/places/TableState.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/staff/StationaryCharacter.h"
#include "tests/source/game/staff/HelperTaskFixture.h"

namespace {

class BonusChainTest : public HelperTaskTest::HelperTaskFixture {
protected:
    void SetUp() override {
        // The numbers behind the expectations below: a hero's cleaning gives 7000 ms plus the
        // table's 2000 ms clean duration, so a window of 9000. The second step pays 40 and the
        // third 60, and three is the top step. The chain leaves its payment in floaters.cleanTip,
        // where Tip reads it.
        world.Run(R"(
            function level:onWorkStart(task) return false end
            function level:fireTrigger(name, object) end
            levelDesc = levelDesc or {}
            levelDesc.values = { cleanBonusHeroTime = 7000, cleanBonus2 = 40, cleanBonus3 = 60, maxCleanBonus = 3 }
            floaters = { cleanTip = { text = '+%s' } }
        )");
        // The tables share one clean position, which is also where the hero stands, so no walking
        // time enters the chain. They differ in their floater position: none here, (0, 0) on the
        // second and (7, 9) on the third.
        first = AddTable("T1", 100, 100, "workPos = { 100, 120 }, cleanPosition = { 100, 130 }, cleanDuration = 2000");
        second = AddTable("T2", 300, 100,
                          "workPos = { 100, 120 }, cleanPosition = { 100, 130 }, cleanDuration = 2000, floaterPosition "
                          "= { x = 0, y = 0 }");
        third = AddTable("T3", 500, 100,
                         "workPos = { 100, 120 }, cleanPosition = { 100, 130 }, cleanDuration = 2000, floaterPosition "
                         "= { x = 7, y = 9 }");
        // Every table is cleaned from where the hero stands.
        hero = AddCharacter("hero", 100, 130);
        hero->SetAppearanceEntry(KX::utf8string("base"), KX::utf8string("nurse"), 0);
        hero->GetDefaultAnimation().frameTime = 100;
        // The hero has to be known to the shift, as the chain treats the hero's work by its own
        // rules.
        shift->SetHero(KX::SmartPtr<Character>(hero));
        bonus = shift->GetBonusManager();
        ASSERT_NE(bonus, nullptr);
    }
    // The hero cleans the table from start to end.
    void Clean(Table* table) {
        // The state comes first, since it is what makes the work at this table a cleaning.
        table->SetTableState(TableState::Dirty);
        auto work = std::make_shared<WorkTask>();
        work->SetWorkObject(table);
        tasks.push_back(work);
        hero->AddTask(work);
        Run(10);
        ASSERT_TRUE(system->IsRunning(work.get()));
        // At most 400 frames, or 4000 ms, twice the clean duration, so a cleaning that never ends
        // fails below instead of hanging. The chain's time runs on during these frames, which is
        // why the tests subtract GetChainTime when they wait for an exact moment. A failed ASSERT
        // leaves only this helper, not the test that called it.
        for (int i = 0; i < 400 && table->GetTableState() == TableState::Dirty; ++i) Run(10);
        ASSERT_NE(table->GetTableState(), TableState::Dirty);
    }
    // Frames of 10 ms for the hero's tasks and the level's bonus chain.
    void Run(int ms) {
        // Time moves in whole frames, so 25 would run three of them, and zero or less runs none.
        for (int t = 0; t < ms; t += 10) {
            hero->UpdateTasks(10);
            bonus->Update(10);
            tree->Advance(10);
        }
    }
    KX::LuaVar Tip() { return world.Run("return floaters.cleanTip"); }

    Table* first = nullptr;
    Table* second = nullptr;
    Table* third = nullptr;
    Character* hero = nullptr;
    BonusManager* bonus = nullptr;
};

TEST_F(BonusChainTest, TwoHeroCleaningsWithinTheWindowPayTheSecondStepAndWidenTheWindow) {
    Clean(first);
    EXPECT_EQ(bonus->GetChainCount(), 1);
    EXPECT_EQ(bonus->GetChainWindow(), 9000);
    EXPECT_TRUE(Tip().Get("bonusScore").IsNil());  // the first cleaning of a chain pays nothing
    EXPECT_EQ(bonus->GetMultiplier(), 1);

    // The second cleaning starts 5000 ms after the first.
    Run(5000 - bonus->GetChainTime());
    Clean(second);
    EXPECT_EQ(Tip().Get("bonusScore").ToNumber(), 40);
    // Its floater position of (0, 0) means the table's own place.
    EXPECT_EQ(Tip().Get("x").ToNumber(), 300);
    EXPECT_EQ(Tip().Get("y").ToNumber(), 100);
    EXPECT_EQ(bonus->GetMultiplier(), 2);
    // Twice the 9000 that stood after the first cleaning.
    EXPECT_EQ(bonus->GetChainWindow(), 18000);

    Clean(third);
    EXPECT_EQ(Tip().Get("bonusScore").ToNumber(), 60);
    // The table keeps its floater point in level coordinates.
    EXPECT_EQ(Tip().Get("x").ToNumber(), 507);
    EXPECT_EQ(Tip().Get("y").ToNumber(), 109);
    EXPECT_EQ(bonus->GetMultiplier(), 3);
}

TEST_F(BonusChainTest, TheChainEndsOnceItsTimePassesTheWindowAndPastTheTopStepPaysTheTopOrRestarts) {
    Clean(first);
    // Brings the chain's time to exactly 9000. Reaching the window does not end the chain; the
    // single frame after it, at 9010, does.
    Run(9000 - bonus->GetChainTime());
    EXPECT_EQ(bonus->GetChainCount(), 1);
    Run(10);
    EXPECT_EQ(bonus->GetChainCount(), 0);
    EXPECT_EQ(bonus->GetChainTime(), 0);

    // With the top step lowered to 2, the third cleaning still counts but pays the 40 of step two,
    // not the 60 set for step three.
    world.Run("levelDesc.values.maxCleanBonus = 2");
    Clean(first);
    Clean(second);
    Clean(third);
    EXPECT_EQ(bonus->GetChainCount(), 3);
    EXPECT_EQ(Tip().Get("bonusScore").ToNumber(), 40);
    world.Run("levelDesc.values.maxCleanBonus = 1 levelDesc.values.restartComboOnMax = 'true'");
    Clean(first);
    // Tip keeps the last amount written, so an unchanged 40 shows that no other amount was paid
    // over it.
    EXPECT_EQ(Tip().Get("bonusScore").ToNumber(), 40);
}

TEST_F(BonusChainTest, TheFinishFlagNeverHoldsTheShiftBack) {
    EXPECT_TRUE(bonus->IsFinishDelayOver());
    bonus->StartFinishDelay();
    bonus->Update(10);
    EXPECT_TRUE(bonus->IsFinishDelayOver());
}

// The chain told directly of work starting and ending, as the tables' and
// characters' hooks tell it, with a cleaner at work beside the hero.
class BonusChainRulesTest : public BonusChainTest {
protected:
    // The base set-up comes first, as it makes the hero, the tables and the values that the
    // cleaner's own time is added to.
    void SetUp() override {
        BonusChainTest::SetUp();
        world.Run("levelDesc.values.cleanBonusCleanerTime = 4000");
        KX::SmartPtr<StationaryCharacter> helper(new StationaryCharacter());
        helper->SetName(KX::utf8string("wiper"));
        level->GetGameLayer()->AddChild(helper.Get());
        shift->SetCleaner(helper.Get());
        // A plain pointer that is used after the local smart pointer has gone, so it relies on the
        // level keeping the character alive.
        cleaner = helper.Get();
        world.State()->GetGlobals()["wiper"] = helper->GetTable();
        // Makes the cleaner count as working and halves his clean duration, so a table of 2000 ms
        // takes him 1000.
        world.Run("function wiper:isWorkActive() return true end wiper.actorCleanDurationMultiplier = 0.5");
        ASSERT_EQ(MazLevel::GetCurrentCleaner(), static_cast<Character*>(cleaner));
    }
    // Work of the actor at the object; dirty tables are cleanings.
    Task* Work(Actor* actor, Object* object) {
        // The task is never given to the actor to run; the tests pass it to the chain's hooks by
        // hand. Keeping it in tasks lets the returned plain pointer stay valid for the rest of the
        // test.
        auto work = std::make_shared<WorkTask>();
        work->SetActor(actor);
        work->SetWorkObject(object);
        tasks.push_back(work);
        return work.get();
    }
    Task* Cleaning(Actor* actor, Table* table) {
        table->SetTableState(TableState::Dirty);
        return Work(actor, table);
    }
    StationaryCharacter* cleaner = nullptr;
};

TEST_F(BonusChainRulesTest, EachCleanerTakesItsOwnBonusTimeAndItsCleanDurationMultiplier) {
    bonus->OnWorkTaskStarted(Cleaning(cleaner, first));
    EXPECT_EQ(bonus->GetChainWindow(), 4000 + 1000) << "the cleaner: its time, half the table's 2000";
    world.Run("hero.actorCleanDurationMultiplier = 1.5");
    bonus->OnWorkTaskStarted(Cleaning(hero, second));
    // The hero's start sets a new window and does not add to the cleaner's 5000, which would have
    // given 15000.
    EXPECT_EQ(bonus->GetChainWindow(), 7000 + 3000) << "the hero: its time, one and a half the table's 2000";
    EXPECT_EQ(bonus->GetChainCount(), 2);
}

TEST_F(BonusChainRulesTest, OtherWorkOfTheHeroBreaksOnlyAChainTheCleanerHasNoPartIn) {
    bonus->OnWorkTaskStarted(Cleaning(hero, first));
    ASSERT_EQ(bonus->GetChainCount(), 1);
    // A table that is not dirty turns the same kind of task into other work.
    second->SetTableState(TableState::Empty);
    bonus->OnWorkTaskStarted(Work(hero, second));
    EXPECT_EQ(bonus->GetChainCount(), 0) << "the hero turned to serving";

    bonus->OnWorkTaskStarted(Cleaning(cleaner, third));
    ASSERT_EQ(bonus->GetChainCount(), 1);
    second->SetTableState(TableState::Empty);
    bonus->OnWorkTaskStarted(Work(hero, second));
    EXPECT_EQ(bonus->GetChainCount(), 1) << "the cleaner keeps the chain going";
}

TEST_F(BonusChainRulesTest, ACleanerStartingJustAsTheWindowEndsStartsAfreshWithTheFirstMultiplier) {
    Task* one = Cleaning(cleaner, first);
    bonus->OnWorkTaskStarted(one);
    bonus->OnWorkTaskEnded(one);
    Task* two = Cleaning(cleaner, second);
    bonus->OnWorkTaskStarted(two);
    bonus->OnWorkTaskEnded(two);
    ASSERT_EQ(bonus->GetMultiplier(), 2);
    ASSERT_EQ(Tip().Get("bonusScore").ToNumber(), 40);
    // One update carries the time exactly to the end of the window. The update itself leaves the
    // chain standing there, but a cleaner who starts at that moment is already too late: the count
    // drops to 0, not to 1 or 3.
    bonus->Update(bonus->GetChainWindow() - bonus->GetChainTime());
    ASSERT_EQ(bonus->GetChainTime(), bonus->GetChainWindow()) << "not past it: the chain still stands";
    bonus->OnWorkTaskStarted(Cleaning(cleaner, third));
    EXPECT_EQ(bonus->GetChainCount(), 0);
    EXPECT_EQ(bonus->GetMultiplier(), 1);
}

TEST_F(BonusChainRulesTest, TheEndOfOtherWorkOfTheHeroPaysNothing) {
    bonus->OnWorkTaskStarted(Cleaning(cleaner, first));
    bonus->OnWorkTaskStarted(Cleaning(cleaner, second));
    // Both cleanings have started and neither has ended, so nothing is paid yet although the chain
    // stands at 2. Were the end of the hero's other work taken for a cleaning, the 40 of step two
    // would appear in the tip.
    ASSERT_EQ(bonus->GetChainCount(), 2);
    third->SetTableState(TableState::Empty);
    bonus->OnWorkTaskEnded(Work(hero, third));
    EXPECT_EQ(bonus->GetMultiplier(), 1);
    EXPECT_TRUE(Tip().Get("bonusScore").IsNil());
}

}  // namespace
