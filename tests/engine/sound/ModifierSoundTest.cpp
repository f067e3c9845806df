/*
 * Drives a sound modifier by hand through Tick and Finish and checks when it starts its sound,
 * when it reports itself finished and what it leaves playing. Tick returns -1 while the modifier
 * still runs, and otherwise the part of the tick it did not need. Modes 0 and 1 finish at once,
 * while 2 and 3 wait.
 */
#include "engine/sound/ModifierSound.h"

#include <gtest/gtest.h>

#include "engine/sound/SoundNode.h"
#include "tests/engine/sound/SoundManagerHarness.h"

using namespace sound_test;

TEST(ModifierSoundTest, PlaysOnItsFirstTickAndFinishesAtOnceWithoutWaiting) {
    SoundManagerHarness h;
    h.AddSound("sine:sound", "sounds/sine.wav");
    for (int mode : {0, 1}) {
        auto modifier = std::make_shared<KX::ModifierSound>("sine:sound", 1.0f, 0.0f, 1.0f, mode);
        ASSERT_TRUE(modifier->GetSound());
        EXPECT_EQ(modifier->Tick(40), 40);
        EXPECT_TRUE(modifier->HasPlayed());
        EXPECT_TRUE(modifier->IsFinishedBit());
    }
    // Both modes started a channel, but only mode 1 loops and so joins the group of all loops.
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 2);
    EXPECT_EQ(h.manager->GetLoopGroup("")->size(), 1u);  // the looped one
}

TEST(ModifierSoundTest, WaitingModeFinishesWhenTheSoundHasRunItsLength) {
    SoundManagerHarness h;
    auto sound = h.AddSound("sine:sound", "sounds/sine.wav");  // 1000 ms
    auto modifier = std::make_shared<KX::ModifierSound>(sound, 1.0f, 0.0f, 1.0f, 2);
    EXPECT_EQ(modifier->Tick(600), -1);
    EXPECT_FALSE(modifier->IsFinishedBit());
    // The two ticks add up to 1200 ms, 200 more than the sound's length.
    EXPECT_EQ(modifier->Tick(600), 200);
    EXPECT_TRUE(modifier->IsFinishedBit());
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 1);  // played once
}

TEST(ModifierSoundTest, FinishedBeforeItsFirstTickStillPlaysOnce) {
    SoundManagerHarness h;
    auto sound = h.AddSound("sine:sound", "sounds/sine.wav");
    auto modifier = std::make_shared<KX::ModifierSound>(sound, 1.0f, 0.0f, 1.0f, 2);
    modifier->Finish();
    // The first Finish has already played the sound; the second must not start another channel.
    modifier->Finish();
    EXPECT_TRUE(modifier->HasPlayed());
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 1);
}

TEST(ModifierSoundTest, WithoutSoundItFinishesOnItsFirstTick) {
    SoundManagerHarness h;
    auto modifier = std::make_shared<KX::ModifierSound>("missing:sound", 1.0f, 0.0f, 1.0f, 2);
    EXPECT_FALSE(modifier->GetSound());
    EXPECT_EQ(modifier->Tick(30), 30);
    EXPECT_TRUE(modifier->IsFinishedBit());
}

TEST(ModifierSoundTest, LoopedWaitingNodeModifierRunsUntilCancelledAndStopsTheNode) {
    SoundManagerHarness h;
    auto sound = h.AddSound("sine:sound", "sounds/sine.wav");
    KX::SmartPtr<KX::SoundNode> node(new KX::SoundNode(sound));
    auto modifier = std::make_shared<KX::ModifierSound>(std::shared_ptr<KX::Sound>(), 1.0f, 0.0f, 1.0f, 3);
    modifier->SetSoundNode(node);
    EXPECT_EQ(modifier->LockClient().Get(), node.Get());
    // Five seconds is five times the sound's length, yet the looped mode never finishes by itself.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(modifier->Tick(1000), -1);
    EXPECT_FALSE(modifier->IsFinishedBit());
    // Read before the cancel, so that the same channel can be checked afterwards.
    int channel = node->GetChannel();
    EXPECT_TRUE(FSOUND_IsPlaying(channel));
    EXPECT_EQ(node->GetUsers(), 1);
    modifier->SetDone(true);
    EXPECT_TRUE(modifier->IsDone());
    EXPECT_FALSE(FSOUND_IsPlaying(channel));
    // Cancelling gives back the use of the node that playing had taken.
    EXPECT_EQ(node->GetUsers(), 0);
    modifier->SetSoundNode(nullptr);
    EXPECT_FALSE(modifier->LockClient());
}
