#pragma once

// KX::KXThread: one operating-system thread with start, wait with time-out,
// a cooperative stop request and a forced kill. Subclasses put the thread's
// work in Run and return soon after IsStopRequested turns true.
//
// A thread cannot be terminated safely from outside here, so Kill only asks
// it to stop, marks the object idle at once and leaves the thread to finish
// on its own; a later Start, and the destructor, wait for it. A subclass
// whose Run uses its own members must stop the thread (RequestStop and Wait)
// in its own destructor, before those members go.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "engine/core/Mutex.h"

namespace KX {

class KXThread {
public:
    static constexpr uint64_t kNoTimeout = ~0ull;

    KXThread();
    virtual ~KXThread();
    KXThread(const KXThread&) = delete;
    KXThread& operator=(const KXThread&) = delete;

    virtual void Start();
    // True once the thread has ended; false after a time-out, which kills it.
    virtual bool Wait(uint64_t timeoutMs = kNoTimeout);
    virtual void SetPair(int first, int second);
    // Clears the pair and gives up the time slice (not on the thread itself).
    virtual void Yield();
    virtual void Kill();
    virtual void RequestStop();
    virtual bool IsRunning() const;
    virtual bool IsCurrentThread() const;
    // The thread's work; its result is the thread's exit code.
    virtual int Run() = 0;

    bool IsStopRequested() const { return m_stopRequested.load(); }
    int GetPairFirst() const { return m_pairFirst.load(); }
    int GetPairSecond() const { return m_pairSecond.load(); }
    // Millisecond clock values; -1 until set by a run.
    int64_t GetStartTime() const;
    int64_t GetEndTime() const;
    int GetExitCode() const;
    void SetReportTimeouts(bool report) { m_reportTimeouts = report; }

private:
    static void ThreadMain(KXThread* self, uint64_t generation);
    // Joins the thread of an earlier start once it has ended; a killed one
    // that still runs is waited for only when mayBlock is set.
    void ReapPreviousThread(bool mayBlock);

    std::thread m_thread;
    std::atomic<bool> m_running{false};  // the handle is set
    std::atomic<std::thread::id> m_id{};
    std::atomic<bool> m_executing{false};  // inside ThreadMain, killed or not
    std::unique_ptr<Mutex> m_mutex;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<int> m_pairFirst{0};
    std::atomic<int> m_pairSecond{0};
    int64_t m_startTime = -1;
    int64_t m_endTime = -1;
    bool m_reportTimeouts = false;
    int m_priorityMarker = -1;
    int m_exitCode = 0;
    uint64_t m_generation = 0;  // a killed run's late ending must not touch a newer one
    bool m_killed = false;
};

}  // namespace KX
