#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Lockable.h"

using namespace KX;

TEST(LockableTest, CountedModes) {
    Lockable lock;
    EXPECT_FALSE(lock.Lock(0));
    EXPECT_TRUE(lock.Unlock());  // nothing held: true, nothing changes
    EXPECT_EQ(lock.GetLockCount(), 0);
    EXPECT_TRUE(lock.Lock(Lockable::kRead));
    EXPECT_FALSE(lock.Lock(Lockable::kWrite));  // no writer joins a reader
    EXPECT_TRUE(lock.Lock(Lockable::kRead));
    EXPECT_EQ(lock.GetLockCount(), 2);
    EXPECT_TRUE(lock.Unlock());
    EXPECT_TRUE(lock.Unlock());
    EXPECT_TRUE(lock.Lock(Lockable::kWrite));
    EXPECT_TRUE(lock.Lock(Lockable::kRead));  // a reader may join a writer
    EXPECT_EQ(lock.GetLockMode(), Lockable::kWrite);

    auto shared = std::make_shared<Lockable>();
    {
        LockHolder a(shared, Lockable::kWrite);
        EXPECT_TRUE(a.IsHeld());
        LockHolder b;
        b = a;
        EXPECT_EQ(shared->GetLockCount(), 2);
        LockHolder& itself = b;  // assigned to itself, as the compiler cannot see
        b = itself;
        EXPECT_EQ(shared->GetLockCount(), 2);
    }
    EXPECT_EQ(shared->GetLockCount(), 0);
}
