// This test program run whole, as a person or a debugger starts it, from a
// folder of its own: tests change the current folder and the environment, and
// the tests after them (window tests among them) still start as the program
// did.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace {

constexpr char kInnerRun[] = "KX_WHOLE_PROGRAM_RUN";

// This program's exit code when it runs the tests of the filter in `folder`.
int RunSelf(const std::string& folder, const std::string& filter) {
    const std::string filterArgument = "--gtest_filter=" + filter;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        ::setenv(kInnerRun, "1", 1);
        ::execl("/proc/self/exe", "test_engine_framework", filterArgument.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(WholeProgramRun, TestsAfterOnesThatDeleteTheirFolderStillRun) {
    KX::Test::TempFolder elsewhere("kx_elsewhere");
    // The first points the display at one that does not exist and leaves a
    // folder it deleted; the window test after it needs both.
    EXPECT_EQ(RunSelf(elsewhere.Path().string(),
                      "ApplicationCommands.AWindowWithoutADisplayEndsTheProcessWithCodeOne:"
                      "GameWindowDisplayTest.PlatformFunctionsUseTheWindow"),
              0);
}

}  // namespace
