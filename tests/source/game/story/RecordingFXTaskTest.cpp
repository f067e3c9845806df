// The recording overlay task: the overlay's nodes and their places on a wide
// window, showing twice, taking it down, the descriptions that show it, and
// what happens without the nodes it needs or when the level goes first.

#include "source/game/story/RecordingFXTask.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/framework/Application.h"
#include "engine/framework/GameTree.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/SpriteExt.h"
#include "tests/source/game/story/ViewTaskFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Shows and hides a recording overlay through tasks made from Lua descriptions, then inspects the
// node tree. Showing moves layer 9 out of the level to the end of the ui node, resets its place
// and scale, and hangs four borders and an icon below it. Hiding marks those nodes obsolete and
// returns the layer to the level as its last child. The helpers look the layer and the ui node up
// afresh on each call, so they follow these moves.
constexpr float kPi = 3.14159265358979323846f;
// The nodes that hang directly below layer 9. The recordingLines child of each border is left out,
// since it goes with its border.
const char* const kOverlayNames[] = {"recordingTLBorder", "recordingTRBorder", "recordingBLBorder", "recordingBRBorder",
                                     "recordingIcon"};

class RecordingFXTaskTest : public ViewTaskTest::ViewTaskFixture {
protected:
    RecordingFXTaskTest() {
        // The screen's node two levels below the game tree's root, where the
        // overlay hangs while it is up.
        KX::GameNode* root = world.App().GetTreeRoot().Get();
        screen = new KX::GameNode(KX::utf8string("screen"));
        // The screen node has to come first below the root, so that the first child of the root's
        // first child is the ui node.
        KX::GameNode::PrependChild(root, screen.Get());
        screen->AddChild(new KX::GameNode(KX::utf8string("ui")));
    }
    ~RecordingFXTaskTest() override {
        // Dropping the pointer alone would leave the node hanging in the tree, so it is taken out
        // first.
        KX::GameNode::Detach(screen.Get());
        screen = nullptr;
    }

    KX::GameNode* Ui() { return screen->GetFirstChild(); }
    // The level still answers for layer 9 while the layer hangs below the ui node; the tests rely
    // on this after the overlay is shown.
    LevelLayer* Layer9() { return level->GetLayer(9); }
    void Start(const std::string& description) {
        Make<RecordingFXTask>("RecordingFXTask", description);
        Run(16, 2);
    }
    // How many nodes of that name are below layer 9, obsolete ones included.
    int CountBelowLayer9(const char* name) {
        int count = 0;
        KX::GameNode::VisitTree(Layer9(), [&](KX::GameNode* node) {
            count += node->GetName() == name ? 1 : 0;
            return KX::eTraverseContinue;
        });
        return count;
    }
    // Gives null for nodes marked obsolete even while they still hang below the layer, so
    // leftovers have to be counted with CountBelowLayer9.
    KX::Sprite* Node(const char* name) { return Layer9()->FindChild<KX::Sprite>(KX::utf8string(name), true); }

    KX::SmartPtr<KX::GameNode> screen;
};

TEST_F(RecordingFXTaskTest, OnAWideWindowTheOverlayFramesTheScreenOnceHowEverOftenItIsShown) {
    ASSERT_NE(Window(), nullptr);
    SetWindow(1366, 768);
    // The level is moved and scaled on purpose: an overlay that still took its place from the
    // level would miss the window's corners.
    level->SetLocation(-200.0f, 30.0f);
    level->SetUniformScale(2.0f);
    Start("{ showFX = true }");
    ASSERT_EQ(Layer9()->GetParent(), Ui());
    EXPECT_EQ(Ui()->GetLastChild(), Layer9());
    EXPECT_EQ(Layer9()->GetLocation(), KX::Pointf(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(Layer9()->GetScaleX(), 1.0f);

    struct Corner {
        const char* name;
        KX::Pointf at;
        float rotation;
    };
    // One corner picture serves all four places, turned by a quarter more at each step clockwise
    // from the top left: 0, 90, 180 and 270 degrees, the last at the bottom left.
    for (const Corner& c :
         {Corner{"recordingTLBorder", {0, 0}, 0.0f}, Corner{"recordingTRBorder", {1366, 0}, kPi / 2},
          Corner{"recordingBLBorder", {0, 768}, 3 * kPi / 2}, Corner{"recordingBRBorder", {1366, 768}, kPi}}) {
        SCOPED_TRACE(c.name);
        KX::Sprite* border = Node(c.name);
        ASSERT_NE(border, nullptr);
        EXPECT_EQ(border->GetParent(), Layer9());
        EXPECT_EQ(border->GetLocation(), c.at);
        EXPECT_NEAR(border->GetRotation(), c.rotation, 1e-5f);
        ASSERT_NE(border->GetFirstChild(), nullptr);
        EXPECT_EQ(border->GetFirstChild()->GetName(), "recordingLines");
    }
    auto* icon = dynamic_cast<SpriteExt*>(Node("recordingIcon"));
    ASSERT_NE(icon, nullptr);
    // 34.15 is 1366 / 40. The y value is the same, where 768 / 40 would give 19.2, so both
    // distances go with the window's width.
    EXPECT_NEAR(icon->GetX(), 34.15f, 1e-4f);
    EXPECT_NEAR(icon->GetY(), 34.15f, 1e-4f);
    EXPECT_EQ(icon->GetDefaultSection(), "ui");
    EXPECT_EQ(icon->GetBaseAnimation(), "live_text");
    EXPECT_EQ(icon->GetCurrentAnimation().cycles, -1);
    EXPECT_EQ(icon->GetCurrentAnimation().frameTime, 500);

    // Moved away so that the second showing has to put the layer back at the origin.
    Layer9()->SetLocation(7.0f, 7.0f);
    Start("{ showFX = true }");
    // Obsolete nodes are counted too, so 1 means that the second showing left no marked duplicate
    // behind either.
    for (const char* name : kOverlayNames) EXPECT_EQ(CountBelowLayer9(name), 1) << name;
    EXPECT_EQ(CountBelowLayer9("recordingLines"), 4);
    EXPECT_EQ(Layer9()->GetLocation(), KX::Pointf(0.0f, 0.0f));
}

TEST_F(RecordingFXTaskTest, HidingMarksTheFiveOverlayNodesObsoleteAndBringsTheLayerBack) {
    ASSERT_NE(Window(), nullptr);
    Start("{}");
    ASSERT_EQ(Layer9()->GetParent(), Ui());
    Start("{ showFX = false }");
    int obsolete = 0;
    KX::GameNode::VisitTree(Layer9(), [&](KX::GameNode* node) {
        obsolete += node->IsObsolete() ? 1 : 0;
        return KX::eTraverseContinue;
    });
    // Four borders and the icon. The four recordingLines nodes are not marked themselves, or the
    // count would be 9.
    EXPECT_EQ(obsolete, 5);
    for (const char* name : kOverlayNames) EXPECT_EQ(Node(name), nullptr) << name;
    EXPECT_EQ(Layer9()->GetParent(), level);
    EXPECT_EQ(level->GetLastChild(), Layer9());
}

TEST_F(RecordingFXTaskTest, OnlyABooleanFalseKeepsTheOverlayDown) {
    ASSERT_NE(Window(), nullptr);
    struct Case {
        const char* description;
        bool shown;
    };
    for (const Case& c : {Case{"{}", true}, Case{"{ showFX = 'no' }", true}, Case{"{ showFX = 0 }", true},
                          Case{"{ showFX = false }", false}}) {
        SCOPED_TRACE(c.description);
        // Each case starts with the overlay down, so what is seen afterwards comes from its own
        // description and not from the case before.
        Start("{ showFX = false }");
        Start(c.description);
        EXPECT_EQ(Node("recordingIcon") != nullptr, c.shown);
        EXPECT_EQ(Layer9()->GetParent() == Ui(), c.shown);
    }
}

TEST_F(RecordingFXTaskTest, WithoutItsNodesTheTaskDoesNothing) {
    ASSERT_NE(Window(), nullptr);
    // No node two levels below the tree's root.
    KX::GameNode::Detach(Ui());
    {
        // The capture lives for this one start, so the message about layer 9 comes from the
        // missing ui node and not from the missing layer tried below.
        KX::TestSupport::LogCapture capture;
        Start("{}");
        EXPECT_TRUE(capture.Contains("layer 9"));
    }
    EXPECT_EQ(Layer9()->GetParent(), level);
    EXPECT_EQ(Node("recordingIcon"), nullptr);
    // No layer 9 at all.
    level->RemoveLayers();
    // Nothing is checked after these two: the test passes if showing and hiding both get through
    // without a layer.
    Start("{}");
    Start("{ showFX = false }");
}

TEST_F(RecordingFXTaskTest, ALayerLeftOutsideTheLevelGoesWithTheLevel) {
    ASSERT_NE(Window(), nullptr);
    Start("{}");
    // Holds the layer so that it can still be asked once the level has been purged.
    KX::SmartPtr<LevelLayer> layer(Layer9());
    ASSERT_EQ(layer->GetParent(), Ui());
    tasks.clear();
    actor = nullptr;
    ReleaseLevel(level);
    KX::GameNode::PurgeObsolete(world.Root());
    level = nullptr;
    // The layer hung below the ui node and not in the level's own subtree, so the level has to
    // mark it separately when it goes.
    EXPECT_TRUE(layer->IsObsolete());
}

}  // namespace
