/*
 * Runs SingleInstanceLock on real files in a temporary folder. Two lock objects compete for one
 * file, the mode of the created file is read back, and paths that cannot be used have to give
 * Unavailable. The last test leaves locking aside and feeds GetRuntimeFolder different values of
 * XDG_RUNTIME_DIR.
 */
#include "engine/platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>

#include "tests/support/TempFolder.h"

namespace KX {
namespace {

TEST(SingleInstance, TheSecondLockOnAFileIsRefusedUntilTheFirstGoes) {
    KX::Test::TempFolder folder("kx_instance");
    const utf8string path((folder / "Game.lock").c_str());
    SingleInstanceLock first;
    SingleInstanceLock second;
    EXPECT_EQ(first.Acquire(path), SingleInstanceLock::Result::Acquired);
    EXPECT_TRUE(first.IsHeld());
    // Both objects live in one process, so the lock has to work between objects as well. A lock
    // owned by the process, such as an fcntl record lock, would let the second one through here.
    EXPECT_EQ(second.Acquire(path), SingleInstanceLock::Result::HeldByAnother);
    EXPECT_FALSE(second.IsHeld());
    first.Release();
    EXPECT_EQ(second.Acquire(path), SingleInstanceLock::Result::Acquired);
}

TEST(SingleInstance, TheLockFileIsTheUsersOnly) {
    KX::Test::TempFolder folder("kx_instance");
    SingleInstanceLock lock;
    ASSERT_EQ(lock.Acquire(utf8string((folder / "Game.lock").c_str())), SingleInstanceLock::Result::Acquired);
    struct stat info;
    ASSERT_EQ(::stat((folder / "Game.lock").c_str(), &info), 0);
    // The mask 077 covers the permission bits of group and others: a mode of 0600 gives 0, while
    // 0644 would leave 044.
    EXPECT_EQ(info.st_mode & 077, 0u);
}

TEST(SingleInstance, ALinkInTheLockFilesPlaceOrAMissingFolderIsNotUsed) {
    KX::Test::TempFolder folder("kx_instance");
    std::filesystem::create_symlink(folder / "elsewhere", folder / "Game.lock");
    SingleInstanceLock lock;
    EXPECT_EQ(lock.Acquire(utf8string((folder / "Game.lock").c_str())), SingleInstanceLock::Result::Unavailable);
    // The link points to a file that does not exist, so an open that followed it and created the
    // file would make "elsewhere" appear.
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere"));
    EXPECT_EQ(lock.Acquire(utf8string((folder / "no/such/folder.lock").c_str())),
              SingleInstanceLock::Result::Unavailable);
    EXPECT_EQ(lock.Acquire(utf8string()), SingleInstanceLock::Result::Unavailable);
}

TEST(SingleInstance, TheRuntimeFolderIsTakenOnlyWhenItIsAnAbsoluteFolder) {
    KX::Test::TempFolder folder("kx_instance");
    ::setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    EXPECT_EQ(SingleInstanceLock::GetRuntimeFolder(), folder.Path().string());
    ::setenv("XDG_RUNTIME_DIR", "relative/run", 1);
    EXPECT_TRUE(SingleInstanceLock::GetRuntimeFolder().IsEmpty());
    ::setenv("XDG_RUNTIME_DIR", (folder / "missing").c_str(), 1);
    EXPECT_TRUE(SingleInstanceLock::GetRuntimeFolder().IsEmpty());
}

}  // namespace
}  // namespace KX
