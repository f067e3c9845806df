#pragma once
// WalkToTask: walks a character to a target. It finds a path on the level's
// walk grid, plays a walk animation, moves the character a little along the
// path on every update at its walk speed (optionally eased), turns it to
// face its movement, reports the distance walked to the level and ends when
// the character stands exactly on the target's rounded point. A queue place
// as target makes the walk follow the character's place in its queue: it
// ends only at the front, and moves on by itself whenever the queue moves
// the character up. The task system sends an actor walking with one before
// a task whose work target lies elsewhere; the kind is made by name through
// the object factory.

#include <cstdint>

#include "engine/core/SharedFactory.h"
#include "engine/math/Point_t.h"
#include "source/cm/actors/Task.h"
#include "source/cm/objects/Animation.h"
#include "source/cm/paths/Path.h"
#include "source/cm/paths/Target.h"

class Character;

class WalkToTask : public Task {
public:
    // Bits of the path search's mask.
    static constexpr uint32_t PathLockedBlocks = 0x01;
    static constexpr uint32_t PathHero = 0x08;
    static constexpr uint32_t PathCustomer = 0x10;
    static constexpr uint32_t PathCorra = 0x20;

    WalkToTask();
    explicit WalkToTask(const Target& target);
    WalkToTask(Actor* actor, const Target& target, const KX::utf8string& walkAnimation);
    ~WalkToTask() override;

    bool OnStart() override;
    void OnFinish() override;
    void OnCancel() override;
    // One step of the walk; true once the character stands on the target.
    bool UpdateTimer(int ms) override;

    // Computes the path from where the actor will start; the walk then never
    // recomputes it, even when its target moves.
    void PrecalculatePath(const KX::Pointf& start);
    // The path from the actor's current position.
    void StartPath();
    // Fills the path and the nominal walk duration from the start point.
    void ComputePath(const KX::Pointf& start);
    // Exactly there: pauses the loop sound and settles the character; a
    // queue place not at the front of its queue keeps it waiting.
    bool CheckArrival(const KX::Pointf& point, const KX::Pointf& targetPoint);
    KX::utf8string SelectWalkAnimation();

    const Target& GetTarget() const { return m_Target; }
    void SetTarget(const Target& target) { m_Target = target; }
    const KX::utf8string& GetWalkAnimation() const { return m_WalkAnimation; }
    void SetWalkAnimation(const KX::utf8string& name) { m_WalkAnimation = name; }
    const Path& GetPath() const { return m_Path; }
    float GetDistance() const { return m_Distance; }
    float GetWalkDuration() const { return m_WalkDuration; }
    float GetWalkElapsed() const { return m_WalkElapsed; }
    bool IsWaiting() const { return m_Waiting; }
    bool IsPathPrecalculated() const { return m_PathPrecalculated; }
    uint32_t GetPathFlags() const { return m_PathFlags; }
    bool GetPlayDefaultOnFinish() const { return m_PlayDefaultOnFinish; }
    void SetPlayDefaultOnFinish(bool play) { m_PlayDefaultOnFinish = play; }
    bool GetPlayPreviousOnFinish() const { return m_PlayPreviousOnFinish; }
    void SetPlayPreviousOnFinish(bool play) { m_PlayPreviousOnFinish = play; }
    bool GetIgnoreBlocking() const { return (m_PathFlags & PathLockedBlocks) == 0; }
    void SetIgnoreBlocking(bool ignore);
    // 0 to 3, or 4 for none.
    int32_t GetDirectionOnFinish() const { return m_DirectionOnFinish; }
    void SetDirectionOnFinish(int32_t direction) { m_DirectionOnFinish = direction; }

    class WalkToTaskFactory;
    // "WalkToTask" with base "Task".
    static void RegisterLuaClass(KX::LuaState* state);
    static void RegisterLuaMembers(KX::LuaVar& classTable);

private:
    Character* GetCharacter() const;
    // The walk animation, endless, staying on its last frame at the end.
    void PlayWalkAnimation(Character& character, int32_t frameTime);
    float EasedSpeed(float walkSpeed) const;
    // The character's idle look: its default animation.
    static void PlayIdle(Character& character);

    KX::Pointf m_StartPoint{0.0f, 0.0f};
    Target m_Target;
    KX::utf8string m_WalkAnimation;
    KX::Pointf m_LastTargetPoint{0.0f, 0.0f};
    Path m_Path;
    float m_Distance = 0.0f;
    bool m_Waiting = false;
    bool m_PlayDefaultOnFinish = true;
    bool m_PlayPreviousOnFinish = false;
    bool m_PathPrecalculated = false;
    uint32_t m_PathFlags = PathLockedBlocks;
    int32_t m_DirectionOnFinish = 1;
    Animation m_PreviousAnimation;
    float m_WalkDuration = 0.0f;
    float m_WalkElapsed = 0.0f;
};

class WalkToTask::WalkToTaskFactory : public KX::SharedFactoryFor<WalkToTask> {};
