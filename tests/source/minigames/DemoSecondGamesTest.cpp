// The demo's blood pressure, lung, serum, sore spot, x-ray and yoga games in
// a real window with their own pictures and tables: every difficulty a
// table has is won by a player who does what its tutorial page says,
// through input as the window sends it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/framework/InputHandler.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/Scene.h"
#include "source/dialogs/MinigameDialog.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/MazPlayer.h"
#include "source/minigames/BloodPressure.h"
#include "source/minigames/Lung.h"
#include "tests/source/dialogs/DemoDrawSupport.h"
#include "tests/source/minigames/DemoGameWinners.h"

namespace {

struct DemoSecondCase {
    const char* id;
    // The game's global table, and its file under content/script/minigames.
    const char* table;
};

constexpr DemoSecondCase kDemoSecondCases[] = {
    {"bloodpressure", "BloodPressure"}, {"lung", "Lung"}, {"serummatch", "SerumMatch"},
    {"sorespot", "SoreSpot"},           {"xray", "XRay"}, {"yoga", "Yoga"},
};

class DemoSecondGames : public DemoDraw::DemoWorld, public DemoWin::FrameInput {
protected:
    // The player's input comes through the input handler.
    DemoSecondGames() : DemoWorld(DemoDraw::kDemoWindowedGame + "{ name = 'InputHandler' },\n") {}

    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        RunCheckoutFile("content/script/Minigames.lua");
        for (const DemoSecondCase& game : kDemoSecondCases)
            RunCheckoutFile(("content/script/minigames/" + std::string(game.table) + ".lua").c_str());
    }
    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }

    KX::LuaVar Variations(const char* table) { return world.State()->GetGlobals().Get(table).Get("variations"); }
    // The difficulties of the table's variations, each once, in table order.
    std::vector<std::string> Difficulties(const char* table) {
        std::vector<std::string> found;
        const KX::LuaVar variations = Variations(table);
        const int count = variations.IsTable() ? variations.GetLength() : 0;
        for (int i = 1; i <= count; ++i) {
            const std::string name = variations.Get(i).Get("difficulty").AsString().c_str();
            if (std::find(found.begin(), found.end(), name) == found.end()) found.push_back(name);
        }
        return found;
    }

    // The frame of the game, shown, placed and running; null when none opened.
    MinigameDialog* Open(const char* id, const std::string& difficulty) {
        KX::SmartPtr<MinigameDialog> opened = MinigameDialog::CreateForMinigame(
            KX::utf8string(id), KX::utf8string(difficulty.c_str()), KX::utf8string("MINIGAME"), Scene());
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

    // Input at a point of the frame, delivered by the input handler.
    void Send(KX::eMessageType type, KX::Pointf at, int flags) {
        KX::InputHandler* input = world.App().GetInputHandler().get();
        input->OnMessage(KX::Message(
            type, std::make_shared<KX::MouseMessageData>(frame->GetX() + at.x, frame->GetY() + at.y, flags)));
        input->Update(0);
    }
    // One frame of play: the frame and its game, then the scene's animations.
    void Play() {
        frame->Tick(kFrameMs);
        world.App().GetAnimTree()->Advance(kFrameMs);
    }

    void Press(KX::Pointf at) override {
        held = KX::MouseMessageData::kLeft;
        Send(KX::eMsgMouseLeftDown, at, held);
    }
    void Release(KX::Pointf at) override {
        held = 0;
        Send(KX::eMsgMouseLeftUp, at, held);
    }
    // The window's moves carry the buttons held.
    void MoveTo(KX::Pointf at) override {
        Send(KX::eMsgMouseMove, at, held);
        Play();
    }
    // Frames in which the window sends nothing: the handler has no pointer.
    void Wait(int ms) override {
        for (int played = 0; played < ms; played += kFrameMs) {
            world.App().GetInputHandler()->Update(0);
            Play();
        }
    }

    // A frame as a player's window at 20 frames a second shows it.
    void PlayAtPersonsPace() {
        world.App().GetInputHandler()->Update(0);
        frame->Tick(kPersonFrameMs);
        world.App().GetAnimTree()->Advance(kPersonFrameMs);
    }
    static constexpr int kFrameMs = 16;
    static constexpr int kPersonFrameMs = 50;
    MinigameDialog* frame = nullptr;
    int held = 0;
};

TEST_F(DemoSecondGames, EveryDifficultyOfEachGameIsWonByPlayingAsItsTutorialSays) {
    for (const DemoSecondCase& game : kDemoSecondCases) {
        const std::vector<std::string> difficulties = Difficulties(game.table);
        EXPECT_FALSE(difficulties.empty()) << game.table << " has no variations";
        for (const std::string& difficulty : difficulties) {
            SCOPED_TRACE(std::string(game.id) + " " + difficulty);
            ASSERT_NE(Open(game.id, difficulty), nullptr);
            ASSERT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
            DemoWin::SecondWinners().at(game.id)(*frame, *this);
            EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
            EXPECT_TRUE(frame->WasSuccess());
            CloseNow();
        }
    }
}

// The cuff lets go as soon as the needle passes 8.5 radians, and a squeeze
// that crosses that mark may stop just beyond it: a reading above it is
// passed on some plays and not on others, and one at rest never.
TEST_F(DemoSecondGames, EveryBloodPressureReadingLiesBetweenRestAndWhereTheCuffLetsGo) {
    const double restDegrees = 180.0;
    const double letsGoDegrees = 8.5 * 180.0 / 3.14159265358979;
    const KX::LuaVar variations = Variations("BloodPressure");
    ASSERT_TRUE(variations.IsTable());
    for (int i = 1; i <= variations.GetLength(); ++i) {
        const KX::LuaVar points = variations.Get(i).Get("points");
        ASSERT_TRUE(points.IsTable());
        for (int p = 1; p <= points.GetLength(); ++p) {
            SCOPED_TRACE(std::to_string(i) + ": " + std::to_string(p));
            EXPECT_GT(points.Get(p).AsNumber(), restDegrees);
            EXPECT_LT(points.Get(p).AsNumber(), letsGoDegrees);
        }
    }
}

// A player squeezes the bulb about once a second, as the players who tried
// it did, seen at 20 frames a second: pumping the needle past the top and
// letting the cuff go leave more than half of every variation's time for
// reading the numbers and keying them in.
TEST_F(DemoSecondGames, AtAPersonsPacePumpingAndLettingGoLeaveMostOfTheBloodPressureTime) {
    constexpr int kSqueezeEveryMs = 1000;
    for (const std::string& difficulty : Difficulties("BloodPressure")) {
        SCOPED_TRACE(difficulty);
        ASSERT_NE(Open("bloodpressure", difficulty), nullptr);
        auto* game = dynamic_cast<BloodPressure*>(frame->GetMinigame());
        ASSERT_NE(game, nullptr);
        const KX::Sprite* pump = game->GetPump();
        const KX::Pointf bulb(pump->GetX(), pump->GetY());
        int sinceSqueeze = kSqueezeEveryMs;
        while (frame->GetState() == MinigameDialog::kStateRunning && game->GetPhase() != BloodPressure::kPhaseRest) {
            if (game->GetPhase() == BloodPressure::kPhasePumping && sinceSqueeze >= kSqueezeEveryMs) {
                Press(bulb);
                Release(bulb);
                sinceSqueeze = 0;
            }
            PlayAtPersonsPace();
            sinceSqueeze += kPersonFrameMs;
        }
        EXPECT_EQ(game->GetPhase(), BloodPressure::kPhaseRest);
        EXPECT_LT(frame->GetElapsed() * 2, frame->GetDuration())
            << frame->GetElapsed() << " of " << frame->GetDuration() << " ms";
        CloseNow();
    }
}

// Each twitch of the gauge as the cuff lets go shakes the dial off its rest,
// and the dial stands at its rest again once the shake is over, not askew
// until the next twitch.
TEST_F(DemoSecondGames, TheBloodPressureGaugesTwitchShakesTheDialAndLeavesItAtRest) {
    ASSERT_NE(Open("bloodpressure", "easy"), nullptr);
    auto* game = dynamic_cast<BloodPressure*>(frame->GetMinigame());
    ASSERT_NE(game, nullptr);
    KX::Sprite* gauge = game->GetGauge();
    Draw(Scene());
    const DemoDraw::ScreenRect rest = DemoDraw::ScreenPlaceOf(gauge);
    const KX::Sprite* pump = game->GetPump();
    for (int squeeze = 0; squeeze < 40 && game->GetPhase() == BloodPressure::kPhasePumping; ++squeeze) {
        Press(KX::Pointf(pump->GetX(), pump->GetY()));
        Release(KX::Pointf(pump->GetX(), pump->GetY()));
        for (int i = 0; i < 4; ++i) PlayAtPersonsPace();
    }
    ASSERT_EQ(game->GetPhase(), BloodPressure::kPhaseRelease);
    // The first twitch, from its first frame off rest to its shake's end.
    bool twitched = false;
    int framesSinceTwitch = 0;
    for (int i = 0; i < 400 && game->GetPhase() == BloodPressure::kPhaseRelease; ++i) {
        PlayAtPersonsPace();
        Draw(Scene());
        const DemoDraw::ScreenRect now = DemoDraw::ScreenPlaceOf(gauge);
        const float off = std::max(std::fabs(now.left - rest.left), std::fabs(now.top - rest.top));
        if (off >= 1.0f) twitched = true;
        if (twitched && ++framesSinceTwitch * kPersonFrameMs > 500) break;
    }
    ASSERT_TRUE(twitched) << "the dial never left its rest";
    const DemoDraw::ScreenRect after = DemoDraw::ScreenPlaceOf(gauge);
    EXPECT_NEAR(after.left, rest.left, 0.01f);
    EXPECT_NEAR(after.top, rest.top, 0.01f);
    CloseNow();
}

// The needle turned to a number's reading points at that number on the dial
// as drawn: the dial's numbers run the way the needle turns.
TEST_F(DemoSecondGames, TheBloodPressureNeedlePointsAtTheNumberOfItsReading) {
    ASSERT_NE(Open("bloodpressure", "easy"), nullptr);
    auto* game = dynamic_cast<BloodPressure*>(frame->GetMinigame());
    ASSERT_NE(game, nullptr);
    const DemoDraw::ScreenRect dial = DemoDraw::ScreenPlaceOf(game->GetGauge());
    const float cx = dial.MiddleX();
    const float cy = dial.MiddleY();
    const float radius = (dial.right - dial.left) / 440.0f * 120.0f;
    for (int number : {1, 3, 6, 9}) {
        SCOPED_TRACE(number);
        const float degrees = 180.0f + 33.0f * static_cast<float>(number);
        game->GetNeedle()->SetRotation(degrees * 3.1415927f / 180.0f);
        Draw(Scene());
        // Clockwise from straight up on the screen, as the numbers are drawn.
        const float a = degrees * 3.1415927f / 180.0f;
        const DemoDraw::Rgb along = At(cx + radius * std::sin(a), cy - radius * std::cos(a));
        const DemoDraw::Rgb mirrored = At(cx - radius * std::sin(a), cy - radius * std::cos(a));
        EXPECT_TRUE(Near(along, 0xC62828, 40)) << std::hex << along;
        EXPECT_FALSE(Near(mirrored, 0xC62828, 40)) << std::hex << mirrored;
    }
    CloseNow();
}

// Every circle of every lung variation is drawn on a lung: the ring around
// it, just outside its dashes, is the lung's pink, never the skin beside it.
TEST_F(DemoSecondGames, EveryLungCircleLiesOnALung) {
    constexpr DemoDraw::Rgb kLung = 0xF3A5A5;
    for (const std::string& difficulty : Difficulties("Lung")) {
        SCOPED_TRACE(difficulty);
        ASSERT_NE(Open("lung", difficulty), nullptr);
        auto* game = dynamic_cast<Lung*>(frame->GetMinigame());
        ASSERT_NE(game, nullptr);
        for (int id = 0; id < game->GetCircleCount(); ++id) game->GetCircle(id)->SetVisible(false);
        Draw(Scene());
        for (int id = 0; id < game->GetCircleCount(); ++id) {
            SCOPED_TRACE(id);
            const DemoDraw::ScreenRect place = DemoDraw::ScreenPlaceOf(game->GetCircle(id));
            const float r = (place.right - place.left) / 2.0f;
            int off = 0;
            for (int step = 0; step < 24; ++step) {
                const float a = static_cast<float>(step) * 3.1415927f / 12.0f;
                if (!Near(At(place.MiddleX() + r * std::cos(a), place.MiddleY() + r * std::sin(a)), kLung, 24)) ++off;
            }
            EXPECT_EQ(off, 0) << "of 24 points around the circle";
        }
        CloseNow();
    }
}

}  // namespace
