#include "tests/e2e/E2ESupport.h"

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

}  // namespace
