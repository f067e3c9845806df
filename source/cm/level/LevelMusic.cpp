// The level's background music: the track its music name, mood and the
// current episode's room choose, the scripts' calls that set those words,
// and pausing and fading the music.

#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/io/ResourceManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/GameApp.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelHost.h"

namespace {

constexpr const char* kMusicSection = "music";
constexpr int kPauseFadeMs = 1000;
constexpr int kDefaultFadeMs = 1000;

// May be null; the methods below test the pointer before they change a stream.
KX::SoundManager* Sounds() { return KX::GetSoundManagerOf(GetApp()); }

// Empty outside a game with a current profile.
KX::utf8string CurrentRoom() {
    // The app is tested before the level host is asked for the place, so a call made without an
    // app simply yields an empty room name.
    if (!GetApp()) return KX::utf8string();
    const LevelHost::Place place = GetLevelHost().GetPlace();
    return place.hasProfile ? place.roomName : KX::utf8string();
}

// A fade time from the script globals, in whole milliseconds; 0 when it is
// missing or not a number.
int FadeGlobal(const char* prefix, const char* speed) {
    KX::Application* app = GetApp();
    if (!app) return 0;
    // The global's name is the prefix with the speed word joined on: "musicFadeIn_" and "quick"
    // read musicFadeIn_quick.
    const KX::LuaVar value(app->GetLuaGlobal(KX::utf8string(prefix) + speed));
    return value.IsNumber() ? KX::TruncateToInt(value.ToNumber()) : 0;
}

}  // namespace

// Lists resource names from the most specific to the plainest; UpdateMusic takes the first that
// exists. Music "shop", mood "happy" and room "diner" give MUSIC_shop_happy_diner,
// MUSIC_shop_happy, EVENT_happy, MUSIC_happy, MUSIC_shop_diner and MUSIC_shop. A mood therefore
// outranks a room, and with an empty mood just the last two remain. The list is never empty, since
// the bare base name is added unconditionally.
KX::KXVector<KX::utf8string> Level::MusicCandidates(const KX::utf8string& music, const KX::utf8string& mood,
                                                    const KX::utf8string& room) {
    const KX::utf8string base = "MUSIC_" + music;
    KX::KXVector<KX::utf8string> names;
    if (!mood.IsEmpty()) {
        if (!room.IsEmpty()) names.PushBack(base + "_" + mood + "_" + room);
        names.PushBack(base + "_" + mood);
        names.PushBack("EVENT_" + mood);
        names.PushBack("MUSIC_" + mood);
    }
    if (!room.IsEmpty()) names.PushBack(base + "_" + room);
    names.PushBack(base);
    return names;
}

void Level::UpdateMusic() {
    if (!IsMusicOutOfDate()) return;
    KX::utf8string chosen;
    for (const KX::utf8string& name : MusicCandidates(m_Music, m_MusicMood, CurrentRoom())) {
        if (KX::ResourceExists(name, kMusicSection)) {
            chosen = name;
            break;
        }
    }
    // Nothing to play: the words stay unplayed, so the next update looks again.
    if (chosen.IsEmpty()) return;

    // The flag keeps its value between tracks until a script passes another boolean, so one quick
    // fade makes the later ones quick too.
    const char* speed = m_QuickFade ? "quick" : "slow";
    const int delayMs = FadeGlobal("musicFadeDelay_", speed);
    const int fadeInMs = FadeGlobal("musicFadeIn_", speed);
    const int fadeOutMs = FadeGlobal("musicFadeOut_", speed);
    KX::Application* app = GetApp();
    KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
    if (KX::SoundManager* sounds = Sounds()) {
        // The resource is asked for as name:section, such as MUSIC_shop:music. Without a resource
        // manager the stream is null and is still handed on.
        const std::shared_ptr<KX::SoundStream> stream =
            resources ? resources->GetStream(chosen + ":" + kMusicSection) : nullptr;
        sounds->ChangeStream(fadeOutMs, m_MusicVolume, fadeInMs, stream, delayMs);
    }
    // What is remembered is the pair of words, not the resource they led to, because the words are
    // what scripts change.
    m_PlayingMusic = m_Music;
    m_PlayingMood = m_MusicMood;
}

// Stores what a script asks for; the track itself changes in UpdateMusic. Named fields win over
// numbered slots, and a music, mood, fade or volume that is left out keeps its earlier value. The
// table {"shop", "happy", true, false, 0.5} sets the music, the mood, a quick fade, no looping and
// a volume of 0.5.
void Level::SetMusicAndMood(const KX::LuaVar& value) {
    // A plain string replaces the music word alone; mood, fade speed, volume and looping stay as
    // they were.
    if (value.IsString()) {
        m_Music = value.ToString();
        return;
    }
    if (!value.IsTable()) return;

    const KX::LuaVar music = value.Get("music");
    if (music.IsString())
        m_Music = music.ToString();
    else if (value.Get(1).IsString())
        m_Music = value.Get(1).ToString();

    const KX::LuaVar mood = value.Get("mood");
    if (mood.IsString())
        m_MusicMood = mood.ToString();
    else if (value.Get(2).IsString())
        m_MusicMood = value.Get(2).ToString();

    // The flag may stand in slot 2 when the mood is left out, so {"shop", true} keeps the old mood
    // and turns the quick fade on. Slot 3 is its place after a mood.
    const KX::LuaVar quick = value.Get("quickFade");
    if (quick.IsBoolean())
        m_QuickFade = quick.ToBoolean();
    else if (value.Get(2).IsBoolean())
        m_QuickFade = value.Get(2).ToBoolean();
    else if (value.Get(3).IsBoolean())
        m_QuickFade = value.Get(3).ToBoolean();

    // Looping has no named field and is not remembered: a table without a boolean in slot 4 asks
    // for a looped stream again, even if the previous call switched looping off.
    const KX::LuaVar loopElement = value.Get(4);
    const bool loop = loopElement.IsBoolean() ? loopElement.ToBoolean() : true;

    const KX::LuaVar volume = value.Get("volume");
    if (volume.IsNumber()) {
        m_MusicVolume = static_cast<float>(volume.ToNumber());
    } else {
        // The volume has no fixed slot: the first number found in slots 2 to 5 is taken, and the
        // search stops there.
        for (int index = 2; index <= 5; ++index) {
            const KX::LuaVar element = value.Get(index);
            if (element.IsNumber()) {
                m_MusicVolume = static_cast<float>(element.ToNumber());
                break;
            }
        }
    }

    if (KX::SoundManager* sounds = Sounds()) sounds->SetNextStreamLooped(loop);
}

void Level::PauseMusic(bool paused) {
    KX::SoundManager* sounds = Sounds();
    // A pause that is still pending counts as paused, so a repeated pause does not restart the
    // fade and a resume that comes early is still acted on.
    const bool isPaused = sounds && (sounds->IsStreamPaused() || sounds->IsStreamPausePending());
    if (paused == isPaused) return;
    if (paused) {
        sounds->SetStreamPaused(kPauseFadeMs);
        return;
    }
    // Handing the same track over again picks it up where the pause left it.
    m_PlayingMusic = KX::utf8string();
    // The resume goes through the normal track change, so it uses the scripts' fade times and
    // m_MusicVolume, not kPauseFadeMs.
    UpdateMusic();
}

// Fades the running stream to a volume over a time. Anything but a table means silence after
// kDefaultFadeMs. m_MusicVolume is left alone, so the next track UpdateMusic starts comes in at
// the stored volume, not the faded one.
void Level::FadeMusic(const KX::LuaVar& value) {
    if (!GetApp()) return;
    KX::SoundManager* sounds = Sounds();
    if (!sounds) return;
    float volume = 0.0f;
    int durationMs = kDefaultFadeMs;
    if (value.IsTable()) {
        // Here the numbered slots win over the named fields, the reverse of SetMusicAndMood: {0.2,
        // volume = 0.8} fades to 0.2.
        const KX::LuaVar first = value.Get(1);
        const KX::LuaVar named = value.Get("volume");
        if (first.IsNumber())
            volume = static_cast<float>(first.ToNumber());
        else if (named.IsNumber())
            volume = static_cast<float>(named.ToNumber());
        const KX::LuaVar second = value.Get(2);
        const KX::LuaVar duration = value.Get("duration");
        if (second.IsNumber())
            durationMs = KX::TruncateToInt(second.ToNumber());
        else if (duration.IsNumber())
            durationMs = KX::TruncateToInt(duration.ToNumber());
    }
    sounds->SetStreamVolumeTimed(volume, durationMs);
}
