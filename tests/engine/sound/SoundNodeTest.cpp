/*
 * Checks the sound node against the library's own view of its channel: the tests start a node with
 * Play, move its clock with Tick, then compare what the node reports with what the FSOUND calls
 * say about the same handle. Users are counted apart from channels, so one channel can serve
 * several Play calls. The harness supplies the audio, the archives and the Lua state, and has to
 * stand before a sound is added. Two tests leave playback aside: one runs without audio, the other
 * sets properties from Lua.
 */
#include "engine/sound/SoundNode.h"

#include <gtest/gtest.h>

#include "engine/core/ObjectFactory.h"
#include "tests/engine/sound/SoundManagerHarness.h"

using namespace sound_test;

namespace {

// The sound is added in the constructor body, once the base harness is up. Members are destroyed
// in reverse order and before the base, so the node goes first, then this reference to the sound,
// while the harness still stands.
struct NodeHarness : SoundManagerHarness {
    NodeHarness() {
        sound = AddSound("sine:sound", "sounds/sine.wav");  // 1000 ms
        node = KX::SmartPtr<KX::SoundNode>(new KX::SoundNode(sound));
    }
    std::shared_ptr<KX::Sound> sound;
    KX::SmartPtr<KX::SoundNode> node;
};

}  // namespace

TEST(SoundNodeTest, UsersShareOneChannelWithAMinimumStartInterval) {
    NodeHarness h;
    int a = h.node->Play(1.0f, 0.0f, 1.0f, false, false);
    ASSERT_GE(a, 0);
    // 100 ms after the start is still inside the interval, so the second Play only adds a user to
    // channel a. The next Tick brings the clock to 300 ms, and the third Play gets a channel of
    // its own while the user count runs on to 3.
    h.node->Tick(100);
    EXPECT_EQ(h.node->Play(1.0f, 0.0f, 1.0f, false, false), a);
    EXPECT_EQ(h.node->GetUsers(), 2);
    h.node->Tick(200);
    int b = h.node->Play(1.0f, 0.0f, 1.0f, false, false);
    EXPECT_NE(b, a);
    EXPECT_EQ(h.node->GetUsers(), 3);
    EXPECT_TRUE(FSOUND_IsPlaying(a));  // the earlier channel plays on
    EXPECT_TRUE(FSOUND_IsPlaying(b));
}

TEST(SoundNodeTest, LoopedNodeNeverRestartsUnlessForced) {
    NodeHarness h;
    int a = h.node->Play(1.0f, 0.0f, 1.0f, true, false);
    h.node->Tick(5000);
    // This Play asks for no loop and comes 5000 ms after the start, yet the looped channel is
    // kept. Forced restart lifts that rule; the first channel is left running, hence the 2
    // channels playing at the end.
    EXPECT_EQ(h.node->Play(1.0f, 0.0f, 1.0f, false, false), a);  // looped sticks
    h.node->SetForcedRestart(true);
    EXPECT_NE(h.node->Play(1.0f, 0.0f, 1.0f, false, false), a);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 2);
}

TEST(SoundNodeTest, StopDropsUsersAndStopsTheChannelWithTheLast) {
    NodeHarness h;
    EXPECT_FALSE(h.node->Stop(false));  // no users: nothing
    int a = h.node->Play(1.0f, 0.0f, 1.0f, true, false);
    h.node->Play(1.0f, 0.0f, 1.0f, true, false);
    // Two users hold the channel: the first Stop takes the count from 2 to 1 and returns false,
    // the second empties it, returns true and resets the channel to -1. The result tells whether
    // the channel was stopped, not whether a user was dropped.
    EXPECT_FALSE(h.node->Stop(false));
    EXPECT_EQ(h.node->GetUsers(), 1);
    EXPECT_TRUE(FSOUND_IsPlaying(a));
    EXPECT_TRUE(h.node->Stop(false));
    EXPECT_FALSE(FSOUND_IsPlaying(a));
    EXPECT_EQ(h.node->GetChannel(), -1);

    a = h.node->Play(1.0f, 0.0f, 1.0f, true, false);
    h.node->Play(1.0f, 0.0f, 1.0f, true, false);
    EXPECT_TRUE(h.node->Stop(true));
    EXPECT_EQ(h.node->GetUsers(), 0);
    EXPECT_FALSE(FSOUND_IsPlaying(a));
    EXPECT_FALSE(h.node->Stop(true));  // users 0, forced: stops channel -1, which the library refuses
}

TEST(SoundNodeTest, UnloopedPlayEndsAfterItsLength) {
    NodeHarness h;
    int a = h.node->Play(1.0f, 0.0f, 1.0f, false, false);
    // 600 + 400 reaches the 1000 ms length exactly, which is already enough to end the play.
    h.node->Tick(600);
    h.node->Tick(400);
    EXPECT_EQ(h.node->GetUsers(), 0);
    EXPECT_EQ(h.node->GetChannel(), -1);
    EXPECT_FALSE(FSOUND_IsPlaying(a));

    h.node->SetMinStartInterval(0);
    h.node->Play(1.0f, 0.0f, 1.0f, false, false);
    h.node->Play(1.0f, 0.0f, 1.0f, false, true);
    h.node->Tick(1000);
    EXPECT_EQ(h.node->GetUsers(), 1);  // only one user dropped
    EXPECT_GE(h.node->GetChannel(), 0);
}

TEST(SoundNodeTest, PanningVolumeAndPitchAreBoundedAndApplied) {
    NodeHarness h;
    auto halved = h.AddSound("half:sound", "sounds/sine.wav", 0.5f);
    KX::SmartPtr<KX::SoundNode> node(new KX::SoundNode(halved));
    int channel = node->Play(1.0f, 0.0f, 1.0f, true, false);
    // The request is bounded to 1.0 first and scaled by the sound's 0.5 afterwards: 0.5 × 255 =
    // 127.5, cut to 127.
    node->SetVolume(2.0f);
    EXPECT_EQ(node->GetVolume(), 1.0f);
    EXPECT_EQ(FSOUND_GetVolume(channel), 127);

    channel = h.node->Play(1.0f, 0.0f, 1.0f, true, false);
    // The expected pans fit 128 + 127 × stored value, cut to a whole number: -1 gives 1, and 0.5
    // gives 191.5, so 191. The last two rows narrow the range to 0..0.5, which turns -1 into 0 and
    // 0.9 into 0.5.
    struct Case {
        float min, max, asked, stored;
        int pan;
    } cases[] = {{-1.0f, 1.0f, 2.0f, 1.0f, 255},
                 {-1.0f, 1.0f, -1.0f, -1.0f, 1},
                 {-1.0f, 1.0f, 0.0f, 0.0f, 128},
                 {0.0f, 0.5f, -1.0f, 0.0f, 128},
                 {0.0f, 0.5f, 0.9f, 0.5f, 191}};
    for (const Case& c : cases) {
        h.node->SetPanMinValue(c.min);
        h.node->SetPanMaxValue(c.max);
        h.node->SetPanning(c.asked);
        EXPECT_EQ(h.node->GetPanning(), c.stored) << c.asked;
        EXPECT_EQ(FSOUND_GetPan(channel), c.pan) << c.asked;
    }
    // Pitch and frequency have separate bounds. 0.0001 × 44100 is about 4 Hz, so the channel is
    // held at 100; 7056 × 44100 is far above the top, so it is held at 705600.
    h.node->SetPitch(0.0f);
    EXPECT_EQ(h.node->GetPitch(), 0.0001f);
    EXPECT_EQ(FSOUND_GetFrequency(channel), 100);
    h.node->SetPitch(10000.0f);
    EXPECT_EQ(h.node->GetPitch(), 7056.0f);
    EXPECT_EQ(FSOUND_GetFrequency(channel), 705600);
}

TEST(SoundNodeTest, ScreenPositionPansTheSound) {
    NodeHarness h;
    h.unitWidth = 1024.0f;
    int channel = h.node->Play(1.0f, 0.0f, 1.0f, true, false);
    h.node->SetScreenPosPanning(true);
    h.node->SetLocation(512.0f, 100.0f);
    h.node->Tick(16);
    EXPECT_FLOAT_EQ(h.node->GetPanning(), 0.5f);
    EXPECT_EQ(FSOUND_GetPan(channel), 191);
}

TEST(SoundNodeTest, PausingSuspendsTheNodeAndTheChannel) {
    NodeHarness h;
    int channel = h.node->Play(1.0f, 0.0f, 1.0f, true, false);
    EXPECT_TRUE(h.node->SetPaused(true));
    EXPECT_TRUE(h.node->IsSuspended());
    EXPECT_TRUE(FSOUND_GetPaused(channel));
    EXPECT_EQ(h.node->GetUsers(), 1);
    EXPECT_TRUE(h.node->SetPaused(false));
    EXPECT_FALSE(FSOUND_GetPaused(channel));
}

TEST(SoundNodeTest, WithoutAudioStartsNothingAndKeepsPlainSettings) {
    SoundManagerHarness h(KX::fsound::OutputKind::None);
    KX::SmartPtr<KX::SoundNode> node(new KX::SoundNode());
    EXPECT_EQ(node->Play(1.0f, 0.0f, 1.0f, false, false), -1);
    EXPECT_EQ(node->GetUsers(), 0);
    node->SetVolume(0.3f);
    EXPECT_EQ(node->GetVolume(), 1.0f);
    node->SetMaxUsers(4);
    EXPECT_EQ(node->GetMaxUsers(), 4);
    EXPECT_FALSE(node->Stop(true));
}

TEST(SoundNodeTest, DescriptionAndLuaProperties) {
    NodeHarness h;
    KX::SoundNode::RegisterLuaClass(&h.lua);
    KX::SmartPtr<KX::SoundNode> node(new KX::SoundNode());
    // The section and sound keys together find the sound added as sine:sound. The fractional
    // panMinX shows that pixel positions are cut to whole numbers, 10.7 to 10.
    KX::LuaVar description = h.lua.DoString(
        "return { sound = 'sine', section = 'sound', panMinX = 10.7, panMaxX = 900, panMinValue = -0.5,"
        " panMaxValue = 0.25, name = 'ignored' }");
    node->Setup(description);
    EXPECT_EQ(node->GetSound(), h.sound);
    EXPECT_EQ(node->GetPanMinX(), 10);
    EXPECT_EQ(node->GetPanMaxX(), 900);
    EXPECT_EQ(node->GetPanMinValue(), -0.5f);
    EXPECT_EQ(node->GetPanMaxValue(), 0.25f);
    EXPECT_EQ(node->GetName(), "");
    // A description whose sound cannot be found leaves the node with the sound it had.
    node->Setup(h.lua.DoString("return { sound = 'missing' }"));
    EXPECT_EQ(node->GetSound(), h.sound);

    KX::LuaVar table = node->GetTable();
    KX::LuaVar result = table.RunWithSelf(
        "self.maxUsers = 3 self.minStartInterval = 50 self.forcedStop = true self.volume = 0.5\n"
        "return tostring(self.maxUsers) .. ',' .. tostring(self.forcedStop) .. ',' .. tostring(self.volume)");
    EXPECT_EQ(result.ToString(), "3,true,0.5");
    EXPECT_EQ(node->GetMaxUsers(), 3);
    EXPECT_EQ(node->GetMinStartInterval(), 50);
    EXPECT_TRUE(node->GetForcedStop());
}

TEST(SoundNodeTest, LoudScalesDoNotWrapTheChannelVolumeOrPan) {
    NodeHarness h;
    // Unbounded, the volume would be 2 × 255 = 510 and the pan 128 + 127 × 3 = 509, which a byte
    // would wrap to 254 and 253. The pan of 0 below also shows the scale at work, since an
    // unscaled -1 gives 1.
    auto loud = h.AddSound("loud:sound", "sounds/sine.wav", 2.0f, 3.0f);
    KX::SmartPtr<KX::SoundNode> node(new KX::SoundNode(loud));
    int channel = node->Play(1.0f, 0.0f, 1.0f, true, false);
    node->SetVolume(1.0f);
    EXPECT_EQ(FSOUND_GetVolume(channel), 255);
    node->SetPanning(1.0f);
    EXPECT_EQ(FSOUND_GetPan(channel), 255);
    node->SetPanning(-1.0f);
    EXPECT_EQ(FSOUND_GetPan(channel), 0);
}
