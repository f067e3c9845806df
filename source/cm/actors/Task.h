#pragma once
// Task: one timed action given to an actor: wait, walk, work at an object,
// play an animation. Every kind of task derives from it. A task is also a
// modifier, so scripted animations run tasks as groups of modifiers. The
// level's task system starts, updates, finishes and cancels tasks and calls
// the script hooks around each step; a task supplies the per-kind operations
// it asks for.
//
// Ownership: the task system's lists, the animations that contain a task and
// scripts own it. Its links to its actor and to its task system are weak: a
// task whose actor went away runs on without one.

#include <functional>
#include <memory>

#include "engine/core/RefCount.h"
#include "engine/modifiers/Modifier.h"
#include "source/cm/level/Timer.h"
#include "source/cm/paths/Target.h"

namespace KX {
class GameNode;
}

class Actor;
class TaskSystem;

class Task : public KX::Modifier {
public:
    Task();
    explicit Task(int32_t durationMs);
    explicit Task(Actor* actor);
    ~Task() override;

    // --- the modifier's operations ---
    int Tick(int ms) override;
    void Start() override;
    void Finish() override;

    // --- the kinds' operations, as the task system asks them ---
    // Asked when the task is handed to its actor; false refuses it.
    virtual bool OnAdd() { return true; }
    // Asked when it starts; false cancels it.
    virtual bool OnStart() { return true; }
    // Every update of a running task; true: the task is done.
    virtual bool OnUpdate(int ms) { return UpdateTimer(ms); }
    virtual void OnFinish() {}
    virtual void OnCancel() {}
    // A click the level offers to running tasks; true: taken.
    virtual bool OnClick(float x, float y);
    // Asked on every update while the task system skips; true: done.
    virtual bool OnSkip() { return true; }
    // Where the actor must stand before the task can start; empty: anywhere.
    virtual Target GetWorkTarget() { return Target(); }
    // A node the level treats as under the mouse while the task runs.
    virtual KX::SmartPtr<KX::GameNode> GetMouseOverObject() { return KX::SmartPtr<KX::GameNode>(); }
    // Advances the timer; true once the duration is reached, and after.
    virtual bool UpdateTimer(int ms);

    // The actor while it lives, else null.
    Actor* GetActor() const;
    void SetActor(Actor* actor);
    TaskSystem* GetTaskSystem() const;
    std::shared_ptr<Task> SharedTask();

    Timer& GetTimer() { return m_Timer; }
    bool IsSkippable() const { return m_Skippable; }
    bool IsSkipped() const { return m_Skipped; }
    void SetSkipped(bool skipped) { m_Skipped = skipped; }
    bool IsScripted() const { return m_IsScripted; }
    void SetScripted(bool scripted) { m_IsScripted = scripted; }
    void SetOnFinished(std::function<void()> onFinished) { m_OnFinished = std::move(onFinished); }
    const std::function<void()>& GetOnFinished() const { return m_OnFinished; }

    // The finished and done flags together: how the task system ends a task.
    void MarkEnded();

    // A target as scripts see it: the named thing's table, a point or nil.
    static KX::LuaVar TargetToLua(const Target& target, KX::LuaState* state);

    class TaskFactory;
    // "Task" with base "Modifier".
    static void RegisterLuaClass(KX::LuaState* state);
    static void RegisterLuaMembers(KX::LuaVar& classTable);

private:
    // The script's actor: a node name in the current level, or an object.
    void SetActorFromLua(const KX::LuaVar& value);

    std::function<void()> m_OnFinished;
    Actor* m_Actor = nullptr;
    KX::WeakPtr<KX::GameNode> m_ActorNode;
    KX::WeakPtr<TaskSystem> m_TaskSystem;
    Timer m_Timer;
    bool m_Skippable = true;
    bool m_Skipped = false;
    bool m_IsScripted = false;
};

class Task::TaskFactory : public KX::SharedFactoryFor<Task> {};
