// The built program on the demo content, end to end, under the virtual
// display the tests run in: from the pack beside the program, from the pack
// alone, from a folder of the program and its pack only, from the loose
// content folder, without content, as a second instance, with a command
// script that names no resource list and without a usable display. Every run has a save and a runtime folder of its
// own.

#include <gtest/gtest.h>

#include "tests/support/DisplayTurn.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "engine/io/ArchiveScramble.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string BinaryDir() {
    const char* dir = std::getenv("KX_BINARY_DIR");
    return dir ? dir : ".";
}

using KX::Test::ReadFile;
using KX::Test::RunProgram;
using KX::Test::RunResult;
using KX::Test::WriteFile;

// A hook for the content's first scene: a node that counts frames, keeps
// the milliseconds each one hands the tree (`steps`), writes `record` (Lua,
// a string) to the file and quits through the engine table once it has seen
// enough.
std::string FrameHook(int frames, const fs::path& file, const std::string& record) {
    return "local frames, steps = 0, {}\n"
           "gameTree:newChild({ class = 'GameNode', name = 'e2e_hook', onTick = function(self, ms)\n"
           "    frames = frames + 1\n"
           "    steps[frames] = ms\n"
           "    if frames == " +
           std::to_string(frames) +
           " then\n"
           "        local out = io.open('" +
           file.string() + "', 'w'); out:write(" + record +
           "); out:close()\n"
           "        KX.exitApp()\n"
           "    end\n"
           "end })\n";
}

// The frame count, once it is reached.
std::string FrameCountingHook(int frames, const fs::path& file) { return FrameHook(frames, file, "tostring(frames)"); }

// A hook that quits once the file exists.
std::string StopFileHook(const fs::path& stopFile) {
    return "gameTree:newChild({ class = 'GameNode', name = 'e2e_stop', onTick = function(self, ms)\n"
           "    local stop = io.open('" +
           stopFile.string() +
           "', 'r')\n"
           "    if stop then stop:close(); KX.exitApp() end\n"
           "end })\n";
}

// A pixel of an RGB or RGBA PNG file.
struct SplashPicture : KX::Test::RgbPicture {
    // The colour at a fraction of the width and height.
    uint32_t At(double fx, double fy) const {
        const int x = static_cast<int>(fx * (width - 1));
        const int y = static_cast<int>(fy * (height - 1));
        const uint8_t* p = Pixel(x, y);
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    bool AllBlack() const {
        for (uint8_t value : rgb)
            if (value != 0) return false;
        return true;
    }
};

bool Near(uint32_t colour, uint32_t expected, int tolerance = 24) {
    for (int shift : {16, 8, 0}) {
        const int a = (colour >> shift) & 0xFF;
        const int b = (expected >> shift) & 0xFF;
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

class MazEndToEnd : public ::testing::Test {
protected:
    // The program may switch the shared display to full screen.
    KX::Test::DisplayTurn turn;

    void SetUp() override {
        maz = fs::path(BinaryDir()) / "maz";
        pack = fs::path(BinaryDir()) / "main.dat";
        loose = fs::path(BinaryDir()) / "loose-content";
        ASSERT_TRUE(fs::exists(maz)) << maz;
        ASSERT_TRUE(fs::exists(pack)) << pack;
        ASSERT_TRUE(fs::exists(loose / "script/Application.lua")) << loose;
        save = fs::path(folder / "save");
        runtime = fs::path(folder / "run");
        fs::create_directories(save);
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
    }

    std::map<std::string, std::string> Environment() const {
        return {{"XDG_DATA_HOME", save.string()},
                {"XDG_RUNTIME_DIR", runtime.string()},
                {"MAZ_RUN_SECONDS", ""},
                {"MAZ_SCREENSHOT", ""}};
    }

    fs::path SaveFolder() const { return save / "Quillfern/Games/Maz"; }

    // A program that has no content beside it: the search starts from the
    // current folder only.
    fs::path LoneProgram() {
        const fs::path bin = fs::path(folder / "bin");
        fs::create_directories(bin);
        const fs::path copy = bin / "maz";
        if (!fs::exists(copy)) {
            std::error_code linked;
            fs::create_hard_link(maz, copy, linked);
            if (linked) fs::copy_file(maz, copy);
        }
        return copy;
    }

    // A folder that holds the pack and the loose branding only.
    fs::path PackOnlyFolder() {
        const fs::path dir = fs::path(folder / "packonly");
        fs::create_directories(dir / "branding");
        fs::copy_file(pack, dir / "main.dat", fs::copy_options::overwrite_existing);
        fs::copy_file(fs::path(BinaryDir()) / "branding/branding.lua", dir / "branding/branding.lua",
                      fs::copy_options::overwrite_existing);
        return dir;
    }

    // A release folder as a player may copy it: the program and its pack,
    // nothing else.
    fs::path ReleaseFolder() {
        const fs::path dir = fs::path(folder / "release");
        fs::create_directories(dir);
        fs::copy_file(maz, dir / "maz", fs::copy_options::overwrite_existing);
        fs::copy_file(pack, dir / "main.dat", fs::copy_options::overwrite_existing);
        return dir;
    }

    fs::path LooseFolder() {
        const fs::path dir = fs::path(folder / "loose");
        fs::copy(loose, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return dir;
    }

    std::string LogText() const {
        std::string text;
        const fs::path logs = SaveFolder() / "log";
        if (fs::is_directory(logs))
            for (const auto& entry : fs::directory_iterator(logs)) text += ReadFile(entry.path());
        return text;
    }

    std::string RegistryText() const {
        std::string bytes = ReadFile(SaveFolder() / "registry.lua");
        // Saved scrambled; readable once unscrambled.
        if (bytes.find("KX.registry") == std::string::npos)
            KX::ApplyScramble(bytes.data(), 0, static_cast<int64_t>(bytes.size()));
        return bytes;
    }

    // The run a player sees: the window, the first scene, frames until the
    // hook quits, then shutdown.
    void ExpectAFullRun(const fs::path& program, const fs::path& contentFolder) {
        const fs::path record = fs::path(folder / "frames.txt");
        WriteFile(contentFolder / "Personal.lua", FrameCountingHook(60, record));
        std::map<std::string, std::string> environment = Environment();
        environment["MAZ_RUN_SECONDS"] = "60";  // a safety net only: the hook ends the run
        const RunResult run = RunProgram(program, contentFolder, environment);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(ReadFile(record), "60") << run.output;

        const std::string log = LogText();
        EXPECT_EQ(log.rfind("GameName[Maz]CompName[", 0), 0u) << log.substr(0, 200);
        EXPECT_NE(log.find("OpenGL Renderer: "), std::string::npos);
        EXPECT_NE(log.find("OpenGL Version: "), std::string::npos);
        EXPECT_EQ(log.find("Type not found"), std::string::npos) << log;
        ExpectEachEntryNamesItsSourceFromTheRepository(log);
        const std::string registry = RegistryText();
        EXPECT_NE(registry.find("shutdowncorrect = true"), std::string::npos) << registry;
    }

    // Each entry's header names its source file one way, from the
    // repository's root: never the checkout's absolute folder, never a
    // backslashed path.
    static void ExpectEachEntryNamesItsSourceFromTheRepository(const std::string& log) {
        std::istringstream lines(log);
        int headers = 0;
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find(") : [");
            if (line.empty() || line[0] == '\t' || at == std::string::npos) continue;
            ++headers;
            const std::string source = line.substr(0, line.rfind('(', at));
            EXPECT_NE(source.front(), '/') << line;
            EXPECT_EQ(source.find('\\'), std::string::npos) << line;
            EXPECT_TRUE(fs::exists(fs::path(std::getenv("KX_SOURCE_DIR")) / source)) << line;
        }
        EXPECT_GT(headers, 0) << log;
    }

    // A run that writes its last frame while the studio's card is on show,
    // sampled where the splash picture has its sky and its lawn and where
    // the card stands over it, below its cross.
    void ExpectTheSplashPicture(const fs::path& program, const fs::path& contentFolder) {
        const fs::path shot = fs::path(folder / "shot.png");
        WriteFile(contentFolder / "Personal.lua", KX::Test::kSplashCardHook);
        std::map<std::string, std::string> environment = Environment();
        environment["MAZ_RUN_SECONDS"] = "60";  // a safety net only: the hook ends the run
        environment["MAZ_FRAME_MS"] = "100";
        environment["MAZ_SCREENSHOT"] = shot.string();
        const RunResult run = RunProgram(program, contentFolder, environment);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        SplashPicture picture;
        ASSERT_TRUE(picture.Read(shot)) << run.output;
        EXPECT_GT(picture.width, 0);
        EXPECT_FALSE(picture.AllBlack()) << run.output;
        EXPECT_TRUE(Near(picture.At(0.05, 0.05), 0x3d8fd1)) << std::hex << picture.At(0.05, 0.05);
        EXPECT_TRUE(Near(picture.At(0.05, 0.9), 0x5a9f50, 40)) << std::hex << picture.At(0.05, 0.9);
        EXPECT_TRUE(Near(picture.At(0.3, 0.6), 0x2b6f8f)) << std::hex << picture.At(0.3, 0.6);
    }

    KX::Test::TempFolder folder{"kx_e2e"};
    fs::path maz, pack, loose, save, runtime;
};

TEST_F(MazEndToEnd, FromThePackAloneTheWindowRunsFramesUntilTheHookQuits) {
    // The folder the game starts in is searched first: there the pack and
    // the hook lie, and nothing loose but the branding.
    ExpectAFullRun(maz, PackOnlyFolder());
}

TEST_F(MazEndToEnd, FromThePackAloneTheSplashPictureIsShown) { ExpectTheSplashPicture(maz, PackOnlyFolder()); }

TEST_F(MazEndToEnd, TheProgramAndItsPackAloneShowTheSplash) {
    const fs::path release = ReleaseFolder();
    ExpectTheSplashPicture(release / "maz", release);
}

TEST_F(MazEndToEnd, FromTheLooseFolderTheRunIsTheSame) {
    const fs::path program = LoneProgram();
    ExpectAFullRun(program, LooseFolder());
}

TEST_F(MazEndToEnd, FromTheLooseFolderTheSplashPictureIsShown) {
    const fs::path program = LoneProgram();
    ExpectTheSplashPicture(program, LooseFolder());
}

TEST_F(MazEndToEnd, WithoutContentTheMessageIsWrittenAndNoWindowOpens) {
    const fs::path program = LoneProgram();
    const fs::path empty = fs::path(folder / "empty");
    fs::create_directories(empty);
    std::map<std::string, std::string> environment = Environment();
    // A window would need this display and fail with code 1.
    environment["DISPLAY"] = ":8765";
    const RunResult run = RunProgram(program, empty, environment);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Error: Couldn't find 'script/Application.lua' nor 'main.dat'\n"), std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(SaveFolder())) << "nothing is saved without content";
}

TEST_F(MazEndToEnd, ASecondInstanceLogsTheHandOverAndEndsWithoutAWindow) {
    const fs::path start = PackOnlyFolder();
    const fs::path stop = fs::path(folder / "stop");
    WriteFile(start / "Personal.lua", StopFileHook(stop));
    std::map<std::string, std::string> environment = Environment();
    environment["MAZ_RUN_SECONDS"] = "60";  // a safety net only
    RunResult first;
    std::thread firstRun([&] { first = RunProgram(maz, start, environment); });
    // The first instance has passed its instance check once its window is
    // up (a probe of the lock itself could take it first).
    bool started = false;
    for (int i = 0; i < 1200 && !started; ++i) {
        started = LogText().find("OpenGL Renderer") != std::string::npos;
        if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!started) {
        WriteFile(stop, "");
        firstRun.join();
        FAIL() << "the first instance never opened its window\n" << first.output;
    }

    std::map<std::string, std::string> second = Environment();
    second["DISPLAY"] = ":8765";  // a window would fail with code 1
    const RunResult run = RunProgram(maz, start, second);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Detected another instance. Switching active window to it and quitting myself. Maz"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("OpenGL Renderer"), std::string::npos) << run.output;

    // The first one goes on until it is asked to stop.
    WriteFile(stop, "");
    firstRun.join();
    EXPECT_EQ(first.exitCode, 0) << first.output;
}

TEST_F(MazEndToEnd, QuickFramesLastTheAskedTimeOnTheGamesClockUpToTheLongestStep) {
    const fs::path start = PackOnlyFolder();
    const fs::path record = fs::path(folder / "steps.txt");
    WriteFile(start / "Personal.lua", FrameHook(40, record, "table.concat(steps, '\\n')"));
    const struct {
        const char* frameMs;
        int step;  // every step after the first; 0: as the wall clock gives them
        const char* warning;
    } cases[] = {
        {"100", 100, nullptr},
        {"40", 40, nullptr},
        {"250", 100, "MAZ_FRAME_MS is 250: frames are never given more than 100 ms"},
        {"fast", 0, "MAZ_FRAME_MS is \"fast\", not a number of milliseconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frameMs);
        fs::remove_all(SaveFolder());
        fs::remove(record);
        std::map<std::string, std::string> environment = Environment();
        environment["MAZ_RUN_SECONDS"] = "60";  // a safety net only: the hook ends the run
        environment["MAZ_FRAME_MS"] = c.frameMs;
        const RunResult run = RunProgram(maz, start, environment);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::istringstream steps(ReadFile(record));
        int count = 0;
        for (std::string step; std::getline(steps, step); ++count)
            if (count > 0 && c.step) {
                EXPECT_EQ(step, std::to_string(c.step)) << "frame " << count + 1;
            }
        EXPECT_EQ(count, 40) << run.output;
        const std::string log = LogText();
        if (c.warning) {
            EXPECT_NE(log.find(c.warning), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("MAZ_FRAME_MS"), std::string::npos) << log;
        }
    }
}

TEST_F(MazEndToEnd, ACommandScriptWithoutAUsableResourceListEndsWithCodeOne) {
    const fs::path program = LoneProgram();
    const fs::path content = LooseFolder();
    WriteFile(content / "script/Application.lua", R"(return {
        { name = "Application", gameId = "Maz" },
        { name = "Log", output = "all" },
        { name = "ResourceManager", gameResources = "script/NoSuchList.lua" },
        { name = "GameWindow", width = 320, height = 240 },
    })");
    const RunResult run = RunProgram(program, content, Environment());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("ResourceFile: script/NoSuchList.lua does not exist."), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("OpenGL Renderer"), std::string::npos) << run.output;
}

TEST_F(MazEndToEnd, AnUnusableDisplayEndsWithCodeOne) {
    std::map<std::string, std::string> environment = Environment();
    environment["DISPLAY"] = ":8765";
    environment["WAYLAND_DISPLAY"] = "";
    const RunResult run = RunProgram(maz, PackOnlyFolder(), environment);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("GameWindow: initialize failed."), std::string::npos) << run.output;
}

}  // namespace
