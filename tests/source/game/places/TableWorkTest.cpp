// Work at a table: who may clean a dirty table and for how long, what a
// finished or cut-short cleaning leaves, the entertainer's visit to a seated
// group, and the start of the hero's hand-over at the table.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/particles/ParticleEffect.h"
#include "source/cm/actors/WorkTask.h"
#include "source/game/places/Table.h"
#include "source/game/places/TableState.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"
#include "source/game/staff/StationaryCharacter.h"
#include "tests/source/game/staff/HelperTaskFixture.h"

namespace {

// Runs cleaning, entertaining and hand-over work at one table and checks what they leave behind. A
// test either gives a worker a task through Work and lets time pass with Run, which takes the task
// through its start and finish, or calls the table's OnWorkStart, OnWorkFinish and OnWorkCancel
// directly to look at a single step. Who the worker is, which role the shift has given out and
// what state the table is in decide together which kind of work begins. The level's triggers are
// logged so that their order can be checked.
class TableWorkTest : public HelperTaskTest::HelperTaskFixture {
protected:
    TableWorkTest() : HelperTaskFixture(ProductTest::kScriptWithInput + "{ name = 'ParticleManager' },\n") {}

    void SetUp() override {
        // A failure here ends the set-up and keeps the test body from running, since the sparkle
        // checks need the effects.
        ASSERT_TRUE(UseDemoEffects());
        // Only a level whose onWorkStart answers false lets the object start its part.
        world.Run(R"(
            triggers = {}
            function level:onWorkStart(task) return false end
            function level:fireTrigger(name, object) table.insert(triggers, name .. ' ' .. object.name) end
        )");
        // The positions all differ, so a check can tell which one was used, and so do the two
        // durations: 2500 ms for cleaning and 3000 ms for entertaining.
        table = AddTable("T", 100, 100,
                         "workPos = { 100, 120 }, cleanPosition = { 100, 130 }, sparklePosition = { 110, 90 }, "
                         "cleanDuration = 2500, cleanDirection = 'right', entertainDuration = 3000");
        // She already stands at the table's cleaning position, so no walk comes before the work.
        hero = AddCharacter("hero", 100, 130);
        LookLike(hero, "nurse");
        shift->SetHero(KX::SmartPtr<Character>(hero));
    }

    // A look of that name whose animations step every 100 ms unless told otherwise.
    static void LookLike(Character* character, const char* base) {
        character->SetAppearanceEntry(KX::utf8string("base"), KX::utf8string(base), 0);
        character->GetDefaultAnimation().frameTime = 100;
    }
    // The helper stands at the cleaning position and takes its own name as its look, so the
    // pictures for "clown" begin with "clown_".
    StationaryCharacter* AddHelper(const std::string& name, const std::string& extra = "") {
        auto* helper =
            dynamic_cast<StationaryCharacter*>(Add("{ class = 'StationaryCharacter', name = '" + name +
                                                   "', x = 100, y = 130" + (extra.empty() ? "" : ", " + extra) + " }"));
        LookLike(helper, name.c_str());
        return helper;
    }
    // The cleaner role, held by a helper who is at work when asked.
    StationaryCharacter* AddCleaner(const std::string& extra = "") {
        StationaryCharacter* cleaner = AddHelper("cleaner1", extra);
        world.Run("function cleaner1:isWorkActive() return true end");
        shift->SetCleaner(cleaner);
        return cleaner;
    }
    // A work task at the table of the actor, not yet started.
    std::shared_ptr<WorkTask> Work(Actor* actor) {
        auto work = std::make_shared<WorkTask>();
        work->SetWorkObject(table);
        tasks.push_back(work);
        actor->AddTask(work);
        return work;
    }
    // Frames of 10 ms for the worker's tasks and the level's animations.
    void Run(Character* worker, int ms) {
        // Time moves in whole frames, so a length that is no multiple of 10 is rounded up. In each
        // frame the tasks come before the animations, so an effect started by a finishing task can
        // appear in that same frame.
        for (int t = 0; t < ms; t += 10) {
            worker->UpdateTasks(10);
            now += 10;
            tree->Advance(10);
        }
    }
    // Looks at the table's direct children only.
    std::vector<KX::ParticleEffect*> Sparkles() {
        std::vector<KX::ParticleEffect*> found;
        for (KX::GameNode::ChildIterator child(table); child; ++child)
            if (auto* effect = dynamic_cast<KX::ParticleEffect*>(*child)) found.push_back(effect);
        return found;
    }
    std::string Triggers() { return world.Run("return table.concat(triggers, ', ')").AsString().Bytes(); }
    // The group needs a member and a place in the game layer before it is assigned. The caller's
    // reference matters as well, since a table does not keep its group alive.
    KX::SmartPtr<CustomerGroup> SeatGroup() {
        KX::SmartPtr<CustomerGroup> group = MakeGroup();
        level->GetGameLayer()->AddChild(group.Get());
        AddCustomer("patient", group.Get());
        group->AssignTable(table);
        return group;
    }

    CmTest::SoundRecorder sounds{true};
    Table* table = nullptr;
    Character* hero = nullptr;
};

// Follows one cleaning from start to sparkle: 2500 ms times the hero's factor 0.5 makes 1250 ms.
TEST_F(TableWorkTest, TheHeroCleansForTheTablesTimeScaledByHerOwnThenTheTableSparklesEmpty) {
    hero->GetTable()["actorCleanDurationMultiplier"] = 0.5;
    table->SetTableState(TableState::Dirty);
    ASSERT_NE(table->GetOverhead(), nullptr);

    auto work = Work(hero);
    // One frame is enough for the task to start, because the hero is already in place.
    Run(hero, 10);
    ASSERT_TRUE(system->IsRunning(work.get()));
    EXPECT_EQ(work->GetTimer().GetDuration(), 1250);
    EXPECT_EQ(table->GetDefaultAnimation().frameTime, 1000);
    EXPECT_EQ(hero->GetDirection(), Character::DirectionRight);
    EXPECT_EQ(hero->GetCurrentAnimation().animation, "clean");
    EXPECT_EQ(table->GetLoopSampleName(), "cleaning_loop:sound");
    // The mark goes when the cleaning begins, not when it ends.
    EXPECT_EQ(table->GetOverhead(), nullptr);
    EXPECT_EQ(Triggers(), "tableDirty T, cleanTableStart T");

    // With the first frame this makes 1240 ms, just short of the 1250 needed, so the table must
    // still be dirty.
    Run(hero, 1230);
    EXPECT_EQ(table->GetTableState(), TableState::Dirty);
    // Advances the tasks without the animations. The cleaning finishes, but the sparkle stays
    // queued at the animation root, where its settings can be read before it starts.
    hero->UpdateTasks(30);
    EXPECT_EQ(table->GetTableState(), TableState::Empty);
    EXPECT_TRUE(table->GetLoopSampleName().IsEmpty());
    // One sparkle of the effects' library over the table, at the sparkle
    // point, started on the level's next animation step.
    const KX::ModifierParticles* sparkle = nullptr;
    for (const auto& modifier : shift->GetAnimationRoot()->GetContents())
        if (auto* particles = dynamic_cast<const KX::ModifierParticles*>(modifier.get())) sparkle = particles;
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->GetEmitterName(), "sparkle_table");
    EXPECT_EQ(sparkle->GetScale(), 2.0f);
    tree->Advance(10);
    const std::vector<KX::ParticleEffect*> sparkles = Sparkles();
    ASSERT_EQ(sparkles.size(), 1u);
    // The effect is a child of the table, so its place is relative: 110 - 100 = 10 and 90 - 100 =
    // -10.
    EXPECT_EQ(sparkles[0]->GetX(), 10.0f);
    EXPECT_EQ(sparkles[0]->GetY(), -10.0f);
    // One more step shows that the effect is started once and not again on every step.
    tree->Advance(10);
    EXPECT_EQ(Sparkles().size(), 1u);
}

// The table's time is cut to whole milliseconds before it is multiplied, and the product is cut
// again: 999.7 becomes 999, times 1.5 is 1498.5, which gives 1498. Multiplying first would give
// 1499. A missing factor counts as 1 and a missing table time as 0.
TEST_F(TableWorkTest, TheCleaningTimeIsTheWholeTableTimeTimesTheWorkersFactorCutToWholeMilliseconds) {
    struct Case {
        const char* cleanDuration;
        const char* factor;  // nil: none of the worker's own
        int expected;
    };
    for (const Case& c :
         {Case{"2500", "nil", 2500}, Case{"2500", "0.5", 1250}, Case{"999.7", "1.5", 1498}, Case{"nil", "2", 0}}) {
        world.Run(std::string("T.cleanDuration = ") + c.cleanDuration +
                  "; hero.actorCleanDurationMultiplier = " + c.factor);
        table->SetTableState(TableState::Dirty);
        auto work = Work(hero);
        // Started directly on the table, so the timer can be read before any time has passed.
        ASSERT_TRUE(table->OnWorkStart(work.get())) << c.cleanDuration << " " << c.factor;
        EXPECT_EQ(work->GetTimer().GetDuration(), c.expected) << c.cleanDuration << " " << c.factor;
    }
}

// The hero may clean while the shift has no cleaner. A character whose helperType is 'cleaner' may
// do so in either case, and an object that is no character is refused.
TEST_F(TableWorkTest, OnlyTheHeroOfALevelWithoutCleanerTheWorkingCleanerOrAHelperOfThatTypeMayClean) {
    Character* porter = AddCharacter("porter", 100, 130);
    Object* trolley = Add("{ class = 'Object', name = 'trolley', x = 100, y = 130 }");
    // workerSetup runs after both helper types are cleared, and allowed is the expected answer for
    // a start at a dirty table.
    struct Case {
        const char* name;
        bool withCleaner;
        Actor* worker;
        const char* workerSetup;
        bool allowed;
    };
    std::vector<Case> cases = {
        {"hero alone", false, hero, "", true},
        {"another character alone", false, porter, "", false},
        {"a porter of the cleaner's type", false, porter, "porter.helperType = 'cleaner'", true},
        {"hero beside a cleaner", true, hero, "", false},
        {"hero of the cleaner's type beside one", true, hero, "hero.helperType = 'cleaner'", true},
        {"a porter beside a cleaner", true, porter, "", false},
        {"a worker that is no character", false, trolley, "", false},
    };
    for (const Case& c : cases) {
        world.Run("hero.helperType = nil; porter.helperType = nil");
        world.Run(c.workerSetup);
        // Takes away the cleaner that an earlier case may have set, so that withCleaner alone
        // decides.
        shift->SetCleaner(nullptr);
        KX::SmartPtr<StationaryCharacter> cleaner;
        if (c.withCleaner) cleaner = AddCleaner();
        // The table is often dirty already at this point. Setting the state again brings back the
        // mark that an allowed start removed, without which the overhead check below would fail
        // for a refused worker.
        table->SetTableState(TableState::Dirty);
        // Emptied after the state is set, so that a tableDirty trigger does not end up in the
        // comparison.
        world.Run("triggers = {}");
        auto work = Work(c.worker);

        world.State()->GetGlobals()["work"] = work->GetTable();
        // Goes through the function that scripts call, with the task handed over as its Lua table.
        EXPECT_EQ(world.Run("return T:cpp_onWorkStart(work)").ToBoolean(), c.allowed) << c.name;
        // A refused worker leaves the table as it was.
        EXPECT_EQ(table->GetOverhead() == nullptr, c.allowed) << c.name;
        EXPECT_EQ(table->GetLoopSampleName().IsEmpty(), !c.allowed) << c.name;
        EXPECT_EQ(Triggers(), c.allowed ? "cleanTableStart T" : "") << c.name;
        // Stops the cleaning sound of an allowed case, so that the next one starts in silence.
        table->OnWorkCancel(work.get());
        // Two later cases add a cleaner of the same name, so this one is retired first.
        if (cleaner) cleaner->SetObsolete(true);
    }
}

// As soon as the shift has a cleaner, the hero's own attempt is turned down and the table waits
// for the cleaner.
TEST_F(TableWorkTest, TheCleanerOfTheLevelCleansInPlaceOfTheHeroAndLeavesNoSparkle) {
    StationaryCharacter* cleaner = AddCleaner("actorCleanDurationMultiplier = 0.5");
    table->SetTableState(TableState::Dirty);

    auto refused = Work(hero);
    Run(hero, 20);
    // Her task got time to start and was refused, and the table has not changed.
    EXPECT_FALSE(system->IsRunning(refused.get()));
    EXPECT_EQ(table->GetTableState(), TableState::Dirty);

    auto work = Work(cleaner);
    Run(cleaner, 10);
    ASSERT_TRUE(system->IsRunning(work.get()));
    // The cleaner's factor makes it 1250 ms; with the first frame 1270 ms have passed, enough for
    // the finish and for a sparkle to show if there were one.
    Run(cleaner, 1260);
    EXPECT_EQ(table->GetTableState(), TableState::Empty);
    EXPECT_TRUE(Sparkles().empty());
}

// Cancelling stops the sound but does not restore the mark that was removed at the start, although
// the table still needs cleaning.
TEST_F(TableWorkTest, ACutShortCleaningLeavesTheTableDirtyWithoutItsMarkAndSilent) {
    table->SetTableState(TableState::Dirty);
    auto work = Work(hero);
    Run(hero, 100);
    ASSERT_TRUE(system->IsRunning(work.get()));
    system->CancelTasksFor(hero, false);
    EXPECT_EQ(table->GetTableState(), TableState::Dirty);
    EXPECT_EQ(table->GetOverhead(), nullptr);
    EXPECT_TRUE(table->GetLoopSampleName().IsEmpty());
    // Longer than the full 2500 ms, so a timer left running by the cancelled task would show up as
    // an empty table.
    Run(hero, 3000);
    EXPECT_EQ(table->GetTableState(), TableState::Dirty);
    EXPECT_TRUE(Sparkles().empty());
}

// While the entertainer works, the group's mood stops falling; finishing raises it by one step at
// most up to the maximum and lets it fall again.
TEST_F(TableWorkTest, AnEntertainerCheersTheSeatedGroupForTheTablesTimeFacingWhereTheTableSays) {
    StationaryCharacter* clown = AddHelper("clown");
    shift->SetEntertainer(clown);
    KX::SmartPtr<CustomerGroup> group = SeatGroup();
    // Read before the visit, because the check after it is relative to this value.
    const int32_t moodBefore = group->GetMood();
    world.Run(
        "T.entertainDirection = 'left'; clown.workAnimation = 'juggle'; clown.entertainCycles = 2; "
        "clown.entertainSoundId = 'cheer:sound'");

    auto work = Work(clown);
    ASSERT_TRUE(table->OnWorkStart(work.get()));
    // The time comes from the table's entertainDuration, while animation, cycles and sound come
    // from the entertainer.
    EXPECT_EQ(work->GetTimer().GetDuration(), 3000);
    EXPECT_EQ(clown->GetDirection(), Character::DirectionLeft);
    EXPECT_EQ(clown->GetCurrentAnimation().animation, "juggle");
    EXPECT_EQ(clown->GetCurrentAnimation().cycles, 2);
    EXPECT_TRUE(group->IsMoodDropPaused());
    EXPECT_FALSE(group->IsMoodDropping());
    EXPECT_EQ(std::count(sounds.asked.begin(), sounds.asked.end(), "cheer:sound"), 1);

    // Cut short: the group stays marked.
    table->OnWorkCancel(work.get());
    // Cancelling does not lift the pause; it ends when the work is finished.
    EXPECT_TRUE(group->IsMoodDropPaused());

    table->OnWorkFinish(work.get());
    EXPECT_FALSE(group->IsMoodDropPaused());
    EXPECT_TRUE(group->GetTable().Get("hasBeenEntertained").ToBoolean());
    // A group already at the top stays there, hence the smaller of the two values.
    EXPECT_EQ(group->GetMood(), std::min(moodBefore + 1, CustomerGroup::MaxMood));

    // A direction given any other way faces down.
    for (const char* direction : {"3", "nil", "'sideways'"}) {
        world.Run(std::string("T.entertainDirection = ") + direction);
        // Turned up beforehand, so that facing down must be the result of the start and not a
        // leftover. Even a number is not taken as a direction here.
        clown->SetDirection(Character::DirectionUp);
        ASSERT_TRUE(table->OnWorkStart(Work(clown).get()));
        EXPECT_EQ(clown->GetDirection(), Character::DirectionDown) << direction;
    }
}

// The visit's length is spread over the frames of the act: 3000 ms over 5 frames is 600 ms each.
// An entertainFrameTime replaces that value but leaves the length of the visit alone.
TEST_F(TableWorkTest, TheEntertainersActFillsTheVisitUnlessItHasAFrameTimeOfItsOwn) {
    StationaryCharacter* clown = AddHelper("clown");
    // Found by name and section (none), then loaded by name.
    Picture("clown_entertain_down:", 10, 10, 5);
    Picture("clown_entertain_down", 10, 10, 5);
    shift->SetEntertainer(clown);
    KX::SmartPtr<CustomerGroup> group = SeatGroup();

    auto stretched = Work(clown);
    ASSERT_TRUE(table->OnWorkStart(stretched.get()));
    // The division depends on the picture having been found, so the test stops here if it was not.
    ASSERT_EQ(clown->GetFrameCount(), 5);
    EXPECT_EQ(clown->GetCurrentAnimation().frameTime, 600);
    EXPECT_EQ(stretched->GetTimer().GetDuration(), 3000);

    world.Run("clown.entertainFrameTime = 80");
    auto own = Work(clown);
    ASSERT_TRUE(table->OnWorkStart(own.get()));
    EXPECT_EQ(clown->GetCurrentAnimation().frameTime, 80);
    EXPECT_EQ(own->GetTimer().GetDuration(), 3000);
}

// The helper type would allow this worker to clean, but the entertainer's role is considered
// first. With no group to cheer, the table adds nothing of its own, and the dirt stays.
TEST_F(TableWorkTest, AnEntertainerAtATableWithoutAGroupWorksThereAsAtAnyObject) {
    StationaryCharacter* clown = AddHelper("clown", "helperType = 'cleaner'");
    shift->SetEntertainer(clown);
    table->SetTableState(TableState::Dirty);
    auto work = Work(clown);
    // A value that matches neither of the table's own durations, so any change by the table would
    // be noticed.
    work->GetTimer().SetDuration(700);
    ASSERT_TRUE(table->OnWorkStart(work.get()));
    EXPECT_EQ(work->GetTimer().GetDuration(), 700);
    EXPECT_TRUE(table->GetLoopSampleName().IsEmpty());
    table->OnWorkFinish(work.get());
    EXPECT_EQ(table->GetTableState(), TableState::Dirty);
}

// Counts how often the script's default work is started for the first item of the order. An item
// lying on the tray starts it unless its noDefaultWorkStart is set; "#character_wash" starts it
// without the tray and in spite of that flag. The two add up, so this product on the tray gives 2.
TEST_F(TableWorkTest, TheHandOverAtTheTableStartsTheScriptsWorkForTheFirstItemStillToBring) {
    // Both products are made known to the shift before they are used in orders or put on the tray.
    for (const char* product : {"#tea", "#character_wash"}) shift->AddPossibleProduct(KX::utf8string(product));
    Tray* tray = shift->AddTray(nullptr, true, 3);
    tray->SetMainTray(true);
    // Replaces the script's default work with a counter, so nothing else follows from a start.
    world.Run("T.starts = 0; function T:defaultOnWorkStart(task) self.starts = self.starts + 1 end");
    struct Case {
        const char* first;
        bool noDefault;
        const char* onTray;  // empty: nothing
        int starts;
    };
    for (const Case& c : {Case{"#tea", false, "#tea", 1}, Case{"#tea", false, "", 0}, Case{"#tea", true, "#tea", 0},
                          Case{"#character_wash", false, "", 1}, Case{"#character_wash", true, "", 1},
                          Case{"#character_wash", false, "#character_wash", 2}}) {
        const std::string name = std::string(c.first) + (c.noDefault ? " kept" : "") + " tray " + c.onTray;
        KX::SmartPtr<CustomerGroup> group = SeatGroup();
        auto order = std::make_shared<Order>();
        Step* step = order->AddStep();
        step->AddProduct(KX::utf8string(c.first));
        step->AddProduct(KX::utf8string("#tea"));
        // Installing the order takes the flag from the product settings; set it after.
        group->SetOrder(order);
        // The flag is set on the first item alone. The plain "#tea" behind it does not start
        // anything in its place, which is why the flagged tea case expects 0.
        step->GetItemsToDeliver()[0].noDefaultWorkStart = c.noDefault;
        while (!tray->GetProducts().IsEmpty()) tray->RemoveProduct(tray->GetProducts()[0].Get());
        if (*c.onTray) {
            ASSERT_NE(tray->AddProduct(KX::utf8string(c.onTray), KX::LuaVar()), nullptr) << name;
        }
        // Reset right before the start, so that the number belongs to this case.
        world.Run("T.starts = 0");

        // The table accepts the hero even when there is nothing to hand over, so the count and not
        // this answer tells the cases apart.
        EXPECT_TRUE(table->OnWorkStart(Work(hero).get())) << name;
        EXPECT_EQ(world.Run("return T.starts").ToNumber(), c.starts) << name;
        // The group counts as served at the table only if at least one start took place.
        EXPECT_EQ(group->IsServedAtTable(), c.starts > 0) << name;
        // Retires this case's group before the next one is seated at the same table.
        group->SetObsolete(true);
    }
}

}  // namespace
