// The demo's Laser and Removal games in a real window with their own
// pictures: every difficulty draws its field inside the frame, and a player
// who does what the tutorial page says wins it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/framework/InputHandler.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/Scene.h"
#include "source/dialogs/MinigameDialog.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/MazPlayer.h"
#include "source/minigames/Laser.h"
#include "source/minigames/Removal.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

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

    // Input at a point of the frame, delivered by the input handler; a
    // move is followed by one frame of play.
    void Send(KX::eMessageType type, KX::Pointf at, int flags) {
        KX::InputHandler* input = world.App().GetInputHandler().get();
        input->OnMessage(KX::Message(
            type, std::make_shared<KX::MouseMessageData>(frame->GetX() + at.x, frame->GetY() + at.y, flags)));
        input->Update(0);
    }
    void Press(KX::Pointf at) { Send(KX::eMsgMouseLeftDown, at, KX::MouseMessageData::kLeft); }
    void Release(KX::Pointf at) { Send(KX::eMsgMouseLeftUp, at, 0); }
    void MoveTo(KX::Pointf at) {
        Send(KX::eMsgMouseMove, at, 0);
        frame->Tick(16);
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

        Press(game->GetTarget()->GetLocation());
        MoveTo(game->GetTattoo()->GetLocation());
        Release(game->GetTattoo()->GetLocation());
        ASSERT_EQ(game->GetPhase(), Laser::kPhaseLockedOn);
        // The knob to the middle of the zone, as the ring shows it.
        const float bar = game->GetSliderBar()->GetX();
        const float travel = game->GetSliderBar()->GetWidth() - game->GetSlider()->GetWidth();
        const float value = game->GetZoneCentre();
        const KX::Pointf zone(game->GetTarget()->GetX() + bar - travel / 2.0f + travel * (value + 0.05f),
                              game->GetTarget()->GetY());
        for (int hit = 0; hit < game->GetTattooCount(); ++hit) {
            Press(zone);
            MoveTo(zone);
            EXPECT_TRUE(game->IsInGreenZone());
            Release(zone);
        }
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

        for (int i = 0; i < game->GetTaskCount(); ++i) {
            SCOPED_TRACE(i);
            KX::Sprite* arrow = game->GetArrow();
            // The arrow says the way: turned for upright splinters, mirrored
            // for those pulled toward smaller coordinates.
            const bool upright = arrow->GetRotation() != 0.0f;
            const float way = arrow->IsFlippedHorizontally() ? -1.0f : 1.0f;
            const KX::Pointf at = game->GetItem(i)->GetLocation();
            const KX::Pointf behind =
                upright ? KX::Pointf(at.x, at.y - 20.0f * way) : KX::Pointf(at.x - 20.0f * way, at.y);
            const KX::Pointf out =
                upright ? KX::Pointf(at.x, at.y + 400.0f * way) : KX::Pointf(at.x + 400.0f * way, at.y);
            Press(behind);
            ASSERT_TRUE(game->IsDragging());
            MoveTo(out);
            Release(out);
            EXPECT_EQ(game->GetRemoved(), i + 1);
        }
        EXPECT_TRUE(frame->WasSuccess());
        CloseNow();
    }
}

}  // namespace
