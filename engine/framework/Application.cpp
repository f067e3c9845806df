/*
 * Carries the engine through one run: it finds the content, runs the command script, starts the
 * frame tasks, loops, saves and tears the scenes down. Control goes from Run through Init to
 * MainLoop, and m_Running is the shared flag: once it is false, the remaining start-up steps and
 * the loop are passed over. The managers are optional and appear while the command script runs, so
 * the code tests for them before use. UpdateServices hands those made so far to the sound, widget
 * and resource code, and has to be called again after a manager is created. The destructor
 * withdraws the global callbacks before it releases the managers.
 */
#include "engine/framework/Application.h"

#include <cstdlib>

#include "engine/core/Language.h"
#include "engine/core/LocalizedText.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/CursorRequest.h"
#include "engine/framework/GameTree.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/InputHandler.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/StringPairMessage.h"
#include "engine/framework/TaskManagerTimed.h"
#include "engine/framework/TaskPurge.h"
#include "engine/framework/TaskRender.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/graphics/Renderer.h"
#include "engine/io/ArchiveScriptReader.h"
#include "engine/io/DataManager.h"
#include "engine/io/FileSystem.h"
#include "engine/io/GameSettings.h"
#include "engine/io/OpenDataFile.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/SaveFolder.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleManager.h"
#include "engine/platform/DebugOutput.h"
#include "engine/platform/MessagePump.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/platform/SingleInstance.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/TerminationSignals.h"
#include "engine/platform/Time.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/InputLabel.h"
#include "engine/widgets/WidgetServices.h"

namespace KX {

namespace {
// Not owned. The constructor sets it before it creates the Lua state, so whatever runs during the
// rest of construction can already reach the application through GetMain.
Application* g_mainApplication = nullptr;
}  // namespace

Application* Application::GetMain() { return g_mainApplication; }

Scene* Application::GetMainActiveScene() {
    Application* application = GetMain();
    SceneManager* scenes = application ? application->GetSceneManager().get() : nullptr;
    return scenes ? scenes->GetActiveScene().Get() : nullptr;
}

Application* Application::GetSenderApplication() {
    return dynamic_cast<Application*>(MessageSender::GetApplicationSender());
}

Application::Application(const utf8string& mainScriptName) : m_MainScriptName(mainScriptName) {
    g_mainApplication = this;
    MessageSender::SetApplicationSender(this);
    std::srand(static_cast<unsigned>(GetTimeMs()));
    m_LuaState = std::make_shared<LuaState>(this);
    ArchiveScriptReader::Install(*m_LuaState, *this);
    m_StartupCursorRequest = std::make_shared<CursorRequest>(5);
    // Whatever the engine saves goes below the folder this application names.
    SaveFolder::SetSource([this] { return GetSavedDataDirectory(); });
    // Both sources read the members when they are called, not now: at this point the name is still
    // "<untitled>" and there are no settings. Until settings exist, the language source answers
    // with an empty string.
    SetPathApplicationNameSource([this] { return m_ApplicationName; });
    SetLanguageSettingSource([this] { return m_Settings ? m_Settings->GetLanguage() : utf8string(); });
    // No manager exists yet, so the manager lookups installed here answer with null or false for
    // now.
    UpdateServices();
}

Application::~Application() {
    // Saving comes first, while the player manager and the settings are still alive. Run has
    // already saved if its loop ended normally; the second save then covers anything changed
    // since. The qualified name states what a destructor does anyway: an override in a derived
    // class is not reached.
    Application::Shutdown();
    if (m_SceneManager) m_SceneManager->HideActiveScene();
    // Released only after the saving above, so a second instance that waits for the lock does not
    // start while this one is still writing.
    m_InstanceLock.reset();
    // The installed callbacks capture this object or read its members. Empty ones replace them
    // before the members go, otherwise a later call would reach a destroyed application.
    SetSoundServices(SoundServices());
    SetWidgetServices(WidgetServices());
    ParticleEffect::SetLibraryFinder(nullptr);
    SaveFolder::SetSource(nullptr);
    SetPathApplicationNameSource(nullptr);
    SetLanguageSettingSource(nullptr);
    // The members go in the reverse order of their declaration, except the
    // Lua state: everything else may still hold Lua values, so it goes last.
    m_StartupCursorRequest.reset();
    CursorRequest::SetSink(nullptr);
    m_EpisodesConfig.reset();
    m_TreeRoot = nullptr;
    m_AnimTree.reset();
    m_DataManager.reset();
    m_FocusedInputLabel = nullptr;
    m_PurgeTask.reset();
    m_UpdateTask.reset();
    m_RenderTask.reset();
    m_SceneManager.reset();
    m_ParticleManager.reset();
    m_Renderer.reset();
    m_Settings.reset();
    m_SoundManager.reset();
    m_InputHandler.reset();
    m_TaskManager.reset();
    m_GameWindow.reset();
    m_ResourceManager.reset();
    m_ObjectFactory.reset();
    m_PlayerManager.reset();
    // The global log is cleared only if it still points at this application's own log; a log
    // installed by someone else stays. This must come before the reset below, which would leave
    // the global pointer dangling.
    if (GetLog() == m_Log.get() && m_Log) SetLog(nullptr);
    m_Log.reset();
    m_LuaState.reset();
    // With two applications A and then B constructed, destroying A leaves GetMain returning B,
    // because the pointer no longer equals A.
    if (g_mainApplication == this) g_mainApplication = nullptr;
}

void Application::OnPreRun(int) {}

int Application::Run() {
    KeepFreedMemoryForReuse();
    Init();
    InstallTimedRun();
    // After a failed Init the loop and the save are both skipped, so a run that never started does
    // not mark its settings with "shutdowncorrect". Terminate still runs, and the exit code is 0
    // either way.
    if (m_Running) {
        CatchTerminationSignals();
        MainLoop();
        Shutdown();
    }
    Terminate();
    return 0;
}

// Tries the names in order and stops at the first one DetermineWorkingDirectory accepts, so the
// main pack wins over the English pack, then the command script, then the core script. The Lua
// environment is prepared even when nothing was found; the later steps each need m_Running, which
// any step before them may clear. The result of the command script itself is not used.
bool Application::Init() {
    const utf8string searched[] = {utf8string(kMainPack), utf8string(kEnglishPack), m_MainScriptName,
                                   utf8string(kCoreScript)};
    bool found = false;
    for (const utf8string& name : searched) {
        if (DetermineWorkingDirectory(name)) {
            found = true;
            break;
        }
    }
    if (!found) {
        DebugPrint("Error: Couldn't find '%s' nor 'main.dat'\n", m_MainScriptName.c_str());
        m_Running = false;
    }
    InitScripting();
    if (m_Running) RunApplicationScript();
    if (m_Running) StartTasks();
    if (m_Running) PostInit();
    return m_Running;
}

void Application::Terminate() { TearDown(); }

void Application::MainLoop() {
    while (m_Running) {
        if (TakeTerminationRequest()) {
            KX_LOG_INFO("Asked to end from outside: the game quits as the player would");
            m_Running = false;
            break;
        }
        // A true result starts the pass again, so m_Running and the termination request are tested
        // before the next frame. A message that ends the game is thus not followed by another
        // step.
        if (PumpMessages()) continue;
        // Without a task manager there is nothing to step: the loop then only
        // keeps the window's events flowing.
        if (!m_GameWindow || m_GameWindow->IsMinimized() || m_GameWindow->IsPaused() || !m_TaskManager) {
            // Sleeping 40 ms a pass limits the idle loop to about 25 passes a second instead of
            // keeping a processor core busy.
            SleepMs(kIdleSleepMs);
            continue;
        }
        m_TaskManager->Step();
    }
}

// Tasks are added in the order scene manager, input, update, render, sound, purge, players. Must
// run after the command script, since a manager that is missing here gets neither a task nor a
// listener entry. OnTasksStarted comes last, when all of this is in place.
void Application::StartTasks() {
    const auto addTask = [this](const std::shared_ptr<iTask>& task) {
        if (m_TaskManager && task) m_TaskManager->AddTask(task);
    };
    if (m_SceneManager) {
        addTask(m_SceneManager);
        AddListener(m_SceneManager.get());
    }
    if (m_InputHandler) {
        addTask(m_InputHandler);
        AddListener(m_InputHandler.get());
    }
    m_UpdateTask = std::make_shared<TaskTickUpdate>(SmartPtr<GameNode>(m_TreeRoot.Get()), m_AnimTree);
    addTask(m_UpdateTask);
    if (m_Renderer) {
        m_RenderTask = std::make_shared<TaskRender>(SmartPtr<GameNode>(m_TreeRoot.Get()), m_Renderer.get());
        addTask(m_RenderTask);
    }
    if (m_SoundManager) {
        addTask(m_SoundManager);
        AddListener(m_SoundManager.get());
    }
    if (m_TaskManager) {
        // The renderer goes in as a raw pointer, so the task does not keep it alive, and it is
        // null in a run without a renderer.
        m_PurgeTask = std::make_shared<TaskPurge>(SmartPtr<GameNode>(m_TreeRoot.Get()), m_AnimTree, m_Renderer.get());
        addTask(m_PurgeTask);
        if (m_PlayerManager) addTask(m_PlayerManager);
    }
    // Only a renderer whose class also implements iMessageListener is registered; for others, and
    // for no renderer, the cast gives null.
    if (auto* listener = dynamic_cast<iMessageListener*>(m_Renderer.get())) AddListener(listener);
    if (m_Settings) AddListener(m_Settings.get());
    if (m_ResourceManager) AddListener(m_ResourceManager.get());
    if (m_SoundManager && m_Settings) {
        m_SoundManager->SetMusicVolume(static_cast<float>(m_Settings->GetMusicVolume()));
        m_SoundManager->SetSoundVolume(static_cast<float>(m_Settings->GetSoundVolume()));
    }
    if (m_LuaState) {
        LuaVar engine = m_LuaState->GetEngineTable();
        if (m_DataManager) {
            // The Lua state outlives the data manager in the destructor, so the functions bound
            // below hold it weakly. Once it is gone, getText returns an empty string and hasText
            // returns false; a shared pointer would keep the manager alive inside Lua.
            std::weak_ptr<DataManager> data = m_DataManager;
            engine["getText"].BindFunction([data](const utf8string& id) {
                auto manager = data.lock();
                return manager ? manager->GetText(id) : utf8string();
            });
            engine["hasText"].BindFunction([data](const utf8string& id) {
                auto manager = data.lock();
                return manager ? manager->HasText(id) : false;
            });
        }
        RegisterToNumberString(m_LuaState.get());
        engine["computerName"] = GetComputerName();
    }
    OnTasksStarted();
}

void Application::Shutdown() {
    if (m_PlayerManager) m_PlayerManager->SavePlayers(true);
    if (m_Settings) {
        LuaVar table = m_Settings->GetTable();
        // Set before Save so that the written settings carry the flag. SaveProgress leaves this
        // step out.
        table["shutdowncorrect"] = true;
        m_Settings->Save();
    }
}

void Application::SaveProgress() {
    if (m_PlayerManager) m_PlayerManager->SavePlayers(true);
    if (m_Settings) m_Settings->Save();
}

void Application::TearDown() {
    if (m_SceneManager) m_SceneManager->HideActiveScene();
}

// An empty language means the current one, which reloads its texts. With the key "de" and the
// working directory "/game", the folders are "/game/de.lproj" and "/game/localization/de.lproj";
// without a working directory the paths stay relative. The mounts must precede the scripts,
// because Lua reads its files through this archive manager.
void Application::SetLanguage(const utf8string& language, bool save) {
    const utf8string requested = language.IsEmpty() ? GetLanguage() : language;
    // The folders below are named after the key: one the game does not offer
    // (a settings file is the player's to edit) could lead anywhere.
    const utf8string key = OfferedLanguageKey(requested);
    if (!IsOfferedLanguage(requested))
        KX_LOG_ERROR("The language \"%s\" is not one the game offers; \"%s\" is used", requested.c_str(), key.c_str());
    const utf8string code = key + ".lproj";
    if (m_LuaState) {
        LuaVar globals = m_LuaState->GetGlobals();
        globals["language"] = code;
        // The table starts out new, so entries of the previous language do not remain beside those
        // of the new one.
        globals["texts"].AssignNil();
        globals["texts"].AssignNewTable();
    }
    const utf8string base = m_WorkingDirectory.IsEmpty() ? utf8string() : m_WorkingDirectory + "/";
    // Forced: a language without folders of its own must still take the
    // previous language's folders out of the search.
    AddArchive("loc1", base + code, utf8string(), true);
    AddArchive("loc2", base + "localization/" + code, utf8string(), true);
    AddArchive("main_pkg1", base + kMainPack, code);
    AddArchive("main_pkg2", base + kMainPack, utf8string("localization/") + code);
    if (m_LuaState) {
        m_LuaState->DoFile("script/Text.lua", 9999.0f);
        m_LuaState->DoFile("script/Credits.lua", 9999.0f);
        LuaVar globals = m_LuaState->GetGlobals();
        LuaVar copyright = globals.Get("TEXT_COPYRIGHT");
        if (copyright.ToBoolean()) globals["texts"]["TEXT_COPYRIGHT"] = copyright;
    }
    if (save) {
        // Stores the checked key, not the requested text, so a language the game does not offer is
        // not written back.
        if (m_Settings) m_Settings->GetTable()["language"] = key;
        // A switch in the middle of play: the crash guard stays as it is.
        SaveProgress();
    }
}

void Application::SetBuiltForSize(int width, int height) {
    m_BuiltForWidth = width;
    m_BuiltForHeight = height;
    // The size is kept in the members even when there is no window yet to receive it.
    if (m_GameWindow) m_GameWindow->SetBuiltForSize(width, height);
}

// Takes the focus away from the previous label and records the new one, which may be null; the new
// label is not called here. The pointer is not owned, so a label has to be unfocused before it is
// destroyed, or the next change would call into freed memory.
void Application::SetFocusedInputLabel(InputLabel* label) {
    if (label == m_FocusedInputLabel) return;
    if (InputLabel* previous = m_FocusedInputLabel) {
        // Cleared before the call, so that if the label answers by calling UnfocusInputLabel, that
        // call finds it no longer focused and returns instead of recursing.
        m_FocusedInputLabel = nullptr;
        previous->SetFocused(false);
    }
    m_FocusedInputLabel = label;
}

void Application::UnfocusInputLabel(InputLabel* label) {
    if (!label || label != m_FocusedInputLabel) return;
    m_FocusedInputLabel = nullptr;
    label->SetFocused(false);
}

// Listeners come first, so the layout and the command handling below see whatever state the
// listeners have left behind. A command message without StringPairMessage data reaches the
// listeners but runs no command.
void Application::SendMessage(const Message& message, KXVector<iMessageListener*>* nullCollector) {
    MessageSender::SendMessage(message, nullCollector);
    if (message.type == eMsgWindowResized) {
        if (m_TreeRoot) {
            GameNode::VisitTree(m_TreeRoot.Get(), [](GameNode* node) {
                node->Layout();
                return eTraverseContinue;
            });
        }
    } else if (message.type == eMsgCommand) {
        if (std::shared_ptr<StringPairMessage> command = message.GetData<StringPairMessage>()) HandleCommand(*command);
    }
}

// The namespace is required: an unqualified GetLog would name this method and recurse without end.
Log* Application::GetLog() const { return KX::GetLog(); }

bool Application::HoldsInstanceLock() const { return m_InstanceLock && m_InstanceLock->IsHeld(); }

// std::exit does not unwind the stack, so an application held in a local variable is not destroyed
// and its saving in the destructor does not take place.
void Application::EndProcess(int exitCode) { std::exit(exitCode); }

// Most callbacks look the managers up when called and so follow later changes. The raw pointers
// given to the widgets and the resource manager, and the weak pointer in the library finder, are
// fixed at the time of this call; they go stale if a manager is made or replaced without calling
// this again.
void Application::UpdateServices() {
    SoundServices sound;
    sound.getSoundManager = [](Application* application) {
        return application ? application->m_SoundManager.get() : nullptr;
    };
    sound.getSound = [](Application* application, const utf8string& name) -> std::shared_ptr<Sound> {
        // Sound steps, sound nodes and button clicks look sounds up by name
        // alone: they come from the running application.
        if (!application) application = GetMain();
        if (!application || !application->m_ResourceManager) return nullptr;
        return application->m_ResourceManager->GetSound(name);
    };
    sound.openDataFile = [](Application* application, const utf8string& name) {
        return OpenDataFile(application, name);
    };
    sound.isWindowActive = [](Application* application) {
        const GameWindowAbstract* window = application ? application->m_GameWindow.get() : nullptr;
        return window && window->IsActive() && !window->IsMinimized();
    };
    sound.getUnitWidth = [](Application* application) {
        // A width of 0 means there is no application or no window, so a caller that divides by it
        // has to test first.
        const GameWindowAbstract* window = application ? application->m_GameWindow.get() : nullptr;
        return window ? window->GetUnitWidth() : 0.0f;
    };
    SetSoundServices(sound);

    WidgetServices widgets;
    widgets.getFont = [this](const utf8string& name, float size) -> std::shared_ptr<Font> {
        return m_ResourceManager ? m_ResourceManager->GetFont(name, size) : nullptr;
    };
    widgets.getImage = [this](const utf8string& name) -> std::shared_ptr<Image> {
        return m_ResourceManager ? m_ResourceManager->GetImage(name) : nullptr;
    };
    widgets.getMask = [this](const utf8string& name) -> std::shared_ptr<Mask> {
        return m_ResourceManager ? m_ResourceManager->GetMask(name) : nullptr;
    };
    widgets.resourceExists = [this](const utf8string& name, const utf8string& section) {
        return m_ResourceManager && m_ResourceManager->ResourceExists(name, section);
    };
    widgets.isLayerResource = [this](const utf8string& name) {
        return m_ResourceManager && m_ResourceManager->IsLayerResource(name);
    };
    widgets.dataManager = m_DataManager.get();
    widgets.inputHandler = m_InputHandler.get();
    SetWidgetServices(widgets);

    // Effect descriptions name their library ("library=...") by resource name.
    // The finder holds the resource manager weakly: it finds nothing once
    // the manager is gone.
    std::weak_ptr<ResourceManager> resources = m_ResourceManager;
    ParticleEffect::SetLibraryFinder([resources](const utf8string& name) -> std::shared_ptr<ParticleLibrary> {
        const std::shared_ptr<ResourceManager> manager = resources.lock();
        return manager ? manager->GetParticleLibrary(name) : nullptr;
    });

    if (m_ResourceManager) {
        ResourceServices& services = m_ResourceManager->GetServices();
        services.archives = this;
        services.luaState = m_LuaState.get();
        services.objectFactory = m_ObjectFactory.get();
        services.renderer = m_Renderer.get();
        services.soundManager = m_SoundManager.get();
        services.particleManager = m_ParticleManager;
        services.workingDirectory = m_WorkingDirectory;
        services.setBuiltForSize = [this](int width, int height) { SetBuiltForSize(width, height); };
    }
}

}  // namespace KX
