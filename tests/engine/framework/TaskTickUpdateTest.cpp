/*
 * Checks the per-frame walk that ticks a node tree, largely through a log where nodes write "tick
 * 16 a" when ticked and "~a" when destroyed. Parents come before their children, and the walk has
 * to survive nodes that move, add or release others from inside their own tick. The update task
 * also advances an animation tree and delivers queued messages, and both go on under a suspended
 * root. The last test covers the purge task, which releases the obsolete nodes that the walk
 * merely skips.
 */
#include "engine/framework/TaskTickUpdate.h"

#include <gtest/gtest.h>

#include "NodeTestSupport.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/MessageSender.h"
#include "engine/framework/TaskManager.h"
#include "engine/framework/TaskPurge.h"
#include "engine/framework/iMessageListener.h"
#include "tests/support/RecordingRenderer.h"

namespace {

using KX::GameNode;
using KX::SmartPtr;
using KX::TaskTickUpdate;
using KX::test::AddRecording;
using KX::test::MakeNode;
using KX::test::RecordingNode;
using Names = std::vector<std::string>;

TEST(TaskTickUpdateTest, TicksInPreOrderSkippingSuspendedAndObsoleteSubtrees) {
    // Declared before the nodes, because they still write to it when they are destroyed.
    Names log;
    SmartPtr<GameNode> root = MakeNode("root", &log);
    GameNode* a = AddRecording(root.Get(), "a", &log);
    AddRecording(a, "a1", &log);
    GameNode* sleeping = AddRecording(root.Get(), "sleeping", &log);
    AddRecording(sleeping, "sleepingChild", &log);
    sleeping->SetSuspended(true);
    GameNode* gone = AddRecording(root.Get(), "gone", &log);
    AddRecording(gone, "goneChild", &log);
    gone->SetObsolete(true);
    AddRecording(root.Get(), "b", &log);

    TaskTickUpdate task(root, nullptr);
    EXPECT_EQ(task.GetName(), "UpdateTask");
    task.Update(16);
    EXPECT_EQ(log, (Names{"tick 16 root", "tick 16 a", "tick 16 a1", "tick 16 b"}));

    log.clear();
    root->SetSuspended(true);
    task.Update(16);
    EXPECT_TRUE(log.empty());
}

// A walk that simply read a node's next sibling after its tick would stop at a, which has become
// the last child by then, and miss b and c.
TEST(TaskTickUpdateTest, NodesMovedDuringTheWalkAreTickedOnce) {
    Names log;
    SmartPtr<GameNode> root = MakeNode("root", &log);
    RecordingNode* a = AddRecording(root.Get(), "a", &log);
    RecordingNode* b = AddRecording(root.Get(), "b", &log);
    AddRecording(root.Get(), "c", &log);
    // a moves itself behind c, then b brings a new node to the front and
    // moves itself to the end.
    a->onTick = [&] { GameNode::AppendChild(root.Get(), a); };
    b->onTick = [&] {
        GameNode::PrependChild(root.Get(), new RecordingNode("new", &log));
        GameNode::AppendChild(root.Get(), b);
    };
    TaskTickUpdate::TickTree(root.Get(), 1);
    // Every child ticked once, the one added during the walk included.
    EXPECT_EQ(log, (Names{"tick 1 root", "tick 1 a", "tick 1 b", "tick 1 new", "tick 1 c"}));
    // From a, b, c the first move gives b, c, a. Then b puts "new" in front and goes to the end:
    // new, c, a, b. The walk goes on with "new" and c, and passes over a and b as already ticked.
    EXPECT_EQ(KX::test::ChildNames(root.Get()), (Names{"new", "c", "a", "b"}));
}

TEST(TaskTickUpdateTest, ANodeThatLeavesDuringItsTickDoesNotEndTheWalk) {
    Names log;
    SmartPtr<GameNode> root = MakeNode("root", &log);
    SmartPtr<GameNode> elsewhere = MakeNode("elsewhere", &log);
    AddRecording(elsewhere.Get(), "foreign", &log);
    RecordingNode* leaver = AddRecording(root.Get(), "leaver", &log);
    RecordingNode* next = AddRecording(root.Get(), "next", &log);
    AddRecording(root.Get(), "last", &log);
    // After its tick the leaver's siblings are those of another tree; "foreign" must not be ticked
    // by following them.
    leaver->onTick = [&] { GameNode::AppendChild(elsewhere.Get(), leaver); };
    // next releases itself from the tree altogether; the walk keeps it alive.
    next->onTick = [&] { GameNode::ReleaseChildren(root.Get()); };
    TaskTickUpdate::TickTree(root.Get(), 2);
    // "~last" precedes "~next": last is freed at once and so never ticked, while next is held
    // until its own tick is over.
    EXPECT_EQ(log, (Names{"tick 2 root", "tick 2 leaver", "tick 2 next", "~last", "~next"}));
    EXPECT_EQ(leaver->GetParent(), elsewhere.Get());
}

TEST(TaskTickUpdateTest, QueuedMessagesAreDeliveredAfterTheTreeEvenWhenSuspended) {
    struct Listener : KX::iMessageListener {
        void OnMessage(const KX::Message& m) override { types.push_back(m.type); }
        std::vector<int> types;
    } listener;
    KX::MessageSender application;
    KX::MessageSender::SetApplicationSender(&application);
    application.AddListener(&listener);
    SmartPtr<GameNode> root = MakeNode("root");
    root->SetSuspended(true);
    TaskTickUpdate task(root, nullptr);
    application.PostMessage(KX::Message(518), 2);
    task.Update(16);
    EXPECT_EQ(listener.types, (std::vector<int>{518}));
    // The registered sender is a local object and has to be taken out before it goes. It also sets
    // up the last check: the task finds the queue only through this registration, so message 519
    // is not delivered.
    KX::MessageSender::SetApplicationSender(nullptr);
    application.PostMessage(KX::Message(519), 2);
    task.Update(16);
    EXPECT_EQ(listener.types, (std::vector<int>{518}));
}

TEST(TaskTickUpdateTest, AnimationTreeAdvancesUnlessPausedAlsoUnderASuspendedRoot) {
    auto tree = std::make_shared<KX::AnimTree>(nullptr);
    SmartPtr<GameNode> root = MakeNode("root");
    root->SetSuspended(true);
    TaskTickUpdate task(root, tree);
    task.Update(16);
    // The counter goes up by one per update, whatever the milliseconds.
    EXPECT_EQ(tree->GetFrameCounter(), 1);
    tree->SetPaused(true);
    task.Update(16);
    EXPECT_EQ(tree->GetFrameCounter(), 1);
}

TEST(TaskPurgeTest, ReleasesObsoleteNodesAndLetsTheRendererPurgeImages) {
    Names log;
    SmartPtr<GameNode> root = MakeNode("root", &log);
    AddRecording(root.Get(), "gone", &log)->SetObsolete(true);
    AddRecording(root.Get(), "kept", &log);
    KX::test::RecordingRenderer renderer;
    // The task is held by shared_ptr so that the manager can take it further down.
    auto task = std::make_shared<KX::TaskPurge>(root, nullptr, &renderer);
    EXPECT_EQ(task->GetName(), "PurgeTask");
    // Without a manager there is no clock for the images.
    task->Update(16);
    EXPECT_EQ(log, (Names{"~gone"}));
    // The obsolete node is released all the same; only the renderer's purge is left out.
    EXPECT_EQ(renderer.GetPurgeClock(), 0u);

    KX::TaskManager manager;
    manager.AddTask(task);
    manager.TickTasks(16);
    // Once in a manager's list, the task passes that manager's time on to the renderer.
    EXPECT_EQ(renderer.GetPurgeClock(), manager.GetNow());
    EXPECT_EQ(KX::test::ChildNames(root.Get()), (Names{"kept"}));
}

}  // namespace
