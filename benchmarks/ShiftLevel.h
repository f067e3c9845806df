#pragma once
// A headless shift controller for the game's benchmarks: its layers, its
// game and top layers and its task system, hung under the world's root and
// known to scripts as `level`. And the demo's first day as the built
// program plays it, drawn (below).

#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/framework/TaskManagerTimed.h"
#include "engine/platform/MessagePump.h"
#include "source/cm/level/LevelLayer.h"
#include "source/game/app/MazApp.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/support/TempFolder.h"

namespace bench {

inline MazLevel* StartShiftLevel(LevelTest::LevelWorld& world) {
    auto* shift = new MazLevel();
    world.Root()->AddChild(shift);
    shift->CreateLayers(Level::kLayerCount);
    shift->SetGameLayer(shift->GetLayer(0));
    shift->SetTopLayer(shift->GetLayer(8));
    shift->CreateTaskSystem();
    world.State()->GetGlobals()["level"] = shift->GetTable();
    return shift;
}

// The demo's first day as the built program plays it: the game's own
// application, its window and renderer under the virtual display, its pack
// (main.dat from the build folder) and a hook beside the pack that plays
// the shift, started in a folder of its own. The main loop is the
// program's, but each frame's main-thread CPU time is handed to `onFrame`
// while the hook says the shift is being played.

inline double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

class PlayedShiftApp : public MazApp {
public:
    PlayedShiftApp(std::function<void(double)> onFrame, std::map<std::string, double>& results)
        : MazApp(KX::utf8string("script/Application.lua")), m_OnFrame(std::move(onFrame)), m_Results(results) {}

    // The program's loop: a frame counts while the hook's global
    // "benchShiftPlaying" was true before and after it. At the end the
    // numbers the hook kept in its global "benchResults" are copied out.
    void MainLoop() override {
        const std::shared_ptr<KX::TaskManagerTimed>& tasks = GetTaskManager();
        while (IsRunning() && tasks) {
            if (KX::PumpMessages()) continue;
            const bool before = Playing();
            const double start = ThreadCpuMs();
            tasks->Step();
            const double spent = ThreadCpuMs() - start;
            if (before && Playing()) m_OnFrame(spent);
        }
        const KX::LuaVar results = GetLuaState()->GetGlobals().Get("benchResults");
        for (const char* name :
             {"sent", "groups", "paid", "score", "frames", "doorMoves", "animalVisits", "streetLaps"})
            if (results.IsTable()) m_Results[name] = results.Get(name).ToNumberOrZero();
    }

private:
    bool Playing() { return GetLuaState()->GetGlobals().Get("benchShiftPlaying").ToBoolean(); }

    std::function<void(double)> m_OnFrame;
    std::map<std::string, double>& m_Results;
};

// Copies the built program's pack and branding from the build folder into a
// folder of its own, writes the hook beside them and plays; false when the
// build has no pack.
// The process's working folder and environment are put back afterwards.
inline bool PlayDemoShift(const std::filesystem::path& build, const std::string& hook,
                          const std::function<void(double)>& onFrame, std::map<std::string, double>& results) {
    namespace fs = std::filesystem;
    if (!fs::exists(build / "main.dat") || !fs::exists(build / "branding/branding.lua")) return false;
    KX::Test::TempFolder folder("kx_bench_shift");
    const fs::path game = folder.Path() / "game";
    fs::create_directories(game / "branding");
    fs::create_directories(folder.Path() / "save");
    fs::create_directories(folder.Path() / "run");
    fs::permissions(folder.Path() / "run", fs::perms::owner_all);
    fs::copy_file(build / "main.dat", game / "main.dat");
    fs::copy_file(build / "branding/branding.lua", game / "branding/branding.lua");
    std::ofstream(game / "Personal.lua") << hook;

    std::map<std::string, std::string> saved;
    const std::map<std::string, std::string> changes = {{"XDG_DATA_HOME", (folder.Path() / "save").string()},
                                                        {"XDG_RUNTIME_DIR", (folder.Path() / "run").string()},
                                                        {"KX_AUDIO_OUTPUT", "null"},
                                                        {"MAZ_RUN_SECONDS", ""},
                                                        {"MAZ_SCREENSHOT", ""}};
    for (const auto& [name, value] : changes) {
        const char* old = std::getenv(name.c_str());
        if (old) saved[name] = old;
        if (value.empty())
            ::unsetenv(name.c_str());
        else
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    // The folder the process stood in may be gone already (an earlier
    // benchmark's content folder): then it goes back to the build folder.
    std::error_code lost;
    fs::path before = fs::current_path(lost);
    if (lost) before = build;
    fs::current_path(game);
    {
        SetApp(nullptr);
        auto app = std::make_unique<PlayedShiftApp>(onFrame, results);
        SetApp(app.get());
        app->Run();
        app.reset();
        SetApp(nullptr);
    }
    fs::current_path(before, lost);
    for (const auto& [name, value] : changes) {
        (void)value;
        if (saved.count(name))
            ::setenv(name.c_str(), saved[name].c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    return true;
}

}  // namespace bench
