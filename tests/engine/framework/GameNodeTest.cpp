/*
 * Checks the scene node from C++ alone: defaults, positions, lookup, walking order, path names and
 * bounds. The trees are small and built by hand, with a SmartPtr holding the root and each parent
 * holding its children, so the raw child pointers are good as long as the root is. Two rules
 * recur: a node's location is relative to its parent, and an obsolete node stays in memory but is
 * passed over by searches and bounds.
 */
#include "engine/framework/GameNode.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "NodeTestSupport.h"

namespace {

using KX::GameNode;
using KX::SmartPtr;
using KX::test::AddRecording;
using KX::test::MakeNode;

TEST(GameNodeTest, FreshNodeDefaults) {
    // This node lives on the stack and is not given to a SmartPtr, whose release is meant for
    // nodes made with new.
    GameNode node("door");
    EXPECT_EQ(node.GetName(), "door");
    EXPECT_EQ(node.GetX(), 0.0f);
    EXPECT_EQ(node.GetY(), 0.0f);
    EXPECT_EQ(node.GetTag(), 0);
    EXPECT_TRUE(node.IsVisible());
    EXPECT_FALSE(node.IsSuspended());
    EXPECT_FALSE(node.IsObsolete());
    EXPECT_TRUE(node.IsUnreferenced());
    EXPECT_EQ(node.GetParent(), nullptr);
    EXPECT_EQ(node.GetFirstChild(), nullptr);
    EXPECT_FALSE(node.GetClipShape());
    EXPECT_EQ(node.GetBoundingRect(true, false, KX::Matrix3x3()), KX::BoundingBox::Empty());
    // The empty box is inside out, with its minimum at the largest float and its maximum at the
    // lowest. Joining it with a real box by minimum and maximum therefore gives just that box.
    EXPECT_EQ(KX::BoundingBox::Empty().minX, FLT_MAX);
    EXPECT_EQ(KX::BoundingBox::Empty().maxY, -FLT_MAX);

    GameNode copy(node);
    EXPECT_EQ(copy.GetName(), "door");
    EXPECT_TRUE(copy.IsUnreferenced());
}

TEST(GameNodeTest, TranslationsBelowAThousandthContributeNothing) {
    SmartPtr<GameNode> root = MakeNode("root");
    root->SetLocation(10, 20);
    GameNode* tiny = AddRecording(root.Get(), "tiny");
    // Both offsets are below 0.001 and are dropped, so children of this node are placed as if it
    // were at (0, 0).
    tiny->SetLocation(0.0005f, -0.0009f);
    GameNode* small = AddRecording(tiny, "small");
    small->SetLocation(0.002f, 0);
    GameNode* leaf = AddRecording(small, "leaf");
    leaf->SetLocation(5, 7);

    EXPECT_FLOAT_EQ(tiny->GetScreenX(), 10);
    EXPECT_FLOAT_EQ(tiny->GetScreenY(), 20);
    // The limit applies to each node's own offset: 0.002 is kept, giving 10 + 0 + 0.002 = 10.002,
    // and the leaf adds 5 for 15.002.
    EXPECT_FLOAT_EQ(small->GetScreenX(), 10.002f);
    EXPECT_FLOAT_EQ(leaf->GetScreenX(), 15.002f);
    EXPECT_FLOAT_EQ(leaf->GetScreenY(), 27);
    EXPECT_FLOAT_EQ(leaf->GetParentScreenX(), 10.002f);
    EXPECT_EQ(root->GetParentScreenX(), 0.0f);

    KX::Matrix3x3 m;
    // False tells the caller that nothing was applied, and the matrix is left as it was.
    EXPECT_FALSE(tiny->ApplyTransform(m));
    EXPECT_EQ(m.m[2], 0.0f);

    // Starts from the leaf's own frame at (15.002, 27), so (1, 1) lands on (16.002, 28); the call
    // after it goes the opposite way.
    const KX::Pointf global = leaf->LocalToGlobal(1, 1, true);
    EXPECT_FLOAT_EQ(global.x, 16.002f);
    EXPECT_FLOAT_EQ(global.y, 28);
    const KX::Pointf local = leaf->GlobalToLocal(16.002f, 28);
    // Compared with a wider tolerance, since taking nearly equal floats from each other loses
    // digits.
    EXPECT_NEAR(local.x, 1, 1e-4);
    EXPECT_NEAR(local.y, 1, 1e-4);
    // Without self: the parent's frame.
    const KX::Pointf parentFrame = leaf->LocalToGlobal(0, 0, false);
    // The leaf's own (5, 7) is left out, so the origin lands where the parent is.
    EXPECT_FLOAT_EQ(parentFrame.x, 10.002f);
}

TEST(GameNodeTest, FindChildSearchesDepthFirstAndSkipsObsolete) {
    SmartPtr<GameNode> root = MakeNode("root");
    GameNode* first = AddRecording(root.Get(), "first");
    GameNode* deepDoor = AddRecording(first, "door");
    GameNode* door = AddRecording(root.Get(), "door");
    // Both doors share the tag, so the depth of the search alone decides which one is found.
    door->SetTag(7);
    deepDoor->SetTag(7);

    // The subtree of first is searched before the root's next child, so the deeper door wins.
    EXPECT_EQ(root->FindChild("door", true), deepDoor);
    EXPECT_EQ(root->FindChild("door", false), door);
    EXPECT_EQ(root->FindChildByTag(7, false), door);
    EXPECT_EQ(root->FindChildByTag(7, true), deepDoor);
    // An obsolete node hides everything below it: deepDoor is not obsolete itself but is no longer
    // found.
    first->SetObsolete(true);
    EXPECT_EQ(root->FindChild("door", true), door);
    EXPECT_EQ(root->FindChild("first", true), nullptr);
    // The removed node is returned and only marked, so the pointer can still be read on the next
    // line.
    EXPECT_EQ(root->RemoveChildByName("door"), door);
    EXPECT_TRUE(door->IsObsolete());
    EXPECT_EQ(root->FindChild("door", true), nullptr);
}

TEST(GameNodeTest, GetNextWalksPreOrderInsideTheRoot) {
    SmartPtr<GameNode> root = MakeNode("root");
    GameNode* a = AddRecording(root.Get(), "a");
    GameNode* a1 = AddRecording(a, "a1");
    GameNode* b = AddRecording(root.Get(), "b");
    EXPECT_EQ(root->GetNext(nullptr), a);
    EXPECT_EQ(a->GetNext(nullptr), a1);
    // a1 has neither child nor sibling, so the walk climbs to a and goes on with its sibling b.
    EXPECT_EQ(a1->GetNext(nullptr), b);
    EXPECT_EQ(b->GetNext(nullptr), nullptr);
    // With a as the bound the same climb stops there and does not reach b.
    EXPECT_EQ(a1->GetNext(a), nullptr);
    EXPECT_EQ(b->GetNext(b), nullptr);
}

TEST(GameNodeTest, PathNames) {
    SmartPtr<GameNode> root = MakeNode("");
    EXPECT_EQ(root->GetPathName(), "__root");

    SmartPtr<GameNode> menu = MakeNode("menu");
    AddRecording(menu.Get(), "first");
    GameNode* second = AddRecording(menu.Get(), "");
    // A node without a name is written as its index among its siblings, counted from 0.
    EXPECT_EQ(second->GetPathName(), "menu|1");

    GameNode* scene = AddRecording(root.Get(), "scene");
    // A source name starts the path afresh: nothing of the ancestors above scene appears in what
    // follows.
    scene->SetSourceName("@scenes.map");
    GameNode* x = AddRecording(scene, "x");
    EXPECT_EQ(x->GetPathName(), "@scenes.map|x");
    GameNode* script = AddRecording(x, "level.lua");
    // The script's name starts the path afresh as well, dropping "@scenes.map|x", and inner builds
    // on it.
    EXPECT_EQ(script->GetPathName(), "level.lua");
    GameNode* inner = AddRecording(script, "inner");
    EXPECT_EQ(inner->GetPathName(), "level.lua|inner");
}

TEST(GameNodeTest, ToStringAddsTheName) {
    GameNode unnamed;
    // The base class's text holds the object's address, which differs from run to run, so the
    // expected text is taken from the base class itself.
    EXPECT_EQ(unnamed.ToString(), unnamed.ToStringable::ToString());
    GameNode named("door");
    EXPECT_EQ(named.ToString(), named.ToStringable::ToString() + " \"door\"");
    EXPECT_TRUE(named.ToString().StartsWith("GameNode 0x"));
}

TEST(GameNodeTest, BoundsOfChildrenUseTheParentsTranslation) {
    // A node with bounds of its own: a unit box at its origin.
    class BoxNode : public GameNode {
    public:
        // The matrix is applied to the box's own location, so it has to stand for the parent's
        // frame, without the box's offset.
        KX::BoundingBox GetBounds(const KX::Matrix3x3& m) override {
            const KX::Pointf p = m.Apply(GetX(), GetY());
            return KX::BoundingBox(p.x, p.y, p.x + 1, p.y + 1);
        }
    };
    SmartPtr<GameNode> root = MakeNode("root");
    root->SetLocation(100, 0);
    GameNode* group = AddRecording(root.Get(), "group");
    group->SetLocation(10, 10);
    auto* box = new BoxNode();
    // The group holds the new box from here on, so the test does not delete it.
    group->AddChild(box);
    box->SetLocation(1, 2);
    const KX::BoundingBox inGroup = group->GetBoundingRect(true, false, KX::Matrix3x3());
    // Group at (10, 10) plus box at (1, 2) gives (11, 12), and one more each way for the far
    // corner. The root's 100 is absent, as the matrix passed in is the identity.
    EXPECT_EQ(inGroup, KX::BoundingBox(11, 12, 12, 13));
    // Measured relative to the root, the root's own offset does not count either, so the result is
    // the same box and x is not 111.
    const KX::BoundingBox inRoot = box->GetBoundingRectRelativeTo(false, true, root.Get());
    EXPECT_EQ(inRoot, KX::BoundingBox(11, 12, 12, 13));
    box->SetObsolete(true);
    // The box was the only thing with bounds, so with it obsolete the empty box is what remains.
    EXPECT_TRUE(group->GetBoundingRect(true, false, KX::Matrix3x3()).IsEmpty());
}

}  // namespace
