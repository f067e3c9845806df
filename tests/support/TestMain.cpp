#include <cstdlib>

#include <gtest/gtest.h>

// Every test program starts here. The folders are compiled in so that a test
// finds its fixtures whether CTest, a debugger or a person starts it; CTest
// cannot hand a list of variables through test discovery reliably.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

int main(int argc, char** argv)
{
    setenv("KX_SOURCE_DIR", KX_TEST_SOURCE_DIR, 0);
    setenv("KX_BINARY_DIR", KX_TEST_BINARY_DIR, 0);
    // Mesa's software rasteriser starts a thread per core by default. CTest
    // already runs one test per core, and LeakSanitizer must stop every
    // thread at exit: one drawing thread keeps both cheap and reliable.
    setenv("LP_NUM_THREADS", "0", 0);
    // Mesa's shader disk cache works on a thread of its own that can still be
    // busy when the program ends, and LeakSanitizer's tracer then crashes
    // while stopping it. Programs the tests start inherit this too.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
