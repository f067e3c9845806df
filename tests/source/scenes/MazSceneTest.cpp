// The scene base beside its level: when it listens, the "LOADING" overlay,
// the close request, and the loading scene's look.

#include <gtest/gtest.h>

#include "engine/framework/AnimTree.h"
#include "engine/graphics/RenderState.h"
#include "engine/widgets/Label.h"
#include "source/scenes/LoadingScene.h"
#include "source/scenes/MazScene.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

using LevelTest::LevelWorld;

class MazSceneBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        world.Root()->AddChild(scene.Get());
        // As the scene manager would: the scene's animations run in the game's tree.
        world.App().GetAnimTree()->AtEnd(scene->GetAnimRoot());
    }
    int Overlays() {
        int count = 0;
        KX::GameNode::VisitTree(scene.Get(), [&count](KX::GameNode* node) {
            count += node->GetName() == MazScene::kActivityOverlayName ? 1 : 0;
            return KX::eTraverseContinue;
        });
        return count;
    }

    LevelWorld world;
    KX::SmartPtr<MazScene> scene{new MazScene()};
};

TEST_F(MazSceneBaseTest, ItListensFromItsShowToItsDeactivation) {
    EXPECT_FALSE(world.App().HasListener(scene.Get()));
    scene->Show();
    EXPECT_TRUE(world.App().HasListener(scene.Get()));
    scene->Activate();
    scene->Deactivate();
    EXPECT_FALSE(world.App().HasListener(scene.Get()));
    EXPECT_FLOAT_EQ(scene->GetWidth(), 2048.0f);
    EXPECT_FLOAT_EQ(scene->GetHeight(), 1536.0f);
}

TEST_F(MazSceneBaseTest, TheOverlayIsBuiltOnceAndHidingItGivesTheInputBackAtOnce) {
    world.Run("texts = texts or {} texts.LOADING = 'One moment'");
    scene->Show();
    scene->Activate();
    scene->ShowActivityOverlay(true);
    scene->ShowActivityOverlay(true);
    EXPECT_EQ(Overlays(), 1);
    EXPECT_FALSE(scene->IsSelfInputActive());
    EXPECT_FALSE(scene->IsChildrenInputActive());
    auto* overlay = scene->FindChild<KX::Sprite>(KX::utf8string(MazScene::kActivityOverlayName), true);
    ASSERT_NE(overlay, nullptr);
    auto* label = dynamic_cast<KX::Label*>(overlay->GetFirstChild());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "One moment");

    // The fade reaches 0.6 after 200 ms.
    for (int frame = 0; frame < 15; ++frame) world.App().GetAnimTree()->Advance(16);
    EXPECT_NEAR(overlay->GetColor().alpha, MazScene::kActivityOverlayAlpha, 0.01f);

    scene->ShowActivityOverlay(false);
    EXPECT_TRUE(scene->IsSelfInputActive());
    EXPECT_TRUE(scene->IsChildrenInputActive());
    EXPECT_GT(overlay->GetColor().alpha, 0.5f);
    for (int frame = 0; frame < 15; ++frame) world.App().GetAnimTree()->Advance(16);
    EXPECT_NEAR(overlay->GetColor().alpha, 0.0f, 0.01f);
    EXPECT_EQ(Overlays(), 1);
}

TEST_F(MazSceneBaseTest, HidingAnOverlayNeverBuiltOnlyGivesTheInputBack) {
    scene->SetInputActive(false);
    scene->ShowActivityOverlay(false);
    EXPECT_TRUE(scene->IsSelfInputActive());
    EXPECT_EQ(Overlays(), 0);
}

TEST_F(MazSceneBaseTest, TheCloseRequestIsAlwaysHandled) { EXPECT_TRUE(scene->HandleCancel()); }

TEST_F(MazSceneBaseTest, TheLoadingSceneIsABlackScreen) {
    KX::SmartPtr<LoadingScene> loading(new LoadingScene());
    EXPECT_EQ(loading->GetDrawKind(), KX::eDrawColor);
    EXPECT_EQ(loading->GetColor().packed & 0xFFFFFFu, 0u);
}

}  // namespace
