// The command script and its commands.

#include "engine/framework/Application.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/GameTree.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/InputHandler.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/io/DataManager.h"
#include "engine/io/GameSettings.h"
#include "engine/io/ResourceManager.h"
#include "engine/math/Random.h"
#include "engine/platform/SingleInstance.h"
#include "engine/script/LuaState.h"
#include "tests/engine/framework/ApplicationTestSupport.h"
#include "tests/support/DisplayTurn.h"

namespace KX {
namespace {

using test::ContentFolder;
using test::DebugCapture;

struct ProcessEnded {
    int code;
};

// Ends a fatal start-up failure with an exception the test catches instead
// of ending the test program.
class TestApplication : public Application {
public:
    TestApplication() : Application("script/Application.lua") {}
    [[noreturn]] void EndProcess(int exitCode) override { throw ProcessEnded{exitCode}; }
};

// Runs the start-up up to the command script; returns what it returned.
bool StartWithScript(Application& application) {
    if (!application.DetermineWorkingDirectory("script/Application.lua")) return false;
    application.InitScripting();
    return application.RunApplicationScript();
}

TEST(ApplicationCommands, AScriptThatReturnsNoTableRunsNoCommand) {
    ContentFolder content;
    content.Write("script/Application.lua", "ran = true; return 'not a list'");
    Application application("script/Application.lua");
    EXPECT_FALSE(StartWithScript(application));
    EXPECT_TRUE(application.GetLuaState()->GetGlobals().Get("ran").ToBoolean());
    EXPECT_EQ(GetLog(), nullptr);
}

TEST(ApplicationCommands, ALogWithoutKeysGoesEverywhereAndAnUnknownNameChangesNothing) {
    ContentFolder content;
    content.WriteScript(R"({ name = "Log" }, { name = "NoSuchCommand", gameId = "x" })");
    DebugCapture debug;
    Application application("script/Application.lua");
    EXPECT_TRUE(StartWithScript(application));
    ASSERT_NE(GetLog(), nullptr);
    EXPECT_EQ(application.GetApplicationName(), "<untitled>");
    // Both outputs: the debug output gets the entry, and a file is made.
    KX_LOG_ERROR("an entry for both outputs");
    EXPECT_NE(debug.Text().find("an entry for both outputs"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(content.SaveFolder("untitled") + "/log"));
}

TEST(ApplicationCommands, TheManagersAreMadeInTheScriptsOrder) {
    ContentFolder content;
    content.WriteScript(R"(
        { name = "Application", gameId = "Order", gameVersion = "1.2" },
        { name = "GameTree" }, { name = "AnimTree" }, { name = "InputHandler" },
        { name = "SettingsManager" }, { name = "Lua" }, { name = "PlayerManager" },
        { name = "Enterprise" }, { name = "PlayTest" }, { name = "DebugMenu" },
    )");
    Application application("script/Application.lua");
    EXPECT_TRUE(StartWithScript(application));
    LuaVar globals = application.GetLuaState()->GetGlobals();
    EXPECT_EQ(application.GetApplicationName(), "Order");
    EXPECT_EQ(globals.Get("gameVersion").ToString(), "1.2");
    ASSERT_TRUE(application.GetTreeRoot());
    EXPECT_TRUE(globals.Get("gameTree").IsTable());
    ASSERT_TRUE(application.GetAnimTree());
    EXPECT_EQ(AnimTree::GetGlobal(), application.GetAnimTree());
    EXPECT_TRUE(application.GetLuaState()->GetEngineTable().Get("animTree").IsTable());
    EXPECT_TRUE(application.GetInputHandler());
    ASSERT_TRUE(application.GetSettings());
    EXPECT_TRUE(application.GetLuaState()->GetEngineTable().Get("settings").IsTable());
    EXPECT_EQ(globals.Get("language").ToString(), "en.lproj");
    EXPECT_TRUE(application.GetDataManager());
    EXPECT_TRUE(application.HasListener(application.GetDataManager().get()));
    EXPECT_TRUE(application.GetPlayerManager());
    EXPECT_TRUE(globals.Get("doEnterprise").ToBoolean());
    EXPECT_TRUE(globals.Get("doPlaytest").ToBoolean());
}

TEST(ApplicationCommands, TheLuaFilesRunWithTheirReloadPriorities) {
    ContentFolder content;
    content.Write("Personal.lua", "order = { 'personal' }");
    content.Write("script/Text.lua", "table.insert(order, 'text')");
    for (const char* name : {"a", "b", "c", "d"})
        content.Write(std::string("script/") + name + ".lua", std::string("table.insert(order, '") + name + "')");
    content.WriteScript(R"({ name = "Lua", files = {
        { file = "script/a.lua" },
        { file = "script/b.lua", reloadable = false },
        { file = "script/c.lua", reloadable = "no" },
        { file = "script/d.lua", prio = 5 },
    } })");
    Application application("script/Application.lua");
    EXPECT_TRUE(StartWithScript(application));
    LuaState& lua = *application.GetLuaState();
    EXPECT_EQ(lua.DoString("return table.concat(order, ',')").ToString(), "personal,text,a,b,c,d");
    std::map<std::string, float> priorities;
    for (const auto& entry : lua.GetReloadList()) priorities[entry.name.Bytes()] = entry.priority;
    EXPECT_FLOAT_EQ(priorities["Personal.lua"], 10000.0f);
    EXPECT_FLOAT_EQ(priorities["script/Text.lua"], 10001.0f);
    EXPECT_FLOAT_EQ(priorities["script/a.lua"], 10000.0f);
    EXPECT_EQ(priorities.count("script/b.lua"), 0u);  // not recorded
    EXPECT_FLOAT_EQ(priorities["script/c.lua"], 10001.0f);
    EXPECT_FLOAT_EQ(priorities["script/d.lua"], 5.0f);
}

TEST(ApplicationCommands, TheRandomCommandSeedsTheProcesssGenerator) {
    ContentFolder content;
    content.WriteScript(R"({ name = "Random", seed = { value = 42.9 } })");
    Application application("script/Application.lua");
    EXPECT_TRUE(StartWithScript(application));
    EXPECT_EQ(Random::Get().GetState(), Random(42).GetState());
}

TEST(ApplicationCommands, ASecondInstanceIsLoggedAndStopsTheScript) {
    ContentFolder content;
    content.WriteScript(R"(
        { name = "Application", gameId = "Twice" }, { name = "Log", output = "screen" },
        { name = "CheckInstance" }, { name = "Enterprise" },
    )");
    SingleInstanceLock first;
    ASSERT_EQ(first.Acquire(content.Runtime() + "/Twice.lock"), SingleInstanceLock::Result::Acquired);
    DebugCapture debug;
    Application application("script/Application.lua");
    EXPECT_TRUE(StartWithScript(application));
    EXPECT_FALSE(application.IsRunning());
    EXPECT_FALSE(application.HoldsInstanceLock());
    EXPECT_NE(debug.Text().find("[KX::Application::ParseCommand]"), std::string::npos);
    EXPECT_NE(debug.Text().find("Detected another instance. Switching active window to it and quitting myself. Twice"),
              std::string::npos);
    // The entries after it did not run.
    EXPECT_FALSE(application.GetLuaState()->GetGlobals().Get("doEnterprise").ToBoolean());
}

TEST(ApplicationCommands, TheFirstInstanceHoldsItsLockUntilItEnds) {
    ContentFolder content;
    content.WriteScript(R"({ name = "Application", gameId = "Once" }, { name = "CheckInstance" })");
    {
        Application application("script/Application.lua");
        EXPECT_TRUE(StartWithScript(application));
        EXPECT_TRUE(application.IsRunning());
        EXPECT_TRUE(application.HoldsInstanceLock());
        SingleInstanceLock second;
        EXPECT_EQ(second.Acquire(content.Runtime() + "/Once.lock"), SingleInstanceLock::Result::HeldByAnother);
    }
    SingleInstanceLock after;
    EXPECT_EQ(after.Acquire(content.Runtime() + "/Once.lock"), SingleInstanceLock::Result::Acquired);
}

TEST(ApplicationCommands, TheEditorFolderTest) {
    const struct {
        const char* folder;
        bool editor;
    } cases[] = {
        {"/home/me/editor_tools/bin", true},
        {"/home/me/tools/MazEditor", true},
        {"/home/me/tools/bin", false},
        {"C:\\work\\myeditor\\bin", true},
        {"bin", false},
        {"", false},
    };
    for (const auto& row : cases) EXPECT_EQ(Application::IsEditorFolder(row.folder), row.editor) << row.folder;
}

TEST(ApplicationCommands, EntriesThatNeedAMissingManagerAreSkippedWithAWarning) {
    ContentFolder content;
    content.WriteScript(R"(
        { name = "Log", output = "screen" },
        { name = "activateScene", scene = "splash" }, { name = "RunScripts" }, { name = "Enterprise" },
    )");
    DebugCapture debug;
    Application application("script/Application.lua");
    EXPECT_TRUE(StartWithScript(application));
    EXPECT_TRUE(application.IsRunning());
    EXPECT_NE(debug.Text().find("activateScene: there is no scene manager"), std::string::npos);
    EXPECT_NE(debug.Text().find("RunScripts: there is no resource manager yet"), std::string::npos);
    EXPECT_TRUE(application.GetLuaState()->GetGlobals().Get("doEnterprise").ToBoolean());
}

TEST(ApplicationCommands, AResourceScriptThatDoesNotExistEndsTheProcessWithCodeOne) {
    ContentFolder content;
    content.WriteScript(R"(
        { name = "Log", output = "screen" },
        { name = "ResourceManager", gameResources = "script/NoSuchList.lua" },
    )");
    DebugCapture debug;
    TestApplication application;
    try {
        StartWithScript(application);
        FAIL() << "the process should have ended";
    } catch (const ProcessEnded& ended) {
        EXPECT_EQ(ended.code, 1);
    }
    EXPECT_NE(debug.Text().find("ResourceFile: script/NoSuchList.lua does not exist."), std::string::npos);
}

TEST(ApplicationCommands, TheResourceListIsChosenByWhatExistsAndTheMemory) {
    ContentFolder content;
    content.Write("script/high.lua", "resourceList = {}");
    content.Write("script/low.lua", "resourceList = {}");
    content.Write("script/compiled.lua", "resourceList = {}");
    content.Write("script/game.lua", "resourceList = {}");
    const struct {
        const char* entry;
        const char* version;
        const char* list;
    } cases[] = {
        {"highCompiledFile = 'script/high.lua', lowCompiledFile = 'script/low.lua', lowMemoryBoundary = 2^62", "low",
         "script/low.lua"},
        {"highCompiledFile = 'script/high.lua', lowCompiledFile = 'script/low.lua'", "high", "script/high.lua"},
        {"highCompiledFile = 'script/high.lua', compiledFile = 'script/compiled.lua'", "highNoMultiresolution",
         "script/compiled.lua"},
        {"compiledFile = 'script/missing.lua', gameResources = 'script/game.lua'", "data", "script/game.lua"},
    };
    for (const auto& row : cases) {
        content.WriteScript(std::string("{ name = 'ResourceManager', ") + row.entry + " }");
        TestApplication application;
        EXPECT_TRUE(StartWithScript(application)) << row.entry;
        EXPECT_EQ(application.GetLuaState()->DoString("return KX.getBundleQuality()").ToString(), row.version)
            << row.entry;
        ASSERT_TRUE(application.GetResourceManager());
        const auto& lists = application.GetResourceManager()->GetListFiles();
        ASSERT_EQ(lists.Count(), 1) << row.entry;
        EXPECT_EQ(lists[0], row.list) << row.entry;
    }
}

TEST(ApplicationCommands, TheInitialWindowSizeFitsTheWorkArea) {
    const struct {
        int width, height, maxWidth, maxHeight, expectedWidth, expectedHeight;
    } cases[] = {
        {800, 600, 1900, 1000, 1334, 1000},
        // Doubled because the height fits twice, then narrowed to the width.
        {1000, 400, 1900, 1000, 1900, 760},
        {1280, 720, 1900, 1000, 1280, 720},
        {1024, 768, 1272, 1001, 1024, 768},
    };
    for (const auto& row : cases) {
        int width = row.width;
        int height = row.height;
        Application::FitInitialWindowSize(width, height, row.maxWidth, row.maxHeight);
        EXPECT_EQ(width, row.expectedWidth) << row.width << "x" << row.height;
        EXPECT_EQ(height, row.expectedHeight) << row.width << "x" << row.height;
    }
}

TEST(ApplicationCommands, TheWindowFollowsTheSettingsFullScreenFlagOverTheEntry) {
    KX::Test::DisplayTurn turn;  // its window opens on the shared display
    ContentFolder content;
    content.WriteScript("");
    TestApplication application;
    ASSERT_TRUE(application.DetermineWorkingDirectory("script/Application.lua"));
    application.InitScripting();
    application.ParseCommand(application.GetLuaState()->DoString("return { name = 'SettingsManager' }"));
    ASSERT_TRUE(application.GetSettings());
    LuaVar settings = application.GetSettings()->GetTable();
    // Settings with no "fullscreen" at all: windowed, whatever the entry says.
    settings["fullscreen"].AssignNil();
    application.ParseCommand(application.GetLuaState()->DoString(
        "return { name = 'GameWindow', width = 320, height = 240, unitWidth = 640, fullScreen = true }"));
    ASSERT_TRUE(application.GetGameWindow());
    EXPECT_FALSE(application.IsFullscreen());
    EXPECT_FALSE(application.GetGameWindow()->IsFullscreen());
    EXPECT_EQ(application.GetGameWindow()->GetUnitWidth(), 640.0f);
    // The built-for size was not set yet: it takes the entry's unit size.
    EXPECT_EQ(application.GetBuiltForWidth(), 640);
    EXPECT_EQ(application.GetBuiltForHeight(), 240);
    EXPECT_TRUE(application.GetLuaState()->DoString("return KX.getUnitWidth()").ToNumber() == 640.0);
}

TEST(ApplicationCommands, TheRendererEntrysSettingsReachTheRenderer) {
    KX::Test::DisplayTurn turn;  // its window opens on the shared display
    ContentFolder content;
    content.WriteScript("");
    TestApplication application;
    ASSERT_TRUE(application.DetermineWorkingDirectory("script/Application.lua"));
    application.InitScripting();
    application.ParseCommand(
        application.GetLuaState()->DoString("return { name = 'GameWindow', width = 320, height = 240 }"));
    ASSERT_TRUE(application.GetGameWindow());
    application.ParseCommand(application.GetLuaState()->DoString("return { name = 'Renderer', vertices = 1000 }"));
    ASSERT_TRUE(application.GetRenderer());
    EXPECT_EQ(application.GetRenderer()->GetVertexCount(), 1000);
    // With the window there, the renderer is ready to draw before any
    // resource list is read: its buffers, sized by the entry, and the
    // window's drawing context.
    ASSERT_TRUE(application.GetRenderer()->GetVertexBuffer());
    EXPECT_EQ(application.GetRenderer()->GetVertexBuffer()->GetCapacity(), 1000);
    EXPECT_TRUE(application.GetRenderer()->GetBackBufferGraphics());
}

TEST(ApplicationCommands, AWindowWithoutADisplayEndsTheProcessWithCodeOne) {
    ContentFolder content;
    content.WriteScript(R"({ name = "Log", output = "screen" }, { name = "GameWindow", width = 320, height = 240 })");
    ::setenv("DISPLAY", ":8765", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    DebugCapture debug;
    TestApplication application;
    try {
        StartWithScript(application);
        FAIL() << "the process should have ended";
    } catch (const ProcessEnded& ended) {
        EXPECT_EQ(ended.code, 1);
    }
    EXPECT_NE(debug.Text().find("GameWindow: initialize failed."), std::string::npos);
}

}  // namespace
}  // namespace KX
