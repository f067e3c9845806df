/*
 * Plays samples and loops from sprites, through Lua and C++ calls, and reads back from the FSOUND
 * channels what was really started. The fixture writes sound files and a resource list, reloads
 * the resources and fixes the window at 1000 units, so that a sprite's x gives a known pan.
 * One-shot tests run a call and then drain the channels with TakePlaying, which leaves silence for
 * the next case. Loop tests leave the channels alone and count them, since a loop lives until its
 * sprite stops it or goes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/io/ResourceManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundServices.h"
#include "engine/sound/fsound/Channel.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/SpriteExt.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

using LevelTest::LevelWorld;

// The sound manager exists only when the start script names it, so the last test, which uses the
// default script, runs without one.
const std::string kScriptWithSound = std::string(GameTest::kHeadlessScript) + "{ name = 'SoundManager' },\n";

// Three short sounds: two in the section "sound", one in "default".
const char* const kSoundList = R"(
resourceList = {
    { class = "Sound", id = "blip", file = "sounds/blip.wav", volume = 1, sections = "sound" },
    { class = "Sound", id = "drone", file = "sounds/drone.wav", volume = 1, sections = "sound" },
    { class = "Sound", id = "hum", file = "sounds/hum.wav", volume = 1, sections = "default" },
}
)";

// Values as FSOUND reports them: pan from 0 (left) to 255 (right) with 128 in the middle, volume
// from 0 to 255, frequency in Hz.
struct Channel {
    int pan;
    int volume;
    int frequency;
};

// The game on the capture output with the sounds above in its resources and
// a window 1000 units wide.
class SpriteSounds : public ::testing::Test {
protected:
    // The assertions come first because the rest dereferences the sound manager and needs working
    // audio output.
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        ASSERT_NE(world.App().GetSoundManager(), nullptr);
        ASSERT_TRUE(KX::SoundManager::audioAvailable);
        const sound_test::Bytes wav = sound_test::MakeWav(sound_test::Sine(22050, 100, 8000), 1, 44100);
        for (const char* name : {"blip", "drone", "hum"})
            KX::Test::WriteWholeFile(std::string("sounds/") + name + ".wav", std::string(wav.begin(), wav.end()));
        // The list and the files it names must be on disk before Reload, or the three names would
        // have no sounds behind them.
        KX::Test::WriteWholeFile("script/Resources.lua", kSoundList);
        world.App().GetResourceManager()->Reload();
        KX::SoundServices services = KX::GetSoundServices();
        // Only the width is replaced; the other services are kept by changing a copy of the
        // current set.
        services.getUnitWidth = [](KX::Application*) { return 1000.0f; };
        KX::SetSoundServices(services);

        sprite = new SpriteExt();
        world.Root()->AddChild(sprite.Get());
        // The scripts of the tests reach the sprite through the global s.
        world.State()->GetGlobals()["s"] = sprite->GetTable();
    }

    // The channels with a sound on them, and then none. A handle is a channel
    // index with the count of sounds started there above it, which stays
    // small in a test.
    std::vector<Channel> TakePlaying() {
        // Each channel index is tried with the generations 1 to 1023, because a handle is valid
        // only with the generation its sound was started under. The values are read before the
        // stop, while the handle still refers to a playing sound.
        std::vector<Channel> playing;
        for (int index = 0; index < FSOUND_GetMaxChannels(); ++index) {
            for (uint32_t generation = 1; generation < 1024; ++generation) {
                const int channel = KX::fsound::MakeChannelHandle(index, generation);
                if (!FSOUND_IsPlaying(channel)) continue;
                playing.push_back({FSOUND_GetPan(channel), FSOUND_GetVolume(channel), FSOUND_GetFrequency(channel)});
                FSOUND_StopSound(channel);
            }
        }
        return playing;
    }

    std::shared_ptr<KX::Sound> SoundNamed(const char* name) { return world.App().GetResourceManager()->GetSound(name); }

    // Members are built in this order and destroyed in reverse: the capture output is there before
    // the game starts and outlasts it, and the sprite reference is dropped before the world.
    sound_test::CaptureAudio audio{false};
    LevelWorld world{kScriptWithSound.c_str()};
    KX::SmartPtr<SpriteExt> sprite;
};

// Places left of the window count as its edge: x = -300 pans to 19 just like x = 0. The edges stop
// short of the full range, 19 and 235 instead of 0 and 255, while the middle, 500 of 1000, gives
// 128.
TEST_F(SpriteSounds, APlayedSampleIsPannedByTheSpritesPlaceAcrossTheWindow) {
    struct Case {
        float x;
        int pan;
    } const cases[] = {{0.0f, 19}, {-300.0f, 19}, {500.0f, 128}, {1500.0f, 235}};
    for (const Case& c : cases) {
        sprite->SetX(c.x);
        world.Run("s:playSample('blip')");
        const std::vector<Channel> playing = TakePlaying();
        ASSERT_EQ(playing.size(), 1u) << c.x;
        EXPECT_NEAR(playing[0].pan, c.pan, 1) << c.x;
    }
    EXPECT_FLOAT_EQ(SpritePan(nullptr), 0.0f);
}

// The places in a table are name, volume, pan and pitch, and a usable key beats its place. In the
// fourth case vol = 1 overrides the 0.2 in place two, giving 255, while pan -1 and pitch 0.5 come
// from places three and four, giving 0 and 44100 * 0.5 = 22050. A sound key that is not a string
// falls back to place one, as with sound = 7 and 'blip'.
TEST_F(SpriteSounds, SampleDescriptionsGiveNameVolumePanAndPitchByKeyOrPlace) {
    sprite->SetX(0.0f);
    struct Case {
        const char* call;
        int channels;
        Channel expected;
    } const cases[] = {
        // The pan of the description wins over the sprite's place.
        {"s:playSample({ sound = 'blip', pan = 0.5 })", 1, {191, 255, 44100}},
        {"s:playSample('blip', 0.3)", 1, {19, 76, 44100}},
        {"s:playSample({ 'blip', volume = 0.5, pitch = 2 })", 1, {19, 127, 88200}},
        {"s:playSample({ sound = 'blip', vol = 1, 0, 0.2, -1, 0.5 })", 1, {0, 255, 22050}},
        {"s:playSample({ sound = 7, 'blip' })", 1, {19, 255, 44100}},
        // A bare name is found in whichever section holds it; nothing is added to it.
        {"s:playSample('hum')", 1, {19, 255, 44100}},
        {"s:playSample('blip:sound')", 1, {19, 255, 44100}},
        {"s:playSample('hum:sound')", 0, {}},
        {"s:playSample('')", 0, {}},
        {"s:playSample({ sound = 5 })", 0, {}},
        {"s:playSample('missing')", 0, {}},
    };
    for (const Case& c : cases) {
        world.Run(c.call);
        const std::vector<Channel> playing = TakePlaying();
        ASSERT_EQ(static_cast<int>(playing.size()), c.channels) << c.call;
        if (c.channels == 0) continue;
        EXPECT_NEAR(playing[0].pan, c.expected.pan, 1) << c.call;
        EXPECT_NEAR(playing[0].volume, c.expected.volume, 1) << c.call;
        EXPECT_EQ(playing[0].frequency, c.expected.frequency) << c.call;
    }
}

// The same call is repeated while only the surroundings change: no level, a level, a story. The
// sprite stands at 1500, beyond the right edge, so the one sound heard must have pan 235.
TEST_F(SpriteSounds, AnOverheadSoundPlaysAtTheSpriteOnlyInALevelOutsideAStory) {
    sprite->SetX(1500.0f);
    sprite->SetOverheadImage(nullptr, nullptr, "blip", 0);
    EXPECT_TRUE(TakePlaying().empty()) << "no level";

    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    sprite->SetOverheadImage(nullptr, nullptr, "blip", 0);
    const std::vector<Channel> playing = TakePlaying();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_NEAR(playing[0].pan, 235, 1);

    level->StartStory(false, false, false);
    sprite->SetOverheadImage(nullptr, nullptr, "blip", 0);
    EXPECT_TRUE(TakePlaying().empty()) << "in a story";
    level->EndStory(false, false);
    sprite->SetOverheadImage(nullptr, nullptr, "", 0);
    EXPECT_TRUE(TakePlaying().empty()) << "no sound named";
}

TEST_F(SpriteSounds, ASpriteKeepsOneLoopWhichAnEmptyNameOrItsEndStops) {
    // The second call replaces the first loop, so one channel plays and not two.
    world.Run("s:loopSample('drone') s:loopSample({ 'hum', 0.5 })");
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 1);
    EXPECT_TRUE(FSOUND_IsPlaying(SoundNamed("hum")->GetLoopChannel(sprite->GetLoopSampleKey())));
    EXPECT_EQ(sprite->GetLoopSampleName(), "hum");

    world.Run("s:stopLoopSample()");
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 0);
    EXPECT_TRUE(sprite->GetLoopSampleName().IsEmpty());

    // A name without a sound stops the loop and starts nothing.
    world.Run("s:loopSample('drone') s:loopSample('')");
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 0);
    EXPECT_TRUE(sprite->GetLoopSampleName().IsEmpty());

    // The loop is started again so that the sprite's end has something to stop. Purging takes the
    // node out of the tree, and clearing the fixture's reference lets go of the one held here.
    sprite->LoopSample("hum", 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 1);
    sprite->SetObsolete(true);
    KX::GameNode::PurgeObsolete(world.Root());
    sprite = nullptr;
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 0);
}

// Two tables cleaning to one sample: each hears its own loop to its end.
TEST_F(SpriteSounds, SpritesLoopingOneSampleKeepTheirOwnChannels) {
    KX::SmartPtr<SpriteExt> other(new SpriteExt());
    world.Root()->AddChild(other.Get());
    sprite->LoopSample("hum", 1.0f, 0.0f, 1.0f);
    other->LoopSample("hum", 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 2);

    sprite->StopLoopSample();
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 1);
    EXPECT_TRUE(FSOUND_IsPlaying(SoundNamed("hum")->GetLoopChannel(other->GetLoopSampleKey())));
    // Starting again restarts only the sprite's own loop.
    other->LoopSample("hum", 1.0f, 0.0f, 1.0f);
    // Both sprites already have a loop or have just got one again, so a count of 2 shows that
    // neither start took the other's channel.
    sprite->LoopSample("hum", 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 2);
    other->StopLoopSample();
    sprite->StopLoopSample();
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 0);
}

// Script calls and the free function alike must return quietly, and the sprite must not remember a
// loop name that never started.
TEST(SpriteExtSound, WithoutASoundManagerSamplesDoNothing) {
    LevelWorld world;
    KX::SmartPtr<SpriteExt> sprite(new SpriteExt());
    world.State()->GetGlobals()["s"] = sprite->GetTable();
    world.Run("s:playSample('blip') s:loopSample('drone') s:stopLoopSample()");
    PlaySampleByName("blip", 1.0f, 0.0f, 1.0f);
    EXPECT_TRUE(sprite->GetLoopSampleName().IsEmpty());
    // No window either: a sample is played in the middle.
    EXPECT_FLOAT_EQ(SpritePan(sprite.Get()), 0.0f);
}

}  // namespace
