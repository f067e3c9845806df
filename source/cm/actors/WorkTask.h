#pragma once
// WorkTask: an actor's work at one level object. The task itself only keeps
// time; every step of the work goes to script hooks of the level, of the
// work object and of the actor, with the object's built-in work operations
// as the default. The work ends when the timer runs out or when the object
// says it is done. It may also hold a cell of the walk grid for as long as
// the task object lives, and take over the mouse while it runs.
//
// The work object is followed weakly: once it is gone every hook is
// skipped, a start fails and the next tick reports done.

#include <memory>

#include "engine/core/RefCount.h"
#include "source/cm/actors/Task.h"

class GridNodeLock;
class Object;

class WorkTask : public Task {
public:
    WorkTask();
    ~WorkTask() override;

    // Asks the object's onAddWorkTaskOn; only false refuses.
    bool OnAdd() override;
    bool OnStart() override;
    void OnFinish() override;
    void OnCancel() override;
    bool OnClick(float x, float y) override;
    // The work object's own work place.
    Target GetWorkTarget() override;
    // The work object while it blocks input during the work.
    KX::SmartPtr<KX::GameNode> GetMouseOverObject() override;
    // The timer and the object's work tick are both asked every time.
    bool UpdateTimer(int ms) override;
    // The object worked at, while it lives.
    virtual Object* GetWorkObject();

    void SetWorkObject(Object* object);
    // Holds the target's grid cell (kind 2) instead of any cell held before;
    // a target off the grid holds none.
    void SetPositionLock(const Target& target);
    const GridNodeLock* GetPositionLock() const { return m_PositionLock.get(); }

    // The task's setup, then the description's target and positionLock.
    void Setup(const KX::LuaVar& description) override;

    class WorkTaskFactory;
    // "WorkTask" with base "Task".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::WeakPtr<Object> m_WorkObject;
    std::shared_ptr<GridNodeLock> m_PositionLock;
};

class WorkTask::WorkTaskFactory : public KX::SharedFactoryFor<WorkTask> {};
