// The demo's Yoga game drawn in a real window with its own pictures and read
// back: every pose of the heroine's head and arms stays inside its own frame
// of the part's picture, so no pose shows a sliver of its neighbour at the
// part's edges.

#include <gtest/gtest.h>

#include "engine/framework/Scene.h"
#include "engine/widgets/Button.h"
#include "source/dialogs/MinigameDialog.h"
#include "source/game/profile/MazPlayer.h"
#include "source/minigames/Yoga.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

constexpr DemoDraw::Rgb kPanel = 0xFFFFFF;

class YogaDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        RunCheckoutFile("content/script/Minigames.lua");
        RunCheckoutFile("content/script/minigames/Yoga.lua");
        if (MazPlayer* player = world.App().GetCurrentMazPlayer())
            player->MarkMinigameTutorialShown(KX::utf8string("yoga"));
    }
    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }
};

TEST_F(YogaDrawTest, EveryPoseOfTheHeadAndArmsStaysClearOfItsPartsSides) {
    KX::SmartPtr<MinigameDialog> frame = MinigameDialog::CreateForMinigame(
        KX::utf8string("yoga"), KX::utf8string("easy"), KX::utf8string("MINIGAME"), Scene());
    ASSERT_TRUE(frame);
    Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(frame.Get()));
    frame->Tick(100);
    auto* game = dynamic_cast<Yoga*>(frame->GetMinigame());
    ASSERT_NE(game, nullptr);
    // Head, left arm, right arm, each drawn alone in every pose: the sides
    // of their boxes that face away from the torso.
    struct Side {
        int part;
        bool left;
    } const sides[] = {{0, true}, {0, false}, {1, true}, {2, false}};
    for (const Side& side : sides) {
        KX::Button* shown = game->GetPart(side.part);
        for (int part : {0, 1, 2}) game->GetPart(part)->SetVisible(part == side.part);
        ASSERT_EQ(shown->GetFrameCount(), 4);
        for (int pose = 0; pose < 4; ++pose) {
            SCOPED_TRACE(testing::Message()
                         << "part " << side.part << (side.left ? " left" : " right") << " pose " << pose);
            shown->SetFrame(pose);
            Draw(Scene());
            const DemoDraw::ScreenRect box = DemoDraw::ScreenPlaceOf(shown);
            const float x = side.left ? box.left : box.right - 3.0f;
            EXPECT_TRUE(All(x, box.top + 4.0f, x + 3.0f, box.bottom - 4.0f, Is(kPanel)));
        }
    }
}

}  // namespace
