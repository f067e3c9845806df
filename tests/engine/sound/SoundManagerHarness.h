#pragma once
// A sound manager on the capture output with a Lua state, the content of a
// pack mounted in an archive manager, and services that stand in for the
// application: its manager, sounds by name, data files and a window whose
// state the test sets.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/ArchiveManager.h"
#include "engine/platform/DebugOutput.h"
#include "engine/script/LuaState.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundServices.h"
#include "engine/sound/SoundStream.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptTestState.h"
#include "tools/packwriter/PackWriter.h"

namespace sound_test {

using KX::TestSupport::LogCapture;

class SoundManagerHarness {
public:
    explicit SoundManagerHarness(KX::fsound::OutputKind kind = KX::fsound::OutputKind::Capture) : lua(*script.State()) {
        KX::fsound::SetOutputKind(kind);
        m_Folder = std::filesystem::temp_directory_path() / ("kx_sound_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
        WritePack();
        archives.AddArchive("main.dat", (m_Folder / "main.dat").string().c_str());
        KX::SoundServices services;
        services.getSoundManager = [this](KX::Application*) { return manager.get(); };
        services.getSound = [this](KX::Application*, const KX::utf8string& name) {
            auto found = sounds.find(name.c_str());
            return found == sounds.end() ? nullptr : found->second;
        };
        services.openDataFile = [this](KX::Application*, const KX::utf8string& name) {
            return archives.OpenFile(name);
        };
        services.isWindowActive = [this](KX::Application*) { return windowActive; };
        services.getUnitWidth = [this](KX::Application*) { return unitWidth; };
        KX::SetSoundServices(services);
        manager = std::make_unique<KX::SoundManager>(lua);
    }
    ~SoundManagerHarness() {
        sounds.clear();
        streams.clear();
        manager.reset();
        KX::SetSoundServices(KX::SoundServices());
        FSOUND_Close();
        KX::fsound::ClearOutputKind();
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    // A sound loaded from the pack, known to the services under `name`.
    std::shared_ptr<KX::Sound> AddSound(const std::string& name, const std::string& file, float volume = 1.0f,
                                        float pan = 1.0f, float pitch = 1.0f) {
        auto sound = std::make_shared<KX::Sound>(nullptr, volume, pan, pitch);
        EXPECT_TRUE(sound->Load(file.c_str()));
        sounds[name] = sound;
        return sound;
    }

    // A stream over a file of the pack, as the stream resource makes one.
    std::shared_ptr<KX::SoundStream> MakeStream(const std::string& file, float volumeScale = 1.0f) {
        auto stream = std::make_shared<KX::SoundStream>();
        stream->SetFile(archives.OpenFile(file.c_str()));
        stream->SetVolumeScale(volumeScale);
        streams.push_back(stream);
        return stream;
    }

    // Frames of output per frame of the game.
    void Frame(int ms) {
        manager->Update(ms);
        Mix(ms * 441 / 10);
    }

    // The script state first: the log capture's output sink must be the last set.
    KX::Test::ScriptTestState script;
    LogCapture log;
    KX::ArchiveManager archives;
    KX::LuaState& lua;
    std::unique_ptr<KX::SoundManager> manager;
    std::map<std::string, std::shared_ptr<KX::Sound>> sounds;
    std::vector<std::shared_ptr<KX::SoundStream>> streams;
    bool windowActive = true;
    float unitWidth = 1024.0f;

private:
    void WritePack() {
        packwriter::PackWriter writer;
        writer.Add("music/tone.ogg", ReadFixture("tone_stereo.ogg"), packwriter::PackMethod::Raw);
        writer.Add("music/tone_packed.ogg", ReadFixture("tone_stereo.ogg"), packwriter::PackMethod::Zlib);
        writer.Add("music/junk.ogg", Bytes(500, 'j'), packwriter::PackMethod::Raw);
        writer.Add("music/blip.ogg", ReadFixture("blip_mono.ogg"), packwriter::PackMethod::Raw);
        writer.Add("sounds/sine.wav", MakeWav(Sine(44100, 100, 16000), 1, 44100), packwriter::PackMethod::Zlib);
        writer.Add("sounds/short.wav", MakeWav(Sine(11025, 100, 16000), 1, 22050), packwriter::PackMethod::Raw);
        std::string error;
        EXPECT_TRUE(writer.Write((m_Folder / "main.dat").string(), &error)) << error;
    }

    std::filesystem::path m_Folder;
};

}  // namespace sound_test
