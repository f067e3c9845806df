// The demo's germ game drawn in a real window with its own pictures and
// fonts, and read back: every germ shows its own body, nothing drawn over
// it, and every count stands on its plate.

#include <gtest/gtest.h>

#include "engine/framework/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/dialogs/MinigameDialog.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/MazPlayer.h"
#include "source/minigames/GermMatch.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

// The body of each kind of germ, as the picture script fills it.
constexpr DemoDraw::Rgb kBodies[] = {0x7CC242, 0xA66BD3, 0xF2994A, 0x4AA3DF, 0xF2D04A};
constexpr DemoDraw::Rgb kPlate = 0xFFFFFF;

class GermMatchDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        RunCheckoutFile("content/script/Minigames.lua");
        RunCheckoutFile("content/script/minigames/GermMatch.lua");
        if (MazPlayer* player = GetCurrentMazPlayer()) player->MarkMinigameTutorialShown(KX::utf8string("germmatch"));
    }
    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }
};

TEST_F(GermMatchDrawTest, EveryGermShowsItsBodyAndEveryCountStandsOnItsPlate) {
    for (const char* difficulty : {"easy", "hard"}) {
        SCOPED_TRACE(difficulty);
        KX::SmartPtr<MinigameDialog> frame = MinigameDialog::CreateForMinigame(
            KX::utf8string("germmatch"), KX::utf8string(difficulty), KX::utf8string("MINIGAME"), Scene());
        ASSERT_TRUE(frame);
        Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(frame.Get()));
        frame->Tick(16);
        auto* game = dynamic_cast<GermMatch*>(frame->GetMinigame());
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(frame->GetTutorialPage(), nullptr) << "the page would hide the game";
        Draw(Scene());
        for (int id = 0; id < game->GetGermCount(); ++id) {
            const DemoDraw::ScreenRect germ = DemoDraw::ScreenPlaceOf(game->GetGerm(id));
            EXPECT_TRUE(Near(At(germ.MiddleX(), germ.MiddleY()), kBodies[game->GetGermKind(id)], 20))
                << "germ " << id << " of kind " << game->GetGermKind(id) << ": " << std::hex
                << At(germ.MiddleX(), germ.MiddleY());
        }
        for (int position = 0; position < game->GetCounterCount(); ++position) {
            KX::Label* counter = game->GetCounter(position);
            const DemoDraw::ScreenRect text = DemoDraw::ScreenPlaceOf(counter);
            EXPECT_GT(Count(text.left, text.top, text.right, text.bottom, Is(0x000000, 60)), 0)
                << "count " << position << " is not drawn";
            // White plate on both sides of the count's digits.
            EXPECT_TRUE(Near(At(text.MiddleX(), text.top - 4.0f), kPlate)) << position;
            EXPECT_TRUE(Near(At(text.MiddleX(), text.bottom + 4.0f), kPlate)) << position;
        }
        frame->DoneCloseMinigame();
        Scene()->RemoveDialog(KX::SmartPtr<KX::Dialog>(frame.Get()));
    }
}

}  // namespace
