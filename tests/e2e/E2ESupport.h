#pragma once

// What the end-to-end programs share: running the built program in a folder
// of its own with a changed environment, reading and writing whole files,
// a hook that opens the ward's first day, and reading back the PNG pictures
// it writes.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <png.h>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/SaveDataFile.h"
#include "engine/script/LuaVar.h"
#include "tests/support/DisplayTurn.h"
#include "tests/support/ScreenPlayer.h"
#include "tests/support/ScriptTestState.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace KX::Test {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// LeakSanitizer's stop-the-world tracer now and then crashes at exit on some
// machines, after the program itself has finished cleanly: the leak check
// then never ran, and the exit code it leaves (1) says nothing of the
// program. Any real finding (a leak, a memory error) still fails the run.
// The known cause is off in the options the tests pass on to the program
// (cmake/KxLibrary.cmake); this is for any other.
inline bool OnlyTheLeakTracerCrashed(const RunResult& run) {
    const auto has = [&](const char* text) { return run.output.find(text) != std::string::npos; };
    return run.exitCode == 1 && has("Tracer caught signal") && has("LeakSanitizer has encountered a fatal error") &&
           !has("ERROR: LeakSanitizer") && !has("ERROR: AddressSanitizer") && !has("runtime error:");
}

// One run of a program in a folder with changed environment variables (an
// empty value removes the variable); killed after the time-out.
inline RunResult RunProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                            const std::map<std::string, std::string>& changes, int timeoutSeconds = 120) {
    TempFolder scratch("kx_e2e_out");
    const std::filesystem::path outputPath = scratch.Path() / "output.txt";
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        if (!changes.count(name)) variables.push_back(text);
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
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
    run.output += ReadFile(outputPath);
    if (OnlyTheLeakTracerCrashed(run)) {
        run.exitCode = 0;
        run.output += "(the leak check's tracer crashed after a clean run; exit code taken as 0)\n";
    }
    return run;
}

// Each frame of a quick timed run lasts this long on the game's clock
// however quickly it is drawn: the longest step the engine hands its frames,
// so the game plays as on a slow machine that still loses no time. A long
// run whose hook counts game time (level.elapsedTime, the seconds of the
// run) rather than frames or the wall clock gains most.
constexpr const char* kQuickFrameMs = "100";

// Quick frames as long as a quiet machine's, for a run whose hook counts
// frames rather than game time: it sees the frames it always saw, and only
// the wall clock is cut short.
constexpr const char* kSteadyFrameMs = "20";

// A tutorial hint pauses the shift until it is clicked away: the player of
// these runs dismisses each as soon as it lets itself be closed, and has
// the hint arrows switched off in the settings, so that pictures of the
// ward show the ward. Put in front of the hook beside the pack (made when
// there is none), once.
inline constexpr char kDismissHints[] = R"lua(-- The run's player clicks every tutorial hint away, arrows off.
if not hintsDismissed then
    hintsDismissed = true
    if KX and KX.settings then KX.settings.usehints = false end
    gameTree:newChild({ class = 'GameNode', name = 'dismiss_hints', onTick = function(self, ms)
        -- Made before the scenes: it steps behind them, since the game
        -- hangs some overlays under the tree's first node.
        if not self.behind then self.behind = true self:bringToFront() end
        local hint = scene and scene.getDialog and scene:getDialog('DIALOG_HINT')
        if hint then hint:close() end
    end })
end
)lua";

// A hook that ends the run (which then writes its last frame) a few frames
// after the splash shows its first branding picture, the studio's card with
// its small print ("sub"): the splash's own picture stands around the card.
// With frames of 100 ms on the game's clock the card, shown for 800 ms, is
// still there.
inline constexpr char kSplashCardHook[] = R"lua(
local cardFrames = 0
gameTree:newChild({ class = 'GameNode', name = 'e2e_splash_card', onTick = function(self, ms)
    if cardFrames > 0 then
        cardFrames = cardFrames + 1
        if cardFrames == 5 then KX.exitApp() end
    elseif scene and scene.name == 'splash' and scene:getChild('sub') then
        cardFrames = 1
    end
end })
)lua";

// The program a game copy runs: KX_GAME_PROGRAM when the test command names
// one (the same sources built for release, so that a long run plays many
// times quicker than under the sanitizers; the unit tests, the whole demo's
// run and the runs that start the test tree's own program keep those
// checks on the game), else the test tree's.
inline std::filesystem::path GameProgram(const std::filesystem::path& build, bool sanitized) {
    const char* program = sanitized ? nullptr : std::getenv("KX_GAME_PROGRAM");
    return program && *program ? std::filesystem::path(program) : build / "maz";
}

// The built game (from KX_BINARY_DIR) copied into `into`/game: the program
// with its pack and the loose branding beside it, so that the content search
// finds nothing else, and a save and a runtime folder of its own.
struct GameCopy {
    std::filesystem::path folder, content, program;

    // Fails the calling test when the build lacks the program or its pack.
    // `sanitized`: the test tree's program whatever the test command names.
    void Make(const std::filesystem::path& into, bool sanitized = false) {
        namespace fs = std::filesystem;
        const char* binary = std::getenv("KX_BINARY_DIR");
        const fs::path build = binary ? binary : ".";
        const fs::path built = GameProgram(build, sanitized);
        ASSERT_TRUE(fs::exists(built)) << built;
        ASSERT_TRUE(fs::exists(build / "main.dat"));
        folder = into;
        content = folder / "game";
        fs::create_directories(content / "branding");
        fs::copy_file(build / "main.dat", content / "main.dat");
        fs::copy_file(build / "branding/branding.lua", content / "branding/branding.lua");
        program = content / "maz";
        // A link where the file system allows one: the program is large.
        std::error_code linked;
        fs::create_hard_link(built, program, linked);
        if (linked) fs::copy_file(built, program);
        fs::create_directories(folder / "save");
        fs::create_directories(folder / "run");
        fs::permissions(folder / "run", fs::perms::owner_all);
    }

    // A timed run with sound on the null output, writing its last frame.
    // With frameMs (kQuickFrameMs) its frames are quick and the seconds are
    // the game's.
    void DismissHints() const {
        const std::filesystem::path hook = content / "Personal.lua";
        std::ifstream in(hook);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("hintsDismissed") != std::string::npos) return;
        std::ofstream(hook) << kDismissHints << text;
    }

    RunResult TimedRun(const std::filesystem::path& screenshot, const char* seconds, int timeoutSeconds = 120,
                       const char* frameMs = "") const {
        DismissHints();
        return RunWithHints(screenshot, seconds, timeoutSeconds, frameMs);
    }

    // The same run with the hints left as a player finds them: the hook
    // beside the pack clicks each away itself.
    RunResult RunWithHints(const std::filesystem::path& screenshot, const char* seconds, int timeoutSeconds = 120,
                           const char* frameMs = "") const {
        return RunProgram(program, content,
                          {{"XDG_DATA_HOME", (folder / "save").string()},
                           {"XDG_RUNTIME_DIR", (folder / "run").string()},
                           {"KX_AUDIO_OUTPUT", "null"},
                           {"MAZ_RUN_SECONDS", seconds},
                           {"MAZ_FRAME_MS", frameMs},
                           {"MAZ_SCREENSHOT", screenshot.string()}},
                          timeoutSeconds);
    }
};

// The profiles file a test folder's run saved ("players.dtt" of the game
// "Maz" below its save folder), read as the program reads it; false when it
// could not be read.
inline bool ReadSavedProfiles(ScriptTestState& lua, const std::filesystem::path& testFolder, LuaVar& root) {
    const std::filesystem::path path = testFolder / "save/Quillfern/Games/Maz/players.dtt";
    return SaveDataFile::Read(lua.State(), utf8string(path.string()), utf8string("playerManager"), root) ==
           SaveDataFile::Status::Loaded;
}

// The level `name` (a file of the content's script/levels) loaded into
// `lua` as the game loads it: paths resolved from the content folder, and
// the scripts every level reads run first; `before` runs just before it.
inline void LoadLevel(ScriptTestState& lua, const std::filesystem::path& content, const std::string& name,
                      const std::string& before = "") {
    lua.Run("local root = '" + content.string() +
            "/' local plain = dofile "
            "dofile = function(path) if path:sub(1, 1) ~= '/' then path = root .. path end "
            "return plain(path) end "
            "texts = texts or {} "
            "for _, script in ipairs({ 'Resources', 'Text', 'Customers', 'Floaters', 'WardDays' }) do "
            "dofile('script/' .. script .. '.lua') end");
    lua.Run(before + " dofile('script/levels/" + name + ".lua')");
}

// A run parameterised by its pace, named by it.
inline std::string PaceName(const ::testing::TestParamInfo<int>& info) {
    return "Every" + std::to_string(info.param) + "ms";
}

// The game's screen is this many units wide whatever the window's shape
// (the height follows it), so a picture of the window shows this width.
constexpr double kUnitWidth = 2048.0;

// A test with its own copy of the built program in a temporary folder of
// that name, holding the virtual display, which the program may switch to
// full screen, while it runs.
class GameCopyTest : public ::testing::Test {
protected:
    explicit GameCopyTest(const std::string& folderName, bool sanitizedGame = false)
        : folder(folderName), sanitizedGame(sanitizedGame) {}
    void SetUp() override { game.Make(folder.Path(), sanitizedGame); }

    // A profiles file where the game reads it ("players.dtt" of the save
    // folder), made from Lua that sets the global `profiles`.
    void WriteProfiles(const std::string& profilesLua) {
        ScriptTestState lua;
        lua.Run(profilesLua);
        const LuaVar root = lua.State()->GetGlobals().Get("profiles");
        const std::filesystem::path file = folder.Path() / "save/Quillfern/Games/Maz/players.dtt";
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(
            SaveDataFile::Write(lua.State(), root, utf8string("playerManager"), utf8string(file.string()), true));
    }

    // Everything the game wrote to the log files of its save folder.
    std::string LogText() const {
        std::string text;
        const std::filesystem::path logs = folder.Path() / "save/Quillfern/Games/Maz/log";
        if (std::filesystem::is_directory(logs))
            for (const auto& entry : std::filesystem::directory_iterator(logs)) text += ReadFile(entry.path());
        return text;
    }

    DisplayTurn turn;
    TempFolder folder;
    bool sanitizedGame;
    GameCopy game;
};

// Lua that defines `pressTowardsShift(frames)`, the way a player takes to
// the first shift: the splash hands a new player over to it by itself, or to
// the map when that shift is a challenge the start unlocks past; there the
// first episode's first day is pressed, then the "play" of the level start
// card that day opened. True on every frame until the shift's scene is
// reached, so that a hook waits meanwhile; only on the way in: a map after a
// shift is the action's. It also defines `skipCutScene()`: a story cut-scene
// is skipped by its control as soon as the control shows; true while one
// plays.
inline constexpr const char* kPressTowardsShift = R"(
local towardsShift = 'map'
local function pressNamed(node) if node then node.onClick(node) end return node ~= nil end
function skipCutScene()
    local window = scene and scene.getDialog and scene:getDialog('cinematic')
    if not window then return false end
    local skip = window:getChild('skipButton')
    if skip and skip:isVisible() then KX.postClick(skip.screenX - 20, skip.screenY - 20) end
    return true
end
function pressTowardsShift(frames)
    if not scene then return true end
    if skipCutScene() then return true end
    if scene.name == 'game' then towardsShift = 'done' end
    if towardsShift == 'map' then
        if scene.name == 'map' and pressNamed(scene:getChild('day_1')) then towardsShift = 'card' end
    elseif towardsShift == 'card' then
        local card = scene:getDialog('levelStart')
        if card and pressNamed(card:getChild('play')) then towardsShift = 'done' end
    end
    return towardsShift ~= 'done'
end
)";

// A hook beside the pack that takes the way to the first shift
// (kPressTowardsShift) and runs `action` (Lua) on every frame from the
// thirtieth after it on, when the ward's first day has been built, but for
// the frames in which a story waits for the click it gives, a story part's
// choice waits for its first button or a cut-scene plays (skipped by its
// control); `frames` counts
// the frames, and stands still at 29 while the way is taken or a story part
// before the day plays. `prelude` (Lua) runs once, before any level is
// loaded.
inline void WriteWardHook(const std::filesystem::path& content, const std::string& action,
                          const std::string& prelude = "") {
    std::ofstream(content / "Personal.lua")
        // Loading a level runs the reloadable scripts again, this one too:
        // the hook is put in once.
        << "if pressLevelHooked then return end\n"
           "pressLevelHooked = true\n"
        << prelude << kPressTowardsShift
        << "\nlocal frames, onTheWay = 0, true\n"
           "gameTree:newChild({ class = 'GameNode', name = 'press_level', onTick = function(self, ms)\n"
           "    frames = frames + 1\n"
           "    if onTheWay then\n"
           "        onTheWay = pressTowardsShift(frames)\n"
           "        if onTheWay then frames = math.min(frames, 19) else frames = 20 end\n"
           "    elseif frames >= 30 then\n"
           "        if skipCutScene() then frames = 29 return end\n"
           // The shift starts once its greeting story is clicked away.
           "        local balloon = level and level.topLayer and level.topLayer:getChild('story_balloon')\n"
           "        if balloon then KX.postClick(balloon.screenX + 20, balloon.screenY + 20) return end\n"
           // A story part's choice between two branches: its left button.
           "        if scene and scene:getChild('story_choice') and not storyChoiceTaken then\n"
           "            storyChoiceTaken = true\n"
           "            KX.postClick(KX.getUnitWidth() * 0.25, KX.getUnitHeight() * 0.5)\n"
           "            return\n"
           "        end\n"
           // A story part comes before some shifts: the action waits for the
           // gameplay part built after it, whose first frame is the thirtieth.
           "        if not (level and level.isGamePlayLevel) then frames = 29 return end\n"
           // The choice before a shift is passed by its continue button; the
           // hook notes that it was, and whether the station shop had its
           // price tags out. An action that plays the choice itself holds it
           // with `holdChooser`.
           "        local continue = level:getChild('choice_continue')\n"
           "        if continue and continue.visible and not holdChooser then\n"
           "            chooserPassed = true\n"
           "            chooserShop = chooserShop or level:getChild('priceTag') ~= nil\n"
           // The button stands on its centre, where its screen point is.
           "            KX.postClick(continue.screenX, continue.screenY)\n"
           "            frames = 20 return\n"
           "        end\n"
        << action
        << "\n    end\n"
           "end })\n";
}

// Lua that moves the shift that holds the level `levelFile` to the front of
// the first episode as the episode list is set, so that the map's first day
// opens it. The list is kept beside the globals, so that it is moved again each
// time a level load runs the episode script again (a shift's second part
// reads it after that). A hook that sets a metatable of its own after this
// keeps this one's __index.
inline std::string ShiftFirst(const std::string& levelFile) {
    return R"(local shiftFirstLevels
setmetatable(_G, { __index = function(globals, key)
    if key == 'episodeLevels' then return shiftFirstLevels end
end, __newindex = function(globals, key, value)
    if key == 'episodeLevels' and type(value) == 'table' then
        for _, episode in ipairs(value) do
            for i, shift in ipairs(episode.shifts) do
                -- Also a shift whose story part comes before the level.
                local holds = false
                for _, part in ipairs(shift) do holds = holds or part[1] == ')" +
           levelFile + R"(' end
                if holds then
                    table.insert(value[1].shifts, 1, table.remove(episode.shifts, i))
                    break
                end
            end
        end
        shiftFirstLevels = value
        return
    end
    rawset(globals, key, value)
end })
)";
}

// The same for the second day.
inline const std::string kSecondDayFirst = ShiftFirst("ward_day2.lua");

// A hook that lets the splash hand a new player to the first shift, leaves
// that for the map at once and quits there: the run leaves a saved profile.
inline constexpr const char* kMakePlayerHook = R"lua(
if playerMade then return end
playerMade = true
local left = false
gameTree:newChild({ class = 'GameNode', name = 'make_player', onTick = function(self, ms)
    if not scene then return end
    if scene.name == 'game' and not left then left = true gotoScene('map') end
    if scene.name == 'map' then KX.exitApp() end
end })
)lua";

// Lua that adds to the hook's `lines` one line for each named object of the
// level's description: "object", its name, the class it names and the class
// of the object made ("missing" when none was).
inline constexpr const char* kObjectLines = R"(
for _, description in ipairs(levelDesc.objects) do
    if description.name and description.class then
        local node = level:getObject(description.name) or level:getSpriteExt(description.name)
        lines[#lines + 1] = table.concat({ 'object', description.name, description.class,
                                           node and node.className or 'missing' }, ' ')
    end
end
)";

// Checks that every object line of a hook's record (see kObjectLines) names
// the class its object was made by; answers how many there are.
inline int ExpectObjectsMadeAsDescribed(const std::string& record) {
    std::istringstream in(record);
    int objects = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word, name, described, made;
        if (!(words >> word >> name >> described >> made) || word != "object") continue;
        ++objects;
        EXPECT_EQ(made, described) << name;
    }
    return objects;
}

// Lua for a hook's last frame: writes the hook's `lines` to the file, one a
// line, sets `written` and quits the program.
inline std::string WriteLinesAndQuit(const std::filesystem::path& record) {
    return "local out = io.open('" + record.string() +
           "', 'w')\n"
           "out:write(table.concat(lines, '\\n'), '\\n')\n"
           "out:close()\n"
           "written = true\n"
           "KX.exitApp()\n";
}

// The words after `key` on the first line of a hook's record that starts
// with it; empty when no line does.
inline std::string RecordField(const std::string& record, const std::string& key) {
    std::istringstream in(record);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + " ", 0) == 0) return line.substr(key.size() + 1);
    return "";
}

// The first star's score of a story shift as Scoring.lua sets it
// (`storyStarScores` by episode and shift); 0 when it cannot be read.
inline double StoryFirstStar(int episode, int shift) {
    ScriptTestState scoring;
    scoring.Run("dofile('" + ScriptTestState::SourcePath("content/script/Scoring.lua") + "')");
    const LuaVar stars = scoring.State()->GetGlobals().Get("storyStarScores").Get(episode).Get(shift);
    return stars.IsTable() ? stars.Get(1).ToNumber() : 0.0;
}

// A shift of the episode list (content/script/Episodes.lua): its level's
// name without ".lua", its episode, and whether it opens with the choice
// before the shift (it is not marked skipChooser).
struct EpisodeShift {
    std::string level;
    int episode = 0;
    bool opensWithChoice = false;
};

// Every shift of the episode list in its order, story parts left out; none
// when the list cannot be read.
inline std::vector<EpisodeShift> EpisodeShifts() {
    ScriptTestState lua;
    lua.Run("dofile('" + ScriptTestState::SourcePath("content/script/Episodes.lua") + "')");
    std::istringstream listed(lua.Run(R"(
        local shifts = {}
        for e, episode in ipairs(episodeLevels or {}) do
            for _, shift in ipairs(episode.shifts) do
                for _, part in ipairs(shift) do
                    if not part.story then
                        shifts[#shifts + 1] = part[1]:gsub('%.lua$', '') .. ' ' .. e .. ' ' ..
                                              tostring(not part.skipChooser)
                    end
                end
            end
        end
        return table.concat(shifts, ' ')
    )")
                                  .ToString()
                                  .Bytes());
    std::vector<EpisodeShift> shifts;
    EpisodeShift shift;
    for (std::string chooses; listed >> shift.level >> shift.episode >> chooses;) {
        shift.opensWithChoice = chooses == "true";
        shifts.push_back(shift);
    }
    return shifts;
}

// An RGB or RGBA PNG file, read as RGB.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    bool Read(const std::filesystem::path& path) {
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
    const uint8_t* Pixel(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

}  // namespace KX::Test
