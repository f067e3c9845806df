// The demo's blood pressure, lung, serum, sore spot, x-ray and yoga games in
// a real window with their own pictures and tables: every difficulty a
// table has is won by a player who does what its tutorial page says,
// through input as the window sends it.

#include <gtest/gtest.h>

#include <algorithm>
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

    static constexpr int kFrameMs = 16;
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

}  // namespace
