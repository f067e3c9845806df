/*
 * Checks the timing and linking rules of modifiers by running small trees and comparing a log of
 * what was ticked. Recorders write name, frame and milliseconds for each tick, and name, "end" and
 * frame when they finish, so one list shows order, frame and leftover time together. A finished
 * modifier hands its unused time to its children in the same tick, a group does so once its
 * contents are through, and -1 means that something is still running. Cleanup is a separate step
 * that removes finished modifiers and moves their children up, and it must not change the timing.
 */
#include "engine/modifiers/Modifier.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/framework/AnimTree.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierRoot.h"
#include "tests/engine/modifiers/RecordingModifier.h"

namespace {

using KX::Modifier;
using KX::ModifierGroup;
using KXTest::Log;
using KXTest::Recording;
using KXTest::TreeScope;

// Each case gives a title, a function that builds the tree, the tick lengths in ms and the
// expected log. A recorder of length -1 never ends by itself.
const KXTest::TreeCase kTimingCases[] = {
    {"leftover time runs the next modifier in the same tick",
     [](KX::AnimTree& tree, Log& log) {
         // In the second tick A needs 100 of its 200 ms and leaves 100 for B, which uses them up.
         // C still starts in that tick, with 0 ms, and gets its first real time in the third.
         auto a = tree.AtEnd(Recording(log, "A", 300));
         auto b = a->AtEndNow(Recording(log, "B", 100));
         b->AtEndNow(Recording(log, "C", 50));
     },
     {200, 200, 200},
     {"A:1:200", "A:2:200", "A:end:2", "B:2:100", "B:end:2", "C:2:0", "C:3:200", "C:end:3"}},

    {"a group of 100, 200 and 300 ms in 50 ms ticks starts its child at 300",
     [](KX::AnimTree& tree, Log& log) {
         // On a group AtEnd adds to the contents, which run side by side, while AtEndNow adds a
         // child that waits for all of them. The longest content ends exactly at 300 ms, so X
         // starts in tick 6 with 0 ms.
         auto group = tree.AddGroup("g");
         group->AtEnd(Recording(log, "a", 100));
         group->AtEnd(Recording(log, "b", 200));
         group->AtEnd(Recording(log, "c", 300));
         group->AtEndNow(Recording(log, "X", -1));
     },
     {50, 50, 50, 50, 50, 50, 50},
     {"a:1:50", "b:1:50", "c:1:50", "a:2:50", "a:end:2", "b:2:50", "c:2:50", "b:3:50", "c:3:50", "b:4:50", "b:end:4",
      "c:4:50", "c:5:50", "c:6:50", "c:end:6", "X:6:0", "X:7:50"}},

    {"children run side by side and the chain waits for the longest branch",
     [](KX::AnimTree& tree, Log& log) {
         // H leaves 80 ms, and A and B each get the full 80, not a share. The walk goes down one
         // branch before the next, so A2 is logged before B.
         auto head = tree.AtEnd(Recording(log, "H", 20));
         auto a = head->AtEndNow(Recording(log, "A", 30));
         head->AtEndNow(Recording(log, "B", 50));
         a->AtEndNow(Recording(log, "A2", 10));
     },
     {100},
     {"H:1:100", "H:end:1", "A:1:80", "A:end:1", "A2:1:50", "A2:end:1", "B:1:80", "B:end:1"}},

    {"a tick that returns more than it was given counts as the whole tick",
     [](KX::AnimTree& tree, Log& log) {
         auto a = Recording(log, "A", -1);
         a->onTick = [](KXTest::RecordingModifier& m) { m.Finish(); };
         // Handing back 100 ms out of a tick of 40 would create time from nothing; B must get 40.
         a->returnWhenFinished = 100;
         tree.AtEnd(a)->AtEndNow(Recording(log, "B", 1000));
     },
     {40},
     {"A:1:40", "A:end:1", "B:1:40"}},

    {"an empty group passes the whole tick to its child",
     [](KX::AnimTree& tree, Log& log) { tree.AddGroup("empty")->AtEndNow(Recording(log, "X", 1000)); },
     {30},
     {"X:1:30"}},

    {"a modifier finished or cancelled before it is reached never starts",
     [](KX::AnimTree& tree, Log& log) {
         // The last argument makes the recorder log its start too, so a start that should not
         // happen would appear. Finish logs an end in frame 0, before any tick, whereas SetDone
         // logs nothing; the children of both get the whole first tick.
         auto a = tree.AtEnd(Recording(log, "A", 100, true));
         a->Finish();
         auto b = tree.AtEnd(Recording(log, "B", 100, true));
         b->SetDone(true);
         a->AtEndNow(Recording(log, "A2", 100, true));
         b->AtEndNow(Recording(log, "B2", 100, true));
     },
     {10},
     {"A:end:0", "A2:start:1", "A2:1:10", "B2:start:1", "B2:1:10"}},
};

TEST(ModifierTiming, CasesFromTheTickRules) { KXTest::ExpectTreeCases(kTimingCases); }

TEST(ModifierTiming, DelaysCarryTheirLeftoverTime) {
    struct DelayCase {
        int delay;
        std::vector<int> ticks;
        Log expected;
    };
    // A delay of 300 ms ends in the second tick of 200 with 100 ms over. Zero and negative delays
    // take no time at all, and a delay that fits its tick exactly starts the next modifier with 0
    // ms.
    const DelayCase cases[] = {
        {300, {200, 200}, {"F:2:100"}},
        {0, {70}, {"F:1:70"}},
        {-5, {70}, {"F:1:70"}},
        {100, {100, 16}, {"F:1:0", "F:2:16"}},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.delay);
        TreeScope scope;
        Log log;
        scope.tree->AtEnd(std::make_shared<KX::ModifierDelay>(c.delay))->AtEndNow(Recording(log, "F", -1));
        scope.Run(c.ticks);
        EXPECT_EQ(log, c.expected);
    }
}

TEST(ModifierTiming, WatchingDelayEndsWhenTheWatchedModifierEnds) {
    {
        TreeScope scope;
        Log log;
        auto watched = Recording(log, "W", 50);
        auto delay = std::make_shared<KX::ModifierDelay>();
        delay->Watch(watched);
        scope.tree->AtEnd(watched);
        scope.tree->AtEnd(delay)->AtEndNow(Recording(log, "F", -1));
        // W needs only 20 of its second 30 ms, but F gets all 30: a watching delay uses no time
        // itself and passes on the whole tick in which it sees the end.
        scope.Run({30, 30, 30});
        // W is ticked before the delay, which sees it finished in the same frame.
        EXPECT_EQ(log, (Log{"W:1:30", "W:2:30", "W:end:2", "F:2:30", "F:3:30"}));
    }
    {
        TreeScope scope;
        Log log;
        auto gone = std::make_shared<KX::ModifierDelay>();
        // The delay does not keep the watched modifier alive, so it is gone after this statement
        // and the wait ends in the first tick.
        gone->Watch(Recording(log, "gone", 10));  // nothing else keeps it
        scope.tree->AtEnd(gone)->AtEndNow(Recording(log, "F", -1));
        scope.Run({25});
        EXPECT_EQ(log, (Log{"F:1:25"}));
    }
}

TEST(ModifierTiming, PausedModifierHoldsEverythingAboveIt) {
    TreeScope scope;
    Log log;
    auto group = scope.tree->AddGroup("g");
    auto paused = group->AtEnd(Recording(log, "P", 10));
    group->AtEnd(Recording(log, "Q", 10));
    group->AtEndNow(Recording(log, "after", -1));
    // P still belongs to the group's contents while paused, so the group cannot finish and "after"
    // does not start, although Q is through in the first tick.
    paused->SetPaused(true);

    scope.Run({50, 50});
    EXPECT_EQ(log, (Log{"Q:1:50", "Q:end:1"}));
    // The list is ticked directly to see the result, -1 for not finished, which Run does not show.
    EXPECT_EQ(Modifier::TickModifiers(scope.tree->GetChildren(), 50, 99), -1);

    log.clear();
    paused->SetPaused(false);
    scope.Run({50});
    // P did not count the paused time: it still needs its full 10 ms and leaves 40 of the 50.
    EXPECT_EQ(log, (Log{"P:3:50", "P:end:3", "after:3:40"}));
}

TEST(ModifierTiming, ModifierLinkedDuringATickStartsOnTheNextTick) {
    TreeScope scope;
    Log log;
    // A plain pointer, because the tree holds the modifiers and they hold these callbacks; a
    // shared pointer captured there would keep the tree alive in a circle.
    KX::AnimTree* tree = scope.tree.get();
    auto linker = Recording(log, "L", -1);
    linker->onTick = [&log, tree](KXTest::RecordingModifier& self) {
        // Links in the first frame only, otherwise every later tick would add another recorder.
        if (tree->GetFrameCounter() != 1) return;
        tree->AtEnd(Recording(log, "N1", -1));
        self.Also(Recording(log, "N2", -1));
    };
    // M links a follower and finishes: its children list is walked in this
    // very tick, but the follower carries the tick's stamp and waits.
    auto finisher = Recording(log, "M", -1);
    finisher->onTick = [&log, tree](KXTest::RecordingModifier& self) {
        if (tree->GetFrameCounter() != 1) return;
        self.AtEndNow(Recording(log, "N3", -1));
        self.Finish();
    };
    tree->AtEnd(linker);
    tree->AtEnd(finisher);
    scope.Run({16, 16});
    // Frame 2 shows the places in the lists: N2 was put right after L, N3 hangs below the finished
    // M, and N1 went to the end of the tree. None of them has an entry for frame 1.
    EXPECT_EQ(log, (Log{"L:1:16", "M:1:16", "M:end:1", "L:2:16", "N2:2:16", "N3:2:16", "N1:2:16"}));
}

TEST(ModifierTiming, TwoChildrenReportTheLongestBranch) {
    Log log;
    auto root = std::make_shared<KX::ModifierRoot>("root");
    root->AtEndNow(Recording(log, "A", 30));
    root->AtEndNow(Recording(log, "B", 50));
    // A leaves 70 ms and B leaves 50. The smaller rest is reported, since the branches are not all
    // complete before B is.
    EXPECT_EQ(root->TickChildren(100, 1), 50);
    // A modifier without children passes the tick on.
    EXPECT_EQ(Recording(log, "lone", 0)->TickChildren(70, 1), 70);
}

// Random nests of waits in sequence and side by side: the modifier queued
// after the whole nest starts in the tick in which the nest's analytic length
// (sums along sequences, maxima across side-by-side contents) is reached,
// with exactly the time beyond it.
class RandomNest {
public:
    // The same seed gives the same nest and tick lengths, so a failing seed from the trace can be
    // run again by itself.
    explicit RandomNest(unsigned seed) : m_Random(seed) {}

    // A modifier whose branch completes `length` ms after it starts.
    Modifier::Ptr Build(int depth, int& length) {
        // From depth 4 on only plain waits are built, which ends the recursion.
        const int kind = depth >= 4 ? 0 : Pick(0, 2);
        if (kind == 0) {
            length = Pick(0, 300);
            return std::make_shared<KX::ModifierDelay>(length);
        }
        auto group = std::make_shared<ModifierGroup>();
        if (kind == 1) {  // side by side
            length = 0;
            for (int i = Pick(1, 3); i > 0; --i) {
                int part = 0;
                group->AtEnd(Build(depth + 1, part));
                // Contents run side by side, so the longest decides: parts of 50, 200 and 120 ms
                // give 200.
                length = std::max(length, part);
            }
        } else {  // one after the other
            int first = 0, second = 0;
            group->AtEnd(Build(depth + 1, first));
            // The second part is a child of the group, not a content, so it starts when the first
            // is through, with the time left over. The lengths therefore add up.
            group->AtEndNow(Build(depth + 1, second));
            length = first + second;
        }
        return group;
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_Random); }

private:
    std::mt19937 m_Random;
};

TEST(ModifierTiming, RandomNestsEndAtTheirAnalyticLength) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        RandomNest nest(seed);
        TreeScope scope;
        Log log;
        int length = 0;
        // The nest goes into a group of its own: the group's children wait for
        // the whole nest, not only for its first modifier.
        auto whole = scope.tree->AddGroup("nest");
        whole->AtEnd(nest.Build(0, length));
        whole->AtEndNow(Recording(log, "end", -1));
        int elapsed = 0;
        // The longest possible nest is 16 waits of 300 ms in a row, 4800 ms. The limit of 1000
        // frames is there to end the loop if the last modifier never starts.
        for (int frame = 1; log.empty() && frame < 1000; ++frame) {
            const int ms = nest.Pick(1, 120);
            elapsed += ms;
            scope.tree->Advance(ms);
            // Purging now and then moves followers up in the middle of a run, which must not shift
            // any start.
            if (frame % 3 == 0) KX::AnimTree::Cleanup(scope.tree);
            if (!log.empty()) {
                EXPECT_GE(elapsed, length);
                // Before this tick the length had not been reached, so the start is not late. The
                // 1 covers a nest of length 0, which has to be over in the first frame, when
                // elapsed - ms is 0.
                EXPECT_LT(elapsed - ms, std::max(length, 1));
                // For a length of 250 and ticks of 100, 100 and 80 the entry is "end:3:30".
                EXPECT_EQ(log[0], "end:" + std::to_string(frame) + ":" + std::to_string(elapsed - length));
            }
        }
        // Tells a loop that ended by a start from one that ran into the frame limit.
        EXPECT_FALSE(log.empty());
    }
}

TEST(ModifierPurge, FollowersMoveUpIntoTheFinishedModifiersPlace) {
    TreeScope scope;
    Log log;
    auto a = scope.tree->AtEnd(Recording(log, "A", 100));
    auto b = a->AtEndNow(Recording(log, "B", 1000));
    auto c = a->AtEndNow(Recording(log, "C", 1000));
    auto keep = scope.tree->AtEnd(Recording(log, "K", 1000));
    std::weak_ptr<Modifier> weakA = a;
    // The tree must hold the last reference, so that the weak pointer shows whether the purge lets
    // A go.
    a.reset();

    scope.Run({100});
    KX::AnimTree::Cleanup(scope.tree);

    EXPECT_TRUE(weakA.expired());
    ASSERT_EQ(scope.tree->GetChildren().Count(), 3);
    // B and C take A's place in their own order, ahead of K, so the tick order stays the same
    // after the purge.
    EXPECT_EQ(scope.tree->GetChild(0), b);
    EXPECT_EQ(scope.tree->GetChild(1), c);
    EXPECT_EQ(scope.tree->GetChild(2), keep);
    EXPECT_EQ(b->GetParent(), scope.tree);

    log.clear();
    scope.Run({10});
    EXPECT_EQ(log, (Log{"B:2:10", "C:2:10", "K:2:10"}));
}

TEST(ModifierPurge, CancelledModifierIsRemovedAndItsChildrenRun) {
    TreeScope scope;
    Log log;
    auto a = scope.tree->AtEnd(Recording(log, "A", -1));
    a->AtEndNow(Recording(log, "B", -1));
    scope.Run({10});
    a->SetDone(true);
    scope.Run({10});
    KX::AnimTree::Cleanup(scope.tree);
    // A cancelled modifier logs no end. Its child gets the whole second tick, as A no longer uses
    // any of it.
    EXPECT_EQ(log, (Log{"A:1:10", "B:2:10"}));
    ASSERT_EQ(scope.tree->GetChildren().Count(), 1);
    EXPECT_EQ(scope.tree->GetChild(0)->GetParent(), scope.tree);
}

TEST(ModifierLinks, AlsoWithoutAParentLinksNowhere) {
    TreeScope scope;
    Log log;
    auto lone = Recording(log, "lone", -1);
    // Also returns its argument even when there is no parent list to link it into, so the result
    // can be used but is never ticked.
    auto other = lone->Also(Recording(log, "other", -1));
    EXPECT_EQ(other->GetParent(), nullptr);
    scope.tree->AtEnd(lone);
    scope.Run({10});
    EXPECT_EQ(log, (Log{"lone:1:10"}));
}

TEST(ModifierLinks, AtEndMovesAModifierOutOfItsListLeavingItsChildrenThere) {
    Log log;
    auto first = std::make_shared<KX::ModifierRoot>("first");
    auto second = std::make_shared<KX::ModifierRoot>("second");
    auto m = first->AtEndNow(Recording(log, "m", -1));
    auto child = m->AtEndNow(Recording(log, "child", -1));
    auto after = first->AtEndNow(Recording(log, "after", -1));

    // Moving m lifts its child into the place m had in the first root, ahead of "after", and makes
    // that root the child's parent.
    second->AtEndNow(m);
    ASSERT_EQ(first->GetChildren().Count(), 2);
    EXPECT_EQ(first->GetChild(0), child);
    EXPECT_EQ(first->GetChild(1), after);
    EXPECT_EQ(child->GetParent(), first);
    EXPECT_EQ(second->GetChild(0), m);
    EXPECT_EQ(m->GetChild(0), child);  // it keeps them in its own list too
}

TEST(ModifierLinks, LinksThatWouldPutAModifierBelowItselfAreRefused) {
    Log log;
    auto root = std::make_shared<KX::ModifierRoot>("root");
    auto a = root->AtEndNow(Recording(log, "A", -1));
    auto b = a->AtEndNow(Recording(log, "B", -1));
    auto group = b->AtEndNow(std::make_shared<ModifierGroup>("g"));

    // The chain is root, A, B, group. Each of these calls would put a modifier below or beside
    // itself, and a walk down such a circle would not end. A refused link leaves parents and lists
    // as they were.
    a->AtEndNow(a);
    b->AtEndNow(a);
    group->AtEnd(a);
    group->Also(a);
    b->Also(b);

    EXPECT_EQ(a->GetParent(), root);
    EXPECT_EQ(root->GetChildren().Count(), 1);
    EXPECT_EQ(a->GetChildren().Count(), 1);
    EXPECT_EQ(b->GetParent(), a);
    EXPECT_FALSE(group->HasContents());
}

// The search goes through children and group contents alike. It passes a plain modifier by even if
// the name fits, but still looks below it, which is how "walk" is found.
TEST(ModifierFind, NamesFindRootsAndGroupsOnly) {
    auto root = std::make_shared<KX::ModifierRoot>("root");
    auto plain = root->AtEndNow(std::make_shared<Modifier>());
    plain->SetName("plain");
    auto group = plain->AtEndNow(std::make_shared<ModifierGroup>("walk"));
    auto inner = group->AtEnd(std::make_shared<ModifierGroup>("inner"));
    auto after = group->AtEndNow(std::make_shared<ModifierGroup>("after"));

    EXPECT_EQ(root->FindByName("plain"), nullptr);
    EXPECT_EQ(root->FindByName("walk"), group);
    EXPECT_EQ(root->FindByName("inner"), inner);
    EXPECT_EQ(root->FindByName("root"), root);

    group->SetDone(true);
    EXPECT_EQ(root->FindByName("walk"), nullptr);
    EXPECT_EQ(root->FindByName("inner"), nullptr);  // a done group's contents are not searched
    EXPECT_EQ(root->FindByName("after"), after);    // its children are

    root->SetDone(true);
    EXPECT_EQ(root->FindByName("root"), nullptr);
    EXPECT_TRUE(after->IsDoneFlag());  // cancelling a root cancels everything below it
}

TEST(ModifierFunction, RunsExactlyOnceWhenReachedOrFinished) {
    TreeScope scope;
    Log log;
    int calls = 0;
    // The function takes no time, so the next modifier gets the full 16 ms of the first tick.
    auto f = KX::CreateFunctionModifier([&calls] { ++calls; });
    scope.tree->AtEnd(f)->AtEndNow(Recording(log, "next", -1));
    scope.Run({16, 16});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log, (Log{"next:1:16", "next:2:16"}));

    // This one is never put in a tree: Finish alone runs the function, and the second Finish does
    // nothing, which makes two calls in all.
    auto early = KX::CreateFunctionModifier([&calls] { ++calls; });
    early->Finish();
    early->Finish();
    EXPECT_EQ(calls, 2);
}

TEST(ModifierGroups, ContentsAndChildrenAreDifferentLists) {
    TreeScope scope;
    Log log;
    auto group = scope.tree->AddGroup("g");
    auto first = group->AtEnd(Recording(log, "first", 20));
    first->Also(Recording(log, "beside", 20));  // lands in the contents, right after first
    group->AtEndNow(Recording(log, "queued", -1));

    ASSERT_EQ(group->GetContents().Count(), 2);
    EXPECT_EQ(group->GetContent(1)->GetParent(), group);
    // An index outside the list, too large or negative, gives null.
    EXPECT_EQ(group->GetContent(5), nullptr);
    EXPECT_EQ(group->GetChild(-1), nullptr);

    scope.Run({30});
    // Both contents get the full 30 ms and leave 10, which go to the queued child in the same
    // tick.
    EXPECT_EQ(log, (Log{"first:1:30", "first:end:1", "beside:1:30", "beside:end:1", "queued:1:10"}));

    // Once its contents are purged the group is finished and purged too; its
    // child moves up into the tree.
    KX::AnimTree::Cleanup(scope.tree);
    ASSERT_EQ(scope.tree->GetChildren().Count(), 1);
    EXPECT_EQ(scope.tree->GetChild(0)->GetParent(), scope.tree);
    EXPECT_EQ(scope.tree->FindByName("g"), nullptr);
}

// Cancelling the group stops its contents even though "inside" would never end by itself. The
// child then starts with the whole tick, because a cancelled group uses no time.
TEST(ModifierGroups, CancelledGroupStopsItsContentsAndRunsItsChildren) {
    TreeScope scope;
    Log log;
    auto group = scope.tree->AddGroup("g");
    group->AtEnd(Recording(log, "inside", -1));
    group->AtEndNow(Recording(log, "after", -1));
    scope.Run({10});
    group->SetDone(true);
    scope.Run({10});
    EXPECT_EQ(log, (Log{"inside:1:10", "after:2:10"}));
}

}  // namespace
