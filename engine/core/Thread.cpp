/*
 * Runs a subclass's Run on a std::thread and tracks it with two flags: m_running is the state
 * callers see, m_executing stays true until ThreadMain is really done. Start joins the thread of
 * the run before, then launches ThreadMain with a fresh generation number. Kill raises that number
 * and clears m_running at once, so the two flags differ until the killed run returns. The mutex
 * guards the times, the exit code and the changes of state.
 */
#include "engine/core/Thread.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/DebugOutput.h"
#include "engine/platform/Time.h"

namespace KX {

KXThread::KXThread() : m_mutex(Mutex::Create("ThreadMutex")) {}

KXThread::~KXThread() {
    {
        MutexLock lock(m_mutex.get());
        // Kill locks m_mutex again while it is held here, so this relies on a mutex that its
        // holder can lock twice.
        if (m_running) Kill();
    }
    // The lock is given up before the join: ThreadMain needs the same mutex to record its ending.
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id()) {
            // Destroyed from its own Run: nobody is left to join it.
            m_thread.detach();
        } else {
            // The thread still reads this object; it must end before the object goes.
            if (m_executing) KX_LOG_WARNING("waiting for a killed thread to finish before it is destroyed");
            m_thread.join();
        }
    }
}

void KXThread::ReapPreviousThread(bool mayBlock) {
    if (!m_thread.joinable() || m_thread.get_id() == std::this_thread::get_id()) return;
    if (m_running) return;
    if (m_executing) {
        if (!mayBlock) return;
        KX_LOG_WARNING("waiting for a killed thread to finish before starting again");
    }
    // Joined without the lock, which a thread on its way out still has to take.
    m_thread.join();
    MutexLock lock(m_mutex.get());
    if (m_killed) {
        // The stop request was Kill's own; a new run starts without it.
        m_killed = false;
        m_stopRequested = false;
    }
}

void KXThread::Start() {
    // Two runs of one object must never overlap.
    ReapPreviousThread(true);
    MutexLock lock(m_mutex.get());
    if (m_running) {
        KX_LOG_WARNING("thread already running; start ignored");
        return;
    }
    m_startTime = -1;
    m_endTime = -1;
    const uint64_t generation = ++m_generation;
    // Both flags go up before the thread exists. ThreadMain then blocks on the mutex until this
    // function returns, so m_id is stored before Run begins.
    m_executing = true;
    m_running = true;
    try {
        m_thread = std::thread(&KXThread::ThreadMain, this, generation);
    } catch (const std::system_error& e) {
        m_executing = false;
        m_running = false;
        KX_LOG_ERROR("thread creation failed: %s", e.what());
        return;
    }
    m_id = m_thread.get_id();
    // Thread priorities are left to the system; the marker only records the request.
    if (m_priorityMarker != 1) m_priorityMarker = 1;
}

void KXThread::ThreadMain(KXThread* self, uint64_t generation) {
    {
        MutexLock lock(self->m_mutex.get());
        // A Kill that got in first has made the generation stale; the start time is then left
        // alone, but Run is still called and finds the stop request set.
        if (self->m_generation == generation) {
            self->m_startTime = static_cast<int64_t>(GetTimeMs());
            self->m_endTime = -1;
        }
    }
    const int exitCode = self->Run();
    MutexLock lock(self->m_mutex.get());
    if (self->m_generation == generation) {
        self->m_exitCode = exitCode;
        self->m_id = std::thread::id();
        self->m_endTime = static_cast<int64_t>(GetTimeMs());
        self->m_running = false;
    }
    self->m_executing = false;
}

bool KXThread::Wait(uint64_t timeoutMs) {
    if (!IsRunning()) {
        // Idle as IsRunning sees it: a killed thread may still be executing, and is then left for
        // Start or the destructor to join.
        ReapPreviousThread(false);
        return true;
    }
    const uint64_t began = GetTimeMs();
    for (;;) {
        Yield();
        // Tested before the sleep, so a time-out of 0 kills a thread that is still running in the
        // first round.
        if (timeoutMs != kNoTimeout && GetTimeMs() - began >= timeoutMs) {
            Kill();
            if (m_reportTimeouts) DebugOutput("Thread has timed out!");
            return false;
        }
        SleepMs(1);
        if (!IsRunning()) break;
    }
    ReapPreviousThread(false);
    return true;
}

void KXThread::SetPair(int first, int second) {
    m_pairFirst = first;
    m_pairSecond = second;
}

void KXThread::Yield() {
    m_pairFirst = 0;
    m_pairSecond = 0;
    if (!IsCurrentThread()) std::this_thread::yield();
}

void KXThread::Kill() {
    MutexLock lock(m_mutex.get());
    if (!m_running) return;
    m_stopRequested = true;
    m_killed = true;
    // With run 5 killed the number becomes 6, so ThreadMain's closing test 6 == 5 fails and it
    // only clears m_executing.
    ++m_generation;
    m_id = std::thread::id();
    m_endTime = static_cast<int64_t>(GetTimeMs());
    m_exitCode = 0;
    m_running = false;
    KX_LOG_WARNING("a thread cannot be terminated safely here: it was asked to stop and left to finish");
}

void KXThread::RequestStop() { m_stopRequested = true; }

bool KXThread::IsRunning() const { return m_running; }

// Kill empties m_id, so a killed thread gets false here while it finishes.
bool KXThread::IsCurrentThread() const { return m_id.load() == std::this_thread::get_id(); }

int64_t KXThread::GetStartTime() const {
    MutexLock lock(m_mutex.get());
    return m_startTime;
}

int64_t KXThread::GetEndTime() const {
    MutexLock lock(m_mutex.get());
    return m_endTime;
}

int KXThread::GetExitCode() const {
    MutexLock lock(m_mutex.get());
    return m_exitCode;
}

}  // namespace KX
