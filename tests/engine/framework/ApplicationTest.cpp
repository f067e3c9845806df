// The application's lifecycle: the content search, Run without content, the
// main loop without a window or task manager, the frame tasks, shutdown and
// the language switch.

#include "engine/framework/Application.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/framework/GameTree.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/TaskManagerTimed.h"
#include "engine/framework/TaskPurge.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/io/FileSystem.h"
#include "engine/io/GameSettings.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/SaveDataFile.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/kit/PyroFileWriter.h"
#include "engine/platform/Time.h"
#include "engine/script/LuaState.h"
#include "engine/sound/ModifierSound.h"
#include "engine/sound/SoundServices.h"
#include "tests/engine/framework/ApplicationTestSupport.h"
#include "tests/support/LogCapture.h"

namespace KX {
namespace {

using test::ContentFolder;
using test::DebugCapture;

TEST(Application, WithoutContentWritesTheMessageRunsScriptingAndEndsWithoutAWindow) {
    KX::Test::TempFolder empty("kx_app_empty");
    ::setenv("XDG_DATA_HOME", (empty / "save").c_str(), 1);
    ASSERT_EQ(::chdir(empty.Path().c_str()), 0);
    DebugCapture debug;
    Application application("script/Application.lua");

    EXPECT_EQ(application.Run(), 0);

    EXPECT_NE(debug.Text().find("Error: Couldn't find 'script/Application.lua' nor 'main.dat'\n"), std::string::npos);
    EXPECT_FALSE(application.IsRunning());
    EXPECT_FALSE(application.GetGameWindow());
    EXPECT_FALSE(application.GetTaskManager());
    // The scripting start-up still ran: the engine table has its functions,
    // and the missing branding stopped it before the object factory.
    EXPECT_TRUE(application.GetLuaState()->GetEngineTable().Get("exitApp").IsFunction());
    EXPECT_FALSE(application.GetObjectFactory());
}

TEST(Application, TheSearchTakesMainDatBeforeTheScriptAndMakesItsFolderCurrent) {
    ContentFolder content;
    content.Write("main.dat", "not really a pack");
    KX::Test::TempFolder elsewhere("kx_app_elsewhere");
    Application application("script/Application.lua");

    EXPECT_TRUE(application.DetermineWorkingDirectory("main.dat"));
    EXPECT_EQ(application.GetWorkingDirectory(), content.Content());
    EXPECT_EQ(GetWorkingDirectory(), content.Content());

    ASSERT_EQ(::chdir(elsewhere.Path().c_str()), 0);
    EXPECT_FALSE(application.DetermineWorkingDirectory("main.dat"));
    // The current folder is given back; the working folder keeps the last try.
    EXPECT_EQ(GetWorkingDirectory(), elsewhere.Path().string());
    EXPECT_EQ(application.GetWorkingDirectory(), GetApplicationDirectory());
}

TEST(Application, AMainLoopWithoutWindowOrTaskManagerOnlySleeps) {
    ContentFolder content;
    Application application("script/Application.lua");
    int sleeps = 0;
    uint32_t slept = 0;
    SetSleepHandler([&](uint32_t ms) {
        slept = ms;
        if (++sleeps == 3) application.SetRunning(false);
    });
    application.MainLoop();
    SetSleepHandler(nullptr);
    EXPECT_EQ(sleeps, 3);
    EXPECT_EQ(slept, Application::kIdleSleepMs);
}

TEST(Application, RunCarriesOutTheScriptStartsTheTasksAndShutsDownWithShutdownCorrect) {
    ContentFolder content;
    content.WriteScript(R"(
        { name = "Application", gameId = "LifeCycle" },
        { name = "GameTree" }, { name = "AnimTree" },
        { name = "TaskManager", maxFps = 50 },
        { name = "SettingsManager" },
        { name = "PlayerManager" },
    )");
    Application application("script/Application.lua");
    // Without a window the loop sleeps; the third sleep quits, as exitApp would.
    int sleeps = 0;
    SetSleepHandler([&](uint32_t) {
        if (++sleeps == 3) application.GetLuaState()->DoString("KX.exitApp()");
    });
    EXPECT_EQ(application.Run(), 0);
    SetSleepHandler(nullptr);

    ASSERT_TRUE(application.GetTaskManager());
    EXPECT_EQ(application.GetTaskManager()->GetMinimumFrameTime(), 20);
    EXPECT_TRUE(application.GetUpdateTask());
    EXPECT_TRUE(application.GetPurgeTask());
    EXPECT_FALSE(application.GetRenderTask());  // no renderer, no render task
    EXPECT_TRUE(application.GetTaskManager()->HasTask(application.GetUpdateTask().get()));
    EXPECT_TRUE(application.GetTaskManager()->HasTask(application.GetPurgeTask().get()));
    EXPECT_TRUE(application.GetTaskManager()->HasTask(application.GetPlayerManager().get()));
    EXPECT_EQ(application.GetTaskManager()->GetTaskCount(), 3);
    EXPECT_TRUE(application.HasListener(application.GetSettings().get()));

    LuaVar engine = application.GetLuaState()->GetEngineTable();
    EXPECT_TRUE(engine.Get("toNumberString").IsFunction());
    EXPECT_TRUE(engine.Get("computerName").IsString());

    // What shutdown saved, read back from the file.
    GameSettings::LoadRegistryFile(application.GetLuaState().get());
    const LuaVar registry = application.GetLuaState()->GetEngineTable().Get("registry");
    EXPECT_TRUE(registry.Get("shutdowncorrect").IsBoolean());
    EXPECT_TRUE(registry.Get("shutdowncorrect").ToBoolean());
    EXPECT_TRUE(std::filesystem::exists(content.SaveFolder("LifeCycle") + "/players.dtt"));
}

// Ctrl+C in the terminal, its closing or a `kill`: the game quits as the
// player would, and the next start finds the crash guard down.
TEST(Application, ATerminationSignalEndsTheRunWithTheSavesOfAQuit) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        ContentFolder content;
        content.WriteScript(R"(
            { name = "Application", gameId = "Signalled" },
            { name = "GameTree" }, { name = "AnimTree" },
            { name = "TaskManager", maxFps = 50 },
            { name = "SettingsManager" },
            { name = "PlayerManager" },
        )");
        Application application("script/Application.lua");
        int sleeps = 0;
        SetSleepHandler([&](uint32_t) {
            if (++sleeps == 3) std::raise(signal);
            // A loop that went on would never end the test.
            if (sleeps > 100) application.SetRunning(false);
        });
        EXPECT_EQ(application.Run(), 0);
        SetSleepHandler(nullptr);
        EXPECT_EQ(sleeps, 3);
        GameSettings::LoadRegistryFile(application.GetLuaState().get());
        const LuaVar registry = application.GetLuaState()->GetEngineTable().Get("registry");
        ASSERT_TRUE(registry.Get("shutdowncorrect").IsBoolean());
        EXPECT_TRUE(registry.Get("shutdowncorrect").ToBoolean());
        EXPECT_TRUE(std::filesystem::exists(content.SaveFolder("Signalled") + "/players.dtt"));
    }
}

TEST(Application, ShutdownWithoutPlayersOrSettingsWritesNothing) {
    ContentFolder content;
    Application application("script/Application.lua");
    application.Shutdown();
    EXPECT_FALSE(std::filesystem::exists(content.SaveFolder("untitled") + "/registry.lua"));
    EXPECT_FALSE(std::filesystem::exists(content.SaveFolder("untitled") + "/players.dtt"));
}

TEST(Application, ACommandThatStopsTheRunSkipsTheTasksAndThePostInitialisation) {
    ContentFolder content;
    // The branding is missing: scripting start-up clears the running flag.
    content.Remove("branding/branding.lua");
    content.WriteScript(R"({ name = "TaskManager" })");
    Application application("script/Application.lua");
    EXPECT_FALSE(application.Init());
    EXPECT_FALSE(application.GetTaskManager());
    EXPECT_FALSE(application.GetUpdateTask());
    EXPECT_FALSE(application.GetObjectFactory());
}

TEST(Application, TheResizeMessageLaysOutEveryNodeOfTheTree) {
    ContentFolder content;
    content.WriteScript(R"({ name = "GameTree" })");
    Application application("script/Application.lua");
    application.Init();
    ASSERT_TRUE(application.GetTreeRoot());
    application.GetLuaState()->DoString(R"(
        laidOut = 0
        local child = gameTree:newChild({ class = "GameNode" })
        child.layout = function(self) laidOut = laidOut + 1 end
        gameTree.layout = function(self) laidOut = laidOut + 10 end
    )");
    application.SendMessage(Message(eMsgWindowResized), nullptr);
    EXPECT_EQ(application.GetLuaState()->GetGlobals().Get("laidOut").ToNumber(), 11.0);
}

TEST(Application, TheLanguageSwitchResetsTheTextsAndMountsTheLanguageFolders) {
    ContentFolder content;
    content.Write("script/Text.lua", "texts.HELLO = 'hello ' .. language\n");
    std::filesystem::create_directories(content.Content() + "/en.lproj");
    std::filesystem::create_directories(content.Content() + "/localization/en.lproj");
    Application application("script/Application.lua");
    ASSERT_TRUE(application.DetermineWorkingDirectory("engine/core.lua"));
    application.GetLuaState()->DoString("texts = { OLD = 'gone' }");

    application.SetLanguage(utf8string(), false);

    LuaVar globals = application.GetLuaState()->GetGlobals();
    EXPECT_EQ(globals.Get("language").ToString(), "en.lproj");
    EXPECT_TRUE(globals.Get("texts").Get("OLD").IsNil());
    EXPECT_EQ(globals.Get("texts").Get("HELLO").ToString(), "hello en.lproj");
    // The language folders go in front of the search list.
    const auto& archives = application.GetArchives();
    ASSERT_GE(archives.Count(), 2);
    EXPECT_EQ(archives[0]->GetName(), "loc2");
    EXPECT_EQ(archives[1]->GetName(), "loc1");
    // Without saving, nothing is written.
    EXPECT_FALSE(std::filesystem::exists(content.SaveFolder("untitled") + "/registry.lua"));
}

// The switch is a save in the middle of play: the crash guard stays down,
// so a crash after it is still reported as one.
TEST(Application, TheLanguageSwitchWithSaveStoresTheKeyAndLeavesTheCrashGuardDown) {
    ContentFolder content;
    content.WriteScript(R"({ name = "Application", gameId = "Lang" }, { name = "SettingsManager" })");
    Application application("script/Application.lua");
    application.Init();
    ASSERT_TRUE(application.GetSettings());
    application.GetLuaState()->DoString("languageNameFromLCID = { en = 'en.lproj', de = 'de.lproj' }");
    application.SetLanguage("de.lproj", true);
    EXPECT_EQ(application.GetSettings()->GetTable().Get("language").ToString(), "de");
    EXPECT_FALSE(application.GetSettings()->GetTable().Get("shutdowncorrect").ToBoolean());
    LuaVar saved;
    SaveDataFile::Read(application.GetLuaState().get(), utf8string(content.SaveFolder("Lang") + "/registry.lua"),
                       utf8string("KX.registry"), saved);
    EXPECT_EQ(saved.Get("language").ToString(), "de");
    EXPECT_TRUE(saved.Get("shutdowncorrect").IsBoolean());
    EXPECT_FALSE(saved.Get("shutdowncorrect").ToBoolean());
}

// No folder is named after a language the scripts do not offer: it gives
// way to English, said once in the log, whether asked for in play or read
// from the player's settings file at start.
TEST(Application, ALanguageTheGameDoesNotOfferGivesWayToEnglish) {
    ContentFolder content;
    content.WriteScript(R"({ name = "Application", gameId = "Lang" }, { name = "SettingsManager" })");
    content.Write("script/Text.lua", "texts.HELLO = language\n");
    std::filesystem::create_directories(content.SaveFolder("Lang"));
    KX::Test::WriteWholeFile(content.SaveFolder("Lang") + "/registry.lua",
                             "KX.registry = { language = \"../../x\" }\n");
    KX::TestSupport::LogCapture log;
    Application application("script/Application.lua");
    ASSERT_TRUE(application.Init());
    EXPECT_EQ(log.Count("not one the game offers"), 1) << log.Text();
    EXPECT_EQ(log.Count("../../x"), 1) << log.Text();
    EXPECT_EQ(application.GetLuaState()->GetGlobals().Get("texts").Get("HELLO").ToString(), "en.lproj");
    EXPECT_EQ(application.GetSettings()->GetTable().Get("language").ToString(), "en");

    log.Clear();
    application.SetLanguage("../../x.lproj", true);
    EXPECT_EQ(log.Count("not one the game offers"), 1) << log.Text();
    EXPECT_EQ(application.GetSettings()->GetTable().Get("language").ToString(), "en");
    for (const auto& archive : application.GetArchives())
        EXPECT_EQ(archive->GetRoot().Bytes().find(".."), std::string::npos) << archive->GetRoot().c_str();
}

TEST(Application, TheNewestApplicationIsTheProcesssApplicationWhileItLives) {
    ContentFolder content;
    EXPECT_EQ(Application::GetMain(), nullptr);
    {
        Application application("script/Application.lua");
        EXPECT_EQ(Application::GetMain(), &application);
        EXPECT_EQ(MessageSender::GetApplicationSender(), &application);
    }
    EXPECT_EQ(Application::GetMain(), nullptr);
    EXPECT_EQ(MessageSender::GetApplicationSender(), nullptr);
}

// An application run from its script with one more component beside a
// resource manager whose list holds the one entry; the list is loaded.
std::unique_ptr<Application> StartWithResources(ContentFolder& content, const std::string& entry,
                                                const std::string& component) {
    content.Write("script/resources.lua", "resourceList = { " + entry + " }");
    content.WriteScript(component + R"(, { name = "ResourceManager", gameResources = "script/resources.lua" },)");
    auto application = std::make_unique<Application>("script/Application.lua");
    if (!application->DetermineWorkingDirectory("script/Application.lua")) return nullptr;
    application->InitScripting();
    if (!application->RunApplicationScript() || !application->GetResourceManager()) return nullptr;
    application->GetResourceManager()->LoadResourceLists();
    return application;
}

TEST(Application, EffectsFindTheirLibraryAmongTheResources) {
    ContentFolder content;
    const std::vector<uint8_t> effects = PyroParticles::PyroFileWriter::Write(PyroParticles::FileData());
    content.Write("effects/fx.pyro", std::string(effects.begin(), effects.end()));
    std::unique_ptr<Application> started =
        StartWithResources(content, "{ class = 'Pyro', id = 'fx', file = 'effects/fx.pyro', sections = 'effects' }",
                           R"({ name = "ParticleManager" })");
    ASSERT_TRUE(started);
    Application& application = *started;
    const std::shared_ptr<ParticleLibrary> library = application.GetResourceManager()->GetParticleLibrary("fx:effects");
    ASSERT_TRUE(library);

    LuaState& lua = *application.GetLuaState();
    SmartPtr<ParticleEffect> effect(new ParticleEffect(nullptr));
    effect->Setup(lua.DoString("return { library = 'fx', section = 'effects' }"));
    EXPECT_EQ(effect->GetLibrary(), library);
    effect->Setup(lua.DoString("return { library = 'nothing' }"));
    EXPECT_EQ(effect->GetLibrary(), nullptr);
}

TEST(Application, SoundsAskedForWithoutAnApplicationComeFromTheRunningOne) {
    ContentFolder content;
    const char* source = std::getenv("KX_SOURCE_DIR");
    content.Write("sounds/blip.ogg", KX::Test::ReadWholeFile(std::string(source ? source : ".") +
                                                             "/tests/engine/sound/fixtures/blip_mono.ogg"));
    std::unique_ptr<Application> started =
        StartWithResources(content, "{ class = 'Sound', id = 'blip', file = 'sounds/blip.ogg', sections = 'sound' }",
                           R"({ name = "SoundManager" })");
    ASSERT_TRUE(started);
    Application& application = *started;
    const std::shared_ptr<Sound> blip = application.GetResourceManager()->GetSound("blip:sound");
    ASSERT_TRUE(blip);

    // Sound steps, sound nodes and button clicks name no application.
    EXPECT_EQ(GetSoundResource(nullptr, "blip:sound"), blip);
    EXPECT_EQ(ModifierSound("blip:sound", 1.0f, 0.0f, 1.0f, 0).GetSound(), blip);
    EXPECT_EQ(GetSoundResource(nullptr, "missing:sound"), nullptr);
    application.Shutdown();
}

}  // namespace
}  // namespace KX
