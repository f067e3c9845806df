#pragma once
// PlayAnimationTask: plays one named frame animation on its actor, a level
// sprite, and may loop a sound sample on it while the task runs. It ends
// after its task duration and, when asked to wait, only once the sprite's
// animation has played out; on any other actor it ends on its duration
// alone. Ending it in any way, cancelling included, stops the loop.

#include "source/cm/actors/Task.h"
#include "source/cm/objects/Animation.h"

class SpriteExt;

class PlayAnimationTask : public Task {
public:
    PlayAnimationTask();
    ~PlayAnimationTask() override;

    bool OnStart() override;
    void OnFinish() override;
    void OnCancel() override;
    // Ends the sprite's animation at once.
    bool OnSkip() override;
    bool UpdateTimer(int ms) override;

    // The task's setup, then the animation's own with the same description.
    void Setup(const KX::LuaVar& description) override;

    // Frames from the start frame to the end frame of the sprite's current image.
    int GetFrameCount() const;
    // Frames × cycles × frame time; negative for endless or uncalculated ones.
    float GetDuration() const;

    Animation& GetAnimation() { return m_Animation; }
    const Animation& GetAnimation() const { return m_Animation; }
    bool IsWaiting() const { return m_Wait; }
    void SetWait(bool wait) { m_Wait = wait; }
    const KX::utf8string& GetLoopSound() const { return m_LoopSound; }
    void SetLoopSound(const KX::utf8string& name) { m_LoopSound = name; }

    class PlayAnimationTaskFactory;
    // "PlayAnimationTask" with base "Task".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    SpriteExt* GetSprite() const;
    void StopLoop();

    Animation m_Animation;
    bool m_Wait = false;
    KX::utf8string m_LoopSound;
};

class PlayAnimationTask::PlayAnimationTaskFactory : public KX::SharedFactoryFor<PlayAnimationTask> {};
