#pragma once
// What the map's celebration tests share: the game headless on the capture
// sound output with the map's four celebration sounds, each a sample of its
// own rate so that a playing channel tells which it is; the demo's particle
// effects; a map of two pages (six days on the first, its fifth a
// challenge, two on the second) with pins, boxes and shop stalls; time
// driven in fixed 10 ms steps, recording every sound and every particle
// effect started, with the time it started.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/SaveDataFile.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/fsound/Channel.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/DaySprite.h"
#include "source/scenes/EpisodeSprite.h"
#include "source/scenes/MapScene.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace MapCelebration {

constexpr int kStepMs = 10;

// Each sound's sample rate names it on a playing channel.
struct NamedRate {
    const char* id;
    int rate;
};
constexpr NamedRate kSounds[] = {{"3star_score_reached", 8000}, {"coin1", 11025}, {"coin2", 16000}, {"coin3", 22050}};

inline const std::string kScript =
    std::string(GameTest::kHeadlessScript) + "{ name = 'SoundManager' },\n{ name = 'ParticleManager' },\n";

// Episode 1's fifth shift is a challenge.
inline const char* const kEpisodes = R"(
episodeLevels = {
    { shifts = { { { "a1.lua" } }, { { "a2.lua" } }, { { "a3.lua" } }, { { "a4.lua" } }, { { "a_challenge5.lua" } },
                 { { "a6.lua" } } } },
    { shifts = { { { "b1.lua" } }, { { "b2.lua" } } } },
}
challenges = { {}, {} }
setups = { day_button = {} }
scenes.map = { class = "MapScene", name = "map", components = {
    { class = "SwipeSpriteLight", name = "scroll", stops = { 1024, 3072 }, scrollLimitMin = -2048, scrollLimitMax = 0 },
    { class = "Label", name = "timeH", font = "main_font:fonts" },
    { class = "Label", name = "timeM", font = "main_font:fonts" },
    { class = "Label", name = "timeS", font = "main_font:fonts" },
    { class = "Sprite", name = "clock_pointer" }, { class = "Sprite", name = "clock_pointer_little" },
    { class = "ThresholdSprite", name = "clock_frame_passed" },
    { class = "Button", name = "abilities" }, { class = "Button", name = "trophy" },
    { class = "Button", name = "metagame" }, { class = "Button", name = "scrollLeft" },
    { class = "Button", name = "scrollRight" },
} }
)";

struct Event {
    int ms;
    std::string what;
    bool operator==(const Event& other) const { return ms == other.ms && what == other.what; }
};
inline std::ostream& operator<<(std::ostream& out, const Event& event) { return out << event.ms << " " << event.what; }

class MapWorld : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        ASSERT_TRUE(KX::SoundManager::audioAvailable);
        const char* source = std::getenv("KX_SOURCE_DIR");
        const std::string root = source ? source : ".";
        std::string resources =
            "resourceList = {\n"
            "  { class = 'Pyro', id = 'effects', file = 'effects/particles.pyro', "
            "sections = 'particles' },\n";
        for (const NamedRate& sound : kSounds) {
            const sound_test::Bytes wav =
                sound_test::MakeWav(sound_test::Sine(sound.rate / 10, 50, 8000), 1, sound.rate);
            GameTest::WriteWholeFile(std::string("sounds/") + sound.id + ".wav", std::string(wav.begin(), wav.end()));
            resources += std::string("  { class = 'Sound', id = '") + sound.id + "', file = 'sounds/" + sound.id +
                         ".wav', sections = 'sound' },\n";
        }
        GameTest::WriteWholeFile("effects/particles.pyro",
                                 GameTest::ReadWholeFile(root + "/content/effects/particles.pyro"));
        GameTest::WriteWholeFile("script/Resources.lua", resources + "}\n");
        world.App().GetResourceManager()->Reload();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        for (const char* file : {"content/engine/sprites.lua", "content/script/Text.lua", "content/script/Dialogs.lua"})
            world.Run(GameTest::ReadWholeFile(root + "/" + file));
        world.Run(kEpisodes);
        auto config = std::make_shared<EpisodesConfig>();
        config->Setup(world.State()->GetGlobals());
        world.App().SetEpisodesConfig(config);
        player = GetCurrentMazPlayer();
        ASSERT_NE(player, nullptr);
        WritePages();
    }

    // Page 1: six days, two pins of day 3 (the second turning its frames),
    // a box of day 3 and a spent one of day 2, a shop stall; page 2: two
    // days and a stall.
    static void WritePages() {
        std::string page1 = "levelDesc = { objects = {\n";
        for (int tag = 1; tag <= 6; ++tag) page1 += Day(1, tag, 250.0f * tag);
        page1 +=
            "{ object = { class = 'SpriteExt', name = 'pin_3_a', x = 700, y = 400 } },\n"
            "{ object = { class = 'SpriteExt', name = 'pin_3_b', x = 760, y = 420, pinFrameTime = 120 } },\n"
            "{ object = { class = 'SurpriseBoxSprite', name = 'box3', episodeId = 1, indexId = 3, x = 800 } },\n"
            "{ object = { class = 'SurpriseBoxSprite', name = 'box2', episodeId = 1, indexId = 2, x = 500 } },\n"
            "{ object = { class = 'Button', name = 'shop', x = 1700, y = 1100 } },\n} }\n";
        GameTest::WriteWholeFile("script/rooms/map1.lua", page1);
        std::string page2 = "levelDesc = { objects = {\n" + Day(2, 1, 300.0f) + Day(2, 2, 600.0f) +
                            "{ object = { class = 'Button', name = 'shop', x = 1700, y = 1100 } },\n} }\n";
        GameTest::WriteWholeFile("script/rooms/map2.lua", page2);
    }
    static std::string Day(int episode, int tag, float x) {
        return "{ object = { class = 'DaySprite', name = 'day_" + std::to_string(tag) +
               "', indexId = " + std::to_string(tag) + ", episodeId = " + std::to_string(episode) +
               ", x = " + std::to_string(x) + ", y = 700 } },\n";
    }

    // The map shown, its own arrival played out, and nothing recorded yet.
    MapScene* OpenMap() {
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        scenes->GotoScene(KX::utf8string("map"), 0, 0);
        for (int frame = 0; frame < 5 && !dynamic_cast<MapScene*>(Active()); ++frame) scenes->Update(16);
        auto* map = dynamic_cast<MapScene*>(Active());
        if (!map) return nullptr;
        Step(4000);
        events.clear();
        started.clear();
        return map;
    }
    KX::Scene* Active() { return world.App().GetSceneManager()->GetActiveScene().Get(); }

    // A refresh of the map chained after a group's own 100 ms wait, as the
    // map's show chains it after its wait; time counts from here.
    void Refresh(MapScene& map) { map.RefreshMap(Chain(), 0); }
    // A chain that ends 100 ms from now; time counts from here.
    std::shared_ptr<KX::Modifier> Chain() {
        std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
        now = 0;
        events.clear();
        started.clear();
        return group ? group->AtEnd(KX::CreateDelayModifier(kLead)) : nullptr;
    }
    static constexpr int kLead = 100;

    // The record of a shift as the map left it: finished with `stars`, all
    // of it celebrated.
    void Celebrated(int episode, int shift, int stars) {
        ShiftStatistics& record = player->GetShiftStatisticsFor(episode, shift);
        record.cplv = stars;
        record.hssa = stars;
        record.ntsf = 1;
        record.sua = true;
    }

    // Advances the game's animations in 10 ms steps, recording what starts.
    void Step(int ms) {
        for (int done = 0; done < ms; done += kStepMs) {
            world.App().GetAnimTree()->Advance(kStepMs);
            now += kStepMs;
            TakeSounds();
            if (KX::Scene* scene = Active()) TakeEffects(scene);
        }
    }
    void StepTo(int ms) { Step(ms - now); }

    std::vector<Event> Events(const char* prefix = "") const {
        std::vector<Event> found;
        for (const Event& event : events)
            if (event.what.rfind(prefix, 0) == 0) found.push_back(event);
        return found;
    }

    // The profile's saved record of a shift.
    KX::LuaVar SavedRecord(int episode, int shift) {
        KX::LuaVar root;
        KX::SaveDataFile::Read(world.State(), KX::utf8string(world.Content().ProfilesPath()),
                               KX::utf8string("playerManager"), root);
        if (!root.IsTable()) return KX::LuaVar();
        return root.Get("players").Get(1).Get("sh").Get(episode).Get(shift);
    }

    sound_test::CaptureAudio audio{false};
    LevelTest::LevelWorld world{kScript.c_str()};
    MazPlayer* player = nullptr;
    std::vector<Event> events;
    // The effects recorded, in the order they started; held, so that no
    // later effect is taken for one already seen.
    std::vector<KX::SmartPtr<KX::ParticleEffect>> started;
    int now = 0;

private:
    void TakeSounds() {
        if (FSOUND_GetChannelsPlaying() == 0) return;
        for (int index = 0; index < FSOUND_GetMaxChannels(); ++index) {
            for (uint32_t generation = 1; generation < 1024; ++generation) {
                const int channel = KX::fsound::MakeChannelHandle(index, generation);
                if (!FSOUND_IsPlaying(channel)) continue;
                std::string name = "sound ?";
                for (const NamedRate& sound : kSounds)
                    if (FSOUND_GetFrequency(channel) == sound.rate) name = std::string("sound ") + sound.id;
                events.push_back({now, name});
                FSOUND_StopSound(channel);
            }
        }
    }
    void TakeEffects(KX::GameNode* node) {
        for (KX::GameNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
            if (auto* effect = dynamic_cast<KX::ParticleEffect*>(child)) {
                if (m_Seen.insert(effect).second) {
                    started.emplace_back(effect);
                    events.push_back({now, std::string("particles ") + effect->GetEmitterName().c_str()});
                }
                continue;
            }
            TakeEffects(child);
        }
    }

    std::set<const KX::GameNode*> m_Seen;
};

}  // namespace MapCelebration
