// The mouse and clean-table rules in a played shift: the mice taken over
// and shown at the rule's times, found, and removed by the scripts while
// the rule still knows them; the first mouse found at once or not; tables
// that stay dirty too long.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "source/cm/actors/WorkTask.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/objects/Object.h"
#include "source/game/challenges/rules/mice/CatchMiceChallenge.h"
#include "source/game/challenges/rules/mice/CleanXTablesInARowChallenge.h"
#include "source/game/places/Table.h"
#include "source/game/places/TableState.h"
#include "tests/source/game/challenges/rules/RuleShiftSupport.h"

namespace {

// Hidden mice whose script logs each showing with the level time.
const char* const kMouseScript = R"(
shown = {}
function showMouse(self) shown[#shown + 1] = { self.name, level.elapsedTime } end
)";

// Only m1 has an onTick of its own, so a test can see that the rule removes it when it takes the
// mouse over. Both start hidden, so showings come from doShow.
const char* const kTwoMice =
    "{ class = 'Object', name = 'm1', className = 'Mouse', visible = false, doShow = showMouse, "
    "onTick = function() end }, "
    "{ class = 'Object', name = 'm2', className = 'Mouse', visible = false, doShow = showMouse }";

// The script's log and the level's own objects are read back through the helpers, so the tests see
// what the scripts were told as well as what the rule has counted.
class MiceAndTablesRulesTest : public RuleShift::Fixture {
protected:
    // The base set-up runs first, then the script: showMouse must exist before a mouse description
    // that names it is read.
    void SetUp() override {
        RuleShift::Fixture::SetUp();
        world.Run(kMouseScript);
    }
    int Shown() { return Global("shown").GetLength(); }
    std::string ShownName(int i) { return Global("shown").Get(i).Get(1).ToString().c_str(); }
    // Entries are pairs of name and level time in ms; both the entry number and the field number
    // start at 1.
    int ShownAt(int i) { return static_cast<int>(Global("shown").Get(i).Get(2).ToNumber()); }
    Table* TableNamed(const char* name) { return dynamic_cast<Table*>(level->GetObject(KX::utf8string(name))); }
    int Floaters() {
        int count = 0;
        for (KX::GameNode* child = level->GetFloaterLayer()->GetFirstChild(); child; child = child->GetNextSibling())
            ++count;
        return count;
    }
};

TEST_F(MiceAndTablesRulesTest, TheMiceAreTakenOverAndShownAtTimesSpreadOverTheShiftTheOtherMouseFirst) {
    // The last showing has to fit before closing: 65000 - 5000 leaves 60000 ms, and three showings
    // divide that into two gaps of 30000.
    Start("{ class = 'CatchMiceChallenge', goal = 2, appear = 3, show = 5000 }", kTwoMice, "closeDelay = 65000");
    auto* mice = Rule<CatchMiceChallenge>();
    ASSERT_NE(mice, nullptr);
    ASSERT_EQ(mice->GetShowTimes().Count(), 3);
    EXPECT_EQ(mice->GetShowTimes()[0], 0);
    EXPECT_EQ(mice->GetShowTimes()[1], 30000);
    EXPECT_EQ(mice->GetShowTimes()[2], 60000);
    EXPECT_EQ(mice->CountMice(), 2);
    const KX::LuaVar m1 = level->GetObject(KX::utf8string("m1"))->GetTable();
    // Being taken over changes the mouse's own script fields: no score when found, the rule's show
    // time, no onTick, and a delay function supplied by the rule.
    EXPECT_EQ(m1.Get("scoreWhenFound").ToNumber(), 0.0);
    EXPECT_EQ(m1.Get("mouseShowTime").ToNumber(), 5000.0);
    EXPECT_TRUE(m1.Get("onTick").IsNil());
    EXPECT_TRUE(m1.Get("pickNewShowDelay").IsCallable());

    Play(65000);
    ASSERT_EQ(Shown(), 3);
    const int at[] = {0, 30000, 60000};
    // A showing happens at an update, not at the exact millisecond, hence the tolerance.
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(ShownAt(i), at[i - 1], 250) << i;
    // Both mice stayed free: the one not shown last is taken.
    EXPECT_NE(ShownName(1), ShownName(2));
    EXPECT_NE(ShownName(2), ShownName(3));

    // The handler answers true to the script here, and one of two mice is not yet the goal.
    EXPECT_TRUE(world.Run("return level.challengeManager:onMouseFound(level:getObject('m1'))").ToBoolean());
    EXPECT_FALSE(manager->IsCompleted());
    world.Run("level.challengeManager:onMouseFound(level:getObject('m2'))");
    EXPECT_TRUE(manager->IsCompleted());
}

TEST_F(MiceAndTablesRulesTest, AShowTimeWithoutAFreeMouseIsTriedAgainUntilTheMouseHasHidden) {
    Start("{ class = 'CatchMiceChallenge', appear = 2 }",
          "{ class = 'Object', name = 'm1', className = 'Mouse', visible = false, doShow = showMouse }",
          "closeDelay = 10000");
    // The first show time is 0, so the first update already uses it.
    Play(250);
    ASSERT_EQ(Shown(), 1);
    // Marked as showing, the only mouse is not free, and the second show time comes round with
    // nobody to take it.
    world.Run("level:getObject('m1').showing = true");
    Play(10000);
    EXPECT_EQ(Shown(), 1);
    // The missed showing was kept, not dropped: it happens within one more update.
    world.Run("level:getObject('m1').showing = false");
    Play(250);
    EXPECT_EQ(Shown(), 2);
}

TEST_F(MiceAndTablesRulesTest, AMouseTheScriptRemovedIsLetGoAndTheOtherOneShows) {
    Start("{ class = 'CatchMiceChallenge', appear = 4, remove = true }", kTwoMice, "closeDelay = 30000");
    auto* mice = Rule<CatchMiceChallenge>();
    ASSERT_NE(mice, nullptr);
    // The mouse goes while the rule still knows it; the collection also clears what Lua kept of
    // it.
    world.Run("level:getObject('m1'):remove() collectgarbage()");
    // Showings made before the removal may include m1, so only later ones are checked.
    const int before = Shown();
    Play(30000);
    EXPECT_EQ(level->GetObject(KX::utf8string("m1")), nullptr);
    EXPECT_EQ(mice->CountMice(), 1);
    ASSERT_GE(Shown() - before, 2);
    for (int i = before + 1; i <= Shown(); ++i) EXPECT_EQ(ShownName(i), "m2");
    // A found mouse is given up for good when "remove" is set.
    world.Run("level.challengeManager:onMouseFound(level:getObject('m2'))");
    EXPECT_EQ(mice->CountMice(), 0);
    // The find still counts although the mouse itself has been given up.
    EXPECT_EQ(rule->GetProgress(), 1);
}

TEST_F(MiceAndTablesRulesTest, TheFirstMouseMustBeFoundAtItsFirstShowing) {
    struct Case {
        int showTimes;
        bool hides;
        bool completed;
        bool failed;
    };
    // Found at its first showing completes, found at its second does neither, and hidden before it
    // was found fails, even when the find follows.
    for (const Case& c : {Case{1, false, true, false}, Case{2, false, false, false}, Case{1, true, false, true}}) {
        // The trace number tells the cases apart: 1, 2 and 11.
        SCOPED_TRACE(c.showTimes + (c.hides ? 10 : 0));
        Start("{ class = 'FirstMouseFoundChallenge' }", kTwoMice, "closeDelay = 30000");
        world.Run("level:getObject('m1').showTimes = " + std::to_string(c.showTimes));
        if (c.hides) world.Run("level.challengeManager:onMouseHidden()");
        EXPECT_FALSE(world.Run("return level.challengeManager:onMouseFound(level:getObject('m1'))").ToBoolean());
        EXPECT_EQ(manager->IsCompleted(), c.completed);
        EXPECT_EQ(manager->IsFailed(), c.failed);
        // The outcome goes straight to the manager; the progress stays 0 even when the challenge
        // completes.
        EXPECT_EQ(rule->GetProgress(), 0);
    }
}

TEST_F(MiceAndTablesRulesTest, ATableDirtyTooLongBlinksThenFailsWithTheFailText) {
    world.Run("texts = texts or {} texts.TOO_DIRTY = 'Too dirty'");
    Start("{ class = 'KeepTablesCleanChallenge', goal = 20, fail = 'TOO_DIRTY' }",
          "{ class = 'Table', name = 'bed1', x = 100, y = 100 }, { class = 'Table', name = 'bed2', x = 300, y = 100 }");
    Table* first = TableNamed("bed1");
    Table* second = TableNamed("bed2");
    ASSERT_TRUE(first && second);
    Play(500, 500);
    // With no dirty table the count stands at the full goal of 20 seconds.
    EXPECT_EQ(rule->GetProgress(), 20);
    first->SetTableState(TableState::Dirty);
    // The overhead is what blinks later, so it must exist once the table is dirty.
    ASSERT_TRUE(first->GetOverhead());
    Play(5000, 500);
    second->SetTableState(TableState::Dirty);
    Play(1000, 500);
    // The older dirt sets the count.
    EXPECT_EQ(rule->GetProgress(), 14);
    // The first table has now been dirty for 14 s and the second for 9 s; blinking starts only
    // after the 14th second, at the next half second.
    Play(8000, 500);
    EXPECT_TRUE(first->GetOverhead()->GetTable().Get("blinking").IsNil());
    EXPECT_FALSE(rule->IsInAlert());
    Play(500, 500);
    EXPECT_TRUE(first->GetOverhead()->GetTable().Get("blinking").ToBoolean());
    EXPECT_TRUE(rule->IsInAlert());
    // At 9.5 s the second table is still well short of blinking, so the warning belongs to each
    // table separately.
    EXPECT_TRUE(second->GetOverhead()->GetTable().Get("blinking").IsNil());
    // Cleaned in time: its timer starts again.
    second->SetTableState(TableState::Empty);
    Play(500, 500);
    EXPECT_EQ(second->GetTable().Get("cleanTimer").ToNumber(), 0.0);

    // The first table reaches 19.5 s here and has not failed; the next half second makes it 20,
    // the goal.
    Play(4500, 500);
    EXPECT_FALSE(manager->IsFailed());
    const int floaters = Floaters();
    Play(500, 500);
    EXPECT_TRUE(manager->IsFailed());
    // The one new floater is the fail text.
    EXPECT_EQ(Floaters(), floaters + 1);
    EXPECT_EQ(rule->GetProgress(), 0);
}

TEST_F(MiceAndTablesRulesTest, ChainsOfQuickCleansCountAndAChainEndsOnceItsWholeTimeHasPassed) {
    Start("{ class = 'CleanXTablesInARowChallenge', goal = 2, tablesToCleanForABonus = 3 }",
          "{ class = 'Table', name = 'bed1', x = 100, y = 100 }",
          "closeDelay = 100000, cleanBonusHeroTime = 7000, cleanDuration = 2000");
    auto* chain = Rule<CleanXTablesInARowChallenge>();
    ASSERT_NE(chain, nullptr);
    Table* table = TableNamed("bed1");
    ASSERT_NE(table, nullptr);
    // The work is reported to the level by hand as started and ended, without the hero walking
    // there. The table is made dirty first and emptied last, so the whole job happens on a dirty
    // table.
    auto clean = [&]() {
        table->SetTableState(TableState::Dirty);
        auto task = std::make_shared<WorkTask>();
        task->SetActor(hero);
        task->SetWorkObject(table);
        level->OnWorkTaskStarted(task.get());
        level->OnObjectWorkTaskEnded(task.get());
        table->SetTableState(TableState::Empty);
    };
    // Cleans at 0, 4 and 8 s make a chain of three, which earns one bonus.
    clean();
    Play(4000, 500);
    clean();
    Play(4000, 500);
    clean();
    EXPECT_EQ(chain->GetChainCount(), 3);
    EXPECT_EQ(rule->GetProgress(), 1);
    // (3 - 1) x 7000 + 2000 ms after its first clean the chain is over.
    Play(8000, 500);
    // At exactly 16000 ms the chain is still there; the next half second ends it and clears both
    // timer and count.
    EXPECT_EQ(chain->GetChainTimer(), 16000);
    Play(500, 500);
    EXPECT_EQ(chain->GetChainTimer(), 0);
    EXPECT_EQ(chain->GetChainCount(), 0);

    // A clean 9 s into a chain comes too late to add to it.
    clean();
    // At 8.5 s the second clean still joins the chain. The third, at 9 s, leaves the count at 2
    // and earns no bonus, but does not end the chain either.
    Play(8500, 500);
    clean();
    EXPECT_EQ(chain->GetChainCount(), 2);
    Play(500, 500);
    clean();
    EXPECT_EQ(chain->GetChainCount(), 2);
    EXPECT_EQ(rule->GetProgress(), 1);
}

TEST_F(MiceAndTablesRulesTest, TheHerosOtherWorkBreaksHerChainOfCleans) {
    // With a goal of 1 a single chain of three would complete the challenge, so the last check
    // fails if the chain is not broken.
    Start(
        "{ class = 'CleanXTablesInARowChallenge', goal = 1, tablesToCleanForABonus = 3 }",
        "{ class = 'Table', name = 'bed1', x = 100, y = 100 }, { class = 'Object', name = 'shelf', x = 300, y = 100 }",
        "closeDelay = 100000, cleanBonusHeroTime = 7000, cleanDuration = 2000");
    auto* chain = Rule<CleanXTablesInARowChallenge>();
    ASSERT_NE(chain, nullptr);
    Table* table = TableNamed("bed1");
    ASSERT_NE(table, nullptr);
    Object* shelf = level->GetObject(KX::utf8string("shelf"));
    ASSERT_NE(shelf, nullptr);
    // The same reports as for a clean, but for whichever object is passed in, so only the object
    // tells the two kinds of work apart.
    auto work = [&](Object* at) {
        auto task = std::make_shared<WorkTask>();
        task->SetActor(hero);
        task->SetWorkObject(at);
        level->OnWorkTaskStarted(task.get());
        level->OnObjectWorkTaskEnded(task.get());
    };
    auto clean = [&]() {
        table->SetTableState(TableState::Dirty);
        work(table);
        table->SetTableState(TableState::Empty);
    };
    clean();
    Play(1000, 500);
    clean();
    EXPECT_EQ(chain->GetChainCount(), 2);
    // Serving between two cleans: the chain starts over.
    work(shelf);
    EXPECT_EQ(chain->GetChainCount(), 0);
    Play(1000, 500);
    // Had the work at the shelf been ignored, this would be the third clean and earn the bonus;
    // instead it is the first of a new chain.
    clean();
    EXPECT_EQ(chain->GetChainCount(), 1);
    EXPECT_EQ(rule->GetProgress(), 0);
    EXPECT_FALSE(manager->IsCompleted());
}

}  // namespace
