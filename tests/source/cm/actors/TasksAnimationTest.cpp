// Scripted task animations: a story of two actors who walk side by side and
// then play a gesture, held locked while it runs and reported to the task
// system's script once at each end; skipping it anywhere puts everyone where
// the story leaves them in one call; exclusive stories wait for the level;
// what a story will play can be played ahead of it.

#include "source/cm/actors/TasksAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "source/cm/actors/Character.h"
#include "source/cm/actors/PlayAnimationTask.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/objects/Object.h"
#include "tests/source/cm/actors/TaskFixture.h"

namespace {

using CmTest::TaskFixture;
using CmTest::TestActor;

// Walks its actor toward a point at a steady speed; done on arrival.
class StepWalk : public Task {
public:
    StepWalk(TestActor* actor, KX::Pointf to, float pixelsPerMs) : Task(actor), m_To(to), m_Speed(pixelsPerMs) {}

    bool OnUpdate(int ms) override {
        auto* actor = dynamic_cast<TestActor*>(GetActor());
        // Without a TestActor there is nothing to move, so the task reports itself done instead of
        // holding up whatever follows it.
        if (!actor) return true;
        const float dx = m_To.x - actor->position.x;
        const float dy = m_To.y - actor->position.y;
        const float left = std::sqrt(dx * dx + dy * dy);
        const float step = m_Speed * static_cast<float>(ms);
        // Arrival sets the target exactly rather than adding a last step, so tests can compare
        // positions without tolerance, and one large time step lands on the point instead of
        // beyond it. It also catches a distance of 0 before the divisions below.
        if (step >= left) {
            actor->position = m_To;
            return true;
        }
        actor->position.x += dx / left * step;
        actor->position.y += dy / left * step;
        return false;
    }

private:
    KX::Pointf m_To;
    float m_Speed;
};

// Records each play with the base animation it was played under.
class PlayRecorder : public Object {
public:
    void PlayAnimationByName(const KX::utf8string& name, int32_t, int32_t, int32_t, int32_t, bool, int32_t, int32_t,
                             int32_t, const Animation::FrozenFrames&) override {
        // Writes entries such as "own:wave " and starts no real animation; the timing and frame
        // arguments are ignored.
        plays += std::string(m_Base.c_str()) + ":" + name.c_str() + " ";
    }
    void SetBaseAnimation(const KX::utf8string& value) override { m_Base = value; }
    KX::utf8string GetBaseAnimation() override { return m_Base; }

    std::string plays;

private:
    KX::utf8string m_Base;
};

// Adds a second actor and a short trace to the task fixture: 'S' for a story reported as started,
// 'F' for one reported as finished. "SFS" therefore reads as one story begun and ended and another
// begun.
class TasksAnimationTest : public TaskFixture {
protected:
    TasksAnimationTest() {
        other = new TestActor();
        world.State()->GetGlobals()["other"] = other->GetTable();
        Run(R"(
            trace = ''
            function taskSystem:onAnimationStarted(a) trace = trace .. 'S' end
            function taskSystem:onAnimationFinished(a) trace = trace .. 'F' end
        )");
    }

    // Runs before the base destructor, so the second actor is let go before the level is released.
    ~TasksAnimationTest() override { other = nullptr; }

    std::string Trace() { return Run("return trace").ToString().c_str(); }

    // Takes the actors as Lua source, such as "{ actor, other }", and relies on the new animation
    // being last in the system's list. It also rebinds the global story, so a script that sets
    // story.exclusive changes the newest one.
    std::shared_ptr<TasksAnimation> NewStory(const char* actors) {
        Run(std::string("story = taskSystem:newAnimation({ name = 'story' }, ") + actors + ")");
        return system->GetAnimations()[system->GetAnimations().Count() - 1];
    }

    // The tester walks 100 px right (200 ms) while the other walks 50 px
    // down (100 ms); then the tester gestures for 160 ms.
    std::shared_ptr<TasksAnimation> TwoActorStory() {
        // Both positions are reset because one test builds this story several times with the same
        // actors.
        actor->position = {0.0f, 0.0f};
        other->position = {0.0f, 0.0f};
        auto story = NewStory("{ actor, other }");
        walkA = std::make_shared<StepWalk>(actor.Get(), KX::Pointf{100.0f, 0.0f}, 0.5f);
        walkB = std::make_shared<StepWalk>(other.Get(), KX::Pointf{0.0f, 50.0f}, 0.5f);
        gesture = std::make_shared<Task>(int32_t{160});
        // Built from a duration alone, so the actor has to be set separately.
        gesture->SetActor(actor.Get());
        auto walks = story->AddGroup(KX::utf8string("walks"));
        // Two AtEnd calls on the group make parallel tracks, so the walks share their time;
        // AtEndNow on the group itself puts the gesture behind both of them.
        walks->AtEnd(walkA);
        walks->AtEnd(walkB);
        walks->AtEndNow(gesture);
        return story;
    }

    bool BothLocked() const { return actor->IsLocked() && other->IsLocked(); }
    bool NeitherLocked() const { return !actor->IsLocked() && !other->IsLocked(); }

    KX::SmartPtr<TestActor> other;
    std::shared_ptr<StepWalk> walkA;
    std::shared_ptr<StepWalk> walkB;
    std::shared_ptr<Task> gesture;
};

TEST_F(TasksAnimationTest, TwoActorsWalkSideBySideThenGestureWhileLockedAndTheEndsAreReportedOnce) {
    auto story = TwoActorStory();
    // The tester's own task stands still for the whole story.
    Run("own = newLuaTask('own'); own.actor = actor; taskSystem:addTask(own)");
    Task* own = TaskNamed("own");

    system->Tick(16);
    Frame();
    EXPECT_EQ(Trace(), "S");
    EXPECT_TRUE(BothLocked());
    // The first Tick both starts the story and moves it: 16 ms at 0.5 px per ms is 8 px.
    EXPECT_FLOAT_EQ(actor->position.x, 8.0f);
    EXPECT_FLOAT_EQ(other->position.y, 8.0f);  // side by side, not one after the other

    // Starts at 1 for the Tick already made above. The bound of 100 stops the loop if the story
    // never ends.
    int ticks = 1;
    while (!system->GetAnimations().IsEmpty() && ticks < 100) {
        EXPECT_TRUE(BothLocked());
        // The gesture waits for both walks.
        if (!walkA->IsFinishedBit() || !walkB->IsFinishedBit()) {
            EXPECT_FALSE(gesture->IsStarted());
        }
        Frame();
        system->Tick(16);
        ++ticks;
    }
    EXPECT_FALSE(system->IsRunning(own));
    // 200 ms of walking end in the 13th tick, which hands its whole step on
    // to the gesture: 160 ms more end in the 22nd.
    EXPECT_EQ(ticks, 22);
    EXPECT_EQ(Trace(), "SF");
    EXPECT_TRUE(NeitherLocked());
    EXPECT_TRUE(gesture->IsFinishedBit());
    EXPECT_TRUE(system->GetRunningTasks().IsEmpty());

    // With the locks gone, the tester's own task, queued before the story began, finally starts on
    // the next frame.
    Frame();
    EXPECT_TRUE(system->IsRunning(own));
}

TEST_F(TasksAnimationTest, SkippingAnywhereFinishesTheStoryInOneCall) {
    // Ticks before the skip: not started, both walking, one arrived, gesturing.
    for (int ticksBefore : {0, 3, 8, 16}) {
        SCOPED_TRACE(ticksBefore);
        // The trace would otherwise keep the "SF" of the previous round.
        Run("trace = ''");
        auto story = TwoActorStory();
        for (int i = 0; i < ticksBefore; ++i) system->Tick(16);

        system->SkipAnimations(false);

        EXPECT_TRUE(system->GetAnimations().IsEmpty());
        // Exact comparison works because the walk assigns its target on arrival, whatever the size
        // of the step.
        EXPECT_EQ(actor->position.x, 100.0f);
        EXPECT_EQ(actor->position.y, 0.0f);
        EXPECT_EQ(other->position.x, 0.0f);
        EXPECT_EQ(other->position.y, 50.0f);
        EXPECT_TRUE(gesture->IsFinishedBit());
        // Holds for 0 ticks too: a story skipped before it ever started is still reported as
        // started and then finished.
        EXPECT_EQ(Trace(), "SF");
        EXPECT_TRUE(NeitherLocked());
        // Skipping is a state of the task system that must be switched off again, or later tasks
        // would end on their next update.
        EXPECT_FALSE(system->IsSkipping());
        EXPECT_TRUE(system->GetRunningTasks().IsEmpty());
    }
}

TEST_F(TasksAnimationTest, AStoryWaitsForItsActorsOrForTheWholeLevelWhenExclusive) {
    // Long enough to stay running until the script cancels it.
    Run("busy = newLuaTask('busy'); busy.duration = 100000; busy.actor = actor; taskSystem:addTask(busy)");
    Frame();
    ASSERT_TRUE(system->IsRunning(TaskNamed("busy")));

    // Its actor still holds a started task: the story waits, its timer too.
    auto mine = NewStory("{ actor }");
    // Exclusive without actors: waits while anything runs anywhere.
    auto exclusive = NewStory("{}");
    // The global story was rebound by the second NewStory, so this marks the story without actors
    // as exclusive and leaves the first one as it was.
    Run("story.exclusive = 1");
    exclusive->AtEnd(std::make_shared<Task>(int32_t{50}));
    // The tester has no task of its own here: only exclusivity holds it up.
    for (int i = 0; i < 5; ++i) system->Tick(16);
    EXPECT_EQ(Trace(), "");
    EXPECT_FALSE(mine->started);
    EXPECT_FALSE(exclusive->started);
    EXPECT_EQ(mine->timer.GetTime(), 0);
    EXPECT_FALSE(actor->IsLocked());

    Run("taskSystem:cancelTask(busy)");
    system->Tick(16);
    EXPECT_TRUE(mine->started);
    EXPECT_TRUE(exclusive->started);
    // Started and advanced by the same Tick, so its timer holds one step already; the ticks it
    // spent waiting are not counted.
    EXPECT_EQ(exclusive->timer.GetTime(), 16);
    // The empty one started and ended at once; the exclusive one runs on.
    EXPECT_EQ(Trace(), "SFS");
    // The timer goes from 16 to 32, 48 and 64, which passes the 50 ms task, so four ticks are
    // enough to end the story.
    for (int i = 0; i < 4; ++i) system->Tick(16);
    EXPECT_EQ(Trace(), "SFSF");
    EXPECT_TRUE(system->GetAnimations().IsEmpty());
}

TEST_F(TasksAnimationTest, AnEarlyReportAndARepeatedFinishCountOnce) {
    auto story = NewStory("{ actor }");
    // Lasts two ticks, so after the single one below the story is still running and holding its
    // lock.
    story->AtEnd(std::make_shared<Task>(int32_t{32}));
    system->Tick(16);
    // Another holder besides the story.
    KX::LockHolder extra = actor->Lock();
    EXPECT_EQ(actor->GetLockable()->GetLockCount(), 2);

    // Reports the end early. The two ticks that follow carry the task past its 32 ms and must not
    // add a second 'F'.
    system->FinishAllAnimations();
    EXPECT_EQ(Trace(), "SF");
    system->Tick(16);
    system->Tick(16);
    EXPECT_EQ(Trace(), "SF");
    EXPECT_TRUE(system->GetAnimations().IsEmpty());
    // The test's own pointer keeps the story usable after it has left the system's list. A
    // repeated Finish must not release another lock: the count stays at 1, which is the extra
    // holder's.
    story->Finish();
    EXPECT_EQ(actor->GetLockable()->GetLockCount(), 1);
}

TEST_F(TasksAnimationTest, ScriptsSetTheSkipFlagsAndListTheActors) {
    auto story = NewStory("{ other, actor }");
    EXPECT_TRUE(system->HasSkippableAnimation());
    // The list comes back in the order the script gave, other before actor, and holds the same Lua
    // objects.
    EXPECT_TRUE(
        Run("local list = story:getActors(); return #list == 2 and list[1] == other and list[2] == actor").ToBoolean());
    // The flags take any Lua value by its truth: nil counts as false and the string 'yes' as true.
    Run("story.animSkippable = false; story.allowAutoSkip = nil; story.nonSkippableOnFirstTime = 'yes'");
    EXPECT_FALSE(system->HasSkippableAnimation());
    EXPECT_TRUE(system->HasNonSkippableOnFirstTimeAnimation());
    // The story refuses this skip: it stays in the list, and the empty trace shows that it was not
    // even started.
    system->SkipAnimations(true);
    EXPECT_EQ(system->GetAnimations().Count(), 1);
    EXPECT_EQ(Trace(), "");

    // Made by class name, without a list of actors; scripts must still get an empty table from
    // getActors and not nil.
    auto made = std::dynamic_pointer_cast<TasksAnimation>(
        world.App().GetObjectFactory()->CreateSharedObjectFromDescription(Run("return { class = 'TasksAnimation' }")));
    ASSERT_TRUE(made);
    world.State()->GetGlobals()["made"] = made->GetTable();
    EXPECT_TRUE(Run("local list = made:getActors(); return type(list) == 'table' and #list == 0").ToBoolean());
}

TEST_F(TasksAnimationTest, ModifiersAreVisitedTrackByTrackInTheOrderTheyRun) {
    auto story = NewStory("{}");
    auto named = [](const char* name) {
        auto m = std::make_shared<Task>();
        m->SetName(KX::utf8string(name));
        return m;
    };
    auto g1 = story->AddGroup(KX::utf8string("g1"));
    // AtEnd returns the task it added, so a2 is chained behind a within the first track, while b
    // opens a track beside them.
    g1->AtEnd(named("a"))->AtEndNow(named("a2"));
    g1->AtEnd(named("b"));
    // Called on the group, not on a task in it, so c and d follow the group as a whole.
    g1->AtEndNow(named("c"))->AtEndNow(named("d"));
    story->AtEnd(named("e"));
    // Follows the story itself rather than belonging to one of its tracks, which is why the visit
    // below does not name it.
    story->AtEndNow(named("after the story"));

    std::string order;
    story->ForEachModifier([&](KX::Modifier* m) { order += std::string(m->GetName().c_str()) + " "; });
    // The group is named after the contents of its tracks and before what is chained behind it: a,
    // a2, b, then g1, then c and d. The story's second track, e, comes last.
    EXPECT_EQ(order, "a a2 b g1 c d e ");
}

TEST_F(TasksAnimationTest, PositionTasksArePlayedAheadWhenTheStoryAsksForIt) {
    // The script hands its params on as precalculateWalkToTasks, so the C++ calls below decide
    // whether the story asks for it. The task is a LuaTask that carries the class name
    // 'PositionTask', and its finish function counts its calls and checks that it was given
    // itself.
    Run(R"(
        function taskSystem:createAnimation(name, params, root)
            local story = taskSystem:newAnimation({ name = name }, { actor })
            local place = newLuaTask('place')
            place.className = 'PositionTask'
            place.actor = actor
            place.finish = function(self) placed = (placed or 0) + 1; placedSelf = self == place end
            story:add(place)
            story.precalculateWalkToTasks = params
            return story
        end
    )");
    system->CreateAnimation(KX::utf8string("plain"), KX::LuaVar(), KX::LuaVar());
    EXPECT_TRUE(Run("return placed == nil").ToBoolean());
    // No Tick follows, so the one call of finish must have come from creating the animation. The
    // string 'true' is enough to ask for it.
    system->CreateAnimation(KX::utf8string("ahead"), Run("return 'true'"), KX::LuaVar());
    EXPECT_TRUE(Run("return placed == 1 and placedSelf").ToBoolean());
}

TEST_F(TasksAnimationTest, WalksAreLaidOutAheadEachFromWhereTheActorsStepBeforeLeavesIt) {
    KX::SmartPtr<Character> walker(new Character());
    level->GetGameLayer()->AddChild(walker.Get());
    walker->SetLocation(0.0f, 0.0f);
    world.State()->GetGlobals()["walker"] = walker->GetTable();
    actor->position = {5.0f, 5.0f};
    auto story = NewStory("{ walker, actor }");
    auto walkTo = [](Actor* who, float x, float y) {
        return std::make_shared<WalkToTask>(who, Target(KX::Pointf(x, y)), KX::utf8string());
    };
    // Playing this task ahead moves the walker to (40, 60), so the walk behind it must be laid out
    // from there and not from the end of the walk before it.
    Run("place = newLuaTask('place'); place.className = 'PositionTask'; place.actor = walker; "
        "place.finish = function() walker.x = 40; walker.y = 60 end");
    auto first = walkTo(walker.Get(), 100.4f, -0.3f);
    auto second = walkTo(walker.Get(), 99.6f, 50.2f);
    auto third = walkTo(walker.Get(), 200.0f, 200.0f);
    // One chain on a single track, so each step depends on where the one before leaves the walker.
    story->AtEnd(first)->AtEndNow(second)->AtEndNow(TaskNamed("place")->SharedFromThis())->AtEndNow(third);
    // An actor that is no level object keeps its place.
    auto aside = walkTo(actor.Get(), 30.0f, 5.0f);
    story->AtEnd(aside);

    story->PrecalculateWalkToTasks();

    struct Case {
        const char* name;
        std::shared_ptr<WalkToTask> walk;
        KX::Pointf start;
    };
    // The second walk starts at the whole point (100, 0), although the first was sent to (100.4,
    // -0.3).
    const Case cases[] = {{"first", first, {0.0f, 0.0f}},
                          {"second", second, {100.0f, 0.0f}},
                          {"after the position task", third, {40.0f, 60.0f}},
                          {"aside", aside, {5.0f, 5.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.walk->IsPathPrecalculated());
        ASSERT_GE(c.walk->GetPath().Count(), 2);
        EXPECT_EQ(c.walk->GetPath()[0].x, c.start.x);
        EXPECT_EQ(c.walk->GetPath()[0].y, c.start.y);
    }
    // Laying out the paths really moves the walker: it is left at the end of its last walk. The
    // plain TestActor stays at x = 5 although its walk leads to 30.
    EXPECT_EQ(walker->GetX(), 200.0f);
    EXPECT_EQ(walker->GetY(), 200.0f);
    EXPECT_EQ(actor->position.x, 5.0f);
}

TEST_F(TasksAnimationTest, EveryAnimationOfTheStoryIsPlayedAheadOnceInEachFormAndOutfit) {
    KX::SmartPtr<PlayRecorder> sprite(new PlayRecorder());
    // The base animation and the default section get different names, so the checks at the end can
    // tell whether each was put back.
    sprite->SetBaseAnimation(KX::utf8string("own"));
    sprite->SetDefaultSection(KX::utf8string("home"));
    world.State()->GetGlobals()["sprite"] = sprite->GetTable();
    // 'wave' and 'bow' appear in several roles, yet must be played once per outfit. The empty
    // defaultSection at the end adds no third outfit to the expected plays.
    Run(R"(
        local story = taskSystem:newAnimation({ name = 'ahead' }, { sprite })
        local function task(className, fields)
            local t = newLuaTask(className)
            t.className = className
            t.actor = sprite
            for k, v in pairs(fields) do t[k] = v end
            story:add(t)
        end
        -- No active animation: the empty name is played too.
        task('GestureTask', { storyCompleteAnimation = 'wave', storyIdleAnimation = 'bow' })
        task('GestureTask', { storyCompleteAnimation = 'wave', storyIdleAnimation = 'wave', storyActiveAnimation = 'bow' })
        task('SetCharacterOutfit', { defaultSection = 'scrubs' })
        task('SetCharacterOutfit', { defaultSection = '' })
    )");
    auto story = system->GetAnimations()[0];
    auto play = std::make_shared<PlayAnimationTask>();
    play->SetActor(sprite.Get());
    play->GetAnimation().animation = KX::utf8string("stretch");
    story->AtEnd(play);
    // A walk plays its own animation, or the plain walk.
    story->AtEnd(std::make_shared<WalkToTask>(sprite.Get(), Target(KX::Pointf(0.0f, 0.0f)), KX::utf8string()));
    story->AtEnd(std::make_shared<WalkToTask>(sprite.Get(), Target(KX::Pointf(0.0f, 0.0f)), KX::utf8string("jog")));
    story->PrecalculatePlayAnimationTasks();

    // Two outfits, six names and three suffixes make 36 plays. They are grouped by outfit, with
    // the names in alphabetical order and not in the order the story uses them, and the empty name
    // comes first.
    std::string expected;
    for (const char* base : {"own", "scrubs"}) {
        for (const char* name : {"", "bow", "jog", "stretch", "walk", "wave"}) {
            for (const char* suffix : {"", "_up", "_right"}) expected += std::string(base) + ":" + name + suffix + " ";
        }
    }
    EXPECT_EQ(sprite->plays, expected);
    // Playing ahead switches the base animation to "scrubs" on the way, so both settings must be
    // back at their starting values afterwards.
    EXPECT_EQ(sprite->GetBaseAnimation(), KX::utf8string("own"));
    EXPECT_EQ(sprite->GetDefaultSection(), KX::utf8string("home"));
}

}  // namespace
