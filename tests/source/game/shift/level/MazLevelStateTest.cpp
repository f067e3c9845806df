/*
 * The level's state queries, time factor, star display and input rules are checked on bare levels,
 * without playing a shift. A probe subclass writes the protected members directly, so each test
 * can combine a state, story, closed shift and gameplay flag freely. The plain tests need just a
 * started world. The input tests also need an active scene, because the open dialogs of that scene
 * help decide whether input is allowed.
 */
#include <gtest/gtest.h>

#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/widgets/Dialog.h"
#include "source/cm/actors/Character.h"
#include "source/game/challenges/BonusManager.h"
#include "source/game/products/Tray.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/MenuChooser.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

// A level whose story counter and gameplay flag a test sets by hand.
class ProbeLevel : public MazLevel {
public:
    // A counter rather than a flag; the tests use 0 for no story and 1 for a running one.
    void SetStoryCounter(int count) { m_StoryCounter = count; }
    void SetGamePlayLevel(bool gameplay) { m_IsGamePlayLevel = gameplay; }
    // The level's list takes ownership, so a test may pass a new tray and keep using the raw
    // pointer while the level lives.
    void PushTray(Tray* tray) { m_Trays.PushBack(KX::SmartPtr<Tray>(tray)); }
    void SetFader(const std::shared_ptr<KX::ModifierAlpha>& fader) { m_TimeFactorFader = fader; }
    // Only the first star's label is filled; the others stay unset, so showing and hiding has to
    // cope with a partly filled array.
    void SetStarBar(KX::Sprite* label, KX::Sprite* bar) {
        m_StarScoreLabels[0] = label;
        m_ScoreBar = bar;
    }
};

// A tray that covers the left half of the screen.
class LeftTray : public Tray {
public:
    // The height is ignored, so x alone decides whether the mouse is over the tray.
    bool IsInside(float x, float) override { return x < 50.0f; }
};

// The expected answers for one state. The playing column is only a starting point, which the test
// combines with the story and the closed shift; running, active, chooser and finishing depend on
// the state alone.
struct StateRow {
    int32_t state;
    bool playing;  // with no story running and the shift not closed
    bool running;
    bool active;
    bool chooser;
    bool finishing;
};

// The columns do not move together. PreShift and Starting are running but not yet active,
// CharactersLeaving is playing but no longer running, and ChallengeFailed is running and active
// without counting as finishing.
constexpr StateRow kStates[] = {
    {ShiftState::None, false, false, false, false, false},
    {ShiftState::Chooser, false, false, true, true, false},
    {ShiftState::PreShift, false, true, false, false, false},
    {ShiftState::Starting, false, true, false, false, false},
    {ShiftState::Running, true, true, true, false, false},
    {ShiftState::EndDelay, true, true, true, false, false},
    {ShiftState::FinishStart, true, true, true, false, true},
    {ShiftState::BonusFinish, true, true, true, false, true},
    {ShiftState::FinishCheck, false, true, true, false, true},
    {ShiftState::ChallengeFailed, false, true, true, false, false},
    {ShiftState::CharactersLeaving, true, false, true, false, true},
    {ShiftState::Finishing, false, false, true, false, true},
    {ShiftState::Finished, false, false, true, false, true},
    {ShiftState::WaitingForExit, false, false, true, false, true},
};

// Goes through 14 states with 8 combinations each. One level serves for all of them, so every pass
// sets all four inputs again and nothing carries over from the pass before.
TEST(MazLevelState, EveryQueryFollowsTheStateTheStoryTheClosedShiftAndTheGameplayFlag) {
    LevelTest::LevelWorld world;
    ASSERT_TRUE(world.Started());
    const KX::SmartPtr<ProbeLevel> level(new ProbeLevel());
    // A state added to ShiftState without a row in the table fails here instead of going untested.
    ASSERT_EQ(static_cast<int>(std::size(kStates)), ShiftState::Count);
    for (const StateRow& row : kStates) {
        for (int story : {0, 1}) {
            for (bool closed : {false, true}) {
                for (bool gameplay : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "state " << row.state << " story " << story << " closed "
                                                    << closed << " gameplay " << gameplay);
                    level->SetShiftState(row.state);
                    level->SetStoryCounter(story);
                    level->isShiftClosed = closed;
                    level->SetGamePlayLevel(gameplay);
                    // A closed shift counts as playing in any state, even Chooser, but a story
                    // overrides both: Running with a story counter of 1 is not playing.
                    const bool playing = story == 0 && (closed || row.playing);
                    EXPECT_EQ(level->IsPlaying(), playing);
                    // Level time is added exactly while the level is playing, so it stands still
                    // during a story.
                    EXPECT_EQ(level->NeedsToAddLevelTime(), playing);
                    EXPECT_EQ(level->IsShiftRunning(), row.running);
                    EXPECT_EQ(level->IsShiftActive(), row.active);
                    EXPECT_EQ(level->IsChooserOpen(), row.chooser);
                    EXPECT_EQ(level->IsShiftFinishing(), row.finishing);
                    // The level is free only in None or Finished, and only in gameplay; outside
                    // gameplay it is busy in every state.
                    const bool idle = row.state == ShiftState::None || row.state == ShiftState::Finished;
                    EXPECT_EQ(level->IsBusy(), !(idle && gameplay));
                    // No fader is set, so the plain factor is 1 and the result shows only whether
                    // the state is active.
                    EXPECT_FLOAT_EQ(level->GetActiveTimeFactor(), row.active ? 1.0f : 0.0f);
                }
            }
        }
    }
}

TEST(MazLevelState, AFreshLevelHasItsDefaultsAndOwnsItsManagers) {
    LevelTest::LevelWorld world;
    ASSERT_TRUE(world.Started());
    const KX::SmartPtr<MazLevel> level(new MazLevel());
    EXPECT_EQ(level->GetShiftState(), ShiftState::None);
    EXPECT_FALSE(level->IsPlaying());
    // By the rule of the test above, a level in None is free only in gameplay, so this also shows
    // that a new level starts as a gameplay level.
    EXPECT_FALSE(level->IsBusy());
    EXPECT_FLOAT_EQ(level->GetTimeFactor(), 1.0f);
    // The plain factor is already 1, but None is not an active state.
    EXPECT_FLOAT_EQ(level->GetActiveTimeFactor(), 0.0f);
    // The challenge manager comes with the first shift start.
    EXPECT_EQ(level->GetChallengeManager(), nullptr);
    EXPECT_NE(level->GetBonusManager(), nullptr);
    ASSERT_NE(level->GetMenuChooser(), nullptr);
    // The chooser must point back to the level that made it.
    EXPECT_EQ(level->GetMenuChooser()->GetLevel(), level.Get());
    // The same thresholds a level falls back to when its script has no star table.
    EXPECT_EQ(level->star1Score, 1);
    EXPECT_EQ(level->star3Score, 3);
    EXPECT_EQ(level->endLevelDelay, 1000);
    EXPECT_TRUE(level->autoStartShift);
    EXPECT_TRUE(level->playEndLevelSound);
}

TEST(MazLevelState, TheTimeFactorIsTheFadersValueWithARelativeEndAddedToItsStart) {
    LevelTest::LevelWorld world;
    ASSERT_TRUE(world.Started());
    const KX::SmartPtr<ProbeLevel> level(new ProbeLevel());
    // With the relative option the end is 1 + -1 = 0, so half of the 100 ms gives 0.5. Read as an
    // absolute end, -1 would give 0 at the same moment.
    auto fader = std::make_shared<KX::ModifierAlpha>(1.0f, -1.0f, 100);
    fader->SetOptions(KX::Modifier::kOptionRelative);
    level->SetFader(fader);
    // The test advances the shared fader itself; the level is not updated here and only reads the
    // value.
    fader->Tick(50);
    EXPECT_FLOAT_EQ(level->GetTimeFactor(), 0.5f);
    // The active factor would be 0 in the state None, whatever the fader says.
    level->SetShiftState(ShiftState::Running);
    EXPECT_FLOAT_EQ(level->GetActiveTimeFactor(), 0.5f);
}

TEST(MazLevelState, StarScoresShowAndHideWithTheLabelsAndTheBarThatExist) {
    LevelTest::LevelWorld world;
    ASSERT_TRUE(world.Started());
    const KX::SmartPtr<ProbeLevel> level(new ProbeLevel());
    // Called before any label or bar exists: the call has to get by without them.
    level->SetStarScoresVisible(false);
    const KX::SmartPtr<KX::Sprite> label(new KX::Sprite());
    const KX::SmartPtr<KX::Sprite> bar(new KX::Sprite());
    level->SetStarBar(label.Get(), bar.Get());
    level->SetStarScoresVisible(false);
    EXPECT_FALSE(label->IsVisible());
    EXPECT_FALSE(bar->IsVisible());
    level->SetStarScoresVisible(true);
    EXPECT_TRUE(label->IsVisible());
    EXPECT_TRUE(bar->IsVisible());
}

// The base class answers null for both managers, so code that holds only a Level must check before
// using them.
TEST(MazLevelState, ThePlainLevelHasNoManagers) {
    LevelTest::LevelWorld world;
    ASSERT_TRUE(world.Started());
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetChallengeManager(), nullptr);
    EXPECT_EQ(level->GetBonusManager(), nullptr);
}

TEST(MazLevelState, TheCurrentShiftIsAChallengeShiftAsTheEpisodeListSays) {
    GameTest::ProfileWorld world;
    Player player;
    player.SetCurrentLevel(1, 3, 1);
    // Makes sure that shift 3 was really taken over, so that the answer below belongs to that
    // shift.
    ASSERT_EQ(player.GetShift(), 3);
    EXPECT_TRUE(MazLevel::IsCurrentChallengeShift(player));
    player.SetCurrentLevel(1, 2, 1);
    EXPECT_FALSE(MazLevel::IsCurrentChallengeShift(player));
}

// Starts each test from a position where input is allowed: a running shift, a hero and a scene
// without dialogs. Each test then takes away or adds one condition at a time.
class MazLevelInput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        ASSERT_NE(scenes, nullptr);
        // Keeps scenes that are already defined and adds an empty one to them.
        world.Run("scenes = scenes or {} scenes.probe = { class = 'Scene' }");
        scenes->GotoScene("probe", 0, 0);
        // The requested scene becomes active only through updates. The limit of 5 frames turns a
        // scene that never arrives into a failed check instead of an endless loop.
        for (int frame = 0; frame < 5 && !scenes->GetActiveScene(); ++frame) scenes->Update(16);
        scene = scenes->GetActiveScene();
        ASSERT_TRUE(scene);
        ASSERT_EQ(scene->GetName(), "probe");
        level = new ProbeLevel();
        level->SetShiftState(ShiftState::Running);
        hero = new Character();
        level->SetHero(hero);
    }
    // The input rule tells dialogs apart by name, so the name is set before the scene gets the
    // dialog. Dialogs opened earlier in a test stay open.
    void Open(const char* name) {
        KX::SmartPtr<KX::Dialog> dialog(new KX::Dialog());
        dialog->SetName(name);
        scene->AddToDialogs(dialog);
    }

    // Declared first so that it is destroyed last, after the scene, level and hero that live in
    // it.
    LevelTest::LevelWorld world;
    KX::SmartPtr<KX::Scene> scene;
    KX::SmartPtr<ProbeLevel> level;
    KX::SmartPtr<Character> hero;
};

TEST_F(MazLevelInput, NeedsAHeroInPlayUnlessInputIsAlwaysEnabled) {
    EXPECT_TRUE(level->IsInputAllowed());
    level->SetShiftState(ShiftState::Chooser);
    EXPECT_FALSE(level->IsInputAllowed());
    // Replaces the need for a suitable state: Chooser alone refused input just above.
    level->SetInputAlwaysEnabled(true);
    EXPECT_TRUE(level->IsInputAllowed());
    // Switched off again so that the loop below tests the missing hero alone, in every state.
    level->SetInputAlwaysEnabled(false);
    level->SetShiftState(ShiftState::Running);
    level->SetHero(nullptr);
    for (int32_t state = 0; state < ShiftState::Count; ++state) {
        level->SetShiftState(state);
        EXPECT_FALSE(level->IsInputAllowed()) << state;
    }
}

TEST_F(MazLevelInput, AStoryOrASuspendedLevelTakesInputAway) {
    // The strongest permission is switched on, to show that a story and a suspended level each
    // still win over it.
    level->SetInputAlwaysEnabled(true);
    level->SetStoryCounter(1);
    EXPECT_FALSE(level->IsInputAllowed());
    // The story is ended first, so that the next refusal can come only from the suspension.
    level->SetStoryCounter(0);
    level->SetSuspended(true);
    EXPECT_FALSE(level->IsInputAllowed());
}

// The level stays suspended and the dialogs pile up, so each step shows which rule wins:
// suspension refuses, a hint allows again, and a further dialog refuses even with the hint still
// open.
TEST_F(MazLevelInput, AHintKeepsInputOverASuspendedLevelAndAnyOtherDialogButTheShiftCloseTakesItAway) {
    level->SetSuspended(true);
    Open("shift_close");
    EXPECT_FALSE(level->IsInputAllowed());
    Open("DIALOG_HINT");
    EXPECT_TRUE(level->IsInputAllowed());
    Open("pause_menu");
    EXPECT_FALSE(level->IsInputAllowed());
}

TEST_F(MazLevelInput, AShownTrayUnderTheMouseWinsWhileInputIsAllowed) {
    auto* hidden = new LeftTray();
    hidden->SetVisible(false);
    auto* shown = new LeftTray();
    // The hidden tray goes in first and covers the same spot, so a search that ignored visibility
    // would stop at it.
    level->PushTray(hidden);
    level->PushTray(shown);
    level->UpdateMouseOver(10.0f, 10.0f);
    EXPECT_EQ(level->GetMouseOverObject(), shown);
    // Leaving the tray must clear the object found before, not keep it.
    level->UpdateMouseOver(90.0f, 10.0f);
    EXPECT_EQ(level->GetMouseOverObject(), nullptr);
    // Puts the mouse back on the tray, so that the null below comes from the change of state and
    // not from the position.
    level->UpdateMouseOver(10.0f, 10.0f);
    level->SetShiftState(ShiftState::Chooser);
    level->UpdateMouseOver(10.0f, 10.0f);
    EXPECT_EQ(level->GetMouseOverObject(), nullptr);
}

}  // namespace
