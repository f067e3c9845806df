#pragma once
// KX::Application: the one object that owns the engine for the whole run. The
// program's entry makes it with the name of the command script, calls Run and
// returns its result. Run finds the content, prepares the Lua interpreter,
// carries out the command script (which creates the managers, the window and
// the renderer), starts the frame tasks, runs the main loop until the running
// flag is cleared, saves, and tears the scenes down.
//
// The application is the engine's archive manager (every content mount is one
// of its archives) and its message hub. Its virtual operations are the seams
// where the game adds its own behaviour.
//
// The bodies are split by concern:
//   Application.cpp              - construction, Run, Init, the main loop, the
//                                  frame tasks, shutdown, the language switch;
//   ApplicationFolders.cpp       - the content search, the mounts, the save
//                                  folder, the managers' creating operations;
//   ApplicationScripting.cpp     - the Lua environment and the command message;
//   ApplicationRegistration.cpp  - the engine classes known to the factory;
//   ApplicationCommands.cpp      - the command script and its commands;
//   ApplicationDisplayCommands.cpp - the window, renderer, sound and particle
//                                  commands;
//   ApplicationTimedRun.cpp      - the timed, unattended run with its screenshot;
//   ApplicationWebLinks.cpp      - the links to the maker's site.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/MessageSender.h"
#include "engine/io/ArchiveManager.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaVar.h"

namespace KX {

class AbstractEpisodesConfig;
class AnimTree;
class CursorRequest;
class DataManager;
class Dialog;
class GameSettings;
class GameTree;
class GameWindowAbstract;
class InputHandler;
class InputLabel;
class Log;
class LuaState;
class ObjectFactory;
class ParticleManager;
class PlayerManager;
class Renderer;
class ResourceManager;
class Scene;
class SceneManager;
class SingleInstanceLock;
class SoundManager;
class StringPairMessage;
class TaskManagerTimed;
class TaskPurge;
class TaskRender;
class TaskTickUpdate;

class Application : public ArchiveManager, public MessageSender {
public:
    // The first file searched for and the script that configures the engine.
    static constexpr const char* kMainPack = "main.dat";
    // The name the main pack is mounted under.
    static constexpr const char* kMainPackMount = "main_pkg";
    static constexpr const char* kEnglishPack = "main_english.dat";
    static constexpr const char* kCoreScript = "engine/core.lua";
    static constexpr const char* kBrandingScript = "branding/branding.lua";
    static constexpr const char* kBrandingScriptFallback = "../../data/branding/branding.lua";
    // While the window is minimised or paused the loop only sleeps.
    static constexpr uint32_t kIdleSleepMs = 40;

    // Seeds the random generator, creates the Lua state (reading its scripts
    // through this archive manager) and becomes the application's message
    // sender, save folder and log folder.
    explicit Application(const utf8string& mainScriptName);
    // Only tests destroy an application: saves like Shutdown, hides the
    // scenes and releases the managers, the Lua state last.
    ~Application() override;

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application of the process (the newest one constructed and still
    // alive): how engine code that is handed no application reaches its
    // managers. Null before there is one; callers that may run earlier test.
    static Application* GetMain();
    // The application messages are sent from, when that sender is one (a
    // test may install another kind of sender); null otherwise.
    static Application* GetSenderApplication();
    // The main application's active scene: null without an application, a
    // scene manager or a shown scene.
    static Scene* GetMainActiveScene();

    // --- lifecycle (Application.cpp) ---
    virtual void OnPreRun(int argument);
    // Init, then the main loop and Shutdown while running, then Terminate.
    // The process's exit code: 0.
    virtual int Run();
    virtual bool Init();
    virtual void Terminate();
    virtual bool IsDebugBuild() const { return false; }
    virtual utf8string GetOnlineGameId() const { return utf8string(); }
    virtual void HandleBackButton() {}
    // Saves the players and the settings (with "shutdowncorrect" set).
    virtual void Shutdown();
    // Saves the players and the settings while the game goes on: a save in
    // the middle of play, so "shutdowncorrect" is left as it is.
    void SaveProgress();
    virtual void StartTasks();
    virtual void PostInit() {}
    virtual void MainLoop();
    virtual void OnTasksStarted() {}
    virtual void TearDown();

    // --- folders and content (ApplicationFolders.cpp) ---
    virtual utf8string GetSavedDataDirectory();
    virtual bool DetermineWorkingDirectory(const utf8string& fileName);
    virtual utf8string GetPlatformName(const utf8string& fileName);
    virtual void MountArchives();
    virtual void CreateTaskManager(const LuaVar& entry);
    virtual void CreateDataManager(const LuaVar& entry);
    virtual void CreatePlayerManager(const LuaVar& entry);
    virtual void CreateResourceManager(const LuaVar& entry);
    virtual void CreateGameSettings(const LuaVar& entry);

    // --- scripting (ApplicationScripting.cpp) ---
    virtual void InitScripting();
    virtual void HandleCommand(const StringPairMessage& command);
    virtual bool AcceptsCommand(const utf8string& dialogName, const StringPairMessage& command);
    virtual void SetCurrentLevel(Dialog* dialog, const StringPairMessage& command);

    // --- classes (ApplicationRegistration.cpp) ---
    virtual void RegisterFactories();

    // --- the command script (ApplicationCommands.cpp) ---
    // True when the script returned a table.
    virtual bool RunApplicationScript();
    virtual void ParseCommand(const LuaVar& entry);

    // Delivers to the listeners, then lays the tree out again after a resize
    // (519) and carries out commands (2307).
    void SendMessage(const Message& message, KXVector<iMessageListener*>* nullCollector) override;

    // --- links to the maker's site (ApplicationWebLinks.cpp) ---
    // The page of the given kind: the address the Lua global names, with
    // the installation's query parameters and "replace1", "replace2", ...
    // for the replacement texts.
    utf8string BuildSiteUrl(const utf8string& addressGlobal, const utf8string& pageKind, const utf8string& itemId,
                            const KXVector<utf8string>& replacements);
    // Opens that page in the browser; nothing (logged) when the global holds
    // no address. False when no browser was started for it.
    bool OpenInBrowser(const utf8string& addressGlobal, const utf8string& pageKind, const utf8string& itemId,
                       const KXVector<utf8string>& replacements);
    // Only logs: nothing is sent anywhere.
    virtual void SendToSite(int kind, const char* text);

    // --- small services ---
    void SetRunning(bool running) { m_Running = running; }
    // Ends the run; an unattended run that writes its last frame writes it
    // first, so a script that quits early still leaves its picture.
    void Quit();
    bool IsRunning() const { return m_Running; }
    void SetBuiltForSize(int width, int height);
    void SetFocusedInputLabel(InputLabel* label);
    void UnfocusInputLabel(InputLabel* label);
    InputLabel* GetFocusedInputLabel() const { return m_FocusedInputLabel; }
    // Switches the texts and the localised mounts; with save, stores the
    // choice and saves.
    void SetLanguage(const utf8string& language, bool save);
    // The global of that name in the application's Lua state.
    LuaTableRef GetLuaGlobal(const utf8string& name);
    std::shared_ptr<AbstractEpisodesConfig> GetEpisodesConfig() const { return m_EpisodesConfig; }
    void SetEpisodesConfig(std::shared_ptr<AbstractEpisodesConfig> config) { m_EpisodesConfig = std::move(config); }
    Log* GetLog() const;
    // Whether the executable lies in an editor build's folder.
    static bool IsEditorFolder(const utf8string& applicationDirectory);
    // A proxy address as the log shows it: a user name and password before
    // the host become "***".
    static utf8string MaskProxyCredentials(const utf8string& proxy);
    // The window's first size for content of width x height on a work area
    // whose usable size is maxWidth x maxHeight.
    static void FitInitialWindowSize(int& width, int& height, int maxWidth, int maxHeight);

    // --- accessors ---
    const std::shared_ptr<PlayerManager>& GetPlayerManager() const { return m_PlayerManager; }
    const std::shared_ptr<ObjectFactory>& GetObjectFactory() const { return m_ObjectFactory; }
    const std::shared_ptr<ResourceManager>& GetResourceManager() const { return m_ResourceManager; }
    const std::shared_ptr<TaskManagerTimed>& GetTaskManager() const { return m_TaskManager; }
    const std::shared_ptr<GameWindowAbstract>& GetGameWindow() const { return m_GameWindow; }
    const std::shared_ptr<InputHandler>& GetInputHandler() const { return m_InputHandler; }
    const std::shared_ptr<SoundManager>& GetSoundManager() const { return m_SoundManager; }
    const std::shared_ptr<GameSettings>& GetSettings() const { return m_Settings; }
    const std::shared_ptr<Renderer>& GetRenderer() const { return m_Renderer; }
    const std::shared_ptr<ParticleManager>& GetParticleManager() const { return m_ParticleManager; }
    const std::shared_ptr<SceneManager>& GetSceneManager() const { return m_SceneManager; }
    const std::shared_ptr<TaskRender>& GetRenderTask() const { return m_RenderTask; }
    const std::shared_ptr<TaskTickUpdate>& GetUpdateTask() const { return m_UpdateTask; }
    const std::shared_ptr<TaskPurge>& GetPurgeTask() const { return m_PurgeTask; }
    const std::shared_ptr<LuaState>& GetLuaState() const { return m_LuaState; }
    const std::shared_ptr<DataManager>& GetDataManager() const { return m_DataManager; }
    const std::shared_ptr<AnimTree>& GetAnimTree() const { return m_AnimTree; }
    const SmartPtr<GameTree>& GetTreeRoot() const { return m_TreeRoot; }
    const utf8string& GetWorkingDirectory() const { return m_WorkingDirectory; }
    const utf8string& GetMainScriptName() const { return m_MainScriptName; }
    const utf8string& GetApplicationName() const { return m_ApplicationName; }
    bool IsFullscreen() const { return m_Fullscreen; }
    int GetBuiltForWidth() const { return m_BuiltForWidth; }
    int GetBuiltForHeight() const { return m_BuiltForHeight; }
    // The request that is active from the window's creation to the end of the
    // command script; null where the cursor requests are not built.
    CursorRequest* GetStartupCursorRequest() const { return m_StartupCursorRequest.get(); }
    bool HoldsInstanceLock() const;

protected:
    // Ends the process at once with the code (a fatal start-up failure).
    [[noreturn]] virtual void EndProcess(int exitCode);
    // Gives the resource manager, the sound classes and the widgets the
    // managers made so far.
    void UpdateServices();

private:
    // The commands, one function each (ApplicationCommands*.cpp).
    void CommandApplication(const LuaVar& entry);
    void CommandCheckInstance(const LuaVar& entry);
    void CommandGameTree(const LuaVar& entry);
    void CommandAnimTree(const LuaVar& entry);
    void CommandRandom(const LuaVar& entry);
    void CommandInputHandler(const LuaVar& entry);
    void CommandSceneManager(const LuaVar& entry);
    void CommandSettingsManager(const LuaVar& entry);
    void CommandRunScripts(const LuaVar& entry);
    void CommandPlayerManager(const LuaVar& entry);
    void CommandActivateScene(const LuaVar& entry);
    void CommandTaskManager(const LuaVar& entry);
    void CommandLog(const LuaVar& entry);
    void CommandArchiveManager(const LuaVar& entry);
    void CommandLua(const LuaVar& entry);
    void CommandResourceManager(const LuaVar& entry);
    void CommandGameWindow(const LuaVar& entry);
    void CommandRenderer(const LuaVar& entry);
    void CommandSoundManager(const LuaVar& entry);
    void CommandParticleManager(const LuaVar& entry);
    void CommandEnterprise(const LuaVar& entry);
    void CommandPlayTest(const LuaVar& entry);
    void CommandIgnored(const LuaVar& entry);
    // Runs a configuration script chosen by memory size, then mounts the
    // archive list it defines.
    bool RunArchiveConfiguration(const LuaVar& entry);
    // Mounts the folder of the branding script's second place when the
    // script is there, else the main pack when it holds the script.
    bool MountBrandingFallback();
    // The factories that need an object the commands make (ApplicationRegistration.cpp).
    void RegisterTreeFactories();
    void RegisterSceneFactories();
    void RegisterRendererFactories();
    void RegisterSoundFactories();
    // The timed, unattended run (ApplicationTimedRun.cpp).
    void InstallTimedRun();

    using CommandFunction = void (Application::*)(const LuaVar& entry);
    struct CommandRow {
        const char* name;
        CommandFunction function;
    };
    static const CommandRow kCommands[];

    std::shared_ptr<PlayerManager> m_PlayerManager;
    std::shared_ptr<ObjectFactory> m_ObjectFactory;
    std::shared_ptr<ResourceManager> m_ResourceManager;
    std::shared_ptr<TaskManagerTimed> m_TaskManager;
    std::shared_ptr<GameWindowAbstract> m_GameWindow;
    std::shared_ptr<InputHandler> m_InputHandler;
    std::shared_ptr<SoundManager> m_SoundManager;
    std::shared_ptr<GameSettings> m_Settings;
    std::shared_ptr<Renderer> m_Renderer;
    std::shared_ptr<ParticleManager> m_ParticleManager;
    std::shared_ptr<SceneManager> m_SceneManager;
    std::shared_ptr<TaskRender> m_RenderTask;
    std::shared_ptr<TaskTickUpdate> m_UpdateTask;
    std::shared_ptr<TaskPurge> m_PurgeTask;
    std::shared_ptr<LuaState> m_LuaState;
    InputLabel* m_FocusedInputLabel = nullptr;
    std::shared_ptr<DataManager> m_DataManager;
    std::shared_ptr<AnimTree> m_AnimTree;
    SmartPtr<GameTree> m_TreeRoot;
    utf8string m_WorkingDirectory;
    std::shared_ptr<AbstractEpisodesConfig> m_EpisodesConfig;
    utf8string m_MainScriptName;
    utf8string m_ApplicationName{"<untitled>"};
    std::shared_ptr<CursorRequest> m_StartupCursorRequest;
    bool m_Fullscreen = true;
    bool m_Running = true;
    // Set by the unattended run while it still owes its last frame.
    std::function<void()> m_EndTimedRun;
    int m_BuiltForWidth = 0;
    int m_BuiltForHeight = 0;
    std::unique_ptr<SingleInstanceLock> m_InstanceLock;
    // The log the "Log" command made; the global log points at it.
    std::unique_ptr<Log> m_Log;
};

}  // namespace KX
