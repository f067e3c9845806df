// The node keywords that move and show nodes: straight moves, paths,
// visibility, following a node and waves, built from descriptions.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/framework/AnimTree.h"
#include "engine/framework/GameNode.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierLocationPolygonicPath.h"
#include "engine/modifiers/ModifierLocationWave.h"
#include "engine/modifiers/ModifierVisible.h"
#include "tests/engine/modifiers/ScriptedTree.h"

namespace {

using namespace KX;
using KXTest::ScriptedTree;

// A node under a root, with a script state and an animation tree of its own. Describe turns the
// text of a Lua table into a modifier for the node, and frames on t then play it.
struct Moves {
    Moves() : root(new GameNode("root")), node(new GameNode("node")) {
        root->AddChild(node.Get());
        t.tree->BeginAnimation(t.tree, "");
        t.script.State()->GetGlobals()["node"] = node->GetTable();
    }
    Modifier::Ptr Describe(const std::string& table, int durationMs) {
        Modifier::Ptr result = node->CreateModifier(*t.tree, t.Run("return " + table), durationMs);
        // A description that asks for nothing gives null. The head then stays put, so that a later
        // description still follows the last real modifier.
        if (result) t.tree->SetHead(result);
        return result;
    }
    void ExpectAt(float x, float y, const char* when) {
        EXPECT_NEAR(node->GetX(), x, 1e-3) << when;
        EXPECT_NEAR(node->GetY(), y, 1e-3) << when;
    }
    ScriptedTree t;
    SmartPtr<GameNode> root;
    SmartPtr<GameNode> node;
};

TEST(NodeAnimationMoves, StraightMovesChooseTheirAxes) {
    struct MoveCase {
        const char* description;
        float x, y;
    };
    // The node starts at (3, 7). An absolute key sets its axis, a delta adds to the start, and an
    // axis that isn't named stays as it was. When both are given for one axis the delta wins: x =
    // 10 with dX = 3 ends at 3 + 3 = 6. The lower-case dx is accepted too.
    const MoveCase cases[] = {
        {"{ x = 10 }", 10.0f, 7.0f},        {"{ dY = -5 }", 3.0f, 2.0f},       {"{ x = 10, dY = 5 }", 10.0f, 12.0f},
        {"{ x = 10, dX = 3 }", 6.0f, 7.0f}, {"{ dx = 1, y = 1 }", 4.0f, 1.0f},
    };
    for (const MoveCase& c : cases) {
        Moves m;
        m.node->SetLocation(3.0f, 7.0f);
        auto line = std::dynamic_pointer_cast<ModifierLocationLine>(m.Describe(c.description, 100));
        ASSERT_NE(line, nullptr) << c.description;
        m.t.Frame(100);
        m.ExpectAt(c.x, c.y, c.description);
    }
}

TEST(NodeAnimationMoves, PathsPassThroughTheirPoints) {
    Moves m;
    // Points may be arrays or tables with x and y, and the string entry is dropped. Two stretches
    // of 100 units share 2000 ms, so 500 ms is halfway along the first and 1500 ms halfway along
    // the second.
    auto path = std::dynamic_pointer_cast<ModifierLocationPolygonicPath>(
        m.Describe("{ path = { {0, 0}, { x = 100, y = 0 }, {100, 100}, 'skipped' }, smooth = 0 }", 2000));
    ASSERT_NE(path, nullptr);
    m.t.Frame(500);
    m.ExpectAt(50.0f, 0.0f, "500 ms");
    m.t.Frame(1000);
    m.ExpectAt(100.0f, 50.0f, "1500 ms");
    m.t.Frame(500);
    m.ExpectAt(100.0f, 100.0f, "the end");

    // Smoothed (the default), a path still starts and ends on its points.
    Moves s;
    auto smooth = std::dynamic_pointer_cast<ModifierLocationPolygonicPath>(
        s.Describe("{ path = { {0, 0}, {100, 0}, {100, 100} }, closed = true, pathLoops = 3 }", 500));
    ASSERT_NE(smooth, nullptr);
    // The duration passed in is for one round: 3 loops of 500 ms make 1500 ms.
    EXPECT_EQ(smooth->GetDuration(), 1500);
    EXPECT_EQ(smooth->GetRepeatCount(), 3);
    // Three points were given; smoothing puts many more between them.
    EXPECT_GT(smooth->GetPath()->GetPointCount(), 20);

    // A huge end of the smoothed stretch is held to one round.
    Moves h;
    auto held = std::dynamic_pointer_cast<ModifierLocationPolygonicPath>(
        h.Describe("{ path = { {0, 0}, {10, 0} }, pathEnd = 1000000000 }", 100));
    ASSERT_NE(held, nullptr);
    EXPECT_LT(held->GetPath()->GetPointCount(), 100);
}

TEST(NodeAnimationMoves, VisibilityModes) {
    struct VisibleCase {
        const char* value;
        int32_t mode;
    };
    // The strings 'flip' and 'invert' give mode 2. Other values follow Lua's truth rules, under
    // which 0 and 'yes' are true, so false is the one value here that gives mode 0.
    const VisibleCase cases[] = {{"'flip'", 2}, {"'invert'", 2}, {"'yes'", 1}, {"0", 1}, {"false", 0}, {"true", 1}};
    for (const VisibleCase& c : cases) {
        Moves m;
        auto visible =
            std::dynamic_pointer_cast<ModifierVisible>(m.Describe(std::string("{ visible = ") + c.value + " }", 0));
        ASSERT_NE(visible, nullptr) << c.value;
        EXPECT_EQ(visible->GetMode(), c.mode) << c.value;
    }
    Moves m;
    m.Describe("{ visible = 'flip' }", 0);
    m.t.Frame(16);
    // The node was visible to begin with, so one flip hides it.
    EXPECT_FALSE(m.node->IsVisible());
}

TEST(NodeAnimationMoves, FollowEndsOnAMovingNode) {
    Moves m;
    SmartPtr<GameNode> target(new GameNode("target"));
    m.root->AddChild(target.Get());
    target->SetLocation(200.0f, 100.0f);
    m.t.script.State()->GetGlobals()["target"] = target->GetTable();
    auto follow = m.Describe("{ follow = { follow = target, offset = 50, target = { 5 } } }", 300);
    ASSERT_NE(follow, nullptr);
    // Ten frames of 30 ms fill the 300 ms. The target moves before each tick, from (200, 100) to
    // (160, 120), so the follower has to end at (165, 120); aiming at the place where the target
    // started would miss.
    for (int i = 0; i < 10; ++i) {
        target->SetLocation(target->GetX() - 4.0f, target->GetY() + 2.0f);
        m.t.Frame(30);
    }
    EXPECT_TRUE(follow->IsFinishedBit());
    m.ExpectAt(target->GetX() + 5.0f, target->GetY(), "on the target");
}

TEST(NodeAnimationMoves, WaveEndsAtItsCentreOffsetByTheAmplitude) {
    Moves m;
    // The last of the seven values, 1000, is the duration and replaces the 0 passed in. The angles
    // run in degrees from 0 to 360, so after 250 ms the node is at 90 degrees: x = 40 + 0 and y =
    // 60 + 5.
    auto wave =
        std::dynamic_pointer_cast<ModifierLocationWave>(m.Describe("{ wave = { 40, 60, 5, 5, 0, 360, 1000 } }", 0));
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->GetDuration(), 1000);
    m.t.Frame(250);
    m.ExpectAt(40.0f, 65.0f, "a quarter turn");
    m.t.Frame(750);
    EXPECT_TRUE(wave->IsFinishedBit());
    m.ExpectAt(45.0f, 60.0f, "the end");

    // Only the axes it is given move; a plain angle sets start and end.
    Moves a;
    a.node->SetLocation(1.0f, 2.0f);
    // The single angle is in radians here, unlike the degrees of the positional form. Start and
    // end are equal, so x holds still at 10 + cos(1.5) * 3, about 10.21.
    auto only = std::dynamic_pointer_cast<ModifierLocationWave>(
        a.Describe("{ wave = { x = 10, amplitude = 3, angle = 1.5, loops = 2 } }", 100));
    a.t.Frame(50);
    EXPECT_NEAR(a.node->GetX(), 10.0f + std::cos(1.5f) * 3.0f, 1e-4);
    EXPECT_EQ(a.node->GetY(), 2.0f);
    // Two loops of 100 ms last 200 ms, which 50 + 150 completes.
    a.t.Frame(150);
    EXPECT_TRUE(only->IsFinishedBit());
}

}  // namespace
