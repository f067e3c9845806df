/*
 * Checks streams, both those read from files through installed callbacks and those fed by a user
 * callback. The fixture puts named byte buffers behind the file callbacks, and the capture output
 * advances a stream only by the frames a test asks Mix for, so times and samples can be compared
 * exactly. A stream is opened, played on a channel, mixed and closed, and closing has to release
 * its file, which is checked after each test. The tests also cover the streamer working alongside
 * the calling thread, above all while a stream is being closed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/sound/fsound/FSound.h"
#include "tests/engine/sound/SoundTestSupport.h"

using namespace sound_test;

namespace {

// The audio member is built before SetUp and destroyed after TearDown. A stream left for the
// shutdown to clean up therefore still has its file open when TearDown counts, so each test must
// close its own streams.
class FSoundStreamTest : public ::testing::Test {
protected:
    // The callbacks and buffers sit in one shared instance that outlives the test; putting a name
    // again replaces its bytes. The Ogg tone is 88200 stereo frames, 2 s at 44100 Hz, and the WAV
    // tone is 4410 frames, 100 ms.
    void SetUp() override {
        ASSERT_TRUE(MemoryFiles::Install());
        MemoryFiles::Instance().Put("tone.ogg", ReadFixture("tone_stereo.ogg"));
        MemoryFiles::Instance().Put("blip.ogg", ReadFixture("blip_mono.ogg"));
        MemoryFiles::Instance().Put("tone.wav", MakeWav(Sine(4410, 100, 8000), 1, 44100));
        MemoryFiles::Instance().Put("junk.ogg", Bytes(300, 'j'));
        direct = DecodeFixture("tone_stereo.ogg");
        ASSERT_EQ(direct.size(), 2u * 88200);
    }
    void TearDown() override { EXPECT_EQ(MemoryFiles::Instance().OpenCount(), 0); }

    // Stream frames from `first` mixed at full level must equal the file's.
    void ExpectSameAsFile(const std::vector<int16_t>& mixed, size_t first) {
        // The start is counted in frames but both vectors hold interleaved values, hence the
        // factor 2. A failed assertion leaves only this helper, not the test that called it.
        ASSERT_LE(2 * first + mixed.size(), direct.size());
        for (size_t i = 0; i < mixed.size(); ++i) ASSERT_EQ(mixed[i], direct[2 * first + i]) << "value " << i;
    }

    CaptureAudio audio;
    std::vector<int16_t> direct;
};

}  // namespace

TEST_F(FSoundStreamTest, OggThroughTheCallbacksDecodesLikeTheFile) {
    FSOUND_STREAM* stream = FSOUND_Stream_Open("tone.ogg", 0x131, 0, 0, nullptr);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(FSOUND_Stream_GetLengthMs(stream), 2000);
    int channel = FSOUND_Stream_Play(-1, stream);
    ASSERT_GE(channel, 0);
    std::vector<int16_t> mixed = Mix(30000);
    ExpectSameAsFile(mixed, 0);
    // 30000 frames are 680.27 ms, and the time is cut to 680.
    EXPECT_EQ(FSOUND_Stream_GetTime(stream), 30000 * 1000 / 44100);
    EXPECT_TRUE(FSOUND_Stream_Close(stream));
}

TEST_F(FSoundStreamTest, TimeSetAndGetRoundTrip) {
    FSOUND_STREAM* stream = FSOUND_Stream_Open("tone.ogg", 0x132, 0, 0, nullptr);
    FSOUND_Stream_Play(-1, stream);
    Mix(5000);
    // Most of these times fall between frames: 1 ms is 44.1 frames, and frame 44 cut back to
    // milliseconds would read 0. The set time must nevertheless come back unchanged.
    for (int ms : {1234, 0, 1999, 1, 777}) {
        ASSERT_TRUE(FSOUND_Stream_SetTime(stream, ms));
        EXPECT_EQ(FSOUND_Stream_GetTime(stream), ms);
    }
    // Playing on from a set time gives the file's frames from there.
    ASSERT_TRUE(FSOUND_Stream_SetTime(stream, 1000));
    // 1000 ms is frame 44100. Frames buffered before the jump must be dropped, or the first values
    // compared here would be old ones.
    ExpectSameAsFile(Mix(4000), 44100);
    EXPECT_FALSE(FSOUND_Stream_SetTime(stream, -5));
    FSOUND_Stream_Close(stream);
}

TEST_F(FSoundStreamTest, PlayingAPlayingStreamKeepsItsChannelAndPlace) {
    FSOUND_STREAM* stream = FSOUND_Stream_Open("tone.ogg", 0x132, 0, 0, nullptr);
    int channel = FSOUND_Stream_Play(-1, stream);
    Mix(4410);
    // The second Play neither restarts nor moves the stream: 4410 mixed frames still read as 100
    // ms.
    EXPECT_EQ(FSOUND_Stream_Play(-1, stream), channel);
    EXPECT_EQ(FSOUND_Stream_GetTime(stream), 100);
    // Stop rewinds and frees the channel; the stream stays open.
    EXPECT_TRUE(FSOUND_Stream_Stop(stream));
    EXPECT_FALSE(FSOUND_IsPlaying(channel));
    EXPECT_EQ(FSOUND_Stream_GetChannel(stream), -1);
    EXPECT_EQ(FSOUND_Stream_GetTime(stream), 0);
    int again = FSOUND_Stream_Play(-1, stream);
    EXPECT_NE(again, channel);
    ExpectSameAsFile(Mix(1000), 0);
    FSOUND_Stream_Close(stream);
}

TEST_F(FSoundStreamTest, LoopingStreamWrapsAndOnceStreamEnds) {
    FSOUND_STREAM* looped = FSOUND_Stream_Open("tone.ogg", 0x132, 0, 0, nullptr);
    FSOUND_STREAM* once = FSOUND_Stream_Open("tone.wav", 0x131, 0, 0, nullptr);
    ASSERT_NE(once, nullptr);
    FSOUND_Stream_Play(-1, looped);
    int onceChannel = FSOUND_Stream_Play(-1, once);
    // One full pass of the Ogg tone plus 4410 frames: the looped stream is 100 ms into its second
    // pass, while the 4410-frame stream ended long before and gave up its channel.
    Mix(88200 + 4410);
    EXPECT_EQ(FSOUND_Stream_GetTime(looped), 100);
    EXPECT_FALSE(FSOUND_IsPlaying(onceChannel));
    EXPECT_EQ(FSOUND_Stream_GetChannel(once), -1);
    // Played again after its end it starts over.
    int again = FSOUND_Stream_Play(-1, once);
    EXPECT_GE(again, 0);
    EXPECT_EQ(FSOUND_Stream_GetTime(once), 0);
    FSOUND_Stream_Close(looped);
    FSOUND_Stream_Close(once);
}

TEST_F(FSoundStreamTest, AbsoluteStreamVolumeIgnoresTheEffectsMaster) {
    FSOUND_STREAM* stream = FSOUND_Stream_Open("tone.ogg", 0x132, 0, 0, nullptr);
    int channel = FSOUND_Stream_Play(-1, stream);
    FSOUND_SetSFXMasterVolume(0);
    EXPECT_EQ(Peak(Mix(2000), 0), 0);
    FSOUND_SetVolumeAbsolute(channel, 255);
    EXPECT_GT(Peak(Mix(2000), 0), 5000);
    FSOUND_Stream_Close(stream);
}

TEST_F(FSoundStreamTest, BadStreamFilesAreRefusedAndClosed) {
    EXPECT_EQ(FSOUND_Stream_Open("missing.ogg", 0x132, 0, 0, nullptr), nullptr);
    EXPECT_EQ(FSOUND_GetError(), FSoundError::FileNotFound);
    // The junk file does open through the callbacks and fails only on its contents, so refusing it
    // must also close it.
    EXPECT_EQ(FSOUND_Stream_Open("junk.ogg", 0x132, 0, 0, nullptr), nullptr);
    EXPECT_EQ(FSOUND_GetError(), FSoundError::FileFormat);
    EXPECT_EQ(MemoryFiles::Instance().OpenCount(), 0);
}

TEST_F(FSoundStreamTest, ClosingStreamsWhileTheyStreamIsClean) {
    // Run under ThreadSanitizer too: the streamer reads through the callbacks
    // while the game's thread closes.
    for (int i = 0; i < 40; ++i) {
        // The mixed length, the pause and the occasional jump vary with i, so that closing meets
        // the streamer at different points of its work. Some jumps go past the end of the 500 ms
        // blip, for example 1800 ms at i = 36, so their result is not checked.
        FSOUND_STREAM* stream = FSOUND_Stream_Open(i % 2 ? "tone.ogg" : "blip.ogg", 0x132, 0, 0, nullptr);
        ASSERT_NE(stream, nullptr);
        FSOUND_Stream_Play(-1, stream);
        Mix(100 + 37 * i);
        if (i % 3 == 0) FSOUND_Stream_SetTime(stream, 50 * i);
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (i % 5)));
        ASSERT_TRUE(FSOUND_Stream_Close(stream));
        EXPECT_FALSE(FSOUND_Stream_Close(stream));  // the handle is gone
    }
}

namespace {

// The counters are atomic because the callback and the test touch them from different threads. The
// value is set before the stream exists and only read afterwards, so it needs no such care.
struct Feed {
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};
    int16_t value = 1000;
};

bool FillFeed(FSOUND_STREAM*, void* buffer, int length, void* userdata) {
    auto* feed = static_cast<Feed*>(userdata);
    feed->inside = true;
    // The delay keeps each call open long enough for a close to fall inside it. The length is in
    // bytes, so a buffer of 16384 takes 8192 values.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    auto* samples = static_cast<int16_t*>(buffer);
    for (int i = 0; i < length / 2; ++i) samples[i] = feed->value;
    ++feed->calls;
    feed->inside = false;
    return true;
}

}  // namespace

TEST_F(FSoundStreamTest, UserStreamIsFedByItsCallbackAndCloseWaitsForIt) {
    Feed feed;
    FSOUND_STREAM* stream = FSOUND_Stream_Create(FillFeed, 16384, 0x10150, 44100, &feed);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(feed.calls, 0);  // nothing is pulled before it plays
    int channel = FSOUND_Stream_Play(-1, stream);
    ASSERT_GE(channel, 0);
    std::vector<int16_t> out = Mix(10000);
    EXPECT_EQ(out.front(), 1000);
    EXPECT_EQ(out.back(), 1000);
    EXPECT_GE(feed.calls, 3);
    // Paused, the ring fills up and the callback rests.
    FSOUND_SetPaused(channel, true);
    // The first wait lets the ring fill; the count taken after it must then hold through a second
    // wait of the same length.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    int rested = feed.calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(feed.calls, rested);
    FSOUND_SetPaused(channel, false);
    Mix(5000);
    EXPECT_TRUE(FSOUND_Stream_Close(stream));
    // Close may return only when no callback is running and none will follow, because the feed
    // lives on this test's stack and is gone once the test ends.
    EXPECT_FALSE(feed.inside);
    int after = feed.calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(feed.calls, after);
    EXPECT_FALSE(FSOUND_Stream_SetTime(stream, 0));
    EXPECT_EQ(FSOUND_Stream_Create(FillFeed, 1, 0x10150, 44100, &feed), nullptr);
}
