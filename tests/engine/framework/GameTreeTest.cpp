/*
 * Checks how GameNode trees are linked, reordered, purged, released, visited and reparented. A
 * SmartPtr handle adds one to a node's reference count and a link under a parent adds one more, so
 * the counts show who still holds a node. Nodes kept only as raw pointers belong to the tree alone
 * and die when it lets go, which the log handed to some of them records as "~name". The last test
 * runs random operations over a pool of nodes and checks the links and counts after each step.
 */
#include "engine/framework/GameTree.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "NodeTestSupport.h"

namespace {

using KX::GameNode;
using KX::SmartPtr;
using KX::WeakPtr;
using KX::test::AddRecording;
using KX::test::ChildNames;
using KX::test::MakeNode;
using Names = std::vector<std::string>;

TEST(GameTreeTest, AppendingTwiceLinksOnceWithOneTreeReference) {
    SmartPtr<GameNode> root = MakeNode("root");
    SmartPtr<GameNode> a = MakeNode("a");
    SmartPtr<GameNode> b = MakeNode("b");
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_TRUE(GameNode::AppendChild(root.Get(), a.Get()));
    EXPECT_EQ(a->GetRefCount(), 2);
    GameNode::AppendChild(root.Get(), b.Get());
    GameNode::AppendChild(root.Get(), a.Get());  // moves to the end
    GameNode::AppendChild(root.Get(), a.Get());  // already last: stays
    EXPECT_EQ(ChildNames(root.Get()), (Names{"b", "a"}));
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_EQ(a->GetParent(), root.Get());
}

// The node or parent to link to comes first in these calls and the node being moved comes second:
// InsertBefore(a, c) puts c in front of a and turns a, b, c into c, a, b.
TEST(GameTreeTest, LinkingClearsObsoleteExceptForNoOpInserts) {
    SmartPtr<GameNode> root = MakeNode("root");
    GameNode* a = AddRecording(root.Get(), "a");
    GameNode* b = AddRecording(root.Get(), "b");
    GameNode* c = AddRecording(root.Get(), "c");

    // The mark serves as a probe: it stays on b while the calls find b already in place, and the
    // real move to behind c further down takes it off.
    b->SetObsolete(true);
    GameNode::InsertAfter(a, b);   // b already follows a: nothing
    GameNode::InsertBefore(c, b);  // c already follows b: nothing
    EXPECT_TRUE(b->IsObsolete());
    EXPECT_EQ(ChildNames(root.Get()), (Names{"a", "b", "c"}));

    GameNode::InsertBefore(a, c);
    EXPECT_EQ(ChildNames(root.Get()), (Names{"c", "a", "b"}));
    GameNode::InsertAfter(c, b);
    EXPECT_EQ(ChildNames(root.Get()), (Names{"c", "b", "a"}));
    EXPECT_FALSE(b->IsObsolete());

    GameNode::PrependChild(root.Get(), c);  // already first
    EXPECT_EQ(ChildNames(root.Get()), (Names{"c", "b", "a"}));
    GameNode::PrependChild(root.Get(), a);
    EXPECT_EQ(ChildNames(root.Get()), (Names{"a", "c", "b"}));
    // The nodes are held by the tree alone, so a count of 1 after the moves shows that relinking
    // neither leaked nor dropped a reference.
    for (GameNode* n : {a, b, c}) EXPECT_EQ(n->GetRefCount(), 1);
}

// A refused link must leave both nodes as they were, so the lists, the counts and loose's missing
// parent are compared after the whole batch.
TEST(GameTreeTest, LinksThatWouldBreakTheTreeAreRefused) {
    SmartPtr<GameNode> root = MakeNode("root");
    GameNode* a = AddRecording(root.Get(), "a");
    GameNode* child = AddRecording(a, "child");
    GameNode* grandchild = AddRecording(child, "grandchild");
    SmartPtr<GameNode> loose = MakeNode("loose");

    EXPECT_FALSE(GameNode::AppendChild(grandchild, a));  // into its own subtree
    EXPECT_FALSE(GameNode::PrependChild(a, a));          // under itself
    EXPECT_FALSE(GameNode::InsertAfter(grandchild, a));  // next to a descendant
    EXPECT_FALSE(GameNode::InsertBefore(child, a));
    EXPECT_FALSE(GameNode::InsertAfter(loose.Get(), a));  // next to a parentless node
    EXPECT_FALSE(GameNode::InsertBefore(root.Get(), a));
    EXPECT_FALSE(GameNode::InsertAfter(child, child));  // next to itself
    EXPECT_FALSE(GameNode::AppendChild(nullptr, loose.Get()));
    // The results of these two are not looked at; that a stays above its own descendants is seen
    // from the lists below.
    GameNode::MoveToParentAtScreenPosition(grandchild, a, false);
    GameNode::ReparentKeepingLocation(child, a, true);

    EXPECT_EQ(ChildNames(root.Get()), (Names{"a"}));
    EXPECT_EQ(ChildNames(a), (Names{"child"}));
    EXPECT_EQ(ChildNames(child), (Names{"grandchild"}));
    // One reference each: a's from the tree, loose's from its handle. A refused call that had
    // already taken its reference would show 2 here.
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(loose->GetRefCount(), 1);
    EXPECT_EQ(loose->GetParent(), nullptr);
}

TEST(GameTreeTest, PurgeReleasesObsoleteNodesChildrenFirst) {
    // Declared ahead of the nodes so that it outlives them: held, for one, dies only at the end of
    // the test and still writes to it.
    Names log;
    SmartPtr<GameNode> root = MakeNode("root");
    GameNode* parent = AddRecording(root.Get(), "parent", &log);
    AddRecording(parent, "obsoleteChild", &log)->SetObsolete(true);
    GameNode* keptChild = AddRecording(parent, "keptChild", &log);
    GameNode* kept = AddRecording(root.Get(), "kept", &log);
    // The handle makes the count 2 while the node is linked; the purge gives back the tree's share
    // and leaves 1.
    SmartPtr<GameNode> held(AddRecording(root.Get(), "held", &log));
    parent->SetObsolete(true);
    held->SetObsolete(true);
    (void)keptChild;

    GameNode::PurgeObsolete(root.Get());
    // The obsolete child goes first, then its parent, whose remaining child
    // goes with it.
    EXPECT_EQ(log, (Names{"~obsoleteChild", "~parent", "~keptChild"}));
    EXPECT_EQ(ChildNames(root.Get()), (Names{"kept"}));
    EXPECT_EQ(kept->GetRefCount(), 1);
    // Held elsewhere: out of the tree, not obsolete any more, alive.
    EXPECT_EQ(held->GetParent(), nullptr);
    EXPECT_FALSE(held->IsObsolete());
    EXPECT_EQ(held->GetRefCount(), 1);

    // Linking a node again before the purge keeps it.
    kept->SetObsolete(true);
    // kept is the only child by now and so already the last. The append changes no order but must
    // still save the node from the purge, unlike the inserts that do nothing and leave the mark
    // on.
    GameNode::AppendChild(root.Get(), kept);
    GameNode::PurgeObsolete(root.Get());
    EXPECT_EQ(ChildNames(root.Get()), (Names{"kept"}));
}

// The tree holds the only reference to each child, so letting go of one destroys it at once and
// the log shows the order of release.
TEST(GameTreeTest, ReleaseChildrenGoesFromLastToFirst) {
    Names log;
    SmartPtr<GameNode> root = MakeNode("root");
    for (const char* name : {"a", "b", "c"}) AddRecording(root.Get(), name, &log);
    GameNode::ReleaseChildren(root.Get());
    EXPECT_EQ(log, (Names{"~c", "~b", "~a"}));
    EXPECT_EQ(root->GetFirstChild(), nullptr);
}

TEST(GameTreeTest, CommonAncestorAndVisits) {
    SmartPtr<GameNode> root = MakeNode("root");
    GameNode* a = AddRecording(root.Get(), "a");
    GameNode* a1 = AddRecording(a, "a1");
    GameNode* b = AddRecording(root.Get(), "b");
    SmartPtr<GameNode> other = MakeNode("other");
    // A node counts as its own ancestor, so for a and its child the answer is a itself. Nodes of
    // separate trees, or a null argument, give null.
    EXPECT_EQ(GameNode::FindCommonAncestor(a, a1), a);
    EXPECT_EQ(GameNode::FindCommonAncestor(a1, b), root.Get());
    EXPECT_EQ(GameNode::FindCommonAncestor(root.Get(), other.Get()), nullptr);
    EXPECT_EQ(GameNode::FindCommonAncestor(nullptr, a), nullptr);

    Names visited;
    // Makes a visitor that notes the name and gives a fixed answer. The answer is captured by copy
    // because the parameter is gone once record has returned.
    auto record = [&](KX::eTraverseResult answer) {
        return [&, answer](GameNode* n) {
            visited.emplace_back(n->GetName().c_str());
            return answer;
        };
    };
    // Parents come before their children and a whole branch before the next sibling. Null means
    // that no visitor asked to stop.
    EXPECT_EQ(GameNode::VisitTree(root.Get(), record(KX::eTraverseContinue)), nullptr);
    EXPECT_EQ(visited, (Names{"root", "a", "a1", "b"}));
    visited.clear();
    EXPECT_EQ(GameNode::VisitTree(root.Get(), record(KX::eTraverseSkipChildren)), nullptr);
    EXPECT_EQ(visited, (Names{"root"}));
    visited.clear();
    // Siblings of the start are never visited.
    GameNode::VisitTree(a, record(KX::eTraverseContinue));
    EXPECT_EQ(visited, (Names{"a", "a1"}));
    int count = 0;
    // The order is root, a, a1, so the third call falls on a1, and the node at which the visitor
    // stopped is what comes back.
    GameNode* third = GameNode::VisitTree(
        root.Get(), [&](GameNode*) { return ++count == 3 ? KX::eTraverseStop : KX::eTraverseContinue; });
    EXPECT_EQ(third, a1);
    EXPECT_EQ(GameNode::VisitTree(nullptr, record(KX::eTraverseContinue)), nullptr);
}

TEST(GameTreeTest, MoveToParentKeepsTheScreenPosition) {
    SmartPtr<GameNode> root = MakeNode("root");
    GameNode* from = AddRecording(root.Get(), "from");
    from->SetLocation(60, 40);
    GameNode* node = AddRecording(from, "node");
    node->SetLocation(40, 10);  // screen (100, 50)
    GameNode* to = AddRecording(root.Get(), "to");
    to->SetLocation(30, 20);
    // The new location is the screen position less that of the new parent: (100 - 30, 50 - 20) =
    // (70, 30).
    GameNode::MoveToParentAtScreenPosition(to, node, false);
    EXPECT_EQ(node->GetParent(), to);
    EXPECT_FLOAT_EQ(node->GetX(), 70);
    EXPECT_FLOAT_EQ(node->GetY(), 30);

    // What stays the same here is the place on the screen. Had the node's own (70, 30) been kept
    // under from at (60, 40), it would show at (130, 70).
    GameNode::ReparentKeepingLocation(from, node, true);
    EXPECT_EQ(node->GetParent(), from);
    EXPECT_FLOAT_EQ(node->GetScreenX(), 100);
    EXPECT_FLOAT_EQ(node->GetScreenY(), 50);
    GameNode::ReparentKeepingScreenPosition(to, node, false, false);
    EXPECT_EQ(node->GetParent(), to);
    EXPECT_FLOAT_EQ(node->GetScreenX(), 100);
    EXPECT_FLOAT_EQ(node->GetScreenY(), 50);
}

// Random links, moves, obsolete marks, purges, releases and dropped handles;
// after every step each live node's count is its handle plus the tree's one
// reference, every linked node sits exactly once in its parent's list, and no
// parent chain or sibling list loops.
TEST(GameTreeTest, RandomOperationsKeepTheTreeInvariants) {
    constexpr int kNodes = 48;
    constexpr int kSteps = 10000;
    // The fixed seed gives the same sequence of operations in each run, so a failure reported at
    // some step can be reproduced.
    std::mt19937 random(12345);
    std::vector<SmartPtr<GameNode>> handles(kNodes);
    // Follows the nodes without adding to their counts, and still finds a node whose handle was
    // dropped while the tree keeps it alive.
    std::vector<WeakPtr<GameNode>> weak(kNodes);
    int made = 0;
    // Puts a new node in slot i. The node that was there loses its handle but lives on if it is
    // linked; the weak pointer then follows the new one.
    auto make = [&](int i) {
        handles[i] = SmartPtr<GameNode>(new GameNode(KX::utf8string::Format("n%d", made++)));
        weak[i] = handles[i];
    };
    for (int i = 0; i < kNodes; ++i) make(i);
    // Tries up to eight random slots and returns an empty handle if their nodes are all dead. The
    // handle keeps the node alive through the step, even when the operation removes it from its
    // tree.
    auto pick = [&]() -> SmartPtr<GameNode> {
        for (int tries = 0; tries < 8; ++tries) {
            SmartPtr<GameNode> node = weak[random() % kNodes].Lock();
            if (node) return node;
        }
        return SmartPtr<GameNode>();
    };

    // The fatal assertions leave only this lambda, not the test, which is why the loop below asks
    // for HasFatalFailure after calling it.
    auto check = [&](int step) {
        for (int i = 0; i < kNodes; ++i) {
            SmartPtr<GameNode> node = weak[i].Lock();
            if (!node) continue;
            // The leading 1 is the reference taken by Lock just above. A linked node that still
            // has its handle is therefore expected at 3, and one held by the tree alone at 2.
            const int expected = 1 + (handles[i] == node ? 1 : 0) + (node->GetParent() ? 1 : 0);
            ASSERT_EQ(node->GetRefCount(), expected) << "step " << step;
            int depth = 0;
            for (GameNode* p = node->GetParent(); p; p = p->GetParent())
                ASSERT_LT(++depth, kNodes + 1) << "parent loop at step " << step;
            if (GameNode* parent = node->GetParent()) {
                int seen = 0, length = 0;
                std::vector<GameNode*> forward;
                for (GameNode* c = parent->GetFirstChild(); c; c = c->GetNextSibling()) {
                    // A walk may take at most kNodes steps, so a loop ends in a failure instead of
                    // hanging the test.
                    ASSERT_LT(++length, kNodes + 1) << "sibling loop at step " << step;
                    ASSERT_EQ(c->GetParent(), parent) << "step " << step;
                    seen += c == node.Get();
                    forward.push_back(c);
                }
                ASSERT_EQ(seen, 1) << "step " << step;
                // The list read from its end is the same list backwards.
                std::vector<GameNode*> backward;
                for (GameNode* c = parent->GetLastChild(); c; c = c->GetPreviousSibling()) {
                    // Checked before each push, so a loop in the backward links stops here; a list
                    // that is too short is caught by the comparison that follows.
                    ASSERT_LT(backward.size(), forward.size()) << "backward list too long at step " << step;
                    backward.push_back(c);
                }
                ASSERT_EQ(std::vector<GameNode*>(backward.rbegin(), backward.rend()), forward) << "step " << step;
            } else {
                ASSERT_EQ(node->GetNextSibling(), nullptr) << "step " << step;
                ASSERT_EQ(node->GetPreviousSibling(), nullptr) << "step " << step;
            }
            if (!node->GetFirstChild()) {
                ASSERT_EQ(node->GetLastChild(), nullptr) << "step " << step;
            }
        }
    };

    for (int step = 0; step < kSteps; ++step) {
        // Both picks can be the same node, so linking a node to itself is tried as well.
        SmartPtr<GameNode> a = pick();
        SmartPtr<GameNode> b = pick();
        // Below 87 the number chooses a tree operation, which is skipped if a pick came back
        // empty: 25 in 100 append, 15 mark a node obsolete, 10 purge. From 87 on it changes a
        // handle instead.
        const int op = static_cast<int>(random() % 100);
        if (a && b) {
            if (op < 25)
                GameNode::AppendChild(a.Get(), b.Get());
            else if (op < 35)
                GameNode::PrependChild(a.Get(), b.Get());
            else if (op < 45)
                GameNode::InsertAfter(a.Get(), b.Get());
            else if (op < 55)
                GameNode::InsertBefore(a.Get(), b.Get());
            else if (op < 70)
                b->SetObsolete(true);
            else if (op < 80)
                GameNode::PurgeObsolete(a.Get());
            else if (op < 84)
                GameNode::ReleaseChildren(a.Get());
            else if (op < 87)
                GameNode::MoveToParentAtScreenPosition(a.Get(), b.Get(), random() % 2 == 0);
        }
        if (op >= 87) {
            const int i = static_cast<int>(random() % kNodes);
            // 87 to 94 replace the slot's node. 95 to 99 only drop the handle, unless the node is
            // already dead; then the slot is filled again, so the pool does not run dry.
            if (op < 95 || !weak[i].Lock())
                make(i);  // drops the old handle, maybe the node with it
            else
                handles[i] = nullptr;
        }
        // Let go before the check, whose expected counts have no room for these two references.
        a = nullptr;
        b = nullptr;
        check(step);
        if (HasFatalFailure()) return;
    }
    // Drops the handles while the weak pointers still exist; left to the end of the scope, weak
    // would be destroyed first, being declared later.
    for (auto& handle : handles) handle = nullptr;
}

}  // namespace
