/*
 * Plays a minigame's frame from opening to close in a scripted test world and checks what it does
 * to the shift, the patient group and the player. The usual path is Open, some Tick calls of 100
 * ms that run down the time bar and the hearts, EndMinigame with a result, then DoneCloseMinigame,
 * which pays out and lets the shift go on. The tests change the Lua tables, the group's mood or
 * the registered pictures before they open the frame, since it is built from them as it opens. The
 * tutorial page has phases of its own, stepped by Tick, and time stands still while it is up.
 */
#include "source/dialogs/MinigameDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/Fans_t.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/game/patients/Customer.h"
#include "source/game/profile/MazTrophyManager.h"
#include "tests/source/minigames/MinigameTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using MinigameTest::MinigameFixture;

// Ids are matched whole and by case: a leading sign, a capital or a trailing digit makes a known
// id unknown, and so does the empty string.
TEST(MinigameDialog, OnlyTheTwelveMinigameIdsAreMinigames) {
    for (const char* id : {"sorespot", "bloodpressure", "xray", "germmatch", "bandaid", "removal", "serummatch",
                           "ultrasound", "vitamin", "lung", "yoga", "laser"})
        EXPECT_TRUE(MinigameDialog::IsMinigameId(KX::utf8string(id))) << id;
    for (const char* id : {"", "#xray", "Xray", "xray2", "character", "water"})
        EXPECT_FALSE(MinigameDialog::IsMinigameId(KX::utf8string(id))) << id;
}

// Adds a count of hearts to the shared fixture, whose shift, group and open frame the tests below
// work on.
class MinigameFrame : public MinigameFixture {
protected:
    // A heart's picture tells its state: frame 1 is a heart still held, frame 0 a lost one. The
    // count is read from the sprites, so it checks what the player sees.
    int Kept(MinigameDialog* frame) {
        int kept = 0;
        for (const auto& heart : frame->GetHearts()) kept += heart->GetFrame() == 1 ? 1 : 0;
        return kept;
    }
};

// Opening takes three things from the shift and the input: two pauses, the running clock and the
// mouse's normal move mode. Closing has to return each of them once, or the shift would stay
// frozen or resume too early.
TEST_F(MinigameFrame, PlayHoldsTheShiftAndClosingGivesItAllBack) {
    const int pausesBefore = shift->GetPauseCount();
    shift->SetTimerActive(true);
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetName(), "MINIGAME_g");
    EXPECT_EQ(frame->GetExtraText(), "tool");
    EXPECT_EQ(frame->GetDescriptionName(), "easy");
    ASSERT_NE(frame->GetMinigame(), nullptr);
    // The first value is the time limit; the others are the times left at which a heart goes. With
    // 30000, 20000, 10000 and 0 the hearts are lost after 10, 20 and 30 seconds of play.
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
    // The clock was set running above, so its stop here is the frame's doing and its return after
    // closing shows that the earlier state was kept.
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

// The counterpart of the test above: the frame puts back the clock's state from before it opened,
// and does not simply start the clock when it closes.
TEST_F(MinigameFrame, AStoppedShiftClockStaysStoppedAfterTheGame) {
    shift->SetTimerActive(false);
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    frame->DoneCloseMinigame();
    EXPECT_FALSE(shift->IsTimerActive());
}

// Losing by time needs no call to EndMinigame: Tick finds the bar empty, ends the game as a
// failure and then counts down to the close.
TEST_F(MinigameFrame, HeartsAreLostAsTimePassesAndTheFrameClosesTwoTicksAfterTheEnd) {
    world.Run("Bandaid.variations[1].hearts = { 10000, 7000, 4000, 1000 } Bandaid.variations[3] = nil");
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    // The script lists four times and the frame holds five. The hearts go at the second, third and
    // fourth, so the first is lost at 10000 - 7000 = 3000 ms.
    ASSERT_EQ(frame->GetTimeValues().Count(), 5);
    CmTest::SoundRecorder sounds;
    // Zero means not lost yet, so the loop below notes just the first tick at which a heart shows
    // frame 0.
    int lostAt[3] = {0, 0, 0};
    int elapsed = 0;
    // The bound of 20000 ms, twice the time limit, keeps the loop from running on if the frame
    // fails to end.
    while (frame->GetState() == MinigameDialog::kStateRunning && elapsed < 20000) {
        frame->Tick(100);
        elapsed += 100;
        for (int i = 0; i < 3; ++i)
            if (!lostAt[i] && frame->GetHearts()[i]->GetFrame() == 0) lostAt[i] = elapsed;
    }
    EXPECT_EQ(lostAt[0], 3000);
    EXPECT_EQ(lostAt[1], 6000);
    EXPECT_EQ(lostAt[2], 9000);
    // The game ends at the 10000 ms limit, one second after the last heart went at 9000, so play
    // without hearts is still play.
    EXPECT_EQ(elapsed, 10000);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
    EXPECT_FALSE(frame->WasSuccess());
    EXPECT_EQ(std::count(sounds.asked.begin(), sounds.asked.end(), "minigame_unsuccessful"), 1);
    // Read after the end and before the close, because the close is where a score would be paid.
    // With no hearts left neither the group nor the score gains.
    const int scoreBefore = shift->GetScore().GetValue();
    frame->Tick(100);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
    frame->Tick(100);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
    EXPECT_EQ(group->gained, 0);
    EXPECT_EQ(shift->GetScore().GetValue(), scoreBefore);
}

// One tick after the end the frame is still waiting for its second, so the close seen here comes
// from the press.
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
    // Mood 5 leaves the group room to gain; at mood 8 it would get no hearts, as a later test
    // shows.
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

// The group's hearts depend on those left on the bar, the score on winning. A loss after 100 ms
// keeps three hearts, so the group gains 3 and the score stays.
TEST_F(MinigameFrame, ALostGameStillGivesTheHeartsLeftButNoScore) {
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    frame->Tick(100);
    const int scoreBefore = shift->GetScore().GetValue();
    frame->EndMinigame(false);
    frame->DoneCloseMinigame();
    EXPECT_EQ(group->gained, 3);
    EXPECT_EQ(shift->GetScore().GetValue(), scoreBefore);
    EXPECT_EQ(Player()->GetTrophyMinigames().GetLength(), 1) << "three hearts count, won or not";
}

TEST_F(MinigameFrame, TheTwelfthMinigameWonWithThreeHeartsAwardsTheirTrophy) {
    // Eleven ids go straight into the player's list. The one left out is bandaid, the game that
    // Open plays, so this win completes the twelve.
    for (const char* id : {"sorespot", "bloodpressure", "xray", "germmatch", "removal", "serummatch", "ultrasound",
                           "vitamin", "lung", "yoga", "laser"})
        Player()->AddTrophyMinigame(KX::utf8string(id));
    MazTrophyManager* trophies = Player()->GetTrophyManager();
    ASSERT_NE(trophies, nullptr);
    // The trophy that follows the list of won minigames: its progress is 11 once the ids above are
    // in.
    const int trophy = 9;
    ASSERT_EQ(trophies->GetProgress(trophy), 11);
    EXPECT_FALSE(trophies->GetTrophy(trophy)->IsAchieved(*Player()));
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    frame->Tick(100);
    frame->EndMinigame(true);
    frame->DoneCloseMinigame();
    EXPECT_TRUE(trophies->GetTrophy(trophy)->IsAchieved(*Player()));
}

// The group is not called at all when its mood is already 8, yet the win still pays 3 * 12 = 36
// points. The hearts are counted from the frame, not from what the group could take.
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

// Leaves the tutorial unseen for the player, so the first tick finds the page due instead of
// starting timed play.
class MinigameFirstPlay : public MinigameFrame {
protected:
    bool TutorialSeen() const override { return false; }
};

TEST_F(MinigameFirstPlay, TheTutorialShowsWithTheBarStillUntilItCloses) {
    world.Run("Bandaid.variations[2] = nil Bandaid.variations[3] = nil");
    // The page needs this picture. Without it the tutorial is skipped, which the next test relies
    // on.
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
    // Taken with the page up and compared again after the page has closed and ten more ticks have
    // passed: a first play is untimed, so not one of them may count.
    const int elapsed = frame->GetElapsed();
    // A bandaid press while the page is up does nothing.
    Bandaid* bandaid = dynamic_cast<Bandaid*>(game);
    // Called straight on the game, past the page that would take the pointer, so the game itself
    // has to refuse it. Held stays at -1, which stands for no bandaid in hand.
    bandaid->OnClick(0);
    EXPECT_EQ(bandaid->GetHeld(), -1);
    // The release asks for the page to close; the phase changes in the tick that follows.
    Release(5.0f, 5.0f);
    frame->Tick(100);
    EXPECT_EQ(game->GetTutorialPhase(), Minigame::kTutorialFirstPlay);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
    for (int i = 0; i < 10; ++i) frame->Tick(100);
    EXPECT_EQ(frame->GetElapsed(), elapsed);
    frame->EndMinigame(true);
    EXPECT_FALSE(Player()->IsNewMinigameTutorial(KX::utf8string("bandaid")));
}

// No tutorial picture is registered here. The frame then gives up the page and goes to the normal
// playing phase, not to the untimed first play.
TEST_F(MinigameFirstPlay, AMissingTutorialPictureIsLoggedAndPlayGoesOnTimed) {
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    KX::TestSupport::LogCapture log;
    frame->Tick(100);
    frame->Tick(100);
    // Matched letter for letter against the logged text, quotes around the picture's name
    // included.
    EXPECT_TRUE(log.Contains("Tutorial image missgin, expects : \"bandaid_tutorial:minigames\""));
    EXPECT_EQ(frame->GetMinigame()->GetTutorialPhase(), Minigame::kTutorialPlaying);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
    // Never shown, the page is still due the next time.
    frame->EndMinigame(true);
    EXPECT_TRUE(Player()->IsNewMinigameTutorial(KX::utf8string("bandaid")));
}

// Here the tutorial counts as seen, so the first tick goes straight to timed play and the page
// comes up by the button alone.
TEST_F(MinigameFrame, TheTutorialButtonPausesPlayForThePageAndTimedPlayGoesOnAfterIt) {
    Picture("bandaid_tutorial:minigames", 2730, 1536);
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    Minigame* game = frame->GetMinigame();
    frame->Tick(100);
    ASSERT_EQ(game->GetTutorialPhase(), Minigame::kTutorialPlaying);
    const int elapsed = frame->GetElapsed();
    CmTest::SoundRecorder sounds;
    auto* button = frame->FindChild<KX::Button>(KX::utf8string("tutorial_button"), true);
    ASSERT_NE(button, nullptr);
    button->Click();
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStatePaused);
    EXPECT_EQ(game->GetTutorialPhase(), Minigame::kTutorialShowing);
    EXPECT_EQ(std::count(sounds.asked.begin(), sounds.asked.end(), "button"), 1);
    // One tick is enough to build the page, since the click has already set the showing phase; a
    // first play needs a tick before that to decide.
    frame->Tick(100);
    EXPECT_TRUE(frame->IsTutorialBuilt());
    EXPECT_EQ(frame->GetElapsed(), elapsed);
    Release(5.0f, 5.0f);
    frame->Tick(100);
    // Not a first play: the time bar runs again.
    EXPECT_EQ(game->GetTutorialPhase(), Minigame::kTutorialPlaying);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
    // The tick that took the page down counted no time. This one does, so the total is exactly 100
    // ms more than before the click.
    frame->Tick(100);
    EXPECT_EQ(frame->GetElapsed(), elapsed + 100);
}

// The fill 1000 wide at x 100; a time limit of 30 s with hearts lost when
// 20 s, 10 s and nothing remain.
TEST_F(MinigameFrame, TheTimeBarShrinksTowardItsLeftAndItsFillShowsTheHeartsLost) {
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    KX::Sprite* fill = frame->GetTimeBarFill();
    ASSERT_NE(fill, nullptr);
    struct Step {
        // Game time at which to look, counted from the opening and not from the step before.
        int toMs;
        // Hearts gone by then, which is also the fill's frame. At 12000 ms 18000 remain, below
        // 20000 but above 10000, so one is lost.
        int lost;
    } const steps[] = {{3000, 0}, {12000, 1}, {24000, 2}};
    int at = 0;
    for (const Step& step : steps) {
        while (at < step.toMs) {
            frame->Tick(100);
            at += 100;
        }
        SCOPED_TRACE(at);
        const auto& clip = fill->GetClipShape();
        ASSERT_TRUE(clip);
        const KX::Rectf shown = clip->GetBounds();
        // The visible part keeps 4 units clear at both ends of the fill: it starts at 100 + 4 and
        // is 1000 - 8 = 992 wide when full. At 12000 of 30000 ms it shows 0.6 * 992 = 595.2. Its
        // left edge stays put while the right one moves.
        EXPECT_FLOAT_EQ(shown.x, 104.0f);
        EXPECT_NEAR(shown.width, (1.0f - at / 30000.0f) * 992.0f, 0.01f);
        EXPECT_EQ(fill->GetFrame(), step.lost);
    }
}

TEST_F(MinigameFrame, ShieldsLeftShowTheGroupsMood) {
    world.Run(R"(
        for i = 1, 3 do
            table.insert(dialogs.minigame.children, { class = 'Sprite', name = 'shield' .. i })
            table.insert(dialogs.minigame.children, { class = 'Sprite', name = 'shieldD' .. i })
        end
    )");
    // Shield i counts as depleted from mood i - 1 on: mood 0 shows the first, mood 1 the first
    // two, mood 2 and above all three. The mood is set before Open, because the shields are read
    // without a tick in between.
    for (int mood : {0, 1, 2, 8}) {
        SCOPED_TRACE(mood);
        group->SetMood(mood);
        MinigameDialog* frame = Open();
        ASSERT_NE(frame, nullptr);
        for (int i = 1; i <= 3; ++i) {
            auto* depleted =
                frame->FindChild<KX::Sprite>(KX::utf8string(("shieldD" + std::to_string(i)).c_str()), true);
            ASSERT_NE(depleted, nullptr);
            EXPECT_EQ(depleted->IsVisible(), mood >= i - 1) << i;
        }
        // Frees the name for the next mood's frame; while this one was open, Open would return
        // null.
        CloseNow(frame);
    }
}

// The header's text comes from the game's own key. The message's height is added to the frame's,
// and the skip button moves down by the same amount.
TEST_F(MinigameFrame, TheHeaderNamesTheGameAndTheFrameGrowsByItsMessage) {
    world.Run(R"(
        texts.BANDAID_HEADER = 'Bandaging'
        for _, child in ipairs(dialogs.minigame.children) do
            if child.name == 'message' then child.height = 90 end
            if child.name == 'skip_minigame' then child.y = 600 end
        end
    )");
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    auto* header = frame->FindChild<KX::Label>(KX::utf8string("header"), true);
    auto* message = frame->FindChild<KX::Label>(KX::utf8string("message"), true);
    ASSERT_NE(message, nullptr);
    auto* skip = frame->FindChild<KX::Button>(KX::utf8string("skip_minigame"), true);
    ASSERT_NE(skip, nullptr);
    ASSERT_TRUE(header && message && skip);
    EXPECT_EQ(header->GetText(), "Bandaging");
    // Measured as drawn, with the label's scale, and not taken as the 90 set in the script.
    const float grown = message->GetHeight() * message->GetScaleY();
    // With nothing grown, the two checks below would pass without testing any shift.
    ASSERT_GT(grown, 0.0f);
    EXPECT_FLOAT_EQ(frame->GetHeight(), 1536.0f + grown);
    EXPECT_FLOAT_EQ(skip->GetY(), 600.0f + grown);
}

TEST_F(MinigameFrame, AnswerMarksPopWhereTheyAreAskedForAndGoAfterTheirLifetime) {
    MinigameDialog* frame = Open();
    ASSERT_NE(frame, nullptr);
    frame->Tick(100);
    CmTest::SoundRecorder sounds;
    // The angle is given in degrees and kept in radians, so 90 becomes 1.5707963. The last
    // argument asks for the sound: the second call passes false and adds none to the recorder.
    frame->ShowAnswerMark(300.0f, 200.0f, true, 500, nullptr, 90.0f, true);
    frame->ShowAnswerMark(700.0f, 250.0f, false, 1000, nullptr, 0.0f, false);
    auto* right = frame->FindChild<KX::Sprite>(KX::utf8string("right_mark"), true);
    auto* wrong = frame->FindChild<KX::Sprite>(KX::utf8string("wrong_mark"), true);
    ASSERT_NE(wrong, nullptr);
    ASSERT_TRUE(right && wrong);
    EXPECT_EQ(right->GetLocation(), KX::Pointf(300.0f, 200.0f));
    EXPECT_EQ(wrong->GetLocation(), KX::Pointf(700.0f, 250.0f));
    EXPECT_FLOAT_EQ(right->GetWidth(), 150.0f);
    EXPECT_FLOAT_EQ(right->GetHeight(), 119.0f);
    EXPECT_NEAR(right->GetRotation(), 1.5707963f, 1e-5);
    EXPECT_EQ(sounds.asked, std::vector<std::string>{"minigame_correct"});
    // Holds both marks, so that they can still be asked about after the frame has let them go.
    KX::SmartPtr<KX::Sprite> keepRight(right), keepWrong(wrong);
    // After 700 ms the mark given 500 ms is gone and the one given 1000 stays; 500 ms more bring
    // the total to 1200 and end that one too.
    for (int ms = 0; ms < 700; ms += 100) frame->Tick(100);
    EXPECT_TRUE(keepRight->IsObsolete());
    EXPECT_FALSE(keepWrong->IsObsolete());
    for (int ms = 0; ms < 500; ms += 100) frame->Tick(100);
    EXPECT_TRUE(keepWrong->IsObsolete());
}

TEST_F(MinigameFrame, ThePortraitShowsThePatientOrAtTheStationTheHero) {
    world.Run(R"(
        texts.elder = 'Elder'
        texts.csi_specialist = 'Specialist'
        texts.quenby = 'Quenby'
        table.insert(dialogs.minigame.children, { class = 'Sprite', name = 'portrain_icon' })
        table.insert(dialogs.minigame.children, { class = 'Label', name = 'portrait_name' })
    )");
    const std::shared_ptr<KX::Image> tag = Picture("ID_tagDefault:minigames", 64, 64);
    struct Case {
        // The patient's base animation, or null for a station's frame, which has no group. The
        // picture's name is the base without its customer- prefix, with the gender added:
        // customer-elder gives elder_female.
        const char* base;
        const char* picture;
        const char* name;
    } const cases[] = {
        {"customer-elder", "elder_female:minigames", "Elder"},
        {"customer-lab_scientist_2", "lab_scientist_2_female:minigames", "Specialist"},
        {nullptr, "nurse_velmira:minigames", "Quenby"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // Registered before the frame is made, because the portrait is chosen while the frame is
        // built.
        const std::shared_ptr<KX::Image> picture = Picture(c.picture, 80, 80);
        MinigameDialog* frame = nullptr;
        KX::SmartPtr<MinigameDialog> station;
        if (c.base) {
            Customer* patient = group->GetMainCustomer();
            ASSERT_NE(patient, nullptr);
            patient->SetBaseAnimation(KX::utf8string(c.base));
            patient->SetAppearance(KX::utf8string("gender"), KX::utf8string("female"), 0);
            frame = Open();
        } else {
            station = MinigameDialog::CreateForMinigame(KX::utf8string("bandaid"), KX::utf8string("easy"),
                                                        KX::utf8string("MINIGAME"), Scene());
            frame = station.Get();
        }
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->FindChild<KX::Sprite>(KX::utf8string("portrain_icon"), true), nullptr);
        EXPECT_EQ(frame->FindChild<KX::Sprite>(KX::utf8string("portrain_icon"), true)->GetImage(), picture);
        ASSERT_NE(frame->FindChild<KX::Label>(KX::utf8string("portrait_name"), true), nullptr);
        EXPECT_EQ(frame->FindChild<KX::Label>(KX::utf8string("portrait_name"), true)->GetText(), c.name);
        KX::Sprite* portrait = frame->GetPortrait();
        EXPECT_EQ(portrait->GetImage(), tag);
        // The portrait keeps a size of 200 by 150 although the tag picture put into it is 64 by
        // 64.
        EXPECT_FLOAT_EQ(portrait->GetWidth(), 200.0f);
        EXPECT_FLOAT_EQ(portrait->GetHeight(), 150.0f);
        if (c.base)
            CloseNow(frame);
        else
            Scene()->RemoveDialog(KX::SmartPtr<KX::Dialog>(frame));
    }
}

// The frame finds the menu in its own Tick, so the pause shows after the next tick and not as the
// menu opens. Once the menu is removed, a single tick both resumes play and counts its 100 ms.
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
        // The boxes start at the fill's left edge, 108 units apart, so the third stands 216 to the
        // right, and they sit 160 below the fill's top.
        EXPECT_FLOAT_EQ(frame->GetCheckboxes()[i]->GetX(), fill->GetX() + 108.0f * i);
        EXPECT_FLOAT_EQ(frame->GetCheckboxes()[i]->GetY(), fill->GetY() + 160.0f);
    }
    // Boxes are numbered from 1 here, while the list starts at 0. With three boxes, 0, 4 and -1
    // are out of range and change nothing; 3 checks the list's last entry.
    for (int index : {0, 4, -1}) frame->CheckCheckbox(index);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame->GetCheckboxes()[i]->GetFrame(), 0);
    frame->CheckCheckbox(3);
    EXPECT_EQ(frame->GetCheckboxes()[2]->GetFrame(), 1);
}

TEST_F(MinigameFrame, OnlyMinigameIdsOpenAFrameAndOnlyOnceANameIsOpen) {
    // An id outside the twelve opens nothing, even with a valid group and scene.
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

// The frame opens even though its game cannot be made, then closes itself at once. Callers thus
// get a frame whose game is null and which no longer holds the shift's pauses.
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
