// The built program's start-up on the demo content, run the way the play
// command runs it: the program from the build folder with its pack and
// branding, copied into a folder of their own with a save and a runtime
// folder, sound on the null output, under the virtual display (run this
// with DISPLAY set, or under xvfb-run -s "-noreset" as the play command runs
// the game: a server that starts afresh whenever its last client leaves
// makes the next start's connections wait for it). A hook beside the pack
// ("Personal.lua") writes marks to the program's output; every line the
// program writes, its log's too, is stamped with the time it arrives here,
// so that a run shows when each step of the start-up was reached
// (KX_BENCH_TIMELINE=1 prints one run's lines).
//   - Start to first frame: from the moment the process is made to the
//     hook's second tick, which comes once the first frame was drawn and
//     presented (the update that ticks the hook runs before the drawing in
//     every frame). A first run warms the file cache and makes the profile;
//     the timed runs start as a returning player does. Beside the wall time,
//     the main thread's time on a processor and waiting for one: on a busy
//     machine the wall time holds the wait. Goal: 500 ms.
//   - Resident memory after the first shift: a new player's run from the
//     splash through the story part into the ward's first day, played to
//     its level-done card, where VmRSS and VmHWM are read from
//     /proc/<pid>/status. Goal: 150 MB.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ScreenPlayer.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kFirstFrameGoalMs = 500;
constexpr double kResidentGoalMb = 150;
// What the mapping reader calls memory the program allocated.
const char* const kAnonymous = "(allocated)";

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// A line the program wrote, with the milliseconds from its start to its arrival.
struct Line {
    double ms;
    std::string text;
};

// The built program, its pack and branding copied into a folder of their own.
class GameFolder {
public:
    // False when the build lacks the program or its pack.
    bool Make() {
        const fs::path build = KX_BINARY_DIR;
        for (const char* file : {"maz", "main.dat", "branding/branding.lua"})
            if (!fs::exists(build / file)) return false;
        fs::create_directories(Content() / "branding");
        for (const char* file : {"maz", "main.dat", "branding/branding.lua"})
            fs::copy_file(build / file, Content() / file, fs::copy_options::overwrite_existing);
        NewSave();
        fs::create_directories(m_Folder.Path() / "run");
        fs::permissions(m_Folder.Path() / "run", fs::perms::owner_all);
        return true;
    }

    // An empty save folder: the next run is a new player's.
    void NewSave() {
        std::error_code ignored;
        fs::remove_all(m_Folder.Path() / "save", ignored);
        fs::create_directories(m_Folder.Path() / "save");
    }

    void WriteHook(const std::string& lua) const { std::ofstream(Content() / "Personal.lua") << lua; }

    fs::path Content() const { return m_Folder.Path() / "game"; }
    fs::path Save() const { return m_Folder.Path() / "save"; }
    fs::path Runtime() const { return m_Folder.Path() / "run"; }

private:
    KX::Test::TempFolder m_Folder{"kx_bench_startup"};
};

// One run of the program in the game folder, its output and log on one pipe.
class ProgramRun {
public:
    explicit ProgramRun(const GameFolder& game) {
        std::map<std::string, std::string> changes = {{"XDG_DATA_HOME", game.Save().string()},
                                                      {"XDG_RUNTIME_DIR", game.Runtime().string()},
                                                      {"KX_AUDIO_OUTPUT", "null"}};
        std::vector<std::string> variables;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            // An unattended run would end by its clock, not the hook's.
            if (changes.count(name) || name == "MAZ_RUN_SECONDS" || name == "MAZ_SCREENSHOT" || name == "MAZ_FRAME_MS")
                continue;
            variables.push_back(text);
        }
        for (const auto& [name, value] : changes) variables.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& text : variables) envp.push_back(text.data());
        envp.push_back(nullptr);
        std::string program = (game.Content() / "maz").string();
        const std::string folder = game.Content().string();
        char* argv[] = {program.data(), nullptr};

        int output[2];
        int input[2];
        if (pipe(output) != 0) return;
        if (pipe(input) != 0) {
            close(output[0]);
            close(output[1]);
            return;
        }
        m_StartMs = NowMs();
        m_Pid = fork();
        if (m_Pid == 0) {
            if (chdir(folder.c_str()) != 0) _exit(127);
            dup2(input[0], 0);
            dup2(output[1], 1);
            dup2(output[1], 2);
            for (int end : {input[0], input[1], output[0], output[1]}) close(end);
            execve(argv[0], argv, envp.data());
            _exit(127);
        }
        close(output[1]);
        close(input[0]);
        m_Output = output[0];
        m_Input = input[1];
        if (m_Pid < 0) Close();
    }

    ~ProgramRun() { Finish(0); }

    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Reads the program's lines until one satisfies `until`, its output ends
    // or `timeoutMs` have passed since its start; true when a line did.
    bool ReadUntil(const std::function<bool(const Line&)>& until, double timeoutMs) {
        while (m_Output >= 0) {
            const double left = m_StartMs + timeoutMs - NowMs();
            if (left <= 0) return false;
            pollfd ready{m_Output, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(left) + 1) <= 0) continue;
            char buffer[4096];
            const ssize_t got = read(m_Output, buffer, sizeof buffer);
            const double ms = NowMs() - m_StartMs;
            if (got <= 0) {
                Close();
                break;
            }
            for (ssize_t i = 0; i < got; ++i) {
                if (buffer[i] != '\n') {
                    m_Partial += buffer[i];
                    continue;
                }
                m_Lines.push_back({ms, m_Partial});
                m_Partial.clear();
                if (until(m_Lines.back())) return true;
            }
        }
        return false;
    }

    // The first line that holds `text`, or nullptr.
    const Line* Find(const std::string& text) const {
        for (const Line& line : m_Lines)
            if (line.text.find(text) != std::string::npos) return &line;
        return nullptr;
    }

    // The main thread's time on a processor and waiting for one, in
    // milliseconds (/proc/<pid>/task/<pid>/schedstat): on a busy machine the
    // wall time holds the wait as well.
    std::pair<double, double> MainThreadCpuAndWaitMs() const {
        std::ifstream stat("/proc/" + std::to_string(m_Pid) + "/task/" + std::to_string(m_Pid) + "/schedstat");
        double running = 0;
        double waiting = 0;
        stat >> running >> waiting;
        return {running / 1e6, waiting / 1e6};
    }

    // The kilobytes of a /proc/<pid>/status field ("VmRSS", "VmHWM"); 0 when
    // it cannot be read.
    double StatusKb(const std::string& field) const {
        std::ifstream status("/proc/" + std::to_string(m_Pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1);
        return 0;
    }

    // The kilobytes resident in each of the program's mappings
    // (/proc/<pid>/smaps), by the file mapped (its name without the folder)
    // or kAnonymous for memory it allocated (its heap, anonymous maps: the
    // game's and the GL driver's allocations alike).
    std::map<std::string, double> ResidentByMappingKb() const {
        std::ifstream smaps("/proc/" + std::to_string(m_Pid) + "/smaps");
        std::map<std::string, double> kb;
        std::string line, name = kAnonymous;
        while (std::getline(smaps, line)) {
            // A mapping's first line: range, permissions, offset, device, inode, path.
            if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
                line.find(':') > line.find(' ')) {
                std::istringstream words(line);
                std::string range, perms, offset, device, inode, path;
                words >> range >> perms >> offset >> device >> inode >> path;
                name = path.empty() || path == "[heap]" ? kAnonymous : fs::path(path).filename().string();
            } else if (line.rfind("Rss:", 0) == 0) {
                kb[name] += std::atof(line.c_str() + 4);
            }
        }
        return kb;
    }

    // Ends the program's input and lets it end by itself within `graceMs`
    // (reading its output meanwhile), then ends it; its exit code, or -1
    // when it had to be killed.
    int Finish(double graceMs) {
        if (m_Pid <= 0) return -1;
        // A hook waiting on its input goes on once the input ends.
        if (m_Input >= 0) close(m_Input);
        m_Input = -1;
        ReadUntil([](const Line&) { return false; }, NowMs() - m_StartMs + graceMs);
        int status = 0;
        int code = -1;
        if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
            code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        } else {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, &status, 0);
        }
        m_Pid = -1;
        Close();
        return code;
    }

    bool Started() const { return m_Pid > 0; }
    const std::vector<Line>& Lines() const { return m_Lines; }

private:
    void Close() {
        if (m_Output >= 0) close(m_Output);
        if (m_Input >= 0) close(m_Input);
        m_Output = -1;
        m_Input = -1;
    }

    pid_t m_Pid = -1;
    int m_Output = -1;
    int m_Input = -1;
    double m_StartMs = 0;
    std::string m_Partial;
    std::vector<Line> m_Lines;
};

double Mean(const std::vector<double>& values) {
    double total = 0;
    for (double value : values) total += value;
    return values.empty() ? 0 : total / values.size();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void PrintAgainstGoal(const char* what, const std::vector<double>& values, double goal, const char* unit) {
    const double median = Median(values);
    std::printf("%s: median %.0f %s, mean %.0f %s over %zu runs (goal: at most %.0f %s): %s\n", what, median, unit,
                Mean(values), unit, values.size(), goal, unit, median <= goal ? "met" : "missed");
}

// What takes the resident memory: each mapping of a megabyte or more,
// the largest first.
void PrintShares(const std::map<std::string, double>& shares) {
    std::vector<std::pair<double, std::string>> order;
    for (const auto& [name, mb] : shares)
        if (mb >= 1) order.emplace_back(mb, name);
    std::sort(order.rbegin(), order.rend());
    std::printf("resident by mapping in the first run:\n");
    for (const auto& [mb, name] : order) std::printf("  %7.1f MB  %s\n", mb, name.c_str());
}

// With KX_BENCH_TIMELINE set, a run's lines with their arrival times: where
// its time went.
void PrintTimeline(const char* title, const ProgramRun& run) {
    if (!std::getenv("KX_BENCH_TIMELINE")) return;
    std::fprintf(stderr, "--- %s\n", title);
    for (const Line& line : run.Lines()) std::fprintf(stderr, "%8.1f ms  %s\n", line.ms, line.text.c_str());
}

// Whether a benchmark found the program broken: the program's exit code
// says so (a skipped benchmark alone would leave it 0).
bool g_Failed = false;

void Fail(benchmark::State& state, const std::string& message) {
    g_Failed = true;
    std::fprintf(stderr, "FAILED: %s\n", message.c_str());
    state.SkipWithError(message.c_str());
}

// The hook's marks: each of its first two ticks. At the second it waits
// for its input to end, so that the program stands still while it is
// measured, then quits.
const char* const kFirstFrameHook = R"(
if benchStartHooked then return end
benchStartHooked = true
local ticks = 0
gameTree:newChild({ class = 'GameNode', name = 'bench_first_frame', onTick = function(self, ms)
    ticks = ticks + 1
    io.stdout:write('kxbench tick ' .. ticks .. '\n')
    io.stdout:flush()
    if ticks == 2 then
        io.stdin:read('*l')
        KX.exitApp()
    end
end })
)";

constexpr int kTimedStarts = 9;

void BM_StartToFirstFrame(benchmark::State& state) {
    GameFolder game;
    if (!game.Make()) {
        Fail(state, "no maz or main.dat in the build folder (build maz and maz_content first)");
        return;
    }
    game.WriteHook(kFirstFrameHook);
    const auto secondTick = [](const Line& line) { return line.text == "kxbench tick 2"; };
    std::vector<double> firstFrame, firstTick, glContext, mainCpu, mainWait, residentMb;
    for (auto _ : state) {
        // The first run reads the program, its libraries and its pack into
        // the file cache and makes the player's profile.
        {
            ProgramRun warm(game);
            if (!warm.ReadUntil(secondTick, 30000)) {
                Fail(state, "the program drew no frame (no display? run it under xvfb-run)");
                return;
            }
            warm.Finish(10000);
        }
        for (int i = 0; i < kTimedStarts; ++i) {
            ProgramRun run(game);
            if (!run.ReadUntil(secondTick, 30000)) {
                Fail(state, "a timed run drew no frame");
                return;
            }
            firstFrame.push_back(run.Lines().back().ms);
            const std::pair<double, double> cpuAndWait = run.MainThreadCpuAndWaitMs();
            mainCpu.push_back(cpuAndWait.first);
            mainWait.push_back(cpuAndWait.second);
            residentMb.push_back(run.StatusKb("VmRSS") / 1024);
            if (const Line* tick = run.Find("kxbench tick 1")) firstTick.push_back(tick->ms);
            if (const Line* gl = run.Find("OpenGL Renderer")) glContext.push_back(gl->ms);
            run.Finish(10000);
            if (i == kTimedStarts / 2) PrintTimeline("a timed start", run);
        }
    }
    state.counters["firstFrameMedianMs"] = Median(firstFrame);
    state.counters["firstFrameMeanMs"] = Mean(firstFrame);
    state.counters["firstTickMedianMs"] = Median(firstTick);
    state.counters["glContextMedianMs"] = Median(glContext);
    state.counters["mainThreadCpuMedianMs"] = Median(mainCpu);
    state.counters["mainThreadWaitMedianMs"] = Median(mainWait);
    // What the memory after the first shift starts from.
    state.counters["residentAtFirstFrameMB"] = Median(residentMb);
    state.counters["goalMs"] = kFirstFrameGoalMs;
    PrintAgainstGoal("start to first presented frame", firstFrame, kFirstFrameGoalMs, "ms");
}

// A new player's first run: the splash hands her to the story part and the
// ward's first day, which she plays as the end-to-end runs' new player
// does, by sight and at a person's pace (tests/support/ScreenPlayer.h): the
// cut-scene skipped, the stories and the tutorial hints read and clicked
// away, the orders read off their balloons, the Bandaid game played in its
// frame. Once the level-done card has counted up to the shift's score and
// stood a second the hook marks "shift-done" with the Lua heap's size and
// waits for its input to end while the memory is read, then quits. A
// player who has not got there within kGiveUpMs of the game's time is
// stuck: the hook marks "stuck" and where the game stands, and quits.
const char* const kFirstShiftDriver = R"(
local function mark(text)
    io.stdout:write('kxbench ' .. text .. '\n')
    io.stdout:flush()
end
-- Where the game stands, for a player who got stuck there.
local function whereItStands()
    local words = { 'scene ' .. tostring(scene and scene.name) }
    if scene and scene.name == 'game' and levelDesc then words[#words + 1] = 'level ' .. tostring(levelDesc.levelFileName) end
    if scene then words[#words + 1] = 'dialogs [' .. table.concat(openDialogs(), ' ') .. ']' end
    local hint = dialog('DIALOG_HINT')
    local text = child(hint, 'tipText_Label')
    if text then words[#words + 1] = 'hint "' .. tostring(text.text) .. '"' end
    if scene and scene.name == 'game' and level and level.isGamePlayLevel then
        words[#words + 1] = 'shift ' .. math.floor(tonumber(level.elapsedTime) or 0) .. ' ms'
        if hero then words[#words + 1] = 'hero ' .. tostring(hero.state) end
        local states = {}
        for _, group in ipairs(groups()) do
            local place = group.table and group.table.name or 'no table'
            states[#states + 1] = tostring(place) .. ' ' .. tostring(group.state)
        end
        words[#words + 1] = 'groups [' .. table.concat(states, ', ') .. ']'
        words[#words + 1] = 'tray [' .. table.concat(onTray(), ' ') .. ']'
    end
    return table.concat(words, ', ')
end
local doneAt, quitting = nil, false
gameTree:newChild({ class = 'GameNode', name = 'bench_first_shift', onTick = function(self, ms)
    frames = frames + 1
    clock = clock + ms
    if quitting or not scene then return end
    if doneAt then
        if clock >= doneAt + 1000 then
            quitting = true
            collectgarbage('collect')
            mark('shift-done lua ' .. math.floor(collectgarbage('count')))
            io.stdin:read('*l')
            KX.exitApp()
        end
        return
    end
    if clock > GIVE_UP_MS then
        quitting = true
        mark('stuck ' .. whereItStands())
        KX.exitApp()
        return
    end
    stopWhereTheGameIs()
    if reflexes() then return end
    if scene.name ~= 'game' or not level then return end
    local done = scene:getChild('levelDone')
    if done then
        stop('level_done')
        local window = done:getChild('score_window')
        local score = window and (window:getChild('score').text:gsub(',', ''))
        if score == tostring(level.score) then
            mark('level-done ' .. score .. ' star ' .. tostring(level.star1Score))
            doneAt = clock
        end
        return
    end
    inShift()
end })
)";

// The hook's player may take this long on the game's clock to the first
// shift's level-done card: the cut-scene, the story and the day take about
// three minutes.
constexpr int kGiveUpMs = 8 * 60 * 1000;

// The last `count` lines of a text, each with its line end.
std::string LastLines(const std::string& text, size_t count) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    std::string last;
    for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) last += lines[i];
    return last;
}

constexpr int kShiftRuns = 3;

void BM_ResidentMemoryAfterFirstShift(benchmark::State& state) {
    GameFolder game;
    if (!game.Make()) {
        Fail(state, "no maz or main.dat in the build folder (build maz and maz_content first)");
        return;
    }
    const fs::path record = game.Save() / "record.txt";
    game.WriteHook("GIVE_UP_MS = " + std::to_string(kGiveUpMs) + "\n" + KX::Test::SightPlayer(record.string()) +
                   kFirstShiftDriver);
    std::vector<double> residentMb, peakMb, anonymousMb, luaMb, shiftSeconds;
    std::map<std::string, double> shares;
    for (auto _ : state) {
        for (int i = 0; i < kShiftRuns; ++i) {
            game.NewSave();
            ProgramRun run(game);
            const auto ended = [](const Line& line) {
                return line.text.rfind("kxbench shift-done", 0) == 0 || line.text.rfind("kxbench stuck", 0) == 0;
            };
            const bool done = run.ReadUntil(ended, 600000);
            if (!done || run.Lines().back().text.rfind("kxbench shift-done", 0) != 0) {
                std::ifstream in(record);
                const std::string stops((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                const std::string last = run.Lines().empty() ? "(no output)" : run.Lines().back().text;
                PrintTimeline("a shift that was not played to its end", run);
                std::fprintf(stderr, "the player's last stops:\n%s", LastLines(stops, 8).c_str());
                Fail(state, "the first shift was not played to its end: " +
                                (done ? last.substr(std::strlen("kxbench ")) : "the program ended or timed out") +
                                " (no display? run it under xvfb-run)");
                return;
            }
            residentMb.push_back(run.StatusKb("VmRSS") / 1024);
            peakMb.push_back(run.StatusKb("VmHWM") / 1024);
            const std::map<std::string, double> byMapping = run.ResidentByMappingKb();
            anonymousMb.push_back(byMapping.count(kAnonymous) ? byMapping.at(kAnonymous) / 1024 : 0);
            luaMb.push_back(std::atof(run.Lines().back().text.c_str() + std::strlen("kxbench shift-done lua ")) / 1024);
            if (i == 0)
                for (const auto& [name, kb] : byMapping) shares[name] = kb / 1024;
            shiftSeconds.push_back(run.Lines().back().ms / 1000);
            run.Finish(20000);
            if (i == 0) PrintTimeline("a first shift", run);
        }
    }
    state.counters["residentMedianMB"] = Median(residentMb);
    state.counters["residentMeanMB"] = Mean(residentMb);
    state.counters["peakResidentMedianMB"] = Median(peakMb);
    state.counters["anonymousMedianMB"] = Median(anonymousMb);
    state.counters["luaHeapMedianMB"] = Median(luaMb);
    state.counters["runSeconds"] = Mean(shiftSeconds);
    state.counters["goalMB"] = kResidentGoalMb;
    PrintAgainstGoal("resident after the first shift (VmRSS)", residentMb, kResidentGoalMb, "MB");
    PrintAgainstGoal("peak resident by then (VmHWM)", peakMb, kResidentGoalMb, "MB");
    PrintShares(shares);
}

}  // namespace

// A warm-up start, then the timed ones.
BENCHMARK(BM_StartToFirstFrame)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
// Three new players' first shifts, each played to its end: a few minutes.
BENCHMARK(BM_ResidentMemoryAfterFirstShift)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A run that found the program broken (no frame drawn, a player stuck) ends
// with a failing exit code.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_Failed ? 1 : 0;
}
