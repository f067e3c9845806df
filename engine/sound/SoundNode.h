#pragma once
// A node of the game tree that owns one playing channel of one sound and
// shares it among several users: the channel stops only when the last user
// stops it or an unlooped play has run its length. Volume, panning and pitch
// stay adjustable while it plays; panning can follow the node's screen x.

#include <memory>

#include "engine/core/Factory.h"
#include "engine/framework/GameNode.h"

namespace KX {

class Sound;

class SoundNode : public GameNode {
public:
    SoundNode();
    explicit SoundNode(const std::shared_ptr<Sound>& sound);
    ~SoundNode() override;

    void Tick(int elapsedMs) override;
    void Setup(const LuaVar& description) override;

    int Play(float volume, float pan, float pitch, bool looped, bool forced);
    void PlayDefault(bool looped);
    bool Stop(bool forced);
    bool SetPaused(bool paused);
    void SetVolume(float volume);
    void SetPanning(float panning);
    void SetPitch(float pitch);

    const std::shared_ptr<Sound>& GetSound() const { return m_Sound; }
    void SetSound(const std::shared_ptr<Sound>& sound) { m_Sound = sound; }
    int GetChannel() const { return m_Channel; }
    int GetUsers() const { return m_Users; }
    bool IsPaused() const { return m_Paused; }
    int GetRemainingTime() const { return m_RemainingTime; }
    bool IsLooped() const { return m_Looped; }
    void SetLooped(bool looped) { m_Looped = looped; }
    float GetVolume() const { return m_Volume; }
    float GetPanning() const { return m_Panning; }
    float GetPitch() const { return m_Pitch; }
    bool GetScreenPosPanning() const { return m_ScreenPosPanning; }
    void SetScreenPosPanning(bool on) { m_ScreenPosPanning = on; }
    bool GetForcedRestart() const { return m_ForcedRestart; }
    void SetForcedRestart(bool on) { m_ForcedRestart = on; }
    bool GetForcedStop() const { return m_ForcedStop; }
    void SetForcedStop(bool on) { m_ForcedStop = on; }
    int GetMaxUsers() const { return m_MaxUsers; }
    void SetMaxUsers(int users) { m_MaxUsers = users; }
    int GetMinStartInterval() const { return m_MinStartInterval; }
    void SetMinStartInterval(int ms) { m_MinStartInterval = ms; }
    int GetPanMinX() const { return m_PanMinX; }
    int GetPanMaxX() const { return m_PanMaxX; }
    float GetPanMinValue() const { return m_PanMinValue; }
    void SetPanMinValue(float value) { m_PanMinValue = value; }
    float GetPanMaxValue() const { return m_PanMaxValue; }
    void SetPanMaxValue(float value) { m_PanMaxValue = value; }

    class SoundNodeFactory;
    static void RegisterLuaClass(LuaState* state);

private:
    // Drops users at the end of an unlooped play or a stop; stops the channel
    // when none is left.
    void StopChannel();

    std::shared_ptr<Sound> m_Sound;
    int m_Channel = -1;
    bool m_Looped = false;
    bool m_Paused = false;
    int m_Users = 0;
    float m_Volume = 1.0f;
    float m_Panning = 0.0f;
    float m_Pitch = 1.0f;
    bool m_ScreenPosPanning = false;
    int m_PanMinX = -1;
    int m_PanMaxX = -1;
    float m_PanMinValue = -1.0f;
    float m_PanMaxValue = 1.0f;
    bool m_ForcedRestart = false;
    bool m_ForcedStop = false;
    int m_MaxUsers = 1;
    int m_RemainingTime = 0;
    int m_MinStartInterval = 200;
};

class SoundNode::SoundNodeFactory : public FactoryFor<SoundNode> {};

}  // namespace KX
