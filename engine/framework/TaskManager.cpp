/*
 * Runs the frame tasks in list order and keeps the list fixed while a pass is running. TickTasks
 * raises a depth counter, which AddTask and RemoveTask read to choose between changing the list at
 * once and queueing the change. When the outermost pass ends, ApplyPendingChanges replays the
 * queue in order.
 */
#include "engine/framework/TaskManager.h"

#include "engine/platform/Time.h"

namespace KX {

namespace {

uint64_t ReadFrameClock() {
    BeginTimerPeriod();
    const uint64_t now = GetTimeMs();
    EndTimerPeriod();
    return now;
}

}  // namespace

TaskManager::TaskManager() : m_now(ReadFrameClock()) {}

TaskManager::~TaskManager() {
    // Take the list first: OnRemoved may come back to the manager.
    KXVector<std::shared_ptr<iTask>> tasks;
    tasks.Swap(m_tasks);
    for (const std::shared_ptr<iTask>& task : tasks) {
        task->SetManager(nullptr);
        task->OnRemoved();
    }
}

void TaskManager::ResetClock() {}

void TaskManager::Tick() { TickTasks(static_cast<int>(m_now - m_previous)); }

void TaskManager::AddTask(const std::shared_ptr<iTask>& task) {
    if (!task) return;
    task->SetManager(this);
    if (m_depth > 0) {
        m_pendingChanges.PushBack({kAdd, task});
        return;
    }
    if (IndexOf(task.get()) < 0) m_tasks.PushBack(task);
}

void TaskManager::RemoveTask(iTask* task) {
    const int index = IndexOf(task);
    if (index < 0) return;
    // Keep the task alive through its OnRemoved, whatever that does to the list.
    std::shared_ptr<iTask> held = m_tasks[index];
    held->OnRemoved();
    if (m_depth > 0) {
        m_pendingChanges.PushBack({kRemove, held});
        return;
    }
    // OnRemoved may have changed the list, so the index found earlier can be stale and is looked
    // up again.
    const int current = IndexOf(task);
    if (current >= 0) m_tasks.Erase(m_tasks.begin() + current);
}

bool TaskManager::HasTask(const iTask* task) const { return IndexOf(task) >= 0; }

void TaskManager::SetMaxFps(int maxFps) {
    // Whole milliseconds: 60 gives 16, and anything above 1000 gives 0.
    if (maxFps > 0) m_minimumFrameTime = 1000 / maxFps;
}

void TaskManager::TickTasks(int elapsedMs) {
    ++m_depth;
    // The list keeps its shape during a pass: every change is queued.
    const int count = m_tasks.Count();
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<iTask> task = m_tasks[i];
        if (task->GetRemovalFlag()) {
            m_pendingChanges.PushBack({kRemove, task});
        } else if (task->IsEnabled() && task->GetManager()) {
            // Start waits until just before the first Update, so a task added while disabled
            // starts once it is enabled.
            if (!task->IsStarted()) {
                task->Start();
                task->SetStarted(true);
            }
            task->Update(elapsedMs);
        }
    }
    // A nested pass leaves the depth above zero here; applying changes then would shift the
    // entries the outer loop still indexes.
    if (--m_depth == 0) ApplyPendingChanges();
}

int TaskManager::IndexOf(const iTask* task) const {
    if (!task) return -1;
    for (int i = 0; i < m_tasks.Count(); ++i)
        if (m_tasks[i].get() == task) return i;
    return -1;
}

void TaskManager::ApplyPendingChanges() {
    KXVector<PendingChange> changes;
    changes.Swap(m_pendingChanges);
    // Each change is checked against the current list, so an add queued twice still leaves one
    // entry.
    for (const PendingChange& change : changes) {
        const int index = IndexOf(change.task.get());
        if (change.operation == kAdd) {
            if (index < 0) m_tasks.PushBack(change.task);
        } else if (index >= 0) {
            m_tasks.Erase(m_tasks.begin() + index);
        }
    }
}

}  // namespace KX
