#pragma once
// The one manager of everything global to sound: whether audio is available
// at all, the sound-effect and music volumes, muting while the game window is
// in the background, the music streams with their fades, cross-fades and
// pause, and the named groups of looping sound-effect channels. A frame task
// and a message listener; created by the "SoundManager" command.

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/utf8string.h"
#include "engine/framework/iMessageListener.h"
#include "engine/framework/iTask.h"
#include "engine/sound/SoundStream.h"
#include "engine/sound/fsound/FSoundErrorText.h"

namespace KX {

class Application;
class ArchiveFile;
class LuaState;

class SoundManager : public iTask, public iMessageListener {
public:
    // Set by the constructor to the result of starting the sound library,
    // cleared by the destructor; while clear, nothing reaches the library.
    static bool audioAvailable;

    explicit SoundManager(LuaState& lua);
    ~SoundManager() override;

    void Start() override {}
    void Update(int elapsedMs) override;
    void OnRemoved() override {}
    virtual float GetSoundVolume();
    virtual float GetMusicVolume();
    void OnMessage(const Message& message) override;

    // --- volumes ---
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);
    void SetMuted(bool muted);
    void ApplyVolumes();

    // --- music ---
    void ChangeStream(int fadeOutMs, float volume, int fadeInMs, const std::shared_ptr<SoundStream>& stream,
                      int delayMs);
    bool SwitchStream(const std::shared_ptr<SoundStream>& stream);
    bool PlayStream(SoundStream* previous, const std::shared_ptr<SoundStream>& stream);
    bool SetStreamPaused(int fadeOutMs);
    bool StopMusic();
    void StopAllStreams();
    void SetStreamVolume(SoundStream* stream, float volume);
    void StartStreamFade(SoundStream* stream, float from, float to, int ms);
    void SetStreamVolumeTimed(float volume, int ms);
    void SetNextStreamLooped(bool looped) { m_NextStreamLooped = looped; }
    bool IsNextStreamLooped() const { return m_NextStreamLooped; }
    bool CloseStream(SoundStream* stream);
    void CompleteSwitch();
    void UpdateStreamFade(SoundStream* stream, int ms);

    // --- loop groups ---
    void AddLoopChannel(int channel, const utf8string& group);
    void LoopSound(const utf8string& name);
    void StopLoop(const utf8string& group);
    void StopAllLoops();
    void PauseAllLoops(bool paused);

    // --- state, for the video player and tests ---
    Application* GetApplication() const { return m_Application; }
    bool IsMuted() const { return m_Muted; }
    bool IsInactive() const { return m_Inactive != 0; }
    bool IsSwitching() const { return m_Switching; }
    bool IsStreamPaused() const { return m_Paused; }
    bool IsStreamPausePending() const { return m_PausePending; }
    const std::shared_ptr<SoundStream>& GetCurrentStream() const { return m_CurrentStream; }
    const std::shared_ptr<SoundStream>& GetIncomingStream() const { return m_IncomingStream; }
    const std::unordered_set<int>* GetLoopGroup(const utf8string& group) const;

    // The sound library's file callbacks: the handle is the SoundStream.
    static void* FileOpen(void* userdata, const char* name);
    static void FileClose(void* handle);
    static int FileRead(void* handle, void* buffer, int size);
    static int FileSeek(void* handle, int position, int origin);
    static int FileTell(void* handle);

private:
    bool Initialize();
    // 1 without an application or a game window, or when the window is not
    // active or minimised.
    int ComputeInactive() const;
    void RefreshInactive();
    bool IsSilenced() const { return m_Muted || m_Inactive != 0; }
    // Step 3 of a pause: completes a switch, saves the position, stops.
    bool PauseCurrentNow();
    void RegisterLuaFunctions(LuaState& lua);

    Application* m_Application;
    bool m_Muted = false;
    int m_Inactive = 0;
    float m_SoundVolume = 1.0f;
    float m_MusicVolume = 1.0f;
    std::shared_ptr<SoundStream> m_CurrentStream;
    std::shared_ptr<SoundStream> m_IncomingStream;
    bool m_Switching = false;
    int m_SwitchDelay = 0;
    bool m_PausePending = false;
    bool m_Paused = false;
    bool m_NextStreamLooped = true;
    std::unordered_map<utf8string, std::unordered_set<int>> m_LoopGroups;
    // Shared with the Lua functions, cleared when the manager goes, so a
    // script that calls them afterwards reaches nothing.
    std::shared_ptr<SoundManager*> m_LuaSelf;
};

}  // namespace KX
