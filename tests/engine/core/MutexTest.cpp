/*
 * Checks the recursive mutex and its scoped holder: the owning thread may lock again, another
 * thread waits until the last release, and failures are reported by name to the debug output. Real
 * threads test ownership, and a mutex that refuses everything tests the reports.
 */
#include "engine/core/Mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/support/LogCapture.h"

namespace {

using KX::TestSupport::DebugCapture;

class FailingMutex : public KX::Mutex {
public:
    bool Unlock() override { return false; }
    bool Lock() override { return false; }
    KX::utf8string GetName() const override { return "Broken"; }
};

}  // namespace

TEST(Mutex, SameThreadMayTakeItTwiceAndMustReleaseTwice) {
    std::unique_ptr<KX::Mutex> mutex = KX::Mutex::Create("Renderer");
    EXPECT_EQ(mutex->GetName(), "Renderer");
    EXPECT_NE(dynamic_cast<KX::MutexWin32*>(mutex.get()), nullptr);

    std::atomic<bool> acquired{false};
    std::thread other;
    {
        KX::MutexLock outer(mutex.get());
        {
            KX::MutexLock inner(mutex.get());
            other = std::thread([&] {
                KX::MutexLock lock(mutex.get());
                acquired = true;
            });
            // The wait gives the other thread time to try. If it starts late the check still
            // passes, so a slow machine causes no false failure.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_FALSE(acquired);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(acquired);  // still held once
    }
    // Joined only after both holders are gone, otherwise the two threads would wait for each
    // other.
    other.join();
    EXPECT_TRUE(acquired);
}

TEST(Mutex, UnlockWithoutHoldingFails) {
    KX::MutexWin32 mutex("ThreadMutex");
    EXPECT_FALSE(mutex.Unlock());
    EXPECT_TRUE(mutex.Lock());
    // Starts as true, so the test passes only if the other thread's Unlock really returned false.
    bool unlockedElsewhere = true;
    std::thread([&] { unlockedElsewhere = mutex.Unlock(); }).join();
    EXPECT_FALSE(unlockedElsewhere);
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_FALSE(mutex.Unlock());
}

TEST(Mutex, LockHolderReportsFailuresByName) {
    DebugCapture capture;
    { KX::MutexLock nothing(nullptr); }
    EXPECT_EQ(capture.Text(), "");
    FailingMutex broken;
    { KX::MutexLock lock(&broken); }
    // The holder tries to unlock even though its lock failed, hence two reports.
    EXPECT_EQ(capture.Text(), "FAIL Mutex lock: Broken\nFAIL Mutex unlock: Broken\n");
}
