// The demo's Laser and Removal games in a real window with their own
// pictures: every difficulty draws its field inside the frame, and a player
// who does what the tutorial page says wins it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/framework/InputHandler.h"
#include "engine/framework/Scene.h"
#include "source/dialogs/MinigameDialog.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/MazPlayer.h"
#include "source/minigames/Laser.h"
#include "source/minigames/Removal.h"
#include "tests/source/dialogs/DemoDrawSupport.h"
#include "tests/source/minigames/DemoFrameInput.h"
#include "tests/source/minigames/DemoGameWinners.h"

namespace {

class DemoHostedGame : public DemoDraw::DemoWorld {
protected:
    // The player's input comes through the input handler.
    DemoHostedGame() : DemoWorld(DemoDraw::kDemoWindowedGame + "{ name = 'InputHandler' },\n") {}

    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        for (const char* file : {"content/script/Minigames.lua", "content/script/minigames/Laser.lua",
                                 "content/script/minigames/Removal.lua"})
            RunCheckoutFile(file);
    }
    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }

    // The frame of the game, shown, placed and running; null when none opened.
    MinigameDialog* Open(const char* id, const char* difficulty) {
        KX::SmartPtr<MinigameDialog> opened = MinigameDialog::CreateForMinigame(
            KX::utf8string(id), KX::utf8string(difficulty), KX::utf8string("MINIGAME"), Scene());
        if (!opened) return nullptr;
        // Played before: no tutorial page stands in the way.
        if (MazPlayer* player = GetCurrentMazPlayer()) player->MarkMinigameTutorialShown(KX::utf8string(id));
        Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(opened.Get()));
        frame = opened.Get();
        frame->Tick(100);
        return frame;
    }
    void CloseNow() {
        frame->DoneCloseMinigame();
        Scene()->RemoveDialog(KX::SmartPtr<KX::Dialog>(frame));
    }

    // The winner of the game plays it through the input handler, a frame
    // of play at a time.
    void Win(const char* id) {
        DemoWin::HandlerInput input(*world.App().GetInputHandler(), *frame, [this](int ms) { frame->Tick(ms); });
        DemoWin::FirstWinners().at(id)(*frame, input);
    }

    // The sprite's picture is drawn: some pixel of its place has the colour.
    void ExpectDrawn(KX::Sprite* sprite, DemoDraw::Rgb colour, const char* what) {
        ASSERT_NE(sprite, nullptr) << what;
        EXPECT_NE(sprite->GetImage(), nullptr) << what << " has no picture";
        // A mirrored sprite's corners swap sides.
        const DemoDraw::ScreenRect corners = DemoDraw::ScreenPlaceOf(sprite);
        const DemoDraw::ScreenRect place{std::min(corners.left, corners.right), std::min(corners.top, corners.bottom),
                                         std::max(corners.left, corners.right), std::max(corners.top, corners.bottom)};
        EXPECT_GT(Count(place.left, place.top, place.right, place.bottom, Is(colour, 24)), 0) << what;
        // Inside the frame's panel, below its header.
        const DemoDraw::ScreenRect panel = DemoDraw::ScreenPlaceOf(frame);
        EXPECT_GE(place.left, panel.left) << what;
        EXPECT_LE(place.right, panel.right) << what;
        EXPECT_GE(place.top, panel.top + 200.0f) << what;
        EXPECT_LE(place.bottom, panel.bottom) << what;
    }

    MinigameDialog* frame = nullptr;
};

constexpr DemoDraw::Rgb kTattooInk = 0x2B4F9E;
constexpr DemoDraw::Rgb kHeadSteel = 0x455A64;
constexpr DemoDraw::Rgb kSplinterWood = 0x8D5A2B;

TEST_F(DemoHostedGame, EachLaserDifficultyDrawsItsFieldAndIsWonByFiringAtItsZone) {
    for (const char* difficulty : {"easy", "medium", "hard"}) {
        SCOPED_TRACE(difficulty);
        ASSERT_NE(Open("laser", difficulty), nullptr);
        auto* game = dynamic_cast<Laser*>(frame->GetMinigame());
        ASSERT_NE(game, nullptr);
        ASSERT_FALSE(game->IsUnplayable());
        Draw(Scene());
        ExpectDrawn(game->GetTattoo(), kTattooInk, "the tattoo");
        ExpectDrawn(game->GetTarget(), kHeadSteel, "the laser head");

        Win("laser");
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
        EXPECT_TRUE(frame->WasSuccess());
        CloseNow();
    }
}

TEST_F(DemoHostedGame, EachRemovalDifficultyDrawsItsSplintersAndIsWonByPullingEachTheWayItsArrowShows) {
    for (const char* difficulty : {"easy", "medium", "hard"}) {
        SCOPED_TRACE(difficulty);
        ASSERT_NE(Open("removal", difficulty), nullptr);
        auto* game = dynamic_cast<Removal*>(frame->GetMinigame());
        ASSERT_NE(game, nullptr);
        ASSERT_FALSE(game->IsUnplayable());
        Draw(Scene());
        for (int i = 0; i < game->GetTaskCount(); ++i) ExpectDrawn(game->GetItem(i), kSplinterWood, "a splinter");
        ExpectDrawn(game->GetArrow(), 0x1E88E5, "the arrow");

        Win("removal");
        EXPECT_TRUE(frame->WasSuccess());
        CloseNow();
    }
}

}  // namespace
