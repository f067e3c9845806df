/*
 * Drives sprite animations by calling Tick by hand and compares the frame after each tick with a
 * written-out sequence. Walker supplies a sprite and a walk picture with a chosen number of
 * frames, Play starts it, and Trace ticks and records. Where holds, cycle sounds or stories
 * matter, an AnsweringLevel supplies the answers; it has to be set up before the animation starts
 * and is released at the end of the test. Most traces use 100 ms for both tick and frame time, so
 * one entry is one step.
 */
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "source/cm/objects/SpriteExt.h"
#include "tests/source/cm/objects/SpriteExtAnimationSupport.h"

namespace {

using LevelTest::LevelWorld;
using SpriteAnimationTest::AnsweringLevel;
using SpriteAnimationTest::FakeResources;
using SpriteAnimationTest::MakeAnsweringLevel;
using SpriteAnimationTest::MakeNurse;
using SpriteAnimationTest::NoFrozenFrames;
using SpriteAnimationTest::RecordingSounds;

// The frame shown after each of `ticks` ticks of `ms`.
std::vector<int> Trace(SpriteExt& sprite, int ticks, int ms = 100) {
    std::vector<int> frames;
    for (int i = 0; i < ticks; ++i) {
        // The tick comes before the reading, so the starting frame 0 is not in the trace: four
        // frames played forward give 1, 2, 3, 0.
        sprite.Tick(ms);
        frames.push_back(sprite.GetFrame());
    }
    return frames;
}

struct Walker {
    // The comma expression registers the picture before the sprite is made. It relies on world and
    // resources being declared ahead of sprite, as members are built in that order.
    explicit Walker(int frames) : sprite((resources.Add("nurse_walk:ward", frames), MakeNurse(world))) {}
    // The two -1 values leave the frame range open, so the whole picture plays. A cycle count of
    // -1 repeats without end.
    void Play(int cycles, int playbackType, const Animation::FrozenFrames& frozen = NoFrozenFrames(),
              int frameTime = 100) {
        sprite->PlayAnimationByName("walk", cycles, Animation::kStay, frameTime, playbackType, false,
                                    Animation::kStoryUnset, -1, -1, frozen);
    }
    LevelWorld world;
    FakeResources resources;
    KX::SmartPtr<SpriteExt> sprite;
};

// Playback begins on frame 0 in every case, so the reversed one wraps to 3 after its first pass
// down. A ping pong shows each end frame once per turn: 2, 3, 2 and not 2, 3, 3, 2.
TEST(SpriteExtTick, FramesStepByPlaybackTypeAndTurnAtTheEndsOfAPingPong) {
    struct Case {
        const char* name;
        int playbackType;
        std::vector<int> frames;
    } const cases[] = {
        {"forward wraps", Animation::kPlayDefault, {1, 2, 3, 0, 1, 2, 3, 0, 1, 2}},
        {"reversed runs down", Animation::kPlayReversed, {2, 1, 0, 3, 2, 1, 0, 3, 2, 1}},
        {"ping pong turns at both ends", Animation::kPingPong, {1, 2, 3, 2, 1, 0, 1, 2, 3, 2}},
    };
    for (const Case& c : cases) {
        Walker walker(4);
        walker.Play(-1, c.playbackType);
        EXPECT_EQ(Trace(*walker.sprite, 10), c.frames) << c.name;
    }
}

// Only the walk picture is registered. The request for run keeps INT_MIN as its start frame, and
// stepping must cope with that while it goes through the four frames of the old picture.
TEST(SpriteExtTick, AnAnimationWhosePictureWasNotFoundKeepsSteppingTheOldOneWithItsRangeUnresolved) {
    Walker walker(4);
    walker.Play(-1, Animation::kPlayDefault);
    // Not found: the request is kept as it came, range extremes included.
    walker.sprite->PlayAnimationByName("run", -1, Animation::kStay, 100, Animation::kPlayDefault, false,
                                       Animation::kStoryUnset, INT_MIN, INT_MAX, NoFrozenFrames());
    EXPECT_EQ(walker.sprite->GetCurrentAnimation().startFrame, INT_MIN);
    EXPECT_EQ(Trace(*walker.sprite, 3), (std::vector<int>{1, 2, 3}));
}

TEST(SpriteExtTick, APingPongCountsAPassAtEachTurn) {
    Walker walker(4);
    walker.Play(2, Animation::kPingPong);
    // Up to the end (one pass), back down to the start (the second): done.
    EXPECT_EQ(Trace(*walker.sprite, 7), (std::vector<int>{1, 2, 3, 2, 1, 0, 0}));
    EXPECT_EQ(walker.sprite->GetCurrentAnimation().cycles, 0);
}

TEST(SpriteExtTick, TwoCyclesWithAHoldPlayAPassWaitThenPlayTheSecondAndFinishOnce) {
    Walker walker(3);
    // The level's answers are set before PlayAnimation, because the hold is taken when the
    // animation starts: 300 ms remain before the first tick.
    KX::SmartPtr<AnsweringLevel> level = MakeAnsweringLevel();
    level->holdMs = 300;
    level->sound = "step:sound";
    RecordingSounds sounds;
    walker.world.Run("calls = 0");
    Animation request(
        walker.world.Run("return { animation = 'walk', cycles = 2, frameTime = 100, "
                         "onFinishedCallback = function() calls = calls + 1 end }"));
    walker.sprite->PlayAnimation(request);
    EXPECT_EQ(walker.sprite->GetHoldRemaining(), 300);

    // The hold also comes before the first pass.
    const std::vector<int> expected = {0, 0, 0, 1, 2, 0, 0, 0, 0, 1, 2, 2, 2, 2};
    // Three ticks use up the 300 ms, two steps reach frame 2, and the sixth tick wraps to 0 for
    // the second pass. Three more ticks of hold follow, then 1 and 2, where the sprite stays.
    EXPECT_EQ(Trace(*walker.sprite, 14), expected);
    // The trace runs on for some ticks after the end, so a callback fired on each idle tick would
    // show up as a count above 1.
    EXPECT_EQ(walker.world.Run("return calls").ToNumber(), 1);
    EXPECT_EQ(walker.sprite->GetCurrentAnimation().cycles, 0);
    // The cycle sound starts each pass.
    EXPECT_EQ(sounds.asked, (std::vector<std::string>{"step:sound", "step:sound"}));
    ReleaseLevel(level);
}

// With a hold of 2, frame 1 appears three times on the first visit and twice on later ones.
TEST(SpriteExtTick, AFrozenFrameHoldsOneStepLongerWhenFirstReached) {
    struct Case {
        const char* name;
        int hold;
        std::vector<int> frames;
    } const cases[] = {
        {"hold 2: three steps, then two", 2, {1, 1, 1, 2, 0, 1, 1, 2, 0, 1}},
        {"a negative hold holds for good", -1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        Walker walker(3);
        Animation::FrozenFrames frozen;
        // The map key is the frame index, so only frame 1 is held.
        frozen[1] = Animation::FrozenFrame{c.hold, 0};
        walker.Play(-1, Animation::kPlayDefault, frozen);
        EXPECT_EQ(Trace(*walker.sprite, 10), c.frames) << c.name;
    }
}

TEST(SpriteExtTick, ACycleSoundPlaysAtEveryStepOnTheFirstFrameAlsoInOneLongTick) {
    Walker walker(3);
    KX::SmartPtr<AnsweringLevel> level = MakeAnsweringLevel();
    level->sound = "step:sound";
    RecordingSounds sounds;
    Animation::FrozenFrames frozen;
    frozen[0] = Animation::FrozenFrame{1, 0};
    walker.Play(-1, Animation::kPlayDefault, frozen);
    // 250 ms: two steps on the held first frame, both with the sound; 50 ms wait.
    walker.sprite->Tick(250);
    EXPECT_EQ(walker.sprite->GetFrame(), 1);
    EXPECT_EQ(sounds.asked.size(), 2u);
    // The 50 ms left from the long tick and these 50 make one full step. It starts from frame 1,
    // so the sound count stays at 2.
    walker.sprite->Tick(50);
    EXPECT_EQ(walker.sprite->GetFrame(), 2);
    EXPECT_EQ(sounds.asked.size(), 2u);
    ReleaseLevel(level);
}

TEST(SpriteExtTick, NothingStepsWithoutAFrameTimeWithoutCyclesOrWithoutFrames) {
    struct Case {
        const char* name;
        int frames, cycles, frameTime;
    } const cases[] = {
        {"a frame time of 0", 4, -1, 0},
        {"a negative frame time", 4, -1, -5},
        {"no cycles", 4, 0, 100},
        // An image without frames counts as one frame.
        {"no frames", 0, -1, 100},
    };
    for (const Case& c : cases) {
        Walker walker(c.frames);
        walker.Play(c.cycles, Animation::kPlayDefault, NoFrozenFrames(), c.frameTime);
        // Written directly after Play, so that the tick meets exactly this frame time whatever
        // starting the animation made of it.
        walker.sprite->GetCurrentAnimation().frameTime = c.frameTime;
        // One tick of 1000 ms is worth ten steps of 100 ms, which would leave a four-frame picture
        // on frame 2 if it stepped at all.
        EXPECT_EQ(Trace(*walker.sprite, 3, 1000), (std::vector<int>{0, 0, 0})) << c.name;
    }
}

// The 100 ms hold takes the first tick when the animation may play, giving 0, 1, 2. Otherwise
// neither the frame nor the hold moves, and all 100 ms are left.
TEST(SpriteExtTick, InAStoryOnlyAnimationsThatPlayInStoriesStep) {
    struct Case {
        bool playInStory;
        std::vector<int> frames;
        int holdLeft;
    } const cases[] = {{true, {0, 1, 2}, 0}, {false, {0, 0, 0}, 100}};
    for (const Case& c : cases) {
        Walker walker(4);
        KX::SmartPtr<AnsweringLevel> level = MakeAnsweringLevel();
        level->holdMs = 100;
        level->playInStory = c.playInStory;
        walker.Play(-1, Animation::kPlayDefault);
        // The story starts after the animation, so it is the tick that must notice it, not the
        // start of playback.
        level->StartStory(false, false, false);
        EXPECT_EQ(Trace(*walker.sprite, 3), c.frames);
        // The hold waits with the animation.
        EXPECT_EQ(walker.sprite->GetHoldRemaining(), c.holdLeft);
        ReleaseLevel(level);
    }
}

// The overhead takes the level's active time factor, here 0.25, as its alpha only during a story
// and only if it is not marked to show there. In the other cases it is fully opaque.
TEST(SpriteExtTick, AnOverheadFadesWithTheShiftWhileAStoryRuns) {
    struct Case {
        bool withLevel, inStory, showDuringStory;
        float alpha;
    } const cases[] = {
        {false, false, false, 1.0f},
        {true, false, false, 1.0f},
        {true, true, false, 0.25f},
        {true, true, true, 1.0f},
    };
    for (const Case& c : cases) {
        Walker walker(1);
        KX::SmartPtr<AnsweringLevel> level;
        if (c.withLevel) {
            level = MakeAnsweringLevel();
            level->activeTimeFactor = 0.25f;
            if (c.inStory) level->StartStory(false, false, false);
        }
        walker.sprite->SetOverheadImage(nullptr, walker.world.Root(), KX::utf8string(), 0);
        ASSERT_TRUE(walker.sprite->GetOverhead());
        // No case expects 0.5, so a correct result proves that Tick wrote the alpha and did not
        // just leave it.
        walker.sprite->GetOverhead()->SetAlpha(0.5f);
        if (c.showDuringStory) walker.world.Run("s.overhead.showDuringStory = true");
        walker.sprite->Tick(10);
        EXPECT_FLOAT_EQ(walker.sprite->GetOverhead()->GetColor().alpha, c.alpha)
            << c.withLevel << c.inStory << c.showDuringStory;
        if (level) ReleaseLevel(level);
    }
}

}  // namespace
