#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/framework/iTask.h"

namespace KX {

// Runs the frame tasks in the order they were added, once per pass. Changes
// to the list made during a pass (also from a pass nested inside another, as
// the window's size callback runs one) wait until the outermost pass ends.
class TaskManager {
public:
    static constexpr int64_t kDefaultMinimumFrameTimeMs = 16;

    TaskManager();
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;
    virtual ~TaskManager();

    // Has no effect on how tasks run.
    virtual void ResetClock();
    // One pass with the time since the previous step.
    virtual void Tick();

    // An empty pointer is ignored; a task is in the list at most once.
    void AddTask(const std::shared_ptr<iTask>& task);
    // Nothing when the task is not in the list; otherwise OnRemoved at once and
    // the entry goes at once outside a pass, at the end of the outermost pass
    // inside one.
    void RemoveTask(iTask* task);
    bool HasTask(const iTask* task) const;
    int GetTaskCount() const { return m_tasks.Count(); }

    // One pass: starts and updates every enabled task in list order.
    void TickTasks(int elapsedMs);

    int64_t GetMinimumFrameTime() const { return m_minimumFrameTime; }
    void SetMinimumFrameTime(int64_t ms) { m_minimumFrameTime = ms; }
    // 1000 / maxFps in whole milliseconds; a maxFps of 0 or less keeps the
    // current minimum frame time, since there is nothing sane to divide by.
    void SetMaxFps(int maxFps);

    uint64_t GetNow() const { return m_now; }
    uint64_t GetPrevious() const { return m_previous; }
    int GetPassDepth() const { return m_depth; }

protected:
    uint64_t m_now;
    uint64_t m_previous = 0;
    int64_t m_minimumFrameTime = kDefaultMinimumFrameTimeMs;

private:
    enum { kAdd = 1, kRemove = 2 };
    struct PendingChange {
        int operation;
        std::shared_ptr<iTask> task;
    };

    int IndexOf(const iTask* task) const;
    void ApplyPendingChanges();

    KXVector<std::shared_ptr<iTask>> m_tasks;
    KXVector<PendingChange> m_pendingChanges;
    int m_depth = 0;
};

}  // namespace KX
