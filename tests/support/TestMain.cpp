#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

// Every test program starts here. The folders are compiled in so that a test
// finds its fixtures whether CTest, a debugger or a person starts it; CTest
// cannot hand a list of variables through test discovery reliably.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

namespace {

// Tests change into folders of their own and then delete them. Run one after
// another in one process (started by hand, not by CTest), the next test would
// start in a folder that no longer exists; each one starts where the program
// did.
class StartFolder : public ::testing::EmptyTestEventListener {
public:
    StartFolder()
    {
        std::error_code error;
        m_folder = std::filesystem::current_path(error).string();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (!m_folder.empty() && ::chdir(m_folder.c_str()) != 0)
            m_folder.clear();
    }

private:
    std::string m_folder;
};

}  // namespace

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
    ::testing::UnitTest::GetInstance()->listeners().Append(new StartFolder);
    return RUN_ALL_TESTS();
}
