// Reassigning a lock holder: a new mode on the lock it already holds lets go
// first, another lock is taken before the old one goes.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Lockable.h"

namespace {

TEST(LockHolder, ANewModeOnTheSameLockLetsGoFirst) {
    auto lock = std::make_shared<KX::Lockable>();
    KX::LockHolder writer(lock, KX::Lockable::kWrite);
    lock->Unlock();  // the writer's count is given back by hand: the lock is free
    KX::LockHolder reader(lock, KX::Lockable::kRead);
    ASSERT_EQ(lock->GetLockCount(), 1);

    // Taking the write mode first would be refused while the read hold stands.
    reader = writer;
    EXPECT_TRUE(reader.IsHeld());
    EXPECT_EQ(lock->GetLockCount(), 1);
    EXPECT_EQ(lock->GetLockMode(), KX::Lockable::kWrite);
}

TEST(LockHolder, AnotherLockIsTakenBeforeTheOldOneGoes) {
    struct Watched : KX::Lockable {
        bool OnUnlocked() override {
            ++unlocks;
            return true;
        }
        int unlocks = 0;
    };
    auto first = std::make_shared<Watched>();
    auto second = std::make_shared<KX::Lockable>();
    KX::LockHolder a(first, 1);
    KX::LockHolder b(second, 1);
    a = b;
    EXPECT_EQ(first->unlocks, 1);
    EXPECT_EQ(second->GetLockCount(), 2);
    KX::LockHolder copy(a);
    EXPECT_EQ(second->GetLockCount(), 3);
}

}  // namespace
