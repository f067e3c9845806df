/*
 * Checks how a sound loads its sample and turns volume, pan and pitch factors into the library's
 * channel values. Sounds come either from the harness, which registers them with the manager, or
 * straight from the constructor followed by one of the Load calls. PlaySample and PlayLoop return
 * a channel handle, or -1 when nothing was started, and the expected numbers are read back from
 * that handle.
 */
#include "engine/sound/Sound.h"

#include <gtest/gtest.h>

#include "tests/engine/sound/SoundManagerHarness.h"

using namespace sound_test;

TEST(SoundTest, WithoutAudioNothingReachesTheLibrary) {
    ASSERT_FALSE(KX::SoundManager::audioAvailable);
    KX::Sound sound(nullptr, 0.5f, 1.0f, 1.0f);
    // Without audio, Load reports success for a file that does not exist and leaves the sample
    // null, so a true result does not mean there is something to play.
    EXPECT_TRUE(sound.Load("anything.wav"));
    EXPECT_EQ(sound.GetSample(), nullptr);
    EXPECT_EQ(sound.PlaySample(1.0f, 0.0f, 1.0f, false), -1);
    EXPECT_EQ(sound.PlayLoop("hum", 1.0f, 0.0f, 1.0f), -1);
    EXPECT_EQ(sound.GetLoopChannel("hum"), -1);  // the name is still recorded
    sound.StopLoop("hum");
    EXPECT_EQ(sound.GetLengthMs(), 0u);
}

TEST(SoundTest, PlainPathUsesTheSampleDefaultsAndScaledPathSetsTheChannel) {
    SoundManagerHarness h;
    auto plain = h.AddSound("plain", "sounds/sine.wav", 1.0f, 1.0f, 1.0f);
    int channel = plain->PlaySample(1.0f, 0.0f, 1.0f, false);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(FSOUND_GetVolume(channel), 255);
    EXPECT_EQ(FSOUND_GetPan(channel), 128);
    EXPECT_FALSE(FSOUND_GetPaused(channel));

    auto halved = h.AddSound("halved", "sounds/sine.wav", 0.5f);
    // The 0.5 scale takes this sound off the plain path, so the pan is computed too and lands on
    // 127, one below the sample default of 128 seen above.
    channel = halved->PlaySample(1.0f, 0.0f, 1.0f, false);
    EXPECT_EQ(FSOUND_GetVolume(channel), 127);
    EXPECT_EQ(FSOUND_GetPan(channel), 127);  // (int)(0 × 127.5 + 127.5)
    EXPECT_FALSE(FSOUND_GetPaused(channel));

    // The out-of-range rows are bounded, not refused: pan -7 acts as -1, volume 2 as 1 and volume
    // -3 as 0. Pitch 0.001 would be 44.1 Hz and becomes 100; pitch 100 would be 4410000 Hz and
    // becomes 705600. Pan 0.5 gives 0.5 × 127.5 + 127.5 = 191.25, so 191.
    struct Case {
        float volume, pan, pitch;
        int libraryVolume, libraryPan, frequency;
    } cases[] = {
        {1.0f, -1.0f, 1.0f, 255, 0, 44100},  {1.0f, 1.0f, 1.0f, 255, 255, 44100},
        {1.0f, -7.0f, 1.0f, 255, 0, 44100},  {2.0f, 0.5f, 1.0f, 255, 191, 44100},
        {0.5f, 0.0f, 0.001f, 127, 127, 100}, {0.5f, 0.0f, 100.0f, 127, 127, 705600},
        {-3.0f, 0.0f, 0.5f, 0, 127, 22050},
    };
    for (const Case& c : cases) {
        channel = plain->PlaySample(c.volume, c.pan, c.pitch, false);
        ASSERT_GE(channel, 0);
        EXPECT_EQ(FSOUND_GetVolume(channel), c.libraryVolume) << c.volume;
        EXPECT_EQ(FSOUND_GetPan(channel), c.libraryPan) << c.pan;
        EXPECT_EQ(FSOUND_GetFrequency(channel), c.frequency) << c.pitch;
        FSOUND_StopSound(channel);
    }
    // A volume factor of -1 plays at the music volume, whatever the scale.
    h.manager->SetMusicVolume(0.6f);
    // 0.6 × 255 = 153; had the sound's 0.5 scale been applied as well, it would be 76.
    channel = halved->PlaySample(-1.0f, 0.0f, 1.0f, false);
    EXPECT_EQ(FSOUND_GetVolume(channel), 153);
}

TEST(SoundTest, MissingSampleIsLoggedAndPlaysNothing) {
    SoundManagerHarness h;
    KX::Sound sound(nullptr, 0.5f, 1.0f, 1.0f);
    EXPECT_FALSE(sound.Load("sounds/missing.wav"));
    EXPECT_EQ(sound.PlaySample(1.0f, 0.0f, 1.0f, false), -1);
    EXPECT_TRUE(h.log.Contains("ERROR: Sample not found!"));
    EXPECT_TRUE(h.log.Contains("KX::Sound::PlaySample"));
}

TEST(SoundTest, NamedLoopRestartsAndStopsAndJoinsTheUnnamedGroup) {
    SoundManagerHarness h;
    auto sound = h.AddSound("sine", "sounds/sine.wav");
    int first = sound->PlayLoop("hum", 1.0f, 0.0f, 1.0f);
    int second = sound->PlayLoop("hum", 1.0f, 0.0f, 1.0f);
    EXPECT_FALSE(FSOUND_IsPlaying(first));
    EXPECT_TRUE(FSOUND_IsPlaying(second));
    EXPECT_EQ(sound->GetLoopChannel("hum"), second);
    const auto* unnamed = h.manager->GetLoopGroup("");
    ASSERT_NE(unnamed, nullptr);
    // The group still holds the handle of the replaced loop, so being in it does not mean that a
    // channel is playing.
    EXPECT_EQ(unnamed->count(first) + unnamed->count(second), 2u);
    sound->StopLoop("hum");
    EXPECT_FALSE(FSOUND_IsPlaying(second));
    EXPECT_EQ(sound->GetLoopChannel("hum"), second);  // the entry stays
}

TEST(SoundTest, LengthFollowsTheSampleRate) {
    SoundManagerHarness h;
    EXPECT_EQ(h.AddSound("sine", "sounds/sine.wav")->GetLengthMs(), 1000u);
    // 11025 frames at 22050 Hz last half a second, not a quarter.
    EXPECT_EQ(h.AddSound("short", "sounds/short.wav")->GetLengthMs(), 500u);
    EXPECT_EQ(h.AddSound("blip", "music/blip.ogg")->GetLengthMs(), 500u);
}

TEST(SoundTest, LoadsFromBytesAndFromAnOpenedFile) {
    SoundManagerHarness h;
    KX::Sound fromBytes(nullptr, 1.0f, 1.0f, 1.0f);
    // 441 frames at 44100 Hz last 10 ms. The second load passes only 10 of these bytes, too few
    // even for the 12-byte RIFF and WAVE opening, and must fail.
    Bytes wav = MakeWav(Sine(441, 100, 1000), 1, 44100);
    EXPECT_TRUE(fromBytes.LoadFromMemory(wav.data(), wav.size()));
    EXPECT_EQ(fromBytes.GetLengthMs(), 10u);
    EXPECT_FALSE(fromBytes.LoadFromMemory(wav.data(), 10));
    KX::Sound fromFile(nullptr, 1.0f, 1.0f, 1.0f);
    auto file = h.archives.OpenFile("sounds/sine.wav");
    ASSERT_TRUE(file);
    EXPECT_TRUE(fromFile.LoadFromFile(*file));
    EXPECT_EQ(fromFile.GetLengthMs(), 1000u);
}
