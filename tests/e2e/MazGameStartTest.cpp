// The built program starting the game itself, end to end under the virtual
// display: the first profile in the save folder, the splash with its fairy
// dust drawn over the sky, sound through the null output, and a second start
// that keeps the profile. Every run has a save and a runtime folder of its own.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/DisplayTurn.h"
#include <png.h>

#include "engine/io/SaveDataFile.h"
#include "tests/support/ScriptTestState.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program in a folder with the given variables set (an empty value
// removes one); its output lands in the result; killed after two minutes.
struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult RunIn(const fs::path& program, const fs::path& folder, const std::map<std::string, std::string>& changes) {
    KX::Test::TempFolder scratch("maz_start_out");
    const fs::path outputPath = scratch.Path() / "output.txt";
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        if (!changes.count(text.substr(0, text.find('=')))) variables.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (!value.empty()) variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& text : variables) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::string programText = program.string();
    char* argv[] = {programText.data(), nullptr};

    FILE* out = std::fopen(outputPath.c_str(), "w");
    if (!out) return RunResult{};
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        dup2(fileno(out), 1);
        dup2(fileno(out), 2);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    std::fclose(out);
    RunResult run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            run.output = "(killed after the time-out)\n";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.output += ReadAll(outputPath);
    return run;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    bool Read(const fs::path& path) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
        image.format = PNG_FORMAT_RGB;
        rgb.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
        width = static_cast<int>(image.width);
        height = static_cast<int>(image.height);
        return true;
    }
    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    // Pixels of the box (fractions of the picture) lit far above the splash's
    // sky (red 61, green 143, blue 209) in every channel.
    int CountLit(double left, double top, double right, double bottom) const {
        int count = 0;
        for (int y = int(top * height); y < int(bottom * height); ++y)
            for (int x = int(left * width); x < int(right * width); ++x) {
                const uint8_t* p = At(x, y);
                if (p[0] > 150 && p[1] > 190 && p[2] > 220) ++count;
            }
        return count;
    }
};

class MazGameStart : public ::testing::Test {
protected:
    // The program may switch the shared display to full screen.
    KX::Test::DisplayTurn turn;

    void SetUp() override {
        const char* binary = std::getenv("KX_BINARY_DIR");
        const fs::path build = binary ? binary : ".";
        ASSERT_TRUE(fs::exists(build / "maz"));
        ASSERT_TRUE(fs::exists(build / "main.dat"));
        // The pack and the loose branding beside the program's own copy, so
        // the content search finds nothing else.
        content = folder.Path() / "game";
        fs::create_directories(content / "branding");
        fs::copy_file(build / "main.dat", content / "main.dat");
        fs::copy_file(build / "branding/branding.lua", content / "branding/branding.lua");
        program = content / "maz";
        fs::copy_file(build / "maz", program);
        fs::create_directories(folder.Path() / "save");
        fs::create_directories(folder.Path() / "run");
        fs::permissions(folder.Path() / "run", fs::perms::owner_all);
    }

    // A timed run with sound on the null output, writing its last frame.
    RunResult TimedRun(const fs::path& screenshot) {
        return RunIn(program, content,
                     {{"XDG_DATA_HOME", (folder.Path() / "save").string()},
                      {"XDG_RUNTIME_DIR", (folder.Path() / "run").string()},
                      {"KX_AUDIO_OUTPUT", "null"},
                      {"MAZ_RUN_SECONDS", "1.5"},
                      {"MAZ_SCREENSHOT", screenshot.string()}});
    }

    fs::path SaveFolder() const { return folder.Path() / "save/Quillfern/Games/Maz"; }

    std::string LogText() const {
        std::string text;
        if (fs::is_directory(SaveFolder() / "log"))
            for (const auto& entry : fs::directory_iterator(SaveFolder() / "log")) text += ReadAll(entry.path());
        return text;
    }

    // The profiles file, read as the program reads it.
    KX::LuaVar Profiles(KX::Test::ScriptTestState& lua) const {
        KX::LuaVar root;
        const auto status = KX::SaveDataFile::Read(lua.State(), KX::utf8string((SaveFolder() / "players.dtt").string()),
                                                   KX::utf8string("playerManager"), root);
        EXPECT_EQ(status, KX::SaveDataFile::Status::Loaded);
        return root;
    }

    void ExpectOnlyVelmiraOnTheFirstLevel() {
        KX::Test::ScriptTestState lua;
        const KX::LuaVar root = Profiles(lua);
        EXPECT_TRUE(root.Get("currentPlayer").EqualsString("Velmira"));
        const KX::LuaVar players = root.Get("players");
        ASSERT_EQ(players.GetLength(), 1);
        const KX::LuaVar velmira = players.Get(1);
        EXPECT_TRUE(velmira.Get("_name").EqualsString("Velmira"));
        EXPECT_TRUE(velmira.Get("class").EqualsString("MazPlayer"));
        for (const char* key : {"_unlockedEpisode", "_unlockedShift", "_episodeId", "_shiftId"})
            EXPECT_EQ(velmira.Get(key).ToNumber(), 1) << key;
    }

    KX::Test::TempFolder folder{"maz_start"};
    fs::path content, program;
};

TEST_F(MazGameStart, AFirstStartMakesVelmiraShowsTheSplashWithItsEffectAndASecondStartKeepsHer) {
    const fs::path shot = folder.Path() / "shot.png";
    const RunResult first = TimedRun(shot);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ExpectOnlyVelmiraOnTheFirstLevel();

    const std::string log = LogText();
    EXPECT_EQ(log.find("Audio is not available"), std::string::npos) << log;
    EXPECT_EQ(log.find("Type not found"), std::string::npos) << log;

    // The fairy dust plays at (100, 300) of the 1024 x 768 splash, in the
    // sky; a patch of sky away from it stays sky. The picture fills the
    // window's width.
    Picture picture;
    ASSERT_TRUE(picture.Read(shot)) << first.output;
    const double unit = 1.0 / 1024;
    const double unitY = unit * picture.width / picture.height;
    EXPECT_GT(picture.CountLit(60 * unit, 250 * unitY, 140 * unit, 340 * unitY), 0);
    EXPECT_EQ(picture.CountLit(20 * unit, 420 * unitY, 100 * unit, 480 * unitY), 0);

    const RunResult second = TimedRun(folder.Path() / "shot2.png");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    ExpectOnlyVelmiraOnTheFirstLevel();
}

TEST_F(MazGameStart, TheSplashButtonLeadsToTheMap) {
    // A hook beside the pack presses the splash's button as a click would
    // and writes down the scene shown a few frames later.
    const fs::path record = folder.Path() / "scene.txt";
    std::ofstream(content / "Personal.lua")
        << "local frames = 0\n"
           "gameTree:newChild({ class = 'GameNode', name = 'press_map', onTick = function(self, ms)\n"
           "    frames = frames + 1\n"
           "    if frames == 10 then\n"
           "        local button = scene:getChild('button_map')\n"
           "        button.onClick(button)\n"
           "    elseif frames == 20 then\n"
           "        local out = io.open('" << record.string() << "', 'w'); out:write(scene.name); out:close()\n"
           "        KX.exitApp()\n"
           "    end\n"
           "end })\n";
    const RunResult run = TimedRun(folder.Path() / "shot.png");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadAll(record), "map") << run.output;
}

}  // namespace
