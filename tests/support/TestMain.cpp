#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Every test program starts here. The folders are compiled in so that a test
// finds its fixtures whether CTest, a debugger or a person starts it; CTest
// cannot hand a list of variables through test discovery reliably.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

namespace {

// Tests change the current folder (into folders they then delete) and the
// environment (a display that does not exist, save folders of their own).
// Under CTest each test is a process of its own; run one after another in one
// process, by hand or in a debugger, each test starts again in the folder and
// with the environment the program started with.
class StartState : public ::testing::EmptyTestEventListener {
public:
    StartState()
    {
        std::error_code error;
        m_folder = std::filesystem::current_path(error).string();
        for (char** entry = environ; *entry; ++entry)
            m_environment.emplace_back(*entry);
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (!m_folder.empty() && ::chdir(m_folder.c_str()) != 0)
            m_folder.clear();
        ::clearenv();
        for (const std::string& entry : m_environment) {
            const size_t equals = entry.find('=');
            if (equals != std::string::npos)
                ::setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
        }
    }

private:
    std::string m_folder;
    std::vector<std::string> m_environment;
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("KX_SOURCE_DIR", KX_TEST_SOURCE_DIR, 0);
    setenv("KX_BINARY_DIR", KX_TEST_BINARY_DIR, 0);
    // Mesa's software rasteriser starts a thread per core by default. CTest
    // already runs one test per core, and LeakSanitizer must stop every
    // thread at exit: one drawing thread keeps both cheap.
    setenv("LP_NUM_THREADS", "0", 0);
    // Mesa's shader disk cache would fill the user's cache folder from every
    // test, on a thread of its own that can still be busy when the program
    // ends. Programs the tests start inherit this too.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new StartState);
    return RUN_ALL_TESTS();
}
