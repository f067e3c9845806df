#include "source/dialogs/MinigameDialog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/widgets/Label.h"
#include "source/game/profile/MazTrophyManager.h"
#include "tests/source/minigames/MinigameTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using MinigameTest::MinigameFixture;

TEST(MinigameDialog, OnlyTheTwelveMinigameIdsAreMinigames) {
    for (const char* id : {"sorespot", "bloodpressure", "xray", "germmatch", "bandaid", "removal", "serummatch",
                           "ultrasound", "vitamin", "lung", "yoga", "laser"})
        EXPECT_TRUE(MinigameDialog::IsMinigameId(KX::utf8string(id))) << id;
    for (const char* id : {"", "#xray", "Xray", "xray2", "character", "water"})
        EXPECT_FALSE(MinigameDialog::IsMinigameId(KX::utf8string(id))) << id;
}

class MinigameFrame : public MinigameFixture {
protected:
    int Kept(MinigameDialog* frame) {
        int kept = 0;
        for (const auto& heart : frame->GetHearts()) kept += heart->GetFrame() == 1 ? 1 : 0;
        return kept;
    }
};

TEST_F(MinigameFrame, PlayHoldsTheShiftAndClosingGivesItAllBack) {
    const int pausesBefore = shift->GetPauseCount();
    shift->SetTimerActive(true);
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetName(), "MINIGAME_g");
    EXPECT_EQ(frame->GetExtraText(), "tool");
    EXPECT_EQ(frame->GetDescriptionName(), "easy");
    ASSERT_NE(frame->GetMinigame(), nullptr);
    const KX::KXVector<float>& times = frame->GetTimeValues();
    ASSERT_EQ(times.Count(), 4);
    EXPECT_FLOAT_EQ(times[0], 30000.0f);
    EXPECT_FLOAT_EQ(times[1], 20000.0f);
    EXPECT_FLOAT_EQ(times[2], 10000.0f);
    EXPECT_FLOAT_EQ(times[3], 0.0f);
    EXPECT_EQ(frame->GetDuration(), 30000);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
    EXPECT_EQ(frame->GetMinigame()->GetId(), "bandaid");
    // The frame's pause and the game's.
    EXPECT_EQ(shift->GetPauseCount(), pausesBefore + 2);
    EXPECT_FALSE(shift->IsTimerActive());
    EXPECT_TRUE(world.App().GetInputHandler()->continuousMouseMove);
    frame->Tick(100);
    frame->DoneCloseMinigame();
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
    EXPECT_EQ(shift->GetPauseCount(), pausesBefore);
    EXPECT_TRUE(shift->IsTimerActive());
    EXPECT_FALSE(world.App().GetInputHandler()->continuousMouseMove);
    // Closing twice gives nothing back twice.
    frame->DoneCloseMinigame();
    EXPECT_EQ(shift->GetPauseCount(), pausesBefore);
}

TEST_F(MinigameFrame, AStoppedShiftClockStaysStoppedAfterTheGame) {
    shift->SetTimerActive(false);
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    frame->DoneCloseMinigame();
    EXPECT_FALSE(shift->IsTimerActive());
}

TEST_F(MinigameFrame, HeartsAreLostAsTimePassesAndTheFrameClosesTwoTicksAfterTheEnd) {
    world.Run("Bandaid.variations[1].hearts = { 10000, 7000, 4000, 1000 } Bandaid.variations[3] = nil");
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetTimeValues().Count(), 5);
    CmTest::SoundRecorder sounds;
    int lostAt[3] = {0, 0, 0};
    int elapsed = 0;
    while (frame->GetState() == MinigameDialog::kStateRunning && elapsed < 20000) {
        frame->Tick(100);
        elapsed += 100;
        for (int i = 0; i < 3; ++i)
            if (!lostAt[i] && frame->GetHearts()[i]->GetFrame() == 0) lostAt[i] = elapsed;
    }
    EXPECT_EQ(lostAt[0], 3000);
    EXPECT_EQ(lostAt[1], 6000);
    EXPECT_EQ(lostAt[2], 9000);
    EXPECT_EQ(elapsed, 10000);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
    EXPECT_FALSE(frame->WasSuccess());
    EXPECT_EQ(std::count(sounds.asked.begin(), sounds.asked.end(), "minigame_unsuccessful"), 1);
    const int scoreBefore = shift->GetScore().GetValue();
    frame->Tick(100);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
    frame->Tick(100);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
    EXPECT_EQ(group->gained, 0);
    EXPECT_EQ(shift->GetScore().GetValue(), scoreBefore);
}

TEST_F(MinigameFrame, APressAfterTheEndClosesTheFrameAtOnce) {
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    frame->Tick(100);
    frame->EndMinigame(false);
    frame->Tick(100);
    Press(5.0f, 5.0f);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
}

TEST_F(MinigameFrame, AWonGameWithThreeHeartsPaysTheGroupAndCountsOnce) {
    group->SetMood(5);
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    frame->Tick(100);
    EXPECT_EQ(Kept(frame), 3);
    const int scoreBefore = shift->GetScore().GetValue();
    frame->EndMinigame(true);
    // A second result does not overturn the first.
    CmTest::SoundRecorder sounds;
    frame->EndMinigame(false);
    EXPECT_TRUE(sounds.asked.empty());
    EXPECT_TRUE(frame->WasSuccess());
    frame->DoneCloseMinigame();
    EXPECT_EQ(group->gained, 3);
    // 12.9 points a heart are 12.
    EXPECT_EQ(shift->GetScore().GetValue(), scoreBefore + 36);
    EXPECT_EQ(group->GetStateTimer().GetDuration(), 0);
    const KX::LuaVar won = Player()->GetTrophyMinigames();
    ASSERT_TRUE(won.IsTable());
    EXPECT_EQ(won.GetLength(), 1);
    EXPECT_EQ(won.Get(1).AsString(), "bandaid");
    // Again: the list keeps one entry.
    Scene()->RemoveDialog(KX::SmartPtr<KX::Dialog>(frame));
    frame = Open();
    ASSERT_NE(frame, nullptr);
    frame->EndMinigame(true);
    frame->DoneCloseMinigame();
    EXPECT_EQ(Player()->GetTrophyMinigames().GetLength(), 1);
}

TEST_F(MinigameFrame, AGroupInTheBestMoodGetsNoHeartsButTheScore) {
    group->SetMood(8);
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    const int scoreBefore = shift->GetScore().GetValue();
    frame->EndMinigame(true);
    frame->DoneCloseMinigame();
    EXPECT_EQ(group->calls, 0);
    EXPECT_EQ(shift->GetScore().GetValue(), scoreBefore + 36);
}

class MinigameFirstPlay : public MinigameFrame {
protected:
    bool TutorialSeen() const override { return false; }
};

TEST_F(MinigameFirstPlay, TheTutorialShowsWithTheBarStillUntilItCloses) {
    world.Run("Bandaid.variations[2] = nil Bandaid.variations[3] = nil");
    Picture("bandaid_tutorial:minigames", 2730, 1536);
    ASSERT_TRUE(Player()->IsNewMinigameTutorial(KX::utf8string("bandaid")));
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    Minigame* game = frame->GetMinigame();
    frame->Tick(100);  // decides: the page is due
    EXPECT_EQ(game->GetTutorialPhase(), Minigame::kTutorialShowing);
    frame->Tick(100);  // builds it
    EXPECT_TRUE(frame->IsTutorialBuilt());
    EXPECT_FALSE(frame->IsMinigameActive());
    // The title and the three texts, in colours that are not see-through.
    ASSERT_NE(frame->GetTutorialPage(), nullptr);
    int labels = 0;
    for (KX::GameNode* child = frame->GetTutorialPage()->GetFirstChild(); child; child = child->GetNextSibling()) {
        auto* label = dynamic_cast<KX::Label*>(child);
        if (!label) continue;
        ++labels;
        EXPECT_FLOAT_EQ(label->GetLayerColor(0).alpha, 1.0f);
    }
    EXPECT_EQ(labels, 4);
    const int elapsed = frame->GetElapsed();
    // A bandaid press while the page is up does nothing.
    Bandaid* bandaid = dynamic_cast<Bandaid*>(game);
    bandaid->OnClick(0);
    EXPECT_EQ(bandaid->GetHeld(), -1);
    Release(5.0f, 5.0f);
    frame->Tick(100);
    EXPECT_EQ(game->GetTutorialPhase(), Minigame::kTutorialFirstPlay);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
    for (int i = 0; i < 10; ++i) frame->Tick(100);
    EXPECT_EQ(frame->GetElapsed(), elapsed);
    frame->EndMinigame(true);
    EXPECT_FALSE(Player()->IsNewMinigameTutorial(KX::utf8string("bandaid")));
}

TEST_F(MinigameFirstPlay, AMissingTutorialPictureIsLoggedAndPlayGoesOnTimed) {
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    KX::TestSupport::LogCapture log;
    frame->Tick(100);
    frame->Tick(100);
    EXPECT_TRUE(log.Contains("Tutorial image missgin, expects : \"bandaid_tutorial:minigames\""));
    EXPECT_EQ(frame->GetMinigame()->GetTutorialPhase(), Minigame::kTutorialPlaying);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
}

TEST_F(MinigameFrame, ThePauseMenuFreezesTheGameAndTheTimeBar) {
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    frame->Tick(100);
    const int elapsed = frame->GetElapsed();
    world.Run("dialogs.main_menu = { class = 'MazDialog', name = 'main_menu' }");
    KX::SmartPtr<KX::Dialog> menu = Scene()->CreateDialog(KX::utf8string("main_menu"));
    ASSERT_TRUE(menu);
    frame->Tick(100);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStatePaused);
    EXPECT_EQ(frame->GetElapsed(), elapsed);
    Scene()->RemoveDialog(menu);
    frame->Tick(100);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
    EXPECT_EQ(frame->GetElapsed(), elapsed + 100);
}

TEST_F(MinigameFrame, CheckboxesSitAlongTheBarAndOnlyTheMadeOnesCheck) {
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    frame->CreateCheckboxes(0);
    EXPECT_EQ(frame->GetCheckboxes().Count(), 0);
    frame->CreateCheckboxes(3);
    ASSERT_EQ(frame->GetCheckboxes().Count(), 3);
    const KX::Sprite* fill = frame->GetTimeBarFill();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(frame->GetCheckboxes()[i]->GetX(), fill->GetX() + 108.0f * i);
        EXPECT_FLOAT_EQ(frame->GetCheckboxes()[i]->GetY(), fill->GetY() + 160.0f);
    }
    for (int index : {0, 4, -1}) frame->CheckCheckbox(index);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame->GetCheckboxes()[i]->GetFrame(), 0);
    frame->CheckCheckbox(3);
    EXPECT_EQ(frame->GetCheckboxes()[2]->GetFrame(), 1);
}

TEST_F(MinigameFrame, OnlyMinigameIdsOpenAFrameAndOnlyOnceANameIsOpen) {
    EXPECT_FALSE(OpenMinigameForGroup(KX::utf8string("MINIGAME"), group, KX::utf8string("splint"), Scene(),
                                      KX::utf8string("easy"), KX::utf8string()));
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Open(), nullptr);
    // A station's frame is named without a group.
    KX::SmartPtr<MinigameDialog> station = MinigameDialog::CreateForMinigame(
        KX::utf8string("bandaid"), KX::utf8string("easy"), KX::utf8string("MINIGAME"), Scene());
    ASSERT_TRUE(station);
    EXPECT_EQ(station->GetName(), "MINIGAME");
}

TEST_F(MinigameFrame, AGameThatCannotBeMadeClosesItsFrameAndFreesTheShift) {
    const int pausesBefore = shift->GetPauseCount();
    world.Run("Bandaid.variations = {}");
    KX::TestSupport::LogCapture log;
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetMinigame(), nullptr);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
    EXPECT_EQ(shift->GetPauseCount(), pausesBefore);
    EXPECT_TRUE(log.Contains("no variations"));
}

}  // namespace
