#include "tests/e2e/E2ESupport.h"
#include "tests/support/AddressSanitized.h"

namespace {

using KX::Test::OnlyTheLeakTracerCrashed;
using KX::Test::RunResult;

constexpr const char* kTracerCrash =
    "Tracer caught signal 11: addr=0x1cd8 pc=0x7f09dcae80f0 sp=0x7f09cb6fdd10\n"
    "==9434==LeakSanitizer has encountered a fatal error.\n";

TEST(LeakTracerCrash, OnlyACleanRunWhoseTracerCrashedIsTakenAsClean) {
    const struct {
        int exitCode;
        std::string output;
        bool taken;
    } cases[] = {
        {1, std::string("frames\n") + kTracerCrash, true},
        {1, "frames\n", false},
        {3, kTracerCrash, false},
        {1, std::string("==1==ERROR: LeakSanitizer: detected memory leaks\n") + kTracerCrash, false},
        {1, std::string("==1==ERROR: AddressSanitizer: heap-use-after-free\n") + kTracerCrash, false},
        {1, std::string("a.cpp:3:5: runtime error: signed integer overflow\n") + kTracerCrash, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OnlyTheLeakTracerCrashed(RunResult{c.exitCode, c.output}), c.taken) << c.output;
}

// A run-time-loaded library's thread-local block that the sanitizer runtime
// would misread (its allocator's chunk header taken for a block header) must
// not cost the leak check its run: the tests' options keep the runtime from
// recording the block, and the check ends without its tracer crashing.
#if KX_TEST_ADDRESS_SANITIZED
// Only a build with the address sanitizer has a leak check to keep whole.
TEST(LeakTracerCrash, AThreadLocalBlockTheRuntimeWouldMisreadLeavesTheLeakCheckWhole) {
    KX::Test::TempFolder folder("kx_tls_probe");
    const RunResult run = KX::Test::RunProgram(KX_THREAD_LOCAL_BLOCK_PROBE, folder.Path(), {}, 60);
    // Where the block lands is what makes the runtime misread it: a probe
    // that failed to place it would prove nothing.
    EXPECT_NE(run.output.find("block at page offset 16\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Tracer caught"), std::string::npos) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
#endif

}  // namespace
