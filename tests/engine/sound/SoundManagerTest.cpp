/*
 * Exercises the sound manager on a capture output, where nothing is heard but the mixed samples
 * can be compared. Each test builds a harness with a pack of small sounds, starts or changes
 * music, and advances time with Frame, which updates the manager and then mixes the matching
 * amount of output. Mix alone moves playback forward without moving fades, and Update alone moves
 * fades without playback. Results are read from stream volumes, library channels and sample peaks.
 */
#include "engine/sound/SoundManager.h"

#include <gtest/gtest.h>

#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/script/LuaVar.h"
#include "tests/engine/sound/SoundManagerHarness.h"

using namespace sound_test;

namespace {

// Library volume of a stream's channel; -1 when it has none.
int ChannelVolume(const std::shared_ptr<KX::SoundStream>& stream) {
    return stream->m_Stream ? FSOUND_GetVolume(stream->m_Channel) : -1;
}

}  // namespace

TEST(SoundManagerTest, WithoutADriverEveryCallIsHarmlessAndTheLuaFunctionsExist) {
    // With no output device the manager must still construct, log the reason and accept the calls
    // below without starting anything.
    SoundManagerHarness h(KX::fsound::OutputKind::None);
    EXPECT_FALSE(KX::SoundManager::audioAvailable);
    EXPECT_TRUE(h.log.Contains("ERROR: Audio is not available. 'Error initializing output device.' (id: 3)"));
    EXPECT_TRUE(h.log.Contains("KX::SoundManager::SoundManager"));
    auto stream = h.MakeStream("music/tone.ogg");
    h.manager->ChangeStream(500, 0.8f, 1000, stream, 0);
    EXPECT_FALSE(h.manager->SwitchStream(stream));
    EXPECT_FALSE(h.manager->SetStreamPaused(0));
    EXPECT_FALSE(h.manager->StopMusic());
    h.manager->StopAllStreams();
    h.manager->SetStreamVolumeTimed(0.5f, 100);
    h.manager->LoopSound("sine");
    h.manager->StopAllLoops();
    h.manager->PauseAllLoops(true);
    h.manager->SetSoundVolume(0.5f);
    h.manager->Update(16);
    EXPECT_EQ(stream->m_Stream, nullptr);
    // The stream given to ChangeStream above was not even kept as the current one.
    EXPECT_EQ(h.manager->GetCurrentStream(), nullptr);
    // Each name is asserted to be a function before use, and a failing assert would keep the
    // script from returning 'ran'. The time 100.7 checks that a fractional number is accepted.
    KX::LuaVar result = h.lua.DoString(
        "local names = {'loopSound', 'stopAllLoops', 'stopLoop', 'setStreamVolumeTimed'}\n"
        "for _, n in ipairs(names) do assert(type(KX[n]) == 'function', n) end\n"
        "KX.loopSound('sine') KX.stopLoop('sine') KX.stopAllLoops() KX.setStreamVolumeTimed(0.5, 100.7)\n"
        "return 'ran'");
    EXPECT_EQ(result.ToString(), "ran");
}

TEST(SoundManagerTest, StartsTheLibraryAtItsRateWithFileCallbacks) {
    SoundManagerHarness h;
    EXPECT_TRUE(KX::SoundManager::audioAvailable);
    EXPECT_EQ(FSOUND_GetOutputRate(), 44100);
    EXPECT_EQ(FSOUND_GetMaxChannels(), 32);
    EXPECT_EQ(h.manager->GetName(), "SoundManager");

    // The library opens what it is given through the manager's callbacks:
    // the name means nothing to them, the stream handed with it everything.
    const unsigned mode = FSoundMode::Normal | FSoundMode::LoopNormal;
    KX::SoundStream fileless;
    // The name is a real entry of the pack, yet opening fails because the stream object has no
    // file. The next open is the reverse case: a meaningless name with a usable stream.
    EXPECT_EQ(FSOUND_Stream_Open("music/tone.ogg", mode, 0, 0, &fileless), nullptr);
    auto stream = h.MakeStream("music/tone.ogg");
    FSOUND_STREAM* opened = FSOUND_Stream_Open("no such file", mode, 0, 0, stream.get());
    ASSERT_NE(opened, nullptr);
    ASSERT_GE(FSOUND_Stream_Play(FSoundChannel::Free, opened), 0);
    std::vector<int16_t> direct = DecodeFixture("tone_stereo.ogg");
    std::vector<int16_t> mixed = Mix(1000);
    // The samples must match a direct decode exactly, so full volume may not alter them.
    EXPECT_TRUE(std::equal(mixed.begin(), mixed.end(), direct.begin()));
    EXPECT_TRUE(FSOUND_Stream_Close(opened));
}

TEST(SoundManagerTest, SoundVolumeIsClampedAndBecomesTheEffectsMaster) {
    SoundManagerHarness h;
    h.manager->SetSoundVolume(1.5f);
    EXPECT_EQ(h.manager->GetSoundVolume(), 1.0f);
    EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 255);
    h.manager->SetSoundVolume(-1.0f);
    EXPECT_EQ(h.manager->GetSoundVolume(), 0.0f);
    EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 0);
    h.manager->SetSoundVolume(0.5f);
    // 0.5 * 255 is 127.5, and the fraction is cut off.
    EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 127);
}

TEST(SoundManagerTest, PackStreamThroughTheCallbacksDecodesLikeTheFile) {
    SoundManagerHarness h;
    std::vector<int16_t> direct = DecodeFixture("tone_stereo.ogg");
    // Both entries hold the same fixture, one stored raw and one compressed, so a single decode
    // serves as reference for both.
    for (const char* name : {"music/tone.ogg", "music/tone_packed.ogg"}) {
        auto stream = h.MakeStream(name);
        ASSERT_TRUE(h.manager->SwitchStream(stream)) << name;
        EXPECT_EQ(FSOUND_GetVolume(stream->m_Channel), 255);
        std::vector<int16_t> mixed = Mix(20000);
        ASSERT_TRUE(std::equal(mixed.begin(), mixed.end(), direct.begin())) << name;
        EXPECT_TRUE(h.manager->StopMusic());
    }
    // Stopped music reopens through the callbacks, from the start.
    auto current = h.manager->GetCurrentStream();
    EXPECT_TRUE(h.manager->SwitchStream(nullptr));
    std::vector<int16_t> again = Mix(1000);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), direct.begin()));
}

TEST(SoundManagerTest, EffectsMasterZeroLeavesMusicAudible) {
    SoundManagerHarness h;
    auto effect = h.AddSound("sine", "sounds/sine.wav");
    // The effect loops, so the silence below comes from the master volume and not from the sound
    // having ended.
    effect->PlaySample(1.0f, 0.0f, 1.0f, true);
    h.manager->SetSoundVolume(0.0f);
    EXPECT_EQ(Peak(Mix(2000), 0), 0);
    auto music = h.MakeStream("music/tone.ogg");
    h.manager->SwitchStream(music);
    // The effects master is still zero here, so anything audible is the music.
    EXPECT_GT(Peak(Mix(2000), 0), 5000);
}

TEST(SoundManagerTest, CrossFadeFollowsTheCurveInFrameSteps) {
    SoundManagerHarness h;
    auto a = h.MakeStream("music/tone.ogg", 0.5f);
    auto b = h.MakeStream("music/blip.ogg", 0.5f);
    h.manager->ChangeStream(500, 0.8f, 1000, a, 0);  // nothing plays: a starts at once
    EXPECT_EQ(h.manager->GetCurrentStream(), a);
    EXPECT_FALSE(h.manager->IsSwitching());
    // The stream starts at full level, and its volume scale of 0.5 gives 127.5, cut to 127.
    EXPECT_EQ(ChannelVolume(a), 127);
    h.Frame(16);

    // The outgoing music fades over 500 ms; the incoming one waits 300 ms and then takes 1000 ms
    // to reach 0.8.
    h.manager->ChangeStream(500, 0.8f, 1000, b, 300);
    EXPECT_TRUE(h.manager->IsSwitching());
    EXPECT_EQ(ChannelVolume(b), 0);
    for (int tick = 1; tick <= 81; ++tick) {
        h.Frame(16);
        float expectedA = std::max(0.0f, 1.0f - tick * 16 / 500.0f);
        // b waits out the delay (the tick that passes it rewinds b), then rises
        // 0.8 per 1000 ms.
        float expectedB = tick <= 19 ? 0.0f : std::min(0.8f, (tick - 19) * 16 * 0.0008f);
        // The outgoing music loses 0.032 a tick and is silent from tick 32. The delay ends at tick
        // 19 (304 ms), and the 4 ms beyond it are not credited: the rise starts at tick 20 with
        // 0.0128.
        ASSERT_NEAR(a->m_Volume, expectedA, 1e-4) << tick;
        ASSERT_NEAR(b->m_Volume, expectedB, 1e-4) << tick;
        EXPECT_EQ(ChannelVolume(b), static_cast<int>(0.5f * b->m_Volume * 255.0f)) << tick;
        if (tick == 19) {
            EXPECT_LE(FSOUND_Stream_GetTime(b->m_Stream), 16);  // rewound, then one frame mixed
        }
    }
    // After 62 rising ticks b stands at 0.7936. Though a has long been silent, the switch stays
    // open until the incoming music reaches its target too; one more tick gives 0.8064, held at
    // 0.8.
    EXPECT_TRUE(h.manager->IsSwitching());
    h.Frame(16);  // tick 82: b reaches 0.8 and the switch completes
    EXPECT_FALSE(h.manager->IsSwitching());
    EXPECT_EQ(h.manager->GetCurrentStream(), b);
    EXPECT_EQ(a->m_Stream, nullptr);
    EXPECT_NEAR(b->m_Volume, 0.8f, 1e-6);
}

TEST(SoundManagerTest, SameMusicRetargetsWithoutRestarting) {
    SoundManagerHarness h;
    auto a = h.MakeStream("music/tone.ogg");
    // A separate stream object over the same pack file; the manager must recognise it as the music
    // already playing.
    auto again = h.MakeStream("music/tone.ogg");
    h.manager->SwitchStream(a);
    h.Frame(100);
    int channel = a->m_Channel;
    h.manager->ChangeStream(200, 0.5f, 1000, again, 0);
    EXPECT_FALSE(h.manager->IsSwitching());
    EXPECT_EQ(a->m_Channel, channel);
    EXPECT_GE(FSOUND_Stream_GetTime(a->m_Stream), 99);
    // Thirteen frames are 208 ms, past the first time of 200 ms but far short of 1000, so it is
    // the first time that governs the fall to 0.5.
    for (int i = 0; i < 13; ++i) h.Frame(16);
    EXPECT_FLOAT_EQ(a->m_Volume, 0.5f);
    // The second object served only to name the music and was never opened.
    EXPECT_EQ(again->m_Stream, nullptr);
}

TEST(SoundManagerTest, SecondChangeDuringACrossFadeCompletesTheFirst) {
    SoundManagerHarness h;
    auto a = h.MakeStream("music/tone.ogg");
    auto b = h.MakeStream("music/blip.ogg");
    auto c = h.MakeStream("music/tone_packed.ogg");
    h.manager->SwitchStream(a);
    h.manager->ChangeStream(500, 1.0f, 500, b, 0);
    h.Frame(16);
    h.manager->ChangeStream(500, 1.0f, 500, c, 0);
    // The unfinished fade is settled at once: a is closed and b becomes current, which frees the
    // incoming place for c.
    EXPECT_EQ(a->m_Stream, nullptr);
    EXPECT_EQ(h.manager->GetCurrentStream(), b);
    EXPECT_EQ(h.manager->GetIncomingStream(), c);
    EXPECT_TRUE(h.manager->IsSwitching());
}

TEST(SoundManagerTest, FadedPauseThenResumeWithFadeUp) {
    SoundManagerHarness h;
    auto a = h.MakeStream("music/tone.ogg");
    h.manager->SwitchStream(a);
    h.Frame(400);
    // False here means not paused yet: the stream first fades for 1000 ms.
    EXPECT_FALSE(h.manager->SetStreamPaused(1000));
    EXPECT_FALSE(h.manager->SetStreamPaused(1000));  // pending: changes nothing
    EXPECT_TRUE(h.manager->IsStreamPausePending());
    // 62 frames are 992 ms, just short of the fade; the next one makes 1008 and the pause takes
    // effect.
    for (int i = 0; i < 62; ++i) h.Frame(16);
    EXPECT_FALSE(h.manager->IsStreamPaused());
    h.Frame(16);
    EXPECT_TRUE(h.manager->IsStreamPaused());
    EXPECT_EQ(FSOUND_Stream_GetChannel(a->m_Stream), -1);
    int saved = a->m_SavedPosition;
    // The music plays on while it fades, so the saved place is near 400 + 1000 ms, not the 400 ms
    // at which the pause was requested.
    EXPECT_GT(saved, 1300);
    // Resumed by the same music: the saved place, fading up.
    h.manager->ChangeStream(300, 1.0f, 300, h.MakeStream("music/tone.ogg"), 0);
    EXPECT_FALSE(h.manager->IsStreamPaused());
    EXPECT_NEAR(FSOUND_Stream_GetTime(a->m_Stream), saved, 1);
    EXPECT_EQ(a->m_Volume, 0.0f);
    // 19 frames are 304 ms, enough for the 300 ms rise from silence.
    for (int i = 0; i < 19; ++i) h.Frame(16);
    EXPECT_FLOAT_EQ(a->m_Volume, 1.0f);
}

TEST(SoundManagerTest, ImmediatePauseAndSwitchBackResume) {
    SoundManagerHarness h;
    auto a = h.MakeStream("music/tone.ogg");
    h.manager->SwitchStream(a);
    h.Frame(500);
    // With no fade time the pause happens within the call and returns true; asking again while
    // paused returns false.
    EXPECT_TRUE(h.manager->SetStreamPaused(0));
    EXPECT_TRUE(h.manager->IsStreamPaused());
    EXPECT_FALSE(h.manager->SetStreamPaused(0));
    EXPECT_TRUE(h.manager->SwitchStream(nullptr));
    // A paused stream continues from its place, about 500 ms, where stopped music would begin
    // again.
    EXPECT_NEAR(FSOUND_Stream_GetTime(a->m_Stream), 500, 1);
    EXPECT_GE(FSOUND_Stream_GetChannel(a->m_Stream), 0);
}

TEST(SoundManagerTest, MinimiseMutesAndRestoreBringsVolumesBackWithNothingRestarted) {
    SoundManagerHarness h;
    auto music = h.MakeStream("music/tone.ogg");
    auto effect = h.AddSound("sine", "sounds/sine.wav");
    h.manager->SwitchStream(music);
    int loop = effect->PlaySample(1.0f, 0.0f, 1.0f, true);
    h.manager->SetSoundVolume(0.8f);
    h.Frame(100);
    int musicChannel = music->m_Channel;

    // The manager reads this flag through the window service, so it must be set before the message
    // makes the manager look.
    h.windowActive = false;
    h.manager->OnMessage(KX::Message(KX::eMsgMinimizedChanged));
    EXPECT_TRUE(h.manager->IsInactive());
    EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 0);
    EXPECT_EQ(FSOUND_GetVolume(musicChannel), 0);
    EXPECT_EQ(Peak(Mix(2000), 0), 0);
    h.manager->Update(16);  // frames keep it silent
    EXPECT_EQ(FSOUND_GetVolume(musicChannel), 0);

    h.windowActive = true;
    // No message is sent for the restore: the regular update notices the active window by itself.
    h.manager->Update(16);
    EXPECT_FALSE(h.manager->IsInactive());
    // 0.8 * 255 = 204, the volume set before the window was minimised.
    EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 204);
    EXPECT_EQ(FSOUND_GetVolume(musicChannel), 255);
    EXPECT_EQ(music->m_Channel, musicChannel);
    EXPECT_TRUE(FSOUND_IsPlaying(loop));
    // 100 ms were mixed before and 2000 samples, about 45 ms, while muted. Had the music been held
    // or restarted, the time would be lower.
    EXPECT_GE(FSOUND_Stream_GetTime(music->m_Stream), 140);  // played on silently
    EXPECT_GT(Peak(Mix(2000), 0), 0);

    h.manager->SetMuted(true);
    EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 0);
    h.manager->SetMuted(false);
    EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 204);
}

TEST(SoundManagerTest, LoopGroupsCollectAndStopTheirChannels) {
    SoundManagerHarness h;
    h.AddSound("sine", "sounds/sine.wav");
    h.manager->LoopSound("sine");
    h.manager->LoopSound("sine");
    h.manager->LoopSound("unknown");
    const auto* group = h.manager->GetLoopGroup("sine");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->size(), 2u);
    // The empty name collects all loops. The unknown sound adds nothing to it and gets no group of
    // its own.
    EXPECT_EQ(h.manager->GetLoopGroup("")->size(), 2u);
    EXPECT_EQ(h.manager->GetLoopGroup("unknown"), nullptr);
    h.manager->PauseAllLoops(true);
    // Paused loops stay in their groups but give no output, so they can be resumed below.
    EXPECT_EQ(Peak(Mix(500), 0), 0);
    h.manager->PauseAllLoops(false);
    h.lua.DoString("KX.stopLoop('sine')");
    // A stopped group is removed, not left empty, so the lookup returns null.
    EXPECT_EQ(h.manager->GetLoopGroup("sine"), nullptr);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 0);
    h.manager->LoopSound("sine");
    h.manager->StopAllLoops();
    EXPECT_EQ(h.manager->GetLoopGroup(""), nullptr);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 0);
}

TEST(SoundManagerTest, NextStreamPlaysOnceOnlyWhenAsked) {
    SoundManagerHarness h;
    auto once = h.MakeStream("music/blip.ogg");
    auto looped = h.MakeStream("music/blip.ogg");
    // The setting applies to the next stream only; the one started after it loops again.
    h.manager->SetNextStreamLooped(false);
    h.manager->SwitchStream(once);
    // 30000 samples are about 680 ms, longer than the clip: the first stream ends and loses its
    // channel, while the looped one below still holds its own.
    Mix(30000);
    EXPECT_EQ(FSOUND_Stream_GetChannel(once->m_Stream), -1);
    h.manager->SwitchStream(looped);
    Mix(30000);
    EXPECT_GE(FSOUND_Stream_GetChannel(looped->m_Stream), 0);
}

TEST(SoundManagerTest, UnopenableStreamIsLoggedAndKeptForALaterTry) {
    SoundManagerHarness h;
    auto junk = h.MakeStream("music/junk.ogg");
    EXPECT_FALSE(h.manager->SwitchStream(junk));
    EXPECT_TRUE(h.log.Contains("ERROR: Can't open stream '"));
    EXPECT_TRUE(h.log.Contains("music/junk.ogg'. Seems to be wrong file format! FMOD: Unknown file format"));
    // The stream stays current although it has no open library stream, so a later switch can try
    // it again.
    EXPECT_EQ(h.manager->GetCurrentStream(), junk);
    EXPECT_EQ(junk->m_Stream, nullptr);
}

TEST(SoundManagerTest, LoudVolumeScaleDoesNotWrapToSilence) {
    SoundManagerHarness h;
    auto loud = h.MakeStream("music/tone.ogg", 2.0f);
    h.manager->SwitchStream(loud);
    EXPECT_EQ(FSOUND_GetVolume(loud->m_Channel), 255);  // not (int)(510) & 0xFF = 254
}

TEST(SoundManagerTest, TimedVolumeFadesTheCurrentMusicOrDuringACrossFadeTheIncoming) {
    SoundManagerHarness h;
    auto a = h.MakeStream("music/tone.ogg");
    auto c = h.MakeStream("music/tone_packed.ogg");
    h.manager->SwitchStream(a);
    // The peak at full level is the reference for the reduced level below.
    const int fullPeak = Peak(Mix(4410), 0);
    ASSERT_GT(fullPeak, 5000);

    // Without a switch: the current music, from its level, over the time.
    h.manager->SetStreamVolumeTimed(0.5f, 160);
    // Falling 0.5 over 160 ms takes ten frames of 16 ms, 0.05 each.
    for (int tick = 1; tick <= 10; ++tick) {
        h.Frame(16);
        ASSERT_NEAR(a->m_Volume, 1.0f - tick * 0.05f, 1e-4) << tick;
    }
    EXPECT_EQ(ChannelVolume(a), 127);
    // Output should scale with the channel volume of 127 out of 255; the margin is two percent of
    // the full peak.
    EXPECT_NEAR(Peak(Mix(4410), 0), fullPeak * 127 / 255, fullPeak / 50);

    // During a cross-fade: a fades out from 0.5 and c in, 0.001 per ms each.
    h.manager->ChangeStream(500, 1.0f, 1000, c, 0);
    // Five frames are 80 ms, so each fade has moved by 0.08: a from 0.5 to 0.42, c from 0 to 0.08.
    for (int i = 0; i < 5; ++i) h.Frame(16);
    ASSERT_NEAR(a->m_Volume, 0.42f, 1e-4);
    ASSERT_NEAR(c->m_Volume, 0.08f, 1e-4);
    // The incoming music jumps to the outgoing level and fades from there to
    // 0.2 over 320 ms; the outgoing music keeps its own fade.
    h.manager->SetStreamVolumeTimed(0.2f, 320);
    EXPECT_NEAR(c->m_Volume, 0.42f, 1e-4);
    // The incoming music drops 0.22 over 20 frames, 0.011 each, and then holds 0.2. The outgoing
    // one loses 0.016 a frame and needs 0.42 / 0.016 = 26.25, so it ends on the 27th, which sets
    // the length of the loop.
    for (int tick = 1; tick <= 27; ++tick) {
        h.Frame(16);
        const float expectedA = std::max(0.0f, 0.42f - tick * 0.016f);
        const float expectedC = std::max(0.2f, 0.42f - tick * 0.011f);
        // On the last tick the outgoing stream reaches zero and is closed, so it has no channel
        // volume left to compare.
        if (tick < 27) {
            ASSERT_NEAR(a->m_Volume, expectedA, 1e-4) << tick;
            EXPECT_NEAR(ChannelVolume(a), expectedA * 255, 1) << tick;
        }
        ASSERT_NEAR(c->m_Volume, expectedC, 1e-4) << tick;
        EXPECT_NEAR(ChannelVolume(c), expectedC * 255, 1) << tick;
    }
    // Both reached their targets: the switch is done.
    EXPECT_FALSE(h.manager->IsSwitching());
    EXPECT_EQ(h.manager->GetCurrentStream(), c);
    EXPECT_EQ(a->m_Stream, nullptr);
}

TEST(SoundManagerTest, StopAllStreamsClosesBothAndKeepsThemForTheNextSwitch) {
    SoundManagerHarness h;
    auto a = h.MakeStream("music/tone.ogg");
    auto c = h.MakeStream("music/tone_packed.ogg");
    h.manager->SwitchStream(a);
    h.manager->ChangeStream(500, 1.0f, 500, c, 0);
    h.Frame(100);
    ASSERT_GT(Peak(Mix(2000), 0), 0);

    // Only the library streams are closed; the manager keeps both stream objects in their places,
    // current and incoming.
    h.manager->StopAllStreams();
    EXPECT_EQ(a->m_Stream, nullptr);
    EXPECT_EQ(c->m_Stream, nullptr);
    EXPECT_EQ(Peak(Mix(2000), 0), 0);
    EXPECT_EQ(h.manager->GetCurrentStream(), a);
    EXPECT_EQ(h.manager->GetIncomingStream(), c);

    // An empty switch reopens the current music from its start, alone.
    EXPECT_TRUE(h.manager->SwitchStream(nullptr));
    EXPECT_FALSE(h.manager->IsSwitching());
    ASSERT_NE(a->m_Stream, nullptr);
    // The stream had played more than 100 ms before the stop, so a time this small proves a
    // restart and not a resume.
    EXPECT_LE(FSOUND_Stream_GetTime(a->m_Stream), 1);
    EXPECT_GE(FSOUND_Stream_GetChannel(a->m_Stream), 0);
    // The switch was abandoned, so the former incoming music stays closed.
    EXPECT_EQ(c->m_Stream, nullptr);
    EXPECT_GT(Peak(Mix(2000), 0), 0);
}
