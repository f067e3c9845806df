/*
 * Checks the sound library's calls by playing generated sine samples and measuring what comes out
 * of the mixer. With the capture output, time passes only when a test asks Mix for frames, so
 * settings made between two Mix calls take effect at an exact frame and peaks can be worked out by
 * hand. Playing returns a handle that the later calls take, and a failed call leaves its reason in
 * FSOUND_GetError. The null and SDL outputs mix on their own, so their tests poll until the sound
 * has ended. The last test builds the mixing system directly to check the order in which it is
 * taken down.
 */
#include "engine/sound/fsound/FSound.h"

#include <gtest/gtest.h>

#include "engine/sound/fsound/FSoundErrorText.h"
#include "engine/sound/fsound/FSoundOutput.h"
#include "engine/sound/fsound/FSoundSystem.h"
#include "tests/engine/sound/SoundTestSupport.h"

using namespace sound_test;

namespace {

// Two such sines at full level add up to 32000, which still fits a 16-bit sample, so sums can be
// measured without clipping.
constexpr int kAmplitude = 16000;

// By default this is one second at the output rate, so frames reach the mix one to one and the
// peaks are not altered by resampling. The caller frees the sample.
FSOUND_SAMPLE* LoadSine(int frames = 44100, int rate = 44100) {
    return LoadSample(MakeWav(Sine(frames, 100, kAmplitude), 1, rate));
}

}  // namespace

TEST(FSoundTest, EveryCallBeforeInitFailsHarmlessly) {
    // Closing first makes the result independent of what ran before in the same process.
    FSOUND_Close();
    EXPECT_EQ(FSOUND_PlaySound(-1, nullptr), -1);
    EXPECT_EQ(FSOUND_GetError(), FSoundError::Uninitialized);
    EXPECT_FALSE(FSOUND_StopSound(256));
    EXPECT_FALSE(FSOUND_SetVolume(256, 10));
    EXPECT_FALSE(FSOUND_SetVolumeAbsolute(256, 10));
    EXPECT_FALSE(FSOUND_SetPan(256, 10));
    EXPECT_FALSE(FSOUND_SetPaused(FSoundChannel::All, true));
    EXPECT_FALSE(FSOUND_SetFrequency(256, 44100));
    EXPECT_FALSE(FSOUND_SetSFXMasterVolume(10));
    EXPECT_EQ(FSOUND_GetOutputRate(), 0);
    EXPECT_EQ(FSOUND_Stream_Open("x.ogg", 0x132, 0, 0, nullptr), nullptr);
    EXPECT_FALSE(FSOUND_Stream_Close(nullptr));
    EXPECT_FALSE(FSOUND_Stream_Stop(nullptr));
    EXPECT_EQ(FSOUND_Stream_GetTime(nullptr), 0);
    Bytes wav = MakeWav(Sine(100, 100, 1000), 1, 44100);
    EXPECT_EQ(LoadSample(wav), nullptr);
    EXPECT_EQ(FSOUND_GetError(), FSoundError::Uninitialized);
    std::vector<int16_t> out(8);
    EXPECT_FALSE(KX::fsound::CaptureMix(out.data(), 4));
    EXPECT_GE(FSOUND_GetVersion(), 3.75f);
}

TEST(FSoundTest, SetUpCallsAreRefusedAfterInit) {
    CaptureAudio audio;
    EXPECT_EQ(FSOUND_GetOutputRate(), 44100);
    EXPECT_EQ(FSOUND_GetMaxChannels(), 32);
    // The output can be chosen only before Init. A second Init with the same settings is refused
    // as well, and the running output stays as it was.
    EXPECT_FALSE(FSOUND_SetOutput(1));
    EXPECT_EQ(FSOUND_GetError(), FSoundError::Busy);
    EXPECT_FALSE(FSOUND_Init(44100, 32, 2));
    EXPECT_EQ(KX::fsound::GetActiveOutputKind(), KX::fsound::OutputKind::Capture);
}

TEST(FSoundTest, SineAtVolume127PanLeftGivesExpectedLeftLevelAndSilentRight) {
    CaptureAudio audio;
    FSOUND_SAMPLE* sample = LoadSine();
    ASSERT_NE(sample, nullptr);
    // Started paused, so that volume and pan are in place before the first frame is mixed. The
    // left peak is then 16000 × 127 / 255, about 7969.
    int channel = FSOUND_PlaySoundEx(-1, sample, nullptr, true);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(FSOUND_SetVolume(channel, 127));
    EXPECT_TRUE(FSOUND_SetPan(channel, 0));
    EXPECT_TRUE(FSOUND_SetPaused(channel, false));
    std::vector<int16_t> out = Mix(4410);
    EXPECT_NEAR(Peak(out, 0), kAmplitude * 127.0 / 255.0, 1.0);
    EXPECT_EQ(Peak(out, 1), 0);
    FSOUND_Sample_Free(sample);
}

TEST(FSoundTest, PanIsABalanceCentreFullOnBothSides) {
    CaptureAudio audio;
    FSOUND_SAMPLE* sample = LoadSine();
    // Moving away from 128 lowers only the opposite side: pan 64 keeps the left side full and
    // gives the right 64 / 128, a peak of 8000.
    struct Case {
        int pan;
        double left;
        double right;
    } cases[] = {{128, 1.0, 1.0}, {255, 0.0, 1.0}, {0, 1.0, 0.0}, {64, 1.0, 0.5}};
    for (const Case& c : cases) {
        int channel = FSOUND_PlaySound(-1, sample);
        FSOUND_SetPan(channel, c.pan);
        std::vector<int16_t> out = Mix(1000);
        EXPECT_NEAR(Peak(out, 0), kAmplitude * c.left, 2.0) << c.pan;
        EXPECT_NEAR(Peak(out, 1), kAmplitude * c.right, 2.0) << c.pan;
        // Without this stop the next case would measure the sum of both channels.
        FSOUND_StopSound(channel);
    }
    FSOUND_Sample_Free(sample);
}

TEST(FSoundTest, MasterVolumeScalesEffectsButNotAbsoluteChannels) {
    CaptureAudio audio;
    FSOUND_SAMPLE* sample = LoadSine();
    int effect = FSOUND_PlaySound(-1, sample);
    ASSERT_TRUE(FSOUND_SetSFXMasterVolume(0));
    EXPECT_EQ(Peak(Mix(1000), 0), 0);
    // The effect has already run for 1000 frames, ten whole periods of 100, so the music starts in
    // phase with it. The effect goes on advancing while silent, and this is why the two peaks
    // later add up to exactly twice the amplitude.
    int music = FSOUND_PlaySound(-1, sample);
    ASSERT_TRUE(FSOUND_SetVolumeAbsolute(music, 255));
    EXPECT_NEAR(Peak(Mix(1000), 0), kAmplitude, 1.0);
    // Setting a plain volume makes the channel an effect again.
    FSOUND_SetVolume(music, 255);
    EXPECT_EQ(Peak(Mix(1000), 0), 0);
    FSOUND_SetSFXMasterVolume(255);
    EXPECT_NEAR(Peak(Mix(1000), 0), 2 * kAmplitude, 2.0);
    EXPECT_TRUE(FSOUND_IsPlaying(effect));
    FSOUND_Sample_Free(sample);
}

TEST(FSoundTest, StaleHandleCannotTouchTheNewerSound) {
    CaptureAudio audio;
    FSOUND_SAMPLE* sample = LoadSine();
    int older = FSOUND_PlaySound(-1, sample);
    ASSERT_TRUE(FSOUND_StopSound(older));
    int newer = FSOUND_PlaySound(-1, sample);
    ASSERT_GE(newer, 0);
    EXPECT_NE(older, newer);  // same channel, new generation
    // Each call on the old handle must fail and leave the newer sound alone. The peak measured
    // below would drop if the volume of 0 or the pause had reached it.
    EXPECT_FALSE(FSOUND_StopSound(older));
    EXPECT_EQ(FSOUND_GetError(), FSoundError::InvalidParam);
    EXPECT_FALSE(FSOUND_SetVolume(older, 0));
    EXPECT_FALSE(FSOUND_SetPaused(older, true));
    EXPECT_TRUE(FSOUND_IsPlaying(newer));
    EXPECT_NEAR(Peak(Mix(1000), 0), kAmplitude, 1.0);
    EXPECT_FALSE(FSOUND_StopSound(-1));
    EXPECT_FALSE(FSOUND_StopSound(31));  // a bare index is no handle
    FSOUND_Sample_Free(sample);
}

TEST(FSoundTest, SampleEndsUnlessLoopedAndSurvivesBeingFreedWhilePlaying) {
    CaptureAudio audio;
    FSOUND_SAMPLE* sample = LoadSine(1000);
    int once = FSOUND_PlaySound(-1, sample);
    // The mode is taken when a channel starts: the first one keeps playing once although the
    // sample loops from here on, and ends after its 1000 frames.
    FSOUND_Sample_SetMode(sample, FSoundMode::LoopNormal);
    int looped = FSOUND_PlaySound(-1, sample);
    FSOUND_Sample_Free(sample);  // both channels keep the data
    Mix(1500);
    EXPECT_FALSE(FSOUND_IsPlaying(once));
    EXPECT_TRUE(FSOUND_IsPlaying(looped));
    EXPECT_NEAR(Peak(Mix(1000), 0), kAmplitude, 1.0);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 1);
}

TEST(FSoundTest, FrequencyAndDefaultsFollowTheSample) {
    CaptureAudio audio;
    FSOUND_SAMPLE* sample = LoadSine(1000, 22050);
    int frequency = 0, volume = 0, pan = 0, priority = 0;
    ASSERT_TRUE(FSOUND_Sample_GetDefaults(sample, &frequency, &volume, &pan, &priority));
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(volume, 255);
    EXPECT_EQ(pan, 128);
    EXPECT_EQ(FSOUND_Sample_GetLength(sample), 1000u);
    int channel = FSOUND_PlaySound(-1, sample);
    // 1000 frames at 22050 Hz fill 2000 output frames, so the sound still plays after 1990 and has
    // ended after 2010.
    Mix(1990);  // at half the output rate it lasts 2000 frames
    EXPECT_TRUE(FSOUND_IsPlaying(channel));
    Mix(20);
    EXPECT_FALSE(FSOUND_IsPlaying(channel));
    channel = FSOUND_PlaySound(-1, sample);
    EXPECT_TRUE(FSOUND_SetFrequency(channel, 44100));
    EXPECT_EQ(FSOUND_GetFrequency(channel), 44100);
    // Frequencies run from 100 to 705600, and a value outside is refused, not bounded. The channel
    // stays at 44100 and its 1000 frames are over within the 1010 mixed next; at 99 Hz it would
    // still be playing.
    EXPECT_FALSE(FSOUND_SetFrequency(channel, 99));
    EXPECT_FALSE(FSOUND_SetFrequency(channel, 705601));
    Mix(1010);
    EXPECT_FALSE(FSOUND_IsPlaying(channel));
    FSOUND_Sample_Free(sample);
}

TEST(FSoundTest, PausedChannelsStayQuietAndAllChannelsStopAtOnce) {
    CaptureAudio audio;
    FSOUND_SAMPLE* sample = LoadSine();
    int a = FSOUND_PlaySoundEx(-1, sample, nullptr, true);
    int b = FSOUND_PlaySound(-1, sample);
    EXPECT_TRUE(FSOUND_GetPaused(a));
    EXPECT_TRUE(FSOUND_SetPaused(b, true));
    EXPECT_EQ(Peak(Mix(500), 0), 0);
    // The handle for all channels releases both at once, the one started paused and the one paused
    // later.
    EXPECT_TRUE(FSOUND_SetPaused(FSoundChannel::All, false));
    EXPECT_GT(Peak(Mix(500), 0), 0);
    EXPECT_TRUE(FSOUND_StopSound(FSoundChannel::All));
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 0);
    FSOUND_Sample_Free(sample);
}

TEST(FSoundTest, ChannelsRunOutAfterThirtyTwo) {
    CaptureAudio audio;
    FSOUND_SAMPLE* sample = LoadSine();
    for (int i = 0; i < 32; ++i) ASSERT_GE(FSOUND_PlaySound(-1, sample), 0);
    // Init was given 32 channels. With all of them busy, a further play is refused and does not
    // take a channel from a playing sound.
    EXPECT_EQ(FSOUND_PlaySound(-1, sample), -1);
    EXPECT_EQ(FSOUND_GetError(), FSoundError::ChannelAlloc);
    FSOUND_Sample_Free(sample);
}

TEST(FSoundTest, BadSampleFilesAreRefusedWithTheirErrorCode) {
    CaptureAudio audio;
    // In this 44-byte header, byte 22 begins the channel count, byte 34 the bits per sample and
    // byte 36 the name of the data chunk. Each copy below spoils one of these, and the first case
    // ends at byte 20, inside the format chunk.
    Bytes good = MakeWav(Sine(100, 100, 1000), 1, 44100);
    Bytes threeChannels = good;
    threeChannels[22] = 3;
    Bytes noData = good;
    noData[36] = 'x';
    Bytes twelveBits = good;
    twelveBits[34] = 12;
    struct Case {
        const char* what;
        Bytes bytes;
        int error;
    } cases[] = {
        {"truncated header", Bytes(good.begin(), good.begin() + 20), FSoundError::FileBad},
        {"three channels", threeChannels, FSoundError::FileFormat},
        {"no data chunk", noData, FSoundError::FileBad},
        {"twelve bits", twelveBits, FSoundError::FileFormat},
        {"not a sound", Bytes(64, 'z'), FSoundError::FileFormat},
        {"broken ogg", Bytes({'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}), FSoundError::FileFormat},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadSample(c.bytes), nullptr) << c.what;
        EXPECT_EQ(FSOUND_GetError(), c.error) << c.what;
    }
    // A data chunk that claims more than the file holds plays what is there.
    Bytes cut(good.begin(), good.end() - 50);
    // The 100 frames take 200 bytes. With 50 cut off, the header still claims 200, but the 150
    // that remain give 75 frames.
    FSOUND_SAMPLE* sample = LoadSample(cut);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(FSOUND_Sample_GetLength(sample), 75u);
    FSOUND_Sample_Free(sample);
}

TEST(FSoundTest, OggSampleDecodesFromMemory) {
    CaptureAudio audio;
    Bytes ogg = ReadFixture("blip_mono.ogg");
    ASSERT_FALSE(ogg.empty());
    FSOUND_SAMPLE* sample = LoadSample(ogg);
    ASSERT_NE(sample, nullptr);
    int frequency = 0;
    // Null may be passed for the defaults that are not wanted.
    FSOUND_Sample_GetDefaults(sample, &frequency, nullptr, nullptr, nullptr);
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(FSOUND_Sample_GetLength(sample), 11025u);
    FSOUND_Sample_Free(sample);
}

TEST(FSoundTest, ErrorTextsFollowTheCodes) {
    EXPECT_EQ(KX::GetSoundErrorText(0), "No errors");
    EXPECT_EQ(KX::GetSoundErrorText(2), "This command failed because FSOUND_Init was not called");
    // The space at the end belongs to the text, and the comparison is exact. The last known code
    // is 18; 19 and -1 lie just outside the table on either side and share one answer.
    EXPECT_EQ(KX::GetSoundErrorText(12), "Not enough memory ");
    EXPECT_EQ(KX::GetSoundErrorText(18), "Required Mediaplayer codec is not installed");
    EXPECT_EQ(KX::GetSoundErrorText(19), "Unknown error");
    EXPECT_EQ(KX::GetSoundErrorText(-1), "Unknown error");
}

TEST(FSoundTest, NullOutputCountsAsADeviceAndMixesOnItsOwn) {
    // No capture guard is used here, so the test must close the library and clear the chosen
    // output itself, or both would carry over into later tests.
    KX::fsound::SetOutputKind(KX::fsound::OutputKind::Null);
    EXPECT_EQ(FSOUND_GetNumDrivers(), 1);
    ASSERT_TRUE(FSOUND_Init(44100, 32, 2));
    FSOUND_SAMPLE* sample = LoadSine(441);  // 10 ms
    int channel = FSOUND_PlaySound(-1, sample);
    // The 10 ms sound ends on the output's own schedule, so the loop polls every 5 ms and gives up
    // after 200 rounds, about a second.
    for (int i = 0; i < 200 && FSOUND_IsPlaying(channel); ++i) usleep(5000);
    EXPECT_FALSE(FSOUND_IsPlaying(channel));
    std::vector<int16_t> out(8);
    // Pulling frames by hand works only with the capture output and is refused for this one.
    EXPECT_FALSE(KX::fsound::CaptureMix(out.data(), 4));
    FSOUND_Sample_Free(sample);
    FSOUND_Close();
    KX::fsound::ClearOutputKind();
}

TEST(FSoundTest, DemoContentSoundsDecode) {
    CaptureAudio audio;
    std::string fixtures = FixturePath("");
    // The project's root is whatever precedes the tests folder in the fixtures path, and the
    // content folder hangs below it.
    std::string content = fixtures.substr(0, fixtures.find("/tests/engine/sound/")) + "/content/";
    for (const char* name :
         {"sounds/click.ogg", "sounds/pop.ogg", "sounds/coin.ogg", "sounds/angry.ogg", "music/menu_loop.ogg"}) {
        std::ifstream file(content + name, std::ios::binary);
        // The inner parentheses are needed: without them the line would declare a function instead
        // of a vector. A file that cannot be opened gives no bytes, and the assertion below then
        // names it.
        Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        FSOUND_SAMPLE* sample = LoadSample(bytes);
        ASSERT_NE(sample, nullptr) << name;
        EXPECT_GT(FSOUND_Sample_GetLength(sample), 1000u) << name;
        FSOUND_Sample_Free(sample);
    }
}

TEST(FSoundTest, SdlOutputMixesOnItsDeviceThread) {
    // SDL's dummy driver: a device without sound hardware that still pulls.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver variable has to be set before SDL is asked for its devices, which is why the
    // output is chosen and the drivers are counted only after it.
    KX::fsound::SetOutputKind(KX::fsound::OutputKind::Sdl);
    ASSERT_GT(FSOUND_GetNumDrivers(), 0);
    ASSERT_TRUE(FSOUND_Init(44100, 32, 2));
    EXPECT_EQ(KX::fsound::GetActiveOutputKind(), KX::fsound::OutputKind::Sdl);
    FSOUND_SAMPLE* sample = LoadSine(441);  // 10 ms
    int channel = FSOUND_PlaySound(-1, sample);
    // Up to 400 polls of 5 ms, about two seconds, for a 10 ms sound that a device thread consumes.
    for (int i = 0; i < 400 && FSOUND_IsPlaying(channel); ++i) usleep(5000);
    EXPECT_FALSE(FSOUND_IsPlaying(channel));
    FSOUND_Close();
    KX::fsound::ClearOutputKind();
    unsetenv("SDL_AUDIODRIVER");
}

namespace {

// Mixes once more when it is destroyed still running, as a real device thread
// would while the members it mixes from are going.
class StillRunningOutput : public KX::fsound::AudioOutput {
public:
    // Keeps a reference to the flag, which must outlive this object because the result is read
    // after the output is gone.
    explicit StillRunningOutput(bool& stoppedInTime) : m_stoppedInTime(stoppedInTime) {}
    ~StillRunningOutput() override {
        if (m_running) {
            int16_t out[2 * 64];
            m_mix(out, 64);
        }
    }
    // No thread is started and the rate is ignored. The mix function is only stored, and runs from
    // the destructor if the output was never stopped.
    bool Start(int, KX::fsound::MixFunction mix) override {
        m_mix = std::move(mix);
        m_running = true;
        return true;
    }
    void Stop() override {
        // The running state is recorded before it is cleared. A second Stop would find it cleared
        // and overwrite the flag with false.
        m_stoppedInTime = m_running;
        m_running = false;
    }
    KX::fsound::OutputKind GetKind() const override { return KX::fsound::OutputKind::Null; }

private:
    bool& m_stoppedInTime;
    bool m_running = false;
    KX::fsound::MixFunction m_mix;
};

}  // namespace

TEST(FSoundTest, ASystemLeftOpenStopsItsOutputBeforeItsMixingStateGoes) {
    bool stoppedInTime = false;
    {
        // The system is built without Init and is never closed by hand, so only its destructor can
        // stop the output. The mix function refers to this same system and its channels, so it
        // must not run once they are being destroyed. The inner scope ends the system before the
        // flag is checked.
        KX::fsound::System system;
        system.channels.assign(4, KX::fsound::Channel());
        system.output = std::make_unique<StillRunningOutput>(stoppedInTime);
        system.output->Start(44100,
                             [&system](int16_t* out, int frames) { KX::fsound::Mix(system, out, frames, false); });
        std::vector<int16_t> out(2 * 64);
        KX::fsound::Mix(system, out.data(), 64, false);
    }
    EXPECT_TRUE(stoppedInTime);
}
