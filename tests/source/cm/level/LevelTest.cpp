/*
 * Exercises the level as the single current one: how a new level replaces it, how its clock runs
 * and is held, which layers it owns and how its score is kept. Constructing a level makes it
 * current, and the free functions that reach a level's grid, hero, tasks or animations go through
 * that current level. The clock is driven by ticking the root node that holds the level, so pauses
 * and stories are checked by ticking and seeing whether the time moved. The score keeps its real
 * value apart from the displayed one, with pending amounts linking the two.
 */
#include "source/cm/level/Level.h"

#include <gtest/gtest.h>

#include "engine/modifiers/ModifierGroup.h"
#include "engine/sound/SoundManager.h"
#include "source/cm/feedback/DisplayCounter.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/level/LevelLayer.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using LevelTest::LevelWorld;

class CountingLevel : public Level {
public:
    // Counts the calls and does nothing else; the base class shutdown is not run.
    void Shutdown() override { ++shutdowns; }
    int shutdowns = 0;
};

TEST(Level, ALevelMadeByScriptTakesOverTheCurrentOneAndReleasingItLeavesNone) {
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    KX::SmartPtr<CountingLevel> first(new CountingLevel());
    ASSERT_EQ(GetCurrentLevel(), first.Get());

    world.Run("root:addChild({ class = 'Level' })");
    Level* second = GetCurrentLevel();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.Get());
    // Taking over shuts the old level down once and marks it obsolete, with no release call from
    // the test.
    EXPECT_EQ(first->shutdowns, 1);
    EXPECT_TRUE(first->IsObsolete());
    EXPECT_TRUE(world.State()->GetGlobals().Get("level") == second->GetTable());

    // Releasing a level that is not current changes nothing of the current one.
    ReleaseLevel(first);
    EXPECT_EQ(GetCurrentLevel(), second);
    // The release still shuts down the level it is given, current or not, so the count goes from 1
    // to 2.
    EXPECT_EQ(first->shutdowns, 2);

    ReleaseLevel(KX::SmartPtr<Level>(second));
    EXPECT_EQ(GetCurrentLevel(), nullptr);
    EXPECT_TRUE(second->IsObsolete());
    // The capture must exist before the call below, whose log lines are checked afterwards.
    KX::TestSupport::LogCapture log;
    std::shared_ptr<KX::ModifierGroup> detached = GetLevelAnimationRoot();
    ASSERT_TRUE(detached);
    EXPECT_NE(detached, second->GetAnimationRoot());
    EXPECT_TRUE(detached->GetName().IsEmpty());
    EXPECT_TRUE(log.Contains("GetLevelAnimationRoot"));
    EXPECT_TRUE(log.Contains("Level missing! Returning detached animation root!"));
    EXPECT_EQ(GetLevelGrid(), nullptr);
    EXPECT_EQ(GetLevelTaskSystem(), nullptr);
    EXPECT_EQ(GetLevelHero(), nullptr);
}

TEST(Level, PausingIsCountedAndHoldsTheClockTheLoopsAndTheAnimations) {
    sound_test::CaptureAudio audio(false);
    const std::string script = std::string(GameTest::kHeadlessScript) + "{ name = 'SoundManager' },\n";
    LevelWorld world(script.c_str());
    ASSERT_TRUE(world.Started());
    ASSERT_TRUE(world.App().GetSoundManager());
    // The sample loops, so its channel is still playing when the pause state is read, however much
    // time has passed.
    FSOUND_SAMPLE* sample = sound_test::LoadSample(sound_test::MakeWav(sound_test::Sine(4410, 100, 8000), 1, 44100),
                                                   FSoundMode::LoadMemory | FSoundMode::LoopNormal);
    ASSERT_NE(sample, nullptr);
    const int channel = FSOUND_PlaySound(-1, sample);
    ASSERT_GE(channel, 0);
    // The manager pauses the loop channels it has been told about, so the channel is registered
    // before the level is paused.
    world.App().GetSoundManager()->AddLoopChannel(channel, "hum");

    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    world.Tick(100);
    EXPECT_FLOAT_EQ(level->GetElapsedTime(), 100.0f);

    // Two up and one down leave the count at 1, so the level is still paused.
    world.Run("level:incPaused() level:incPaused() level:decPaused()");
    world.Tick(100);
    EXPECT_FLOAT_EQ(level->GetElapsedTime(), 100.0f);
    EXPECT_TRUE(FSOUND_GetPaused(channel));
    EXPECT_TRUE(level->GetAnimationRoot()->IsPaused());
    EXPECT_TRUE(world.Run("return level.isPaused").ToBoolean());

    world.Run("level:decPaused()");
    world.Tick(100);
    // 100 ms from before the pause and 100 ms from after it; the tick in between is dropped and
    // not made up later.
    EXPECT_FLOAT_EQ(level->GetElapsedTime(), 200.0f);
    EXPECT_FALSE(FSOUND_GetPaused(channel));
    EXPECT_FALSE(level->GetAnimationRoot()->IsPaused());
    // The channel is stopped before the sample it plays is freed.
    FSOUND_StopSound(channel);
    FSOUND_Sample_Free(sample);
}

TEST(Level, TheClockStandsDuringAStoryAndTheFractionIsWholeWithoutALength) {
    LevelWorld world;
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(world.Run("return level.elapsedTimeFraction").ToNumber(), 1.0);
    EXPECT_TRUE(world.Run("return level.iconSection").EqualsString(""));
    // The icon section is the resource section with "_icons" added, but an empty section stays
    // empty, as the line before shows.
    EXPECT_TRUE(world.Run("level.resourceSection = 'ward' return level.iconSection").EqualsString("ward_icons"));
    level->StartStory(false, false, false);
    world.Tick(50);
    EXPECT_FLOAT_EQ(level->GetElapsedTime(), 0.0f);
    level->EndStory(false, false);
    world.Tick(50);
    EXPECT_FLOAT_EQ(level->GetElapsedTime(), 50.0f);
}

TEST(Level, TwelveLayersWithTheirTagsTheTenthFloatingAndNoneBeyond) {
    LevelWorld world;
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->GetLayerCount(), 12);
    for (int i = 0; i < 12; ++i) {
        ASSERT_NE(level->GetLayer(i), nullptr);
        EXPECT_EQ(level->GetLayer(i)->GetTag(), i);
        EXPECT_EQ(dynamic_cast<FloaterLayer*>(level->GetLayer(i)) != nullptr, i == 10) << i;
    }
    // An index out of range at either end gives null, so callers can test the result instead of
    // the index.
    EXPECT_EQ(level->GetLayer(12), nullptr);
    EXPECT_EQ(level->GetLayer(-1), nullptr);
    EXPECT_EQ(level->GetGameLayer()->GetParent(), level);
}

TEST(DisplayCounter, TheScoreStopsAtZeroWhileItsPendingAmountsWaitToBeShown) {
    LevelWorld world;
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    level->AddScore(20, true);
    // The value is held at 0 instead of 20 - 50 = -30, yet the full -50 is queued and the display
    // stays at 20 until that amount is applied.
    level->AddScore(-50, false);
    EXPECT_EQ(level->GetScore().GetValue(), 0);
    EXPECT_EQ(level->GetScore().GetDisplayedValue(), 20);
    ASSERT_EQ(level->GetScore().GetPending().Count(), 1);
    EXPECT_EQ(level->GetScore().GetPending()[0], -50);
    level->ApplyScorePending(-50);
    EXPECT_EQ(level->GetScore().GetDisplayedValue(), 0);
    EXPECT_TRUE(level->GetScore().GetPending().IsEmpty());

    // Units arrive one by one; an amount that waits for nothing leaves the list.
    level->AddScoreUnits(3);
    // Three units make three pending entries, not one entry of 3, so each can be shown separately.
    EXPECT_EQ(level->GetScore().GetValue(), 3);
    EXPECT_EQ(level->GetScore().GetPending().Count(), 3);
    level->ApplyScorePending(7);
    EXPECT_EQ(level->GetScore().GetPending().Count(), 3);

    DisplayCounter unbounded;
    // Starts from the largest 32-bit int, so adding 10 would overflow; the counter stays at the
    // maximum instead of wrapping to a negative value.
    unbounded.Add(2147483647);
    unbounded.Add(10);
    EXPECT_EQ(unbounded.GetValue(), 2147483647);
}

}  // namespace
