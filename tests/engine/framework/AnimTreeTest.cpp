#include "engine/framework/AnimTree.h"

#include <gtest/gtest.h>

#include "engine/framework/GameNode.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "tests/engine/modifiers/RecordingModifier.h"

namespace {

using KX::AnimTree;
using KX::Modifier;
using KXTest::Log;
using KXTest::Recording;
using KXTest::TreeScope;

// Builds sequences the way node descriptions do and checks when each step
// starts, frame by frame.
const KXTest::TreeCase kSequenceCases[] = {
    {"a block of 300 and 800 ms starts the next step at 800",
     [](AnimTree& tree, Log& log) {
         tree.BeginAnimation(tree.SharedFromThis(), "");
         tree.BeginSimultaneous();
         tree.AddModifier(nullptr, Recording(log, "a", 300), 300);
         tree.AddModifier(nullptr, Recording(log, "b", 800), 800);
         tree.AddModifier(nullptr, Recording(log, "particles", -1), 0);  // does not lengthen the block
         tree.EndSimultaneous(nullptr);
         tree.AddModifier(nullptr, Recording(log, "next", -1), 0);
     },
     {400, 300, 100, 50},
     {"a:1:400", "a:end:1", "b:1:400", "particles:1:400", "b:2:300", "particles:2:300", "b:3:100", "b:end:3",
      "particles:3:100", "next:3:0", "particles:4:50", "next:4:50"}},

    {"steps added after the same head start together when it is done",
     [](AnimTree& tree, Log& log) {
         tree.SetHead(tree.AtEnd(Recording(log, "head", 100)));
         tree.AddModifier(nullptr, Recording(log, "x", -1), 0);
         tree.AddModifier(nullptr, Recording(log, "y", -1), 0);
     },
     {60, 60},
     {"head:1:60", "head:2:60", "head:end:2", "x:2:20", "y:2:20"}},

    {"a step without a head runs on the tree itself",
     [](AnimTree& tree, Log& log) {
         Modifier::Ptr first = tree.AddModifier(nullptr, Recording(log, "first", 50), 50);
         tree.SetHead(first);
         tree.AddModifier(nullptr, Recording(log, "second", -1), 0);
     },
     {30, 30},
     {"first:1:30", "first:2:30", "first:end:2", "second:2:10"}},

    {"a block ended without a head still runs what follows it",
     [](AnimTree& tree, Log& log) {
         tree.BeginSimultaneous();
         tree.EndSimultaneous(nullptr);
         tree.AddModifier(nullptr, Recording(log, "after", -1), 0);
     },
     {16},
     {"after:1:16"}},

    {"an empty block does not wait for the previous head",
     [](AnimTree& tree, Log& log) {
         tree.SetHead(tree.AtEnd(Recording(log, "slow", 1000)));
         tree.BeginSimultaneous();
         tree.EndSimultaneous(nullptr);
         tree.AddModifier(nullptr, Recording(log, "after", -1), 0);
     },
     {16},
     {"slow:1:16", "after:1:16"}},

    {"a block's members join the block side by side",
     [](AnimTree& tree, Log& log) {
         tree.SetHead(tree.AtEnd(Recording(log, "head", 10)));
         tree.BeginSimultaneous();
         tree.AddModifier(nullptr, Recording(log, "m1", 100), 100);
         tree.AddModifier(nullptr, Recording(log, "m2", 50), 50);
         tree.EndSimultaneous(nullptr);
         tree.AddModifier(nullptr, Recording(log, "after", -1), 0);
     },
     {60, 60},
     {"head:1:60", "head:end:1", "m1:1:50", "m2:1:50", "m2:end:1", "m1:2:60", "m1:end:2", "after:2:10"}},
};

TEST(AnimTree, SequencesStartWhenTheirHeadIsDone) { KXTest::ExpectTreeCases(kSequenceCases); }

// A head kept from an earlier frame may have run, been cancelled or been
// purged; a step queued on it then runs on the tree itself instead of waiting
// below a modifier that never ticks again.
struct DeadHeadCase {
    const char* name;
    // Leaves the tree's head in the state of the case, after `frames` frames.
    std::function<void(AnimTree&, Log&)> build;
    std::vector<int> frames;  // advanced (and purged when `purge`) before the next step
    bool purge;
};

const DeadHeadCase kDeadHeadCases[] = {
    {"finished and purged",
     [](AnimTree& tree, Log& log) {
         tree.BeginAnimation(tree.SharedFromThis(), "");
         tree.SetHead(tree.AddModifier(nullptr, Recording(log, "first", 20), 20));
     },
     {16, 16, 16, 16},
     true},
    {"finished, not yet purged",
     [](AnimTree& tree, Log& log) { tree.SetHead(tree.AddModifier(nullptr, Recording(log, "first", 20), 20)); },
     {16, 16},
     false},
    {"cancelled",
     [](AnimTree& tree, Log& log) {
         tree.SetHead(tree.AddModifier(nullptr, Recording(log, "first", -1), 0));
         AnimTree::CancelModifier(tree.GetHead());
     },
     {16},
     false},
    {"inside a group that was cancelled and purged",
     [](AnimTree& tree, Log& log) {
         tree.BeginAnimation(tree.SharedFromThis(), "walk");
         tree.SetHead(tree.AddModifier(nullptr, Recording(log, "first", -1), 0));
         tree.CancelAnimation("walk");
     },
     {16},
     true},
};

TEST(AnimTree, StepsAfterAHeadThatCannotRunAnyMoreStillRun) {
    for (const DeadHeadCase& c : kDeadHeadCases) {
        for (bool block : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (block ? ", through a block" : ""));
            TreeScope scope;
            AnimTree& tree = *scope.tree;
            Log log;
            c.build(tree, log);
            for (int ms : c.frames) {
                tree.Advance(ms);
                if (c.purge) AnimTree::Cleanup(scope.tree);
            }
            const int frame = tree.GetFrameCounter() + 1;
            if (block) {
                tree.BeginSimultaneous();
                tree.AddModifier(nullptr, Recording(log, "next", 10), 10);
                tree.EndSimultaneous(nullptr);
            } else {
                tree.SetHead(tree.AddModifier(nullptr, Recording(log, "next", 10), 10));
            }
            tree.AddModifier(nullptr, Recording(log, "last", -1), 0);
            log.clear();
            scope.Run({16, 16});
            const std::string f = std::to_string(frame);
            EXPECT_EQ(log, (Log{"next:" + f + ":16", "next:end:" + f, "last:" + f + ":6",
                                "last:" + std::to_string(frame + 1) + ":16"}));
        }
    }
}

TEST(AnimTree, ASequenceAddedAfterTheLastOneWasPurgedRunsToItsEnd) {
    // What addSequentialAnimation does: the returned modifier becomes the head.
    TreeScope scope;
    AnimTree& tree = *scope.tree;
    Log log;
    auto frame = [&] {
        tree.Advance(16);
        AnimTree::Cleanup(scope.tree);
    };
    tree.BeginAnimation(tree.SharedFromThis(), "");
    tree.SetHead(tree.AddModifier(nullptr, Recording(log, "first", 16), 16));
    frame();  // 1: runs, finishes, and is purged with its group
    EXPECT_FALSE(tree.GetHead()->GetParent());
    frame();
    frame();
    frame();
    tree.SetHead(tree.AddModifier(nullptr, Recording(log, "second", 20), 20));
    frame();  // 5
    frame();
    EXPECT_EQ(log, (Log{"first:1:16", "first:end:1", "second:5:16", "second:6:16", "second:end:6"}));
    EXPECT_FALSE(tree.HasContents());
    EXPECT_TRUE(tree.GetChildren().IsEmpty());
}

TEST(AnimTree, EndWithoutBeginUsesTheDurationLeftFromTheLastBlock) {
    TreeScope scope;
    AnimTree& tree = *scope.tree;
    tree.EndSimultaneous(nullptr);
    EXPECT_EQ(tree.GetHead()->GetName(), KX::utf8string("endSimultaneousAnimation"));
    tree.BeginSimultaneous();
    tree.AddModifier(nullptr, std::make_shared<Modifier>(), 250);
    tree.EndSimultaneous(nullptr);
    tree.EndSimultaneous(nullptr);
    EXPECT_EQ(tree.GetBlockDuration(), 250);
    EXPECT_FALSE(tree.IsSimultaneous());
}

TEST(AnimTree, AdvanceCountsFramesAndStampsNewModifiers) {
    TreeScope scope;
    EXPECT_EQ(scope.tree->GetFrameCounter(), 0);
    scope.Run({16, 16});
    EXPECT_EQ(scope.tree->GetFrameCounter(), 2);
    Modifier::Ptr m = scope.tree->AtEnd(std::make_shared<Modifier>());
    EXPECT_EQ(m->GetTickStamp(), 2);
    EXPECT_EQ(m->GetTree(), scope.tree);
}

TEST(AnimTree, CleanupAppliesTheEndOfRunOptions) {
    TreeScope scope;
    Log log;
    KX::SmartPtr<KX::GameNode> node(new KX::GameNode("door"));

    auto outer = scope.tree->AddGroup("outer");
    auto inner = outer->AtEnd(std::make_shared<KX::ModifierGroup>("inner"));
    auto ender = inner->AtEnd(Recording(log, "ender", 10));
    ender->SetOptions(Modifier::kOptionDoneParentGroup | Modifier::kOptionObsoleteClient);
    ender->SetClient(node.Get());
    inner->AtEnd(Recording(log, "sibling", -1));

    scope.Run({16});
    EXPECT_FALSE(inner->IsDoneFlag());
    EXPECT_FALSE(node->IsObsolete());
    AnimTree::Cleanup(scope.tree);
    EXPECT_TRUE(inner->IsDoneFlag());  // the nearest group, not the outer one
    EXPECT_FALSE(outer->IsDoneFlag());
    EXPECT_TRUE(node->IsObsolete());

    // A cancelled modifier is removed without those effects.
    KX::SmartPtr<KX::GameNode> other(new KX::GameNode("other"));
    auto group = scope.tree->AddGroup("g");
    auto cancelled = group->AtEnd(Recording(log, "cancelled", -1));
    cancelled->SetOptions(Modifier::kOptionDoneParentGroup | Modifier::kOptionObsoleteClient);
    cancelled->SetClient(other.Get());
    cancelled->SetDone(true);
    AnimTree::Cleanup(scope.tree);
    EXPECT_FALSE(group->IsDoneFlag());
    EXPECT_FALSE(other->IsObsolete());
    EXPECT_FALSE(group->HasContents());
}

TEST(AnimTree, CancelledGroupIsRemovedWithoutEndOfRunEffects) {
    TreeScope scope;
    Log log;
    KX::SmartPtr<KX::GameNode> node(new KX::GameNode("n"));
    auto outer = scope.tree->AddGroup("outer");
    auto group = outer->AtEnd(std::make_shared<KX::ModifierGroup>("walk"));
    group->SetOptions(Modifier::kOptionDoneParentGroup | Modifier::kOptionObsoleteClient);
    group->SetClient(node.Get());
    group->AtEnd(Recording(log, "step", -1));
    group->AtEndNow(Recording(log, "after", -1));

    scope.tree->CancelAnimation("walk");
    AnimTree::Cleanup(scope.tree);
    EXPECT_EQ(scope.tree->FindByName("walk"), nullptr);
    EXPECT_FALSE(outer->IsDoneFlag());
    EXPECT_FALSE(node->IsObsolete());
    scope.Run({16});
    EXPECT_EQ(log, (Log{"after:1:16"}));
}

TEST(AnimTree, CancelAllFindsEveryGroupOfTheName) {
    TreeScope scope;
    auto a = scope.tree->AddGroup("fx");
    auto b = scope.tree->AddGroup("other");
    auto c = b->AtEnd(std::make_shared<KX::ModifierGroup>("fx"));
    scope.tree->CancelAllAnimations("fx");
    EXPECT_TRUE(a->IsDoneFlag());
    EXPECT_TRUE(c->IsDoneFlag());
    EXPECT_FALSE(b->IsDoneFlag());
    scope.tree->CancelAnimation("nothing");
}

TEST(AnimTree, CompleteFinishesWhatRunsBelowTheModifier) {
    TreeScope scope;
    Log log;
    auto group = scope.tree->AddGroup("g");
    auto running = group->AtEnd(Recording(log, "running", -1));
    auto queued = running->AtEndNow(Recording(log, "queued", -1));
    auto cancelled = group->AtEnd(Recording(log, "cancelled", -1));
    cancelled->SetDone(true);
    // A function that links a follower of its own while the completion runs:
    // the follower carries the completion's stamp and is left running.
    Modifier::Ptr linkedDuring;
    std::shared_ptr<KX::ModifierFunction> linker;
    linker = KX::CreateFunctionModifier([&] { linkedDuring = linker->AtEndNow(Recording(log, "late", -1)); });
    group->AtEnd(linker);

    scope.tree->CompleteAnimation("g");
    EXPECT_FALSE(group->IsFinishedBit());  // the modifier itself is not finished
    EXPECT_TRUE(running->IsFinishedBit());
    EXPECT_TRUE(queued->IsFinishedBit());
    EXPECT_FALSE(cancelled->IsFinishedBit());
    ASSERT_TRUE(linkedDuring);
    EXPECT_FALSE(linkedDuring->IsFinishedBit());

    scope.tree->CompleteAll();
    EXPECT_TRUE(linkedDuring->IsFinishedBit());
    EXPECT_EQ(log, (Log{"running:end:1", "queued:end:1", "late:end:2"}));
}

TEST(AnimTree, PauseByNameIncludingTheTreeItself) {
    TreeScope scope;
    Log log;
    auto group = scope.tree->AddGroup("g");
    group->AtEnd(Recording(log, "inside", -1));
    scope.tree->PauseAnimation("g", true);
    scope.Run({16});
    EXPECT_TRUE(log.empty());
    scope.tree->PauseAnimation("g", false);
    scope.Run({16});
    EXPECT_EQ(log, (Log{"inside:2:16"}));

    scope.tree->PauseAnimation("Animation Tree", true);
    EXPECT_TRUE(scope.tree->IsPaused());
    scope.tree->PauseAnimation("Animation Tree", false);
    EXPECT_FALSE(scope.tree->IsPaused());
    scope.tree->PauseAnimation("missing", true);
}

TEST(AnimTree, RemovedNodeEndsItsModifiersAndTheirFollowersRun) {
    TreeScope scope;
    Log log;
    KX::SmartPtr<KX::GameNode> node(new KX::GameNode("actor"));
    auto a = scope.tree->AtEnd(Recording(log, "a", -1));
    a->SetClient(node.Get());
    a->AtEndNow(Recording(log, "after a", -1));
    auto b = scope.tree->AtEnd(Recording(log, "b", -1));
    b->SetClient(node.Get());
    auto group = scope.tree->AddGroup("g");
    group->SetClient(node.Get());
    group->AtEnd(Recording(log, "in group", -1));
    auto unrelated = scope.tree->AtEnd(Recording(log, "unrelated", -1));

    const KX::GameNode* identity = node.Get();
    node.Release();  // gone: the weak links report nothing, the identity still matches
    scope.tree->RemoveModifiersOf(identity);
    EXPECT_TRUE(a->IsDoneFlag());
    EXPECT_TRUE(b->IsDoneFlag());
    EXPECT_TRUE(group->IsDoneFlag());
    EXPECT_FALSE(unrelated->IsDoneFlag());
    EXPECT_FALSE(a->LockClient());

    scope.Run({16});
    EXPECT_EQ(log, (Log{"after a:1:16", "unrelated:1:16"}));
}

TEST(AnimTree, GroupLendsItsClientToContentsWithoutOne) {
    TreeScope scope;
    Log log;
    KX::SmartPtr<KX::GameNode> node(new KX::GameNode("sprite"));
    auto outer = scope.tree->AddGroup("outer");
    outer->SetClient(node.Get());
    auto inner = outer->AtEnd(std::make_shared<KX::ModifierGroup>("inner"));
    auto borrower = inner->AtEnd(Recording(log, "borrower", -1));
    KX::SmartPtr<KX::GameNode> own(new KX::GameNode("own"));
    auto owner = inner->AtEnd(Recording(log, "owner", -1));
    owner->SetClient(own.Get());
    auto plain = scope.tree->AtEnd(Recording(log, "plain", 10));
    plain->SetClient(node.Get());
    auto follower = plain->AtEndNow(Recording(log, "follower", -1));

    scope.Run({16});
    EXPECT_EQ(borrower->LockClient(), node);
    EXPECT_EQ(owner->LockClient(), own);
    EXPECT_FALSE(follower->LockClient());  // a plain modifier lends nothing
}

TEST(AnimTree, GroupOnTheActiveSceneNeedsAScene) {
    EXPECT_EQ(AnimTree::GetActiveSceneRoot(), nullptr);
    EXPECT_EQ(AnimTree::AddGroupToActiveScene("intro"), nullptr);
}

}  // namespace
