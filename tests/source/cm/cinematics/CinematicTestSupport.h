#pragma once
// What the cinematic tests share: the started game with a plain level, the
// probe scene that describes the window "cinematic", a manager below the
// level as the cinematic task makes one, and frames of 16 ms that run the
// level, the scene and the animations as the game does.

#include <string>

#include "engine/core/RefCount.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Scene.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/io/ResourceManager.h"
#include "engine/sound/SoundManager.h"
#include "source/cm/cinematics/CinematicObject.h"
#include "source/cm/cinematics/CinematicTask.h"
#include "source/cm/cinematics/CinematicWindow.h"
#include "source/cm/level/CinematicManager.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace CinematicTest {

constexpr int kFrameMs = 16;

// The game's headless start with sound and input.
inline const std::string kCinematicScript = CmTest::kScriptWithSound + "{ name = 'InputHandler' },\n";

// Sound is captured from before the game starts.
struct CapturedAudioFirst {
    sound_test::CaptureAudio audio{false};
};

class CinematicFixture : private CapturedAudioFirst, public CmTest::ObjectFixture {
protected:
    explicit CinematicFixture(const char* levelClass = "Level") : CmTest::ObjectFixture(levelClass, kCinematicScript) {
        scene = world.ShowProbeScene();
        world.Run("dialogs = dialogs or {} dialogs.cinematic = { class = 'CinematicWindow' }");
    }

    // A fresh manager below the level plays the cinematic.
    CinematicManager* Play(const std::string& name) {
        KX::SmartPtr<CinematicManager> made(new CinematicManager());
        made->SetName(KX::utf8string("CinematicManager"));
        level->AddChild(made.Get());
        manager = made.Get();
        made->PlayCinematic(KX::utf8string(name));
        window = made->GetWindow();
        return made.Get();
    }
    // Two music streams ("cine_music:music", "cine_other:music") and a
    // sample ("cine_loop:sound") among the game's resources.
    void UseSounds() {
        const sound_test::Bytes tone = sound_test::ReadFixture("tone_stereo.ogg");
        world.Content().Write("music/cine_tone.ogg", std::string(tone.begin(), tone.end()));
        const sound_test::Bytes sine = sound_test::MakeWav(sound_test::Sine(44100, 100, 16000), 1, 44100);
        world.Content().Write("sounds/cine_sine.wav", std::string(sine.begin(), sine.end()));
        world.Content().Write("script/CineSounds.lua", R"(resourceList = {
            { class = 'Stream', id = 'cine_music', file = 'music/cine_tone.ogg', sections = 'music' },
            { class = 'Stream', id = 'cine_other', file = 'music/cine_tone.ogg', sections = 'music' },
            { class = 'Sound', id = 'cine_loop', file = 'sounds/cine_sine.wav', sections = 'sound' } })");
        KX::ResourceManager* resources = world.App().GetResourceManager().get();
        resources->AddResourceListFile("script/CineSounds.lua");
        resources->LoadResourceLists();
    }
    KX::SoundManager* Sounds() { return world.App().GetSoundManager().get(); }
    std::shared_ptr<KX::SoundStream> Stream(const char* name) {
        return world.App().GetResourceManager()->GetStream(KX::utf8string(name));
    }
    CinematicManager* Manager() const { return manager.Lock().Get(); }
    // One frame: the level (with the manager), the scene (with the window),
    // then the animations.
    void Frame(int ms = kFrameMs) {
        world.Tick(ms);
        if (scene) KX::TaskTickUpdate::TickTree(scene, ms);
        world.App().GetAnimTree()->Advance(ms);
    }
    void Frames(int count, int ms = kFrameMs) {
        for (int i = 0; i < count; ++i) Frame(ms);
    }
    // Frames until the manager has started its first task.
    void LoadFully() {
        for (int i = 0; i < 20 && Manager() && !Manager()->IsLoaded(); ++i) Frame();
    }
    CinematicObject* Find(const char* name) const {
        return window ? window->FindChild<CinematicObject>(KX::utf8string(name), true) : nullptr;
    }
    CinematicTask* Task(const char* id) const {
        if (!Manager()) return nullptr;
        for (const auto& task : Manager()->GetTasks())
            if (task->GetId() == id) return task.get();
        return nullptr;
    }

    KX::Scene* scene = nullptr;
    KX::WeakPtr<CinematicManager> manager;
    KX::SmartPtr<CinematicWindow> window;
};

}  // namespace CinematicTest
