#pragma once
// ExitTask: sends a character out of the level. The character walks to the
// exit point, or else to an exit of the level's first area, and is removed
// from the level as the task starts there. A drawn exit is kept, so every
// later question gives the same one.

#include <cfloat>

#include "engine/math/Point_t.h"
#include "source/cm/actors/WorkTask.h"

class ExitTask : public WorkTask {
public:
    // Both coordinates at this value: no exit point is set.
    static constexpr float NoExitCoordinate = FLT_MAX;

    ExitTask();
    ~ExitTask() override;

    // The work's start, then the character is made obsolete; always false,
    // so the task ends at once.
    bool OnStart() override;
    // The exit point; else the first area's exit at the index, drawn when
    // out of range; else empty, so the character leaves where it stands.
    Target GetWorkTarget() override;
    // The work task's setup, then exit ({x, y}) or else exitIdx.
    void Setup(const KX::LuaVar& description) override;

    bool HasExitPoint() const;
    const KX::Pointf& GetExitPoint() const { return m_ExitPoint; }
    int GetExitIndex() const { return m_ExitIndex; }

    class ExitTaskFactory;
    // "ExitTask" with base "WorkTask".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::Pointf m_ExitPoint{NoExitCoordinate, NoExitCoordinate};
    int m_ExitIndex = -1;
    bool m_WarnedNoExit = false;
};

class ExitTask::ExitTaskFactory : public KX::SharedFactoryFor<ExitTask> {};
