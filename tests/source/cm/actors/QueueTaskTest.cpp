// Queue tasks: the work target follows the character's place in its queue,
// and the work object is what the place points at once the task starts.

#include "source/cm/actors/QueueTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueuePosition.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

// Fixture with a desk and a queue of three places in front of it, at (0, 0), (10, 0) and (20, 0).
// Characters start far away at (300, 50), take a place and get a queue task; the desk's hooks
// write every start and finish of work into a Lua list that the tests read back as text.
class QueueTaskTest : public ::testing::Test {
protected:
    QueueTaskTest() {
        level = world.MakeLevel();
        level->CreateTaskSystem();
        system = level->GetTaskSystem();
        desk = Add(new Object(), "desk");
        // The front place is given as the desk's name and not as a position, so the character
        // holding it walks to this point.
        desk->SetWorkPos(KX::Pointf(0.0f, 0.0f));
        world.Run(R"(
            trace = {}
            function level:onWorkStart(t) return false end
            function desk:onWorkStart(t) trace[#trace + 1] = 'start ' .. t.actor.name; return true end
            function desk:onWorkFinish(t) trace[#trace + 1] = 'finish ' .. t.actor.name end
        )");
        // The front place is the desk's; two more behind it.
        queue = std::make_shared<Queue>();
        queue->Setup(world.Run("return { positions = { { 'desk', { 10, 0 }, { 20, 0 } } } }"));
        queue->CreatePositions();
        queue->SetCollapse(true);
    }
    ~QueueTaskTest() override {
        // The characters hold places of the queue, so the fixture lets go of them before the
        // queue, and the level is released last.
        tasks.clear();
        characters.clear();
        queue.reset();
        desk = nullptr;
        system = nullptr;
        ReleaseLevel(level);
    }

    // Gives back a plain pointer: it is as a child of the game layer that the node stays alive, so
    // the pointer must not be used once the level is gone. The node also becomes a Lua global
    // under its name, which is how descriptions can mention it.
    template <class T>
    T* Add(T* node, const char* name) {
        node->SetName(KX::utf8string(name));
        level->GetGameLayer()->AddChild(node);
        world.State()->GetGlobals()[name] = node->GetTable();
        return node;
    }
    // A character far from the queue, holding the place.
    Character* Waiting(const char* name, int place) {
        KX::SmartPtr<Character> character(Add(new Character(), name));
        characters.push_back(character);
        character->SetX(300.0f);
        character->SetY(50.0f);
        // A negative place means the character stands in no queue. The description above makes a
        // single line, hence index 0.
        if (place >= 0) character->SetQueuePosition(queue->GetLines()[0][place]);
        return character.Get();
    }
    std::shared_ptr<QueueTask> Give(Character* character, const char* description) {
        KX::LuaVar table = world.Run(std::string("return ") + description);
        table["class"] = "QueueTask";
        auto task = std::dynamic_pointer_cast<QueueTask>(
            world.App().GetObjectFactory()->CreateSharedObjectFromDescription(table));
        tasks.push_back(task);
        character->AddTask(task);
        return task;
    }
    void Frame() {
        for (const KX::SmartPtr<Character>& character : characters) character->UpdateTasks(16);
    }
    // Runs frames until the condition holds; false when it never does.
    template <class Condition>
    bool FramesUntil(Condition condition) {
        // The condition is tested before each frame, so one that already holds runs no frame at
        // all, and the loop stops on the very frame that fulfils it.
        for (int i = 0; i < 200 && !condition(); ++i) Frame();
        return condition();
    }
    // Reading the trace also empties it, so each check sees only what has happened since the one
    // before.
    std::string Take() {
        return world.Run("local text = table.concat(trace, ', '); trace = {}; return text").ToString().c_str();
    }
    static KX::Pointf At(Character* character) { return KX::Pointf(character->GetX(), character->GetY()); }

    LevelTest::LevelWorld world;
    KX::SmartPtr<Level> level;
    KX::SmartPtr<TaskSystem> system;
    Object* desk = nullptr;
    std::shared_ptr<Queue> queue;
    std::vector<KX::SmartPtr<Character>> characters;
    std::vector<std::shared_ptr<QueueTask>> tasks;
};

TEST_F(QueueTaskTest, WhenTheFrontLeavesTheOthersMoveUpAndOnlyTheFrontWorks) {
    Character* first = Waiting("first", 0);
    Character* second = Waiting("second", 1);
    Character* third = Waiting("third", 2);
    std::shared_ptr<QueueTask> firstWork = Give(first, "{ duration = 100 }");
    std::shared_ptr<QueueTask> secondWork = Give(second, "{ duration = 100 }");
    std::shared_ptr<QueueTask> thirdWork = Give(third, "{ duration = 100 }");

    // Everyone walks to their place; the front's walk ends on arrival, the
    // others wait on theirs.
    EXPECT_TRUE(FramesUntil([&] { return At(first) == KX::Pointf(0.0f, 0.0f); }));
    // Arriving does not start the work yet; that takes the next frame.
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(At(first), KX::Pointf(0.0f, 0.0f));
    EXPECT_EQ(At(second), KX::Pointf(10.0f, 0.0f));
    EXPECT_EQ(At(third), KX::Pointf(20.0f, 0.0f));
    Frame();
    EXPECT_EQ(Take(), "start first");
    EXPECT_EQ(firstWork->GetWorkObject(), desk);
    // 100 ms of work need seven frames of 16, since six make only 96.
    for (int i = 0; i < 7; ++i) Frame();
    EXPECT_EQ(Take(), "finish first");
    EXPECT_TRUE(firstWork->IsDoneFlag());
    EXPECT_TRUE(system->IsWaiting(secondWork.get()));
    EXPECT_TRUE(system->IsWaiting(thirdWork.get()));

    // Leaving takes two steps: the first gives up its place, then Rearrange moves the others up.
    // The waiting tasks are not touched, yet their targets change at once, because a target is
    // read from the place the character holds now.
    first->ResetQueueLink(true);
    queue->Rearrange();
    EXPECT_EQ(secondWork->GetWorkTarget().GetPosition(), KX::Pointf(0.0f, 0.0f));
    EXPECT_EQ(thirdWork->GetWorkTarget().GetPosition(), KX::Pointf(10.0f, 0.0f));
    EXPECT_TRUE(FramesUntil([&] { return At(second) == KX::Pointf(0.0f, 0.0f); }));
    EXPECT_EQ(At(third), KX::Pointf(10.0f, 0.0f));
    Frame();
    EXPECT_EQ(Take(), "start second");
    EXPECT_EQ(secondWork->GetWorkObject(), desk);
    // More than the seven frames the work needs, which also gives the third time to start wrongly:
    // it has moved up, but its place is not the front one.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Take(), "finish second");
    EXPECT_FALSE(thirdWork->IsDoneFlag());
    EXPECT_TRUE(system->IsWaiting(thirdWork.get()));
    EXPECT_EQ(At(third), KX::Pointf(10.0f, 0.0f));
}

TEST_F(QueueTaskTest, APlacePointingAtNothingKeepsTheDescriptionsObject) {
    Object* bench = Add(new Object(), "bench");
    // Place 1 is a bare position and names no object, so the start has nothing to put in place of
    // the bench.
    Character* waiting = Waiting("waiting", 1);
    std::shared_ptr<QueueTask> task = Give(waiting, "{ target = bench }");
    // No frame has run, so the start is called directly, without the walk to the place.
    EXPECT_TRUE(task->OnStart());
    EXPECT_EQ(task->GetWorkObject(), bench);

    // Without a place the target names none, so there is nowhere to walk first.
    Character* loose = Waiting("loose", -1);
    std::shared_ptr<QueueTask> stray = Give(loose, "{ target = bench }");
    // The target stays one of the queue kind even though the description names a bench; it is
    // merely not valid while the character has no place.
    EXPECT_EQ(stray->GetWorkTarget().GetKind(), Target::QueuePositionKind);
    EXPECT_FALSE(stray->GetWorkTarget().IsValid());
}

}  // namespace
