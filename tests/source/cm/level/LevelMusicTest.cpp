// The level's music: which track names are tried for the music name, mood
// and room, what is handed to the sound manager with which fade times, the
// script calls that set the words, pausing and resuming in place, and
// fading the volume.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/io/ResourceManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundStream.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/Level.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

using LevelTest::LevelWorld;

const std::string kScriptWithSound = std::string(GameTest::kHeadlessScript) + "{ name = 'SoundManager' },\n";

// A game with sound on the capture output, unless told otherwise music
// streams "MUSIC_GAME_calm" and "MUSIC_GAME_tense" (two files of one tone)
// in the section "music", and a record of every music name the level asks
// for.
class MusicWorld {
public:
    // The tracks are registered and the lookup hook installed before the level is made, so
    // whatever the level asks for from its first moment is already recorded. The hook captures
    // this, so the object has to stay where it was built for as long as the hook is in place.
    explicit MusicWorld(bool withTracks = true) : world(kScriptWithSound.c_str()), m_Saved(KX::GetWidgetServices()) {
        // The pointer is used within the full expression that fetched it, so even a temporary
        // buffer lives until the string has copied it. The explicit length keeps zero bytes in the
        // audio data.
        const std::string tone(reinterpret_cast<const char*>(sound_test::ReadFixture("tone_stereo.ogg").data()),
                               sound_test::ReadFixture("tone_stereo.ogg").size());
        world.Content().Write("music/calm.ogg", tone);
        world.Content().Write("music/tense.ogg", tone);
        world.Content().Write("script/Music.lua", R"(resourceList = {
            { class = "Stream", id = "MUSIC_GAME_calm", file = "music/calm.ogg", sections = "music" },
            { class = "Stream", id = "MUSIC_GAME_tense", file = "music/tense.ogg", sections = "music" },
        })");
        KX::ResourceManager* resources = Resources();
        // Without the list the files exist but their names are not registered, so every music
        // lookup fails.
        if (resources && withTracks) {
            resources->AddResourceListFile("script/Music.lua");
            resources->LoadResourceLists();
        }
        KX::WidgetServices services = m_Saved;
        services.resourceExists = [this](const KX::utf8string& name, const KX::utf8string& section) {
            // The name is recorded before the answer is known, so failed candidates appear too, in
            // the order they were tried. Lookups in other sections pass through unrecorded.
            if (section == "music") asked.push_back(name.c_str());
            return m_Saved.resourceExists && m_Saved.resourceExists(name, section);
        };
        KX::SetWidgetServices(services);
        level = world.MakeLevel();
    }
    // The hook points into this object, so the saved services go back before the members are
    // destroyed, while the game is still running.
    ~MusicWorld() { KX::SetWidgetServices(m_Saved); }

    KX::ResourceManager* Resources() { return world.App().GetResourceManager().get(); }
    KX::SoundManager* Sounds() { return world.App().GetSoundManager().get(); }
    std::shared_ptr<KX::SoundStream> Stream(const char* name) {
        return Resources()->GetStream(KX::utf8string(name) + ":music");
    }
    // The sound manager's frames with the output mixed alongside.
    void Play(int ms) {
        // Each step advances the manager by 10 ms and mixes 441 sample frames, which is 10 ms at
        // 44100 Hz, so fades and play position move together. A time that is no multiple of 10 is
        // rounded up.
        for (int done = 0; done < ms; done += 10) {
            Sounds()->Update(10);
            sound_test::Mix(441);
        }
    }

    // Declared before the world, so the capture output is there before the game starts its sound
    // and is removed after the game has gone.
    sound_test::CaptureAudio audio{false};
    LevelWorld world;
    Level* level = nullptr;
    std::vector<std::string> asked;

private:
    // Declared after the world, so it is filled when the game has started and holds the services
    // the game itself installed.
    KX::WidgetServices m_Saved;
};

TEST(LevelMusic, TheCandidatesGoFromMoodAndRoomDownToTheBaseName) {
    struct Case {
        const char* music;
        const char* mood;
        const char* room;  // nil: the episode has none
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"GAME",
         "calm",
         "'lobby'",
         {"MUSIC_GAME_calm_lobby", "MUSIC_GAME_calm", "EVENT_calm", "MUSIC_calm", "MUSIC_GAME_lobby", "MUSIC_GAME"}},
        {"GAME", "", "'lobby'", {"MUSIC_GAME_lobby", "MUSIC_GAME"}},
        {"STORY", "sad", "nil", {"MUSIC_STORY_sad", "EVENT_sad", "MUSIC_sad", "MUSIC_STORY"}},
        {"GAME", "", "nil", {"MUSIC_GAME"}},
    };
    MusicWorld music(false);
    ASSERT_TRUE(music.world.Started());
    ASSERT_NE(music.level, nullptr);
    for (const Case& c : cases) {
        // The room is pasted in as a Lua expression, which is why the table carries its own quotes
        // and can say nil. Music and mood are quoted in the next statement instead.
        music.world.Run(std::string("episodeLevels[1].room = ") + c.room);
        music.world.Run(std::string("level.music = '") + c.music + "' level.musicMood = '" + c.mood + "'");
        music.asked.clear();
        music.level->UpdateMusic();
        EXPECT_EQ(music.asked, c.names) << c.music << "/" << c.mood << "/" << c.room;
        // Nothing was found, so the next update looks again.
        music.asked.clear();
        music.level->UpdateMusic();
        EXPECT_EQ(music.asked, c.names) << c.music << "/" << c.mood << "/" << c.room;
    }
    EXPECT_EQ(music.Sounds()->GetCurrentStream(), nullptr);
}

TEST(LevelMusic, TheFirstTrackThatExistsPlaysAndAMoodChangeCrossFadesWithTheChosenTimes) {
    MusicWorld music;
    ASSERT_TRUE(music.world.Started());
    ASSERT_NE(music.level, nullptr);
    ASSERT_NE(music.Sounds(), nullptr);
    ASSERT_TRUE(KX::SoundManager::audioAvailable);
    // The odd values are deliberate: 100.9 shows that a delay is cut to whole milliseconds, and
    // the string "500" shows that text is not converted to a time.
    music.world.Run(R"(
        episodeLevels[1].room = "lobby"
        musicFadeDelay_quick, musicFadeIn_quick, musicFadeOut_quick = 100.9, 400, 250
        musicFadeDelay_slow, musicFadeIn_slow, musicFadeOut_slow = 0, 2000, "500"
        level.musicMood = "calm"
    )");
    music.level->UpdateMusic();
    // The search stops at the first name that exists, so the four candidates after
    // "MUSIC_GAME_calm" are not asked for.
    EXPECT_EQ(music.asked, (std::vector<std::string>{"MUSIC_GAME_calm_lobby", "MUSIC_GAME_calm"}));
    ASSERT_NE(music.Stream("MUSIC_GAME_calm"), nullptr);
    EXPECT_EQ(music.Sounds()->GetCurrentStream(), music.Stream("MUSIC_GAME_calm"));

    // The same words again start nothing and ask for nothing.
    music.asked.clear();
    music.level->UpdateMusic();
    music.world.Run("level:setMusicAndMood('GAME')");
    music.level->UpdateMusic();
    EXPECT_TRUE(music.asked.empty());
    EXPECT_FALSE(music.Sounds()->IsSwitching());

    // The slow times: fade-out 0 (a string is no number), fade-in 2000 ms.
    music.world.Run("level.musicMood = 'tense'");
    music.level->UpdateMusic();
    std::shared_ptr<KX::SoundStream> tense = music.Stream("MUSIC_GAME_tense");
    ASSERT_NE(tense, nullptr);
    EXPECT_TRUE(music.Sounds()->IsSwitching());
    EXPECT_EQ(music.Sounds()->GetIncomingStream(), tense);
    // A fade step is volume per millisecond: rising from 0 to 1 in 2000 ms gives 0.0005.
    EXPECT_FLOAT_EQ(tense->m_FadeStep, 1.0f / 2000.0f);
    // A fade-out time of 0 is taken as 1 ms, which avoids a division by zero and drops the whole
    // volume in one step.
    EXPECT_FLOAT_EQ(music.Stream("MUSIC_GAME_calm")->m_FadeStep, 1.0f / 1.0f);
    // 2100 ms covers the 2000 ms fade-in with some room for rounding, after which the incoming
    // stream has become the current one.
    music.Play(2100);
    EXPECT_EQ(music.Sounds()->GetCurrentStream(), tense);

    // The quick times, and the volume the words were set with.
    music.world.Run("level:setMusicAndMood({ mood = 'calm', quickFade = true, volume = 0.5 })");
    music.level->UpdateMusic();
    std::shared_ptr<KX::SoundStream> calm = music.Stream("MUSIC_GAME_calm");
    EXPECT_EQ(music.Sounds()->GetIncomingStream(), calm);
    EXPECT_FLOAT_EQ(calm->m_TargetVolume, 0.5f);
    // The rise ends at the requested volume, so the step is 0.5 / 400 = 0.00125, while the old
    // track falls from full volume at 1 / 250 = 0.004.
    EXPECT_FLOAT_EQ(calm->m_FadeStep, 0.5f / 400.0f);
    EXPECT_FLOAT_EQ(tense->m_FadeStep, 1.0f / 250.0f);
    // The new track waits for the delay (100 whole ms) before it rises.
    music.Play(100);
    EXPECT_FLOAT_EQ(calm->m_Volume, 0.0f);
    music.Play(40);
    EXPECT_GT(calm->m_Volume, 0.0f);
}

TEST(LevelMusic, SetMusicAndMoodTakesAStringAListOrNamedFields) {
    // Positional arguments are told apart by type: strings fill music and then mood, booleans
    // quick fade and then looping, and a number sets the volume wherever it stands. In the list {
    // 7, 8, music = 3 } the later number wins, and the 3 is ignored because a music name must be a
    // string.
    struct Case {
        const char* call;
        const char* music;
        const char* mood;
        bool quick;
        float volume;
        bool loopBefore;
        bool loopAfter;
    };
    // Each call starts from music "GAME", mood "calm", slow, volume 1.
    const Case cases[] = {
        {"level:setMusicAndMood('BOSS')", "BOSS", "calm", false, 1.0f, false, false},
        {"level:setMusicAndMood('STORY', true)", "STORY", "calm", true, 1.0f, false, true},
        {"level:setMusicAndMood({ music = 'BOSS', mood = 'tense', volume = 0.5 })", "BOSS", "tense", false, 0.5f, false,
         true},
        {"level:setMusicAndMood('STORY', 'sad', true, false, 0.25)", "STORY", "sad", true, 0.25f, true, false},
        {"level:setMusicAndMood('STORY', 0.75)", "STORY", "calm", false, 0.75f, false, true},
        {"level:setMusicAndMood({ 7, 8, music = 3 })", "GAME", "calm", false, 8.0f, false, true},
        {"level:setMusicAndMood(12)", "GAME", "calm", false, 1.0f, false, false},
    };
    MusicWorld music;
    ASSERT_TRUE(music.world.Started());
    ASSERT_NE(music.level, nullptr);
    ASSERT_NE(music.Sounds(), nullptr);
    for (const Case& c : cases) {
        music.world.Run("level:setMusicAndMood({ music = 'GAME', mood = 'calm', quickFade = false, volume = 1 })");
        // Set after the reset call, because setMusicAndMood can change the loop flag itself, as
        // the table calls below show.
        music.Sounds()->SetNextStreamLooped(c.loopBefore);
        music.world.Run(c.call);
        EXPECT_EQ(music.level->GetMusic(), c.music) << c.call;
        EXPECT_EQ(music.level->GetMusicMood(), c.mood) << c.call;
        EXPECT_EQ(music.level->GetQuickFade(), c.quick) << c.call;
        EXPECT_FLOAT_EQ(music.level->GetMusicVolume(), c.volume) << c.call;
        EXPECT_EQ(music.Sounds()->IsNextStreamLooped(), c.loopAfter) << c.call;
    }
    // Setting the words looks up no track; that waits for UpdateMusic, which this test does not
    // call.
    EXPECT_TRUE(music.asked.empty());
}

TEST(LevelMusic, PausingFadesOutOverASecondAndResumingPicksTheTrackUpWhereItStopped) {
    MusicWorld music;
    ASSERT_TRUE(music.world.Started());
    ASSERT_NE(music.level, nullptr);
    ASSERT_TRUE(KX::SoundManager::audioAvailable);
    music.world.Run("level.musicMood = 'calm'");
    music.level->UpdateMusic();
    std::shared_ptr<KX::SoundStream> calm = music.Stream("MUSIC_GAME_calm");
    ASSERT_EQ(music.Sounds()->GetCurrentStream(), calm);
    music.Play(600);

    // Resuming what is not paused does nothing.
    music.asked.clear();
    music.world.Run("level:pauseMusic(false)");
    EXPECT_TRUE(music.asked.empty());

    // Pausing the music is not counted: the second call changes nothing, and one resume further
    // down is enough to undo both.
    music.world.Run("level:pauseMusic(true) level:pauseMusic(true)");
    EXPECT_TRUE(music.Sounds()->IsStreamPausePending());
    EXPECT_FLOAT_EQ(calm->m_FadeStep, 1.0f / 1000.0f);
    // After 990 ms at 0.001 per millisecond about 0.01 of the volume is left, so the pause is
    // still pending.
    music.Play(990);
    EXPECT_FALSE(music.Sounds()->IsStreamPaused());
    // A step more for the rounding of the volume's float steps.
    music.Play(20);
    EXPECT_TRUE(music.Sounds()->IsStreamPaused());
    const int stoppedAt = calm->m_SavedPosition;
    // About 1600 ms have been played, 600 before the pause and 1000 during the fade; the bound
    // leaves 200 ms of slack for buffering.
    EXPECT_GE(stoppedAt, 1400);

    music.world.Run("level:pauseMusic(false)");
    EXPECT_FALSE(music.Sounds()->IsStreamPaused());
    EXPECT_EQ(music.Sounds()->GetCurrentStream(), calm);
    // Resuming runs the candidate search again instead of reusing the old stream directly. The
    // room "ward" is not set by this test; it comes from the level's own episode.
    EXPECT_EQ(music.asked, (std::vector<std::string>{"MUSIC_GAME_calm_ward", "MUSIC_GAME_calm"}));
    ASSERT_NE(calm->m_Stream, nullptr);
    // The stream time is at or past the saved position, so the track did not start over.
    EXPECT_GE(FSOUND_Stream_GetTime(calm->m_Stream), stoppedAt);
}

TEST(LevelMusic, FadeMusicTakesVolumeAndDurationFromAListOrNamedFields) {
    struct Case {
        const char* call;
        float volume;
        int durationMs;
    };
    // A missing volume means 0 and a missing duration 1000 ms. A lone number outside a list is not
    // read as a volume, 400.8 is cut to 400, and a positional volume beats a named one, so 0.2
    // wins over 0.5.
    const Case cases[] = {
        {"level:fadeMusic({ 0.3 })", 0.3f, 1000},
        {"level:fadeMusic({ duration = 250 })", 0.0f, 250},
        {"level:fadeMusic(0.3)", 0.0f, 1000},
        {"level:fadeMusic(0.6, 400.8)", 0.6f, 400},
        {"level:fadeMusic({ volume = 0.5, duration = 500, 0.2 })", 0.2f, 500},
    };
    MusicWorld music;
    ASSERT_TRUE(music.world.Started());
    ASSERT_NE(music.level, nullptr);
    music.world.Run("level.musicMood = 'calm'");
    music.level->UpdateMusic();
    std::shared_ptr<KX::SoundStream> calm = music.Stream("MUSIC_GAME_calm");
    ASSERT_EQ(music.Sounds()->GetCurrentStream(), calm);
    for (const Case& c : cases) {
        // The step is worked out from the volume at the time of the call, so each case starts
        // again from 1. For 0.6 in 400 ms that gives (1 - 0.6) / 400 = 0.001.
        calm->m_Volume = 1.0f;
        music.world.Run(c.call);
        EXPECT_FLOAT_EQ(calm->m_TargetVolume, c.volume) << c.call;
        EXPECT_FLOAT_EQ(calm->m_FadeStep, (1.0f - c.volume) / float(c.durationMs)) << c.call;
    }
}

}  // namespace
