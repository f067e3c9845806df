// The demo's minigame frame drawn in a real window with its own pictures
// and fonts, and read back: the Bandaid game's how-to-play page shows each
// of its three texts under the picture of its step, clear of the pictures'
// frames, with its close mark in sight, and the tutorial button stands
// inside the panel's border. Once the frame closes, its pictures and its
// game's are unloaded.

#include <gtest/gtest.h>

#include "engine/framework/Scene.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/ResourceObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/dialogs/MinigameDialog.h"
#include "source/game/profile/MazPlayer.h"
#include "source/minigames/Minigame.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

constexpr DemoDraw::Rgb kStepFrame = 0x2F5D8A;
constexpr DemoDraw::Rgb kStepFill = 0xE3F2FD;
constexpr DemoDraw::Rgb kStepText = 0x243C67;
constexpr DemoDraw::Rgb kHeaderFill = 0xE8F1F8;

class MinigameDialogDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        RunCheckoutFile("content/script/Minigames.lua");
    }
    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }
};

TEST_F(MinigameDialogDrawTest, TheHowToPlayPageShowsEachTextUnderItsStepsPicture) {
    KX::SmartPtr<MinigameDialog> frame = MinigameDialog::CreateForMinigame(
        KX::utf8string("bandaid"), KX::utf8string("easy"), KX::utf8string("MINIGAME"), Scene());
    ASSERT_TRUE(frame);
    Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(frame.Get()));
    // A first play: the first tick finds the page due, the second builds it.
    frame->Tick(100);
    frame->Tick(100);
    ASSERT_TRUE(frame->IsTutorialBuilt());
    ASSERT_NE(frame->GetTutorialPage(), nullptr);
    Draw(Scene());

    int texts = 0;
    for (KX::GameNode* child = frame->GetTutorialPage()->GetFirstChild(); child; child = child->GetNextSibling()) {
        auto* label = dynamic_cast<KX::Label*>(child);
        // The three step texts hang from their top left; the title is centred.
        if (!label || label->GetAnchor().x != 0.0f) continue;
        ++texts;
        SCOPED_TRACE(label->GetText().c_str());
        const float left = label->GetScreenX();
        const float top = label->GetScreenY();
        const float right = left + label->GetWidth();
        const float bottom = top + label->GetHeight();
        ASSERT_GT(Count(left, top, right, bottom, Is(kStepText, 40)), 0) << "the text is not drawn there";
        EXPECT_EQ(Count(left - 8.0f, top - 8.0f, right + 8.0f, bottom + 8.0f, Is(kStepFrame)), 0)
            << "a step picture's frame runs through the text";
        // Its step's picture stands right above it.
        EXPECT_TRUE(Near(At((left + right) / 2.0f, top - 60.0f), kStepFill))
            << std::hex << At((left + right) / 2.0f, top - 60.0f);
    }
    EXPECT_EQ(texts, 3);
}

TEST_F(MinigameDialogDrawTest, AClosedFrameLeavesNoneOfItsGamesPicturesLoadedAndKeepsTheFramesOwn) {
    KX::SmartPtr<MinigameDialog> frame = MinigameDialog::CreateForMinigame(
        KX::utf8string("bandaid"), KX::utf8string("easy"), KX::utf8string("MINIGAME"), Scene());
    ASSERT_TRUE(frame);
    Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(frame.Get()));
    frame->Tick(100);
    frame->Tick(100);
    Draw(Scene());
    KX::ResourceManager& resources = *world.App().GetResourceManager();
    const auto loaded = [&](const char* name) {
        const std::shared_ptr<KX::ResourceObject> resource = resources.FindResource(KX::utf8string(name));
        return resource && resource->IsLoaded();
    };
    ASSERT_TRUE(loaded("bandaid_tutorial:minigames"));
    ASSERT_TRUE(loaded("minigame_panel:minigames"));
    ASSERT_TRUE(loaded("background:bandaid_minigame"));
    frame->DoneCloseMinigame();
    EXPECT_FALSE(loaded("background:bandaid_minigame"));
    EXPECT_TRUE(loaded("minigame_panel:minigames")) << "the frame's shared pictures stay";
}

// A click anywhere closes the how-to-play page; its close mark, a dark
// round button with a white cross, says so at the page's top right, inside
// the screen's 2048 units across, which a 4:3 window shows of the page too.
TEST_F(MinigameDialogDrawTest, TheHowToPlayPageShowsItsCloseMarkInsideTheWindow) {
    KX::SmartPtr<MinigameDialog> frame = MinigameDialog::CreateForMinigame(
        KX::utf8string("bandaid"), KX::utf8string("easy"), KX::utf8string("MINIGAME"), Scene());
    ASSERT_TRUE(frame);
    Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(frame.Get()));
    frame->Tick(100);
    frame->Tick(100);
    ASSERT_TRUE(frame->IsTutorialBuilt());
    Draw(Scene());
    // The mark's middle: 905 units right of the page's middle and 648 above.
    const float x = frame->GetScreenX() + 905.0f;
    const float y = frame->GetScreenY() - 648.0f;
    EXPECT_TRUE(Near(At(x, y), 0xFFFFFF)) << std::hex << At(x, y);
    EXPECT_TRUE(Near(At(x - 50.0f, y), kStepFrame)) << std::hex << At(x - 50.0f, y);
    EXPECT_TRUE(Near(At(x, y - 50.0f), kStepFrame)) << std::hex << At(x, y - 50.0f);
    EXPECT_LT(x + 66.0f, 2048.0f);
    EXPECT_GT(y - 66.0f, 0.0f);
}

// The panel's picture is framed by a border this wide.
constexpr float kPanelBorder = 16.0f;

TEST_F(MinigameDialogDrawTest, TheTutorialButtonStandsInsideThePanelsBorder) {
    KX::SmartPtr<MinigameDialog> frame = MinigameDialog::CreateForMinigame(
        KX::utf8string("bandaid"), KX::utf8string("easy"), KX::utf8string("MINIGAME"), Scene());
    ASSERT_TRUE(frame);
    if (MazPlayer* player = GetCurrentMazPlayer()) player->MarkMinigameTutorialShown(KX::utf8string("bandaid"));
    Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(frame.Get()));
    frame->Tick(100);
    auto* button = frame->FindChild<KX::Button>(KX::utf8string("tutorial_button"), true);
    ASSERT_NE(button, nullptr);
    Draw(Scene());
    const DemoDraw::ScreenRect panel = DemoDraw::ScreenPlaceOf(frame.Get());
    const DemoDraw::ScreenRect place = DemoDraw::ScreenPlaceOf(button);
    EXPECT_GE(place.top, panel.top + kPanelBorder);
    EXPECT_LE(place.right, panel.right - kPanelBorder);
    // The header's own fill shows between the button and the border, at
    // every height of the button.
    const float gap = panel.right - kPanelBorder - 6.0f;
    EXPECT_TRUE(All(gap, place.top, gap + 2.0f, place.bottom, Is(kHeaderFill))) << std::hex << At(gap, place.MiddleY());
}

}  // namespace
