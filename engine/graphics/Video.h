#pragma once
// KX::Video: the node scripts and scenes see when they play a film: a sprite
// with a file name, a volume for the film's own sound track, a loop flag, a
// hold-last-frame flag and optional music that accompanies it. Playing is left
// to the one implementation, KX::TheoraVideo. Scripts know it as the class
// "Video" (base "Sprite").

#include <memory>

#include "engine/core/utf8string.h"
#include "engine/widgets/Sprite.h"

namespace KX {

class SoundStream;

class Video : public Sprite {
public:
    explicit Video(const utf8string& fileName = utf8string());
    ~Video() override;

    // Stores the name; true when it is not empty.
    virtual bool Open(const utf8string& fileName);
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;
    virtual void SetVolume(float volume) { m_Volume = volume; }
    virtual void SetLooped(bool looped) { m_Looped = looped; }
    virtual void SetHoldLastFrame(bool hold) { m_HoldLastFrame = hold; }

    const utf8string& GetFileName() const { return m_FileName; }
    float GetVolume() const { return m_Volume; }
    bool IsLooped() const { return m_Looped; }
    bool GetHoldLastFrame() const { return m_HoldLastFrame; }
    // The stream resource of that name; none when there is no such stream.
    void SetCustomStream(const utf8string& streamName);
    const std::shared_ptr<SoundStream>& GetCustomStream() const { return m_CustomStream; }
    // True pauses, false plays.
    void SetPausedFromScript(bool paused);
    void Hide(bool pauseToo);
    void Show(bool playToo);

    static void RegisterLuaClass(LuaState* state);

private:
    utf8string m_FileName;
    float m_Volume = 1.0f;
    bool m_Looped = false;
    bool m_HoldLastFrame = true;
    std::shared_ptr<SoundStream> m_CustomStream;
};

}  // namespace KX
