// The demo's Ultrasound and Vitamin games with their own pictures, in a real
// window: every variation can be played and won in its time, the baby keeps
// inside the scan's screen, and what the player looks at is drawn where it
// belongs, clear of the frame's header.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/framework/MouseMessageData.h"
#include "engine/framework/Scene.h"
#include "engine/widgets/Button.h"
#include "source/dialogs/MinigameDialog.h"
#include "source/minigames/Ultrasound.h"
#include "source/minigames/Vitamin.h"
#include "tests/source/dialogs/DemoDrawSupport.h"
#include "tests/source/minigames/DemoFrameInput.h"
#include "tests/source/minigames/DemoGameWinners.h"

namespace {

class DemoScanAndVitamin : public DemoDraw::DemoWorld {
protected:
    // The player's input comes through the input handler.
    DemoScanAndVitamin() : DemoWorld(DemoDraw::kDemoWindowedGame + "{ name = 'InputHandler' },\n") {}

    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        for (const char* file : {"content/script/Minigames.lua", "content/script/minigames/Ultrasound.lua",
                                 "content/script/minigames/Vitamin.lua"})
            RunCheckoutFile(file);
    }
    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }
    // The frame of the game, shown past its tutorial page.
    MinigameDialog* Open(const char* id, const char* difficulty) {
        KX::SmartPtr<MinigameDialog> frame = MinigameDialog::CreateForMinigame(
            KX::utf8string(id), KX::utf8string(difficulty), KX::utf8string("MINIGAME"), Scene());
        if (!frame) return nullptr;
        Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(frame.Get()));
        frame->GetMinigame()->SetTutorialPhase(Minigame::kTutorialPlaying);
        frame->Tick(16);
        return frame.Get();
    }
    void Frame(MinigameDialog* frame) {
        frame->Tick(16);
        world.App().GetAnimTree()->Advance(16);
    }
    // The game's winner plays it through the input handler; `check` runs
    // after every frame of play.
    void Win(
        const char* id, MinigameDialog* frame, const std::function<void()>& check = [] {}) {
        DemoWin::HandlerInput input(*world.App().GetInputHandler(), *frame, [&](int) {
            Frame(frame);
            check();
        });
        DemoWin::FirstWinners().at(id)(*frame, input);
    }
    void Close(MinigameDialog* frame) {
        frame->DoneCloseMinigame();
        Scene()->RemoveDialog(KX::SmartPtr<KX::Dialog>(frame));
    }
    // The lowest point of the frame's header: the game's field starts below.
    float HeaderBottom(MinigameDialog* frame) {
        float bottom = 0.0f;
        for (const char* name : {"timebar", "heart1", "header"})
            if (auto* node = frame->FindChild<KX::Sprite>(KX::utf8string(name), true))
                bottom = std::max(bottom, DemoDraw::ScreenPlaceOf(node).bottom);
        return bottom;
    }
};

// The probe, held down, follows the heart as a player would, so each
// variation is won before its time runs out, and the baby never leaves the
// screen.
TEST_F(DemoScanAndVitamin, EachUltrasoundVariationIsWonByFollowingTheHeartAndTheBabyStaysOnTheScreen) {
    for (const char* difficulty : {"easy", "medium", "hard"}) {
        SCOPED_TRACE(difficulty);
        MinigameDialog* frame = Open("ultrasound", difficulty);
        ASSERT_NE(frame, nullptr);
        auto* game = dynamic_cast<Ultrasound*>(frame->GetMinigame());
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
        EXPECT_EQ(frame->GetCheckboxes().Count(), game->GetScansNeeded());
        EXPECT_GT(game->GetHeart()->GetWidth(), 10.0f);
        const KX::Rectf screen = game->GetBackgroundRect();
        int frames = 0;
        int leftAt = 0;
        Win("ultrasound", frame, [&] {
            ++frames;
            KX::Sprite* baby = game->GetBaby();
            if (leftAt == 0 && (std::fabs(baby->GetX()) + baby->GetWidth() / 2.0f > screen.width / 2.0f ||
                                std::fabs(baby->GetY()) + baby->GetHeight() / 2.0f > screen.height / 2.0f))
                leftAt = frames;
        });
        EXPECT_EQ(leftAt, 0) << "the baby left the screen in that frame";
        EXPECT_TRUE(frame->WasSuccess()) << "after " << frames << " frames";
        Close(frame);
    }
}

// A player needs about a second to find the baby again after it has drifted
// off: one who moves the held probe onto the heart only once the baby has
// lain still for a second, at 20 frames a second, still wins every
// variation in its time.
TEST_F(DemoScanAndVitamin, EachUltrasoundVariationIsWonByAPlayerWhoReAimsASecondAfterTheBabyStops) {
    constexpr int kFrameMs = 50;
    constexpr int kReAimMs = 1000;
    for (const char* difficulty : {"easy", "medium", "hard"}) {
        SCOPED_TRACE(difficulty);
        MinigameDialog* frame = Open("ultrasound", difficulty);
        ASSERT_NE(frame, nullptr);
        auto* game = dynamic_cast<Ultrasound*>(frame->GetMinigame());
        ASSERT_NE(game, nullptr);
        DemoWin::HandlerInput input(*world.App().GetInputHandler(), *frame, [&](int) {
            frame->Tick(kFrameMs);
            world.App().GetAnimTree()->Advance(kFrameMs);
        });
        KX::Pointf hand = game->GetViewport()->GetLocation();
        input.Press(hand);
        KX::Pointf last = game->GetBaby()->GetLocation();
        int stillMs = 0;
        for (int frames = 0; frames < 2000 && frame->GetState() == MinigameDialog::kStateRunning; ++frames) {
            const KX::Pointf now = game->GetBaby()->GetLocation();
            stillMs = now == last ? stillMs + kFrameMs : 0;
            last = now;
            if (stillMs >= kReAimMs) hand = game->GetHeart()->GetLocation();
            input.MoveTo(hand);
        }
        input.Release(hand);
        EXPECT_TRUE(frame->WasSuccess()) << game->GetScansDone() << " of " << game->GetScansNeeded() << " scans";
        Close(frame);
    }
}

TEST_F(DemoScanAndVitamin, EachVitaminVariationIsWonByClickingItsNumbersInOrder) {
    for (const char* difficulty : {"easy", "medium", "hard"}) {
        SCOPED_TRACE(difficulty);
        MinigameDialog* frame = Open("vitamin", difficulty);
        ASSERT_NE(frame, nullptr);
        auto* game = dynamic_cast<Vitamin*>(frame->GetMinigame());
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
        EXPECT_EQ(game->GetButtonCount(), game->GetNumberOfButtons());
        Win("vitamin", frame);
        EXPECT_TRUE(frame->WasSuccess());
        Close(frame);
    }
}

// The scan's screen lies below the header and its checkboxes, the scanner
// and the radar beside it; the baby is drawn on the screen and the heart
// line on the radar.
TEST_F(DemoScanAndVitamin, TheUltrasoundFieldLiesBelowTheHeaderWithTheBabyOnTheScreen) {
    MinigameDialog* frame = Open("ultrasound", "easy");
    ASSERT_NE(frame, nullptr);
    auto* game = dynamic_cast<Ultrasound*>(frame->GetMinigame());
    ASSERT_NE(game, nullptr);
    auto* screenNode = frame->FindChild<KX::Sprite>(KX::utf8string("scan_screen"), true);
    auto* scannerNode = frame->FindChild<KX::Sprite>(KX::utf8string("scanner"), true);
    ASSERT_TRUE(screenNode && scannerNode);
    Draw(Scene());
    const DemoDraw::ScreenRect screen = DemoDraw::ScreenPlaceOf(screenNode);
    const DemoDraw::ScreenRect radar = DemoDraw::ScreenPlaceOf(game->GetRadar());
    const DemoDraw::ScreenRect scanner = DemoDraw::ScreenPlaceOf(scannerNode);
    const float headerBottom = HeaderBottom(frame);
    EXPECT_GT(screen.top, headerBottom);
    EXPECT_GT(radar.top, headerBottom);
    for (const auto& box : frame->GetCheckboxes()) EXPECT_LT(DemoDraw::ScreenPlaceOf(box.Get()).bottom, screen.top);
    EXPECT_GT(radar.left, screen.right);
    EXPECT_LT(scanner.right, screen.left);
    // The baby's head, clear of its eye and its heart.
    const DemoDraw::ScreenRect baby = DemoDraw::ScreenPlaceOf(game->GetBaby());
    EXPECT_TRUE(Near(At(baby.left + 100.0f, baby.top + 50.0f), 0xD6DEE5, 30))
        << std::hex << At(baby.left + 100.0f, baby.top + 50.0f);
    const DemoDraw::ScreenRect line = DemoDraw::ScreenPlaceOf(game->GetLine());
    EXPECT_GE(line.left, radar.left);
    EXPECT_LE(line.right, radar.right);
    EXPECT_GE(line.top, radar.top);
    EXPECT_LE(line.bottom, radar.bottom);
    Close(frame);
}

}  // namespace
