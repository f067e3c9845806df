#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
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
// Under CTest a suite's tests run one after another in one process, as they
// do by hand or in a debugger: each test starts again in the folder and with
// the environment the program started with.
class StartState : public ::testing::EmptyTestEventListener {
public:
    StartState() {
        std::error_code error;
        m_folder = std::filesystem::current_path(error).string();
        for (char** entry = environ; *entry; ++entry) m_environment.emplace_back(*entry);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (!m_folder.empty() && ::chdir(m_folder.c_str()) != 0) m_folder.clear();
        ::clearenv();
        for (const std::string& entry : m_environment) {
            const size_t equals = entry.find('=');
            if (equals != std::string::npos) ::setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
        }
    }

private:
    std::string m_folder;
    std::vector<std::string> m_environment;
};

// CTest counts a process, not a test case: one skipped case among passing
// ones would pass unseen. Each skipped case is written, with its reason, to
// the file KX_SKIP_LOG names, one line each, for the test command to list
// and hold against the skips it allows. Lines are appended whole, so the
// processes CTest runs side by side never mix them.
class SkipRecorder : public ::testing::EmptyTestEventListener {
public:
    explicit SkipRecorder(const char* path) : m_path(path) {}
    void OnTestEnd(const ::testing::TestInfo& test) override {
        const ::testing::TestResult& result = *test.result();
        if (!result.Skipped()) return;
        std::string reason;
        for (int i = 0; i < result.total_part_count(); ++i) {
            if (result.GetTestPartResult(i).skipped()) reason = result.GetTestPartResult(i).message();
        }
        for (char& c : reason) {
            if (c == '\n' || c == '\t') c = ' ';
        }
        const std::string line = std::string(test.test_suite_name()) + "." + test.name() + "\t" + reason + "\n";
        if (FILE* log = std::fopen(m_path.c_str(), "a")) {
            std::fwrite(line.data(), 1, line.size(), log);
            std::fclose(log);
        }
    }

private:
    std::string m_path;
};

// Mesa loads its software driver when a GL context is made and unloads it
// when the last one goes. What the driver keeps for the process is then
// reported as leaked from an unknown module, past the reach of the leak
// suppressions, which name the driver. Kept loaded from the start, its
// allocations stay attributed to it. Where the driver is elsewhere or absent,
// nothing changes.
void KeepTheGLDriverLoaded() {
    for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib64/dri/swrast_dri.so",
                               "/usr/lib/dri/swrast_dri.so"}) {
        if (::access(driver, R_OK) == 0 && ::dlopen(driver, RTLD_NOW | RTLD_NODELETE)) return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("KX_SOURCE_DIR", KX_TEST_SOURCE_DIR, 0);
    setenv("KX_BINARY_DIR", KX_TEST_BINARY_DIR, 0);
    // Mesa's software rasteriser starts a thread per core by default. CTest
    // already runs one test per core, and LeakSanitizer must stop every
    // thread at exit: one drawing thread keeps both cheap.
    setenv("LP_NUM_THREADS", "0", 0);
    // Mesa's software rasteriser compiles a program for every shader and
    // state it meets, which took most of the time of a test that draws and
    // of every frame an end-to-end game drew at first. Its disk cache in the
    // build tree, never the user's cache folder, lets each test program and
    // game after the first load them instead. Programs the tests start
    // inherit this too.
    setenv("MESA_SHADER_CACHE_DIR", KX_TEST_BINARY_DIR "/mesa-shader-cache", 0);
    // The games the tests start have no sound device, the same on every
    // machine. Looking for one (SDL asks PulseAudio, D-Bus and ALSA) cost
    // each test process more than the test itself, mostly in the leak check
    // symbolising what D-Bus leaves behind. The tests of the outputs choose
    // theirs; the end-to-end runs ask for the silent one that plays.
    setenv("KX_AUDIO_OUTPUT", "none", 0);
    KeepTheGLDriverLoaded();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new StartState);
    if (const char* skipLog = std::getenv("KX_SKIP_LOG"); skipLog && *skipLog)
        ::testing::UnitTest::GetInstance()->listeners().Append(new SkipRecorder(skipLog));
    const int result = RUN_ALL_TESTS();
    // CTest counts a run whose every test was skipped as skipped (its
    // SKIP_RETURN_CODE), not passed; one that ran any test is judged as usual.
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    if (result == 0 && run.skipped_test_count() > 0 && run.successful_test_count() == 0) return 77;
    return result;
}
