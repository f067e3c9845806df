#include "engine/core/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/support/LogCapture.h"

namespace {

// Runs until released or asked to stop; records what it saw.
class ProbeThread : public KX::KXThread {
public:
    ~ProbeThread() override {
        RequestStop();
        Wait();
    }
    int Run() override {
        ++runs;
        sawItselfCurrent = IsCurrentThread();
        while (!release && !IsStopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 7;
    }
    std::atomic<bool> release{false};
    std::atomic<bool> sawItselfCurrent{false};
    std::atomic<int> runs{0};
};

using KX::TestSupport::DebugCapture;

}  // namespace

TEST(KXThread, WaitWithoutTimeOutWaitsForRun) {
    ProbeThread thread;
    EXPECT_TRUE(thread.Wait());  // never started
    EXPECT_EQ(thread.GetStartTime(), -1);
    thread.Start();
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.IsCurrentThread());
    thread.Start();  // already running: ignored
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        thread.release = true;
    });
    EXPECT_TRUE(thread.Wait(KX::KXThread::kNoTimeout));
    releaser.join();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.runs, 1);
    EXPECT_TRUE(thread.sawItselfCurrent);
    EXPECT_EQ(thread.GetExitCode(), 7);
    EXPECT_GE(thread.GetStartTime(), 0);
    EXPECT_GE(thread.GetEndTime(), thread.GetStartTime());
    EXPECT_FALSE(thread.IsStopRequested());
}

TEST(KXThread, ZeroTimeOutKillsAtOnce) {
    DebugCapture capture;
    ProbeThread thread;
    thread.SetReportTimeouts(true);
    thread.Start();
    EXPECT_FALSE(thread.Wait(0));
    // Killing cannot stop the thread outright: it is idle at once and asked to stop.
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(thread.IsStopRequested());
    EXPECT_NE(thread.GetEndTime(), -1);
    EXPECT_NE(capture.Text().find("Thread has timed out!"), std::string::npos);
    EXPECT_TRUE(thread.Wait());  // nothing runs any more

    // A new start waits for the killed run to end and starts without Kill's stop request.
    thread.Start();
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.IsStopRequested());
    thread.release = true;
    EXPECT_TRUE(thread.Wait());
    EXPECT_EQ(thread.runs, 2);
}

TEST(KXThread, StopRequestEndsACooperativeRun) {
    ProbeThread thread;
    thread.Start();
    thread.RequestStop();
    EXPECT_TRUE(thread.Wait(10000));
    EXPECT_EQ(thread.GetExitCode(), 7);
}

TEST(KXThread, YieldClearsThePair) {
    ProbeThread thread;
    thread.SetPair(3, 4);
    EXPECT_EQ(thread.GetPairFirst(), 3);
    EXPECT_EQ(thread.GetPairSecond(), 4);
    thread.Yield();
    EXPECT_EQ(thread.GetPairFirst(), 0);
    EXPECT_EQ(thread.GetPairSecond(), 0);
}

TEST(KXThread, DestroyingARunningThreadWaitsForIt) {
    auto thread = std::make_unique<ProbeThread>();
    thread->Start();
    thread.reset();  // the subclass asks it to stop; nothing is left running on freed memory
    SUCCEED();
}
