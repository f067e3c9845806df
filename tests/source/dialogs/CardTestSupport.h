#pragma once
// What the tests of the cards around a shift share: a recorder that starts a
// music stream, notes every sound the game asks for by name with the time
// it was asked for and every music fade with its target, length and time;
// pictures answered by name; and the dialog world with such a recorder.
// Time counts in 16 ms frames from the recorder's start.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/graphics/Image.h"
#include "engine/io/ResourceManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundServices.h"
#include "engine/sound/SoundStream.h"
#include "engine/widgets/WidgetServices.h"
#include "tests/source/dialogs/DialogTestSupport.h"
#include "tests/support/RecordingRenderer.h"

namespace CardTest {

constexpr int kFrameMs = 16;

struct Played {
    std::string name;
    int atMs;
};
struct Fade {
    float volume;
    int ms;
    int atMs;
};

class CardRecorder {
public:
    ~CardRecorder() {
        if (m_Installed) KX::SetSoundServices(m_Saved);
    }

    // The music playing and the sound services wrapped; false (with the
    // failure reported) when the game has no sound.
    bool Install(LevelTest::LevelWorld& world) {
        m_World = &world;
        const sound_test::Bytes tone = sound_test::ReadFixture("tone_stereo.ogg");
        world.Content().Write("music/tone.ogg", std::string(tone.begin(), tone.end()));
        world.Content().Write("script/CardMusic.lua",
                              "resourceList = { { class = 'Stream', id = 'card_music', file = 'music/tone.ogg', "
                              "sections = 'music' } }\n");
        KX::ResourceManager* resources = world.App().GetResourceManager().get();
        resources->AddResourceListFile("script/CardMusic.lua");
        resources->LoadResourceLists();
        music = resources->GetStream(KX::utf8string("card_music:music"));
        EXPECT_TRUE(music);
        if (!music || !Sounds()->PlayStream(nullptr, music)) return false;
        m_Saved = KX::GetSoundServices();
        KX::SoundServices services = m_Saved;
        services.getSound = [this](KX::Application* application, const KX::utf8string& name) {
            played.push_back({name.c_str(), now});
            return m_Saved.getSound ? m_Saved.getSound(application, name) : nullptr;
        };
        KX::SetSoundServices(services);
        m_Installed = true;
        return true;
    }

    KX::SoundManager* Sounds() { return m_World->App().GetSoundManager().get(); }

    // Frames of 16 ms: the node tree below `tick` (when given), the
    // animations, the fades asked for in them, then the sound manager.
    void Frames(int ms, KX::GameNode* tick) {
        for (int done = 0; done < ms; done += kFrameMs) {
            now += kFrameMs;
            if (tick) KX::TaskTickUpdate::TickTree(tick, kFrameMs);
            m_World->App().GetAnimTree()->Advance(kFrameMs);
            NoteFade();
            Sounds()->Update(kFrameMs);
        }
    }
    // After something asked for a fade outside the frames.
    void NoteFade() {
        if (!music) return;
        const float target = music->m_TargetVolume;
        const float step = music->m_FadeStep;
        if (target == m_LastTarget && step == m_LastStep) return;
        m_LastTarget = target;
        m_LastStep = step;
        const float span = std::fabs(target - music->m_Volume);
        fades.push_back({target, step > 0.0f ? static_cast<int>(std::lround(span / step)) : 0, now});
    }
    std::vector<int> TimesPlayed(const std::string& name) const {
        std::vector<int> times;
        for (const Played& p : played)
            if (p.name == name) times.push_back(p.atMs);
        return times;
    }
    // When the named sound was first asked for; -1 when never.
    int FirstPlayed(const std::string& name) const {
        const std::vector<int> times = TimesPlayed(name);
        return times.empty() ? -1 : times.front();
    }

    std::shared_ptr<KX::SoundStream> music;
    std::vector<Played> played;
    std::vector<Fade> fades;
    int now = 0;

private:
    LevelTest::LevelWorld* m_World = nullptr;
    KX::SoundServices m_Saved;
    bool m_Installed = false;
    float m_LastTarget = 1.0f;
    float m_LastStep = 0.0f;
};

// Pictures answered by name, told apart by identity.
class NamedPictures {
public:
    explicit NamedPictures(std::initializer_list<const char*> names) : m_Saved(KX::GetWidgetServices()) {
        for (const char* name : names)
            m_Pictures[name] = std::make_shared<KX::Image>(
                std::make_shared<KX::test::RecordingImageData>(&m_Renderer, name, 40u, 40u), 2, 2);
        KX::WidgetServices services = m_Saved;
        services.getImage = [this](const KX::utf8string& name) {
            auto found = m_Pictures.find(name.Bytes());
            if (found != m_Pictures.end()) return found->second;
            return m_Saved.getImage ? m_Saved.getImage(name) : std::shared_ptr<KX::Image>();
        };
        KX::SetWidgetServices(services);
    }
    ~NamedPictures() { KX::SetWidgetServices(m_Saved); }
    std::shared_ptr<KX::Image> operator[](const char* name) const {
        auto found = m_Pictures.find(name);
        return found == m_Pictures.end() ? nullptr : found->second;
    }

private:
    KX::WidgetServices m_Saved;
    KX::test::RecordingRenderer m_Renderer;
    std::map<std::string, std::shared_ptr<KX::Image>> m_Pictures;
};

class CardWorld : public DialogTest::DialogWorld {
protected:
    void SetUp() override {
        DialogTest::DialogWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(cards.Install(world));
    }
    void Frames(int ms) { cards.Frames(ms, Active()); }

    CardRecorder cards;
};

}  // namespace CardTest
