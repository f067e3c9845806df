#pragma once
// NavigateToTask: moves a level object along a path on the level's walk grid
// to a target at a fixed speed. It is the plain mover: no walk animation, no
// character state, no queue, no easing, nothing reported to the level; the
// path is found once at the start and kept even when the target moves. At
// the end it can play the object's default animation and turn it. Objects
// that travel on rails make one for each walk, with their own speed and a
// completion callback; scripts make it by name and may give a "speed".

#include <cstdint>

#include "engine/core/SharedFactory.h"
#include "engine/math/Point_t.h"
#include "source/cm/actors/Task.h"
#include "source/cm/paths/Path.h"
#include "source/cm/paths/Target.h"

class NavigateToTask : public Task {
public:
    // Units per second, as a character walks, for a task made by name.
    static constexpr float kDefaultSpeed = 600.0f;
    // Bit of the path search's mask: locked cells block the path.
    static constexpr uint32_t PathLockedBlocks = 0x01;

    // Empty target; locked cells do not block the path.
    NavigateToTask();
    // Locked cells block the path.
    explicit NavigateToTask(const Target& target);
    ~NavigateToTask() override;

    bool OnStart() override;
    void OnFinish() override;
    void OnCancel() override;
    // One step along the path; true once the object stands on the target.
    bool UpdateTimer(int ms) override;

    // The path from the actor's position: a grid search, or a straight line.
    void StartPath();

    const Target& GetTarget() const { return m_Target; }
    void SetTarget(const Target& target) { m_Target = target; }
    const Path& GetPath() const { return m_Path; }
    float GetDistance() const { return m_Distance; }
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    uint32_t GetPathFlags() const { return m_PathFlags; }
    bool GetPlayDefaultOnFinish() const { return m_PlayDefaultOnFinish; }
    void SetPlayDefaultOnFinish(bool play) { m_PlayDefaultOnFinish = play; }
    // 0 to 3, or 4 for none.
    int32_t GetDirectionOnFinish() const { return m_DirectionOnFinish; }
    void SetDirectionOnFinish(int32_t direction) { m_DirectionOnFinish = direction; }

    class NavigateToTaskFactory;
    // "NavigateToTask" with base "Task".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::Pointf m_StartPoint{0.0f, 0.0f};
    Target m_Target;
    Path m_Path;
    float m_Distance = 0.0f;
    bool m_PlayDefaultOnFinish = true;
    int32_t m_DirectionOnFinish = 0;
    float m_Speed = kDefaultSpeed;
    uint32_t m_PathFlags = 0;
};

class NavigateToTask::NavigateToTaskFactory : public KX::SharedFactoryFor<NavigateToTask> {};
