// The level's side of the shift's challenge: progress, completion and
// failure shown on the bar, a lost challenge shift finished once after its
// delay, walks and selection handed to the challenge, and the heroine's
// walks counted into the profile.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/sound/SoundServices.h"
#include "source/cm/actors/Character.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/MazTrophyManager.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/source/game/challenges/ChallengeBarTestSupport.h"

namespace {

// Time moves in small steps, so that a delay that starts another animation gets further ticks
// within the same Advance call.
constexpr int kChallengeStepMs = 10;

// Writes down what the level tells it.
class RecordingChallenge : public Challenge {
public:
    bool BlinksOnProgress() const override { return blinks; }
    void OnSelectionChanged() override { log.push_back("selection"); }
    // The distance is cut to a whole number and the name put in quotes, so a walk without a name
    // reads "travel 100 ''".
    void OnTravel(float distance, KX::utf8string name) override {
        log.push_back("travel " + std::to_string(static_cast<int>(distance)) + " '" + name.Bytes() + "'");
    }
    bool blinks = true;
    std::vector<std::string> log;
};

using ChallengeBarTest::ChallengeLevel;

// Puts the level together by hand, without a level file: a manager holding the recording
// challenge, a bar under an offset holder and a heroine are handed to it through Give and SetHero.
// Tests then call either the manager, which passes events on to the level, or the level itself.
class MazLevelChallengeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        ASSERT_TRUE(world.ShowProbeScene());
        // Delays and fades run on this tree, so they progress only through Advance.
        tree = KX::AnimTree::GetGlobal();
        player = world.App().GetCurrentMazPlayer();
        ASSERT_NE(player, nullptr);

        level = new ChallengeLevel();
        // The global must be set before the script below, which hangs a counting finishShift on
        // the level's table.
        world.State()->GetGlobals()["level"] = level->GetTable();
        world.Run("finishCount = 0 function level:finishShift() finishCount = finishCount + 1 end");
        manager->SetCurrentChallenge(challenge);
        // The offset makes the bar's own location differ from its place on the screen, which the
        // test of a lost shift relies on.
        barHolder->SetLocation(100.0f, 50.0f);
        bar = ChallengeBarTest::MakeBar(world.State());
        barText = bar->GetTextLabel();
        barHolder->AddChild(bar.Get());
        bar->Show(false);
        level->Give(manager, bar.Get());
        // The level compares this name exactly, including case, when it decides whose walk counts
        // as metres.
        hero->SetName(KX::utf8string("velmirra"));
        hero->SetBaseAnimation(KX::utf8string("heroine"));
        level->SetHero(hero);
        level->SetShiftState(ShiftState::Running);
        PlayShift(3);
    }

    // Shift 3 of episode 1 is a challenge shift, shift 2 a regular one.
    void PlayShift(int shift) { player->SetCurrentLevel(1, shift, 1); }
    // Goes in whole steps, so a time that is not a multiple of 10 is rounded up: 95 would advance
    // 100.
    void Advance(int ms) {
        for (int done = 0; done < ms; done += kChallengeStepMs) tree->Advance(kChallengeStepMs);
    }
    int Finishes() { return static_cast<int>(world.State()->GetGlobals().Get("finishCount").ToNumber()); }

    // Declared first and so destroyed last, after the nodes and shared objects below it.
    LevelTest::LevelWorld world;
    std::shared_ptr<KX::AnimTree> tree;
    MazPlayer* player = nullptr;
    KX::SmartPtr<ChallengeLevel> level;
    std::shared_ptr<RecordingChallenge> challenge = std::make_shared<RecordingChallenge>();
    std::shared_ptr<ChallengeManager> manager = std::make_shared<ChallengeManager>();
    KX::SmartPtr<KX::Sprite> barHolder{new KX::Sprite()};
    KX::SmartPtr<ChallengeBar> bar;
    KX::SmartPtr<KX::Sprite> barText;
    KX::SmartPtr<Character> hero{new Character()};
};

TEST_F(MazLevelChallengeTest, ALostChallengeShiftFinishesOnceAfterTheDelayWithASadHeroineAndTheBarInTheMiddle) {
    // Switched on beforehand, so that finding the flag cleared below shows that the failure
    // cleared it.
    barText->SetRoundPos(true);
    manager->Fail(100);
    EXPECT_EQ(level->GetShiftState(), ShiftState::ChallengeFailed);
    EXPECT_TRUE(ChallengeBarTest::IsOpen(*bar));
    EXPECT_FLOAT_EQ(bar->GetIconSprite()->GetScale().x, 1.0f);
    EXPECT_EQ(hero->GetCurrentAnimation().animation, "sad");
    EXPECT_FALSE(barText->HasFlag(KX::roundPos));
    EXPECT_EQ(Finishes(), 0);
    // 90 ms and then 110 ms in total lie on either side of the 100 ms delay.
    Advance(90);
    EXPECT_EQ(Finishes(), 0);
    Advance(20);
    EXPECT_EQ(Finishes(), 1);
    // Neither time nor a second failure finishes it again.
    manager->Fail(100);
    // Calls the level directly, past the manager, so the level itself must refuse to schedule a
    // second finish.
    level->OnChallengeFailed(100);
    Advance(2000);
    EXPECT_EQ(Finishes(), 1);
    // The bar stands at the screen point (half the unit width + 330, 400).
    const float halfWidth = KX::GetGameWindowUnitWidth(&world.App()) * 0.5f;
    // The location is relative to the holder at (100, 50), so the holder's place is taken off the
    // screen point; for y that leaves 350.
    EXPECT_NEAR(bar->GetLocation().x, halfWidth + 330.0f - 100.0f, 0.01f);
    EXPECT_NEAR(bar->GetLocation().y, 400.0f - 50.0f, 0.01f);
    EXPECT_TRUE(bar->IsVisible());
}

TEST_F(MazLevelChallengeTest, ANegativeDelayNeverFinishesAndARegularShiftGoesOnWithTheBarHiddenLater) {
    // A negative delay still marks the shift as failed and saddens the heroine but schedules no
    // finish.
    level->OnChallengeFailed(-1);
    EXPECT_EQ(level->GetShiftState(), ShiftState::ChallengeFailed);
    EXPECT_EQ(hero->GetCurrentAnimation().animation, "sad");
    // 6000 ms is also longer than the bar stays up in a regular shift, so its still being visible
    // shows that a lost challenge shift does not hide it.
    Advance(6000);
    EXPECT_EQ(Finishes(), 0);
    EXPECT_TRUE(bar->IsVisible());

    level->SetShiftState(ShiftState::Running);
    // Clears the "sad" left by the first half, so that an empty name afterwards shows that the
    // regular shift did not set it again.
    hero->GetCurrentAnimation().animation = KX::utf8string();
    PlayShift(2);
    level->OnChallengeFailed(100);
    EXPECT_EQ(level->GetShiftState(), ShiftState::Running);
    EXPECT_FLOAT_EQ(bar->GetIconSprite()->GetScale().x, 1.0f);
    EXPECT_TRUE(hero->GetCurrentAnimation().animation.IsEmpty());
    // 5700 ms and 5900 ms enclose the moment the bar is told to hide, counted from the second
    // failure.
    Advance(5700);
    EXPECT_FALSE(bar->IsHidden());
    Advance(200);
    // Hidden, the bar fades out over a second.
    EXPECT_TRUE(bar->IsHidden());
    EXPECT_TRUE(bar->IsVisible());
    Advance(1000);
    EXPECT_FALSE(bar->IsVisible());
    // The 100 ms passed in above has long gone by, so in a regular shift the delay is not used to
    // finish.
    EXPECT_EQ(Finishes(), 0);
}

TEST_F(MazLevelChallengeTest, ACompletionShowsOnTheBarUntilItHidesAndAFailureAfterItIsRefused) {
    manager->Complete();
    ASSERT_EQ(ChallengeBarTest::PlayedEffects(*bar).size(), 1u);
    EXPECT_EQ(ChallengeBarTest::PlayedEffects(*bar)[0], "target_reached");
    EXPECT_TRUE(ChallengeBarTest::IsOpen(*bar));
    EXPECT_TRUE(bar->IsPinned());
    EXPECT_FLOAT_EQ(bar->GetIconSprite()->GetScale().x, 1.0f);
    // Both calls come after the completion and must change nothing: the state stays Running and no
    // second effect is played.
    manager->Fail(0);
    manager->Complete();
    EXPECT_EQ(level->GetShiftState(), ShiftState::Running);
    EXPECT_EQ(ChallengeBarTest::PlayedEffects(*bar).size(), 1u);
    Advance(5700);
    EXPECT_FALSE(bar->IsHidden());
    Advance(200);
    EXPECT_TRUE(bar->IsHidden());
    Advance(1000);
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(Finishes(), 0);
}

TEST_F(MazLevelChallengeTest, OnlyRisingProgressOfABlinkingChallengeNotYetLostSparkles) {
    struct Case {
        bool increased, blinks, failed, sparkles;
    };
    const Case cases[] = {
        {true, true, false, true},
        {false, true, false, false},
        {true, false, false, false},
        {true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.increased << c.blinks << c.failed);
        // Each case gets its own manager and bar, since a failure stays with the manager and
        // played effects stay listed on the bar.
        auto fresh = std::make_shared<ChallengeManager>();
        fresh->SetCurrentChallenge(challenge);
        KX::SmartPtr<ChallengeBar> freshBar = ChallengeBarTest::MakeBar(world.State());
        level->Give(fresh, freshBar.Get());
        challenge->blinks = c.blinks;
        // The -1 keeps a finish from being scheduled. The failure also changes the state of the
        // shared level, but this is the last row, so no later case runs in that state.
        if (c.failed) fresh->Fail(-1);
        level->OnChallengeProgress(c.increased);
        const std::vector<KX::utf8string> played = ChallengeBarTest::PlayedEffects(*freshBar);
        // The effect is compared by name, so another one played first does not count as a sparkle.
        const bool sparkled = !played.empty() && played[0] == "ring_sparkle";
        EXPECT_EQ(sparkled, c.sparkles);
    }
}

TEST_F(MazLevelChallengeTest, WalksReachTheChallengeAndOnlyTheHeroinesDuringTheShiftCountAsMetres) {
    struct Case {
        const char* hero;
        int32_t state;
        float distance;
        const char* pixelsPerMeter;
        float metres;
        float pixels;
        int trophyCalls;
    };
    // Metres are the distance divided by pixelsPerMeter, 100 / 50 = 2, and need the exact name and
    // a shift that is running or about to. Pixels count for any name and state as long as the
    // distance is above zero.
    const Case cases[] = {
        {"velmirra", ShiftState::Running, 100.0f, "50", 2.0f, 100.0f, 1},
        {"velmirra", ShiftState::PreShift, 100.0f, "50", 2.0f, 100.0f, 1},
        {"VELMIRRA", ShiftState::Running, 100.0f, "50", 0.0f, 100.0f, 0},
        {"nurse", ShiftState::Running, 100.0f, "50", 0.0f, 100.0f, 0},
        {"velmirra", ShiftState::Finishing, 100.0f, "50", 0.0f, 100.0f, 0},
        {"velmirra", ShiftState::None, 100.0f, "50", 0.0f, 100.0f, 0},
        {"velmirra", ShiftState::Running, 0.0f, "50", 0.0f, 0.0f, 0},
        {"velmirra", ShiftState::Running, -10.0f, "50", 0.0f, 0.0f, 0},
        // Without a scale of metres the heroine's walk adds only pixels.
        {"velmirra", ShiftState::Running, 100.0f, "0", 0.0f, 100.0f, 0},
        {"velmirra", ShiftState::Running, 100.0f, "nil", 0.0f, 100.0f, 0},
    };
    const std::shared_ptr<Trophy> walkTrophy = player->GetTrophyManager()->GetTrophy(17);
    ASSERT_NE(walkTrophy, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hero << " state " << c.state << " distance " << c.distance << " ppm "
                                        << c.pixelsPerMeter);
        // The scale is kept as text so that "nil" can remove the global altogether.
        world.Run(std::string("pixelsPerMeter = ") + c.pixelsPerMeter);
        hero->SetName(KX::utf8string(c.hero));
        level->SetShiftState(c.state);
        challenge->log.clear();
        // Half a metre short of the walking trophy, not yet awarded: any
        // metre the walk adds must reach it.
        player->AddWalkedMetres(39999.5f - player->GetWalkedMetres());
        // A case that added 2 metres leaves the total at 40001.5, so the call above adds -2 to
        // restore it. The award has to be taken back as well, or it would carry over into the next
        // case.
        walkTrophy->SetAchieved(*player, false);
        const float metresBefore = player->GetWalkedMetres();
        const float pixelsBefore = player->GetGameStatistics().GetPixelsTraveled();
        level->OnHeroWalked(c.distance);
        EXPECT_FLOAT_EQ(player->GetWalkedMetres() - metresBefore, c.metres);
        EXPECT_FLOAT_EQ(player->GetGameStatistics().GetPixelsTraveled() - pixelsBefore, c.pixels);
        // Only whether the count is above zero matters: the trophy must be achieved exactly when
        // metres were added.
        EXPECT_EQ(walkTrophy->IsAchieved(*player), c.trophyCalls > 0);
        // The challenge hears of every walk longer than zero, whatever the name or state, and a
        // walk told through OnHeroWalked carries an empty name.
        const std::vector<std::string> told =
            c.distance > 0.0f ? std::vector<std::string>{"travel 100 ''"} : std::vector<std::string>{};
        EXPECT_EQ(challenge->log, told);
    }
}

TEST_F(MazLevelChallengeTest, OtherWalksAndSelectionReachTheChallengeOnly) {
    const float pixelsBefore = player->GetGameStatistics().GetPixelsTraveled();
    level->OnCharacterWalked(30.0f, KX::utf8string("nurse"));
    level->OnCharacterWalked(0.0f, KX::utf8string("nurse"));
    level->OnSelectionChanged();
    // The walk of length zero is missing from the log, and the nurse's 30 pixels do not reach the
    // profile.
    EXPECT_EQ(challenge->log, (std::vector<std::string>{"travel 30 'nurse'", "selection"}));
    EXPECT_FLOAT_EQ(player->GetGameStatistics().GetPixelsTraveled(), pixelsBefore);

    // Without a challenge manager nothing is told, and nothing breaks.
    level->Give(nullptr, nullptr);
    challenge->log.clear();
    level->OnCharacterWalked(30.0f, KX::utf8string("nurse"));
    level->OnSelectionChanged();
    level->OnHeroWalked(50.0f);
    level->OnChallengeProgress(true);
    level->OnChallengeCompleted();
    EXPECT_TRUE(challenge->log.empty());
    // The 50 are the heroine's walk just above: her pixels are counted even when there is no
    // manager to tell.
    EXPECT_FLOAT_EQ(player->GetGameStatistics().GetPixelsTraveled(), pixelsBefore + 50.0f);
}

}  // namespace
