// The command script: a Lua chunk that returns a list of entries, each naming
// one command that configures the engine. The commands that make the
// managers of content, scripts and scenes live here; the window, the renderer,
// sound and particles in ApplicationDisplayCommands.cpp.

#include "engine/framework/Application.h"

#include "engine/core/Language.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/CursorRequest.h"
#include "engine/framework/GameTree.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/InputHandler.h"
#include "engine/framework/SceneManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/io/DataManager.h"
#include "engine/io/FileSystem.h"
#include "engine/io/GameSettings.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/math/Random.h"
#include "engine/platform/MessagePump.h"
#include "engine/platform/SingleInstance.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/Time.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

namespace {

// Writes an entry located in ParseCommand, as every command's messages are.
void WriteCommandLog(LogFlags flags, const utf8string& text) {
    // Without a log the text is dropped, so a command may report before any log has been set.
    if (Log* log = KX::GetLog()) {
        log->SetLocation(__FILE__, "KX::Application::ParseCommand", __LINE__);
        // The text goes in as an argument, not as the format, so a percent sign in a file or scene
        // name taken from the script is printed as it stands.
        log->Write(flags, "%s", text.c_str());
    }
}

// Worked out again on each call. In an editor build the application name gets a suffix, the
// instance lock and RunScripts are skipped, and the resource command reads "editorResources"
// instead of "gameResources".
bool IsEditorBuild() { return Application::IsEditorFolder(GetApplicationDirectory()); }

}  // namespace

// ParseCommand walks this table until it meets a null name, so a new command goes above the last
// row; without that row the search would run past the end.
const Application::CommandRow Application::kCommands[] = {
    {"Application", &Application::CommandApplication},
    {"CheckInstance", &Application::CommandCheckInstance},
    {"GameTree", &Application::CommandGameTree},
    {"AnimTree", &Application::CommandAnimTree},
    {"Random", &Application::CommandRandom},
    {"InputHandler", &Application::CommandInputHandler},
    {"SceneManager", &Application::CommandSceneManager},
    {"SettingsManager", &Application::CommandSettingsManager},
    {"RunScripts", &Application::CommandRunScripts},
    {"PlayerManager", &Application::CommandPlayerManager},
    {"activateScene", &Application::CommandActivateScene},
    {"TaskManager", &Application::CommandTaskManager},
    {"Log", &Application::CommandLog},
    {"ArchiveManager", &Application::CommandArchiveManager},
    {"Lua", &Application::CommandLua},
    {"ResourceManager", &Application::CommandResourceManager},
    {"GameWindow", &Application::CommandGameWindow},
    {"Renderer", &Application::CommandRenderer},
    {"SoundManager", &Application::CommandSoundManager},
    {"ParticleManager", &Application::CommandParticleManager},
    {"Enterprise", &Application::CommandEnterprise},
    {"PlayTest", &Application::CommandPlayTest},
    // Recognised, with no effect on this platform.
    {"AppStartCursor", &Application::CommandIgnored},
    {"DownloadManager", &Application::CommandIgnored},
    {"CheatManager", &Application::CommandIgnored},
    {"DebugMenu", &Application::CommandIgnored},
    {"ComponentMover", &Application::CommandIgnored},
    {"PhysicsManager", &Application::CommandIgnored},
    {"DataGatherer", &Application::CommandIgnored},
    {"Tracker", &Application::CommandIgnored},
    {nullptr, nullptr},
};

// Only the last two folders count, and part of a name is enough. "/home/editor/bin" ends in the
// parts "editor" and "bin", so the first test finds "editor" in the second to last and the answer
// is true.
bool Application::IsEditorFolder(const utf8string& applicationDirectory) {
    // The folder's parts between separators; on this platform '/' separates
    // them as the backslash does on the platform the layout comes from.
    utf8string path = applicationDirectory;
    path.Replace("\\", "/");
    KXVector<utf8string> parts;
    path.Split(parts, "/");
    // The test below reads the second to last part, which would be index -1 for a path of one
    // part.
    if (parts.Count() < 2) return false;
    return parts[parts.Count() - 2].Find("editor") >= 0 || parts[parts.Count() - 1].Find("Editor") >= 0;
}

// Runs the entries strictly in the order of the script's list, which matters because many commands
// take plain pointers to what earlier ones made. False means only that the script gave no table. A
// command that stops the application still ends in true, so a caller has to look at m_Running as
// well.
bool Application::RunApplicationScript() {
    LuaVar script = m_LuaState ? m_LuaState->DoFile(m_MainScriptName, 9999.0f) : LuaVar();
    if (!script.IsTable()) return false;
    for (LuaTableIterator it(script), end; it != end; it.Next()) {
        ParseCommand(it.Value());
        // The window stays responsive while the managers load.
        while (m_Running && PumpMessages()) {
        }
        // The command itself may have cleared m_Running, as CommandCheckInstance does when another
        // instance holds the lock and CommandRenderer does when initialization fails. The entries
        // after it are then not run, so no later command builds on the failed one.
        if (!m_Running) break;
    }
    // CommandGameWindow switches this request on once there is a window to show the cursor; it is
    // withdrawn here even when the loop stopped early.
    if (m_StartupCursorRequest) m_StartupCursorRequest->SetActive(false);
    return true;
}

// The name must match a row exactly, and the first match ends the search. An entry whose name has
// no row does nothing and leaves no message.
void Application::ParseCommand(const LuaVar& entry) {
    const utf8string name = entry.Get("name").ToString();
    for (const CommandRow* row = kCommands; row->name; ++row) {
        if (name == row->name) {
            (this->*row->function)(entry);
            return;
        }
    }
}

// The name set here goes into the lock file's name and into the log as it is made, so this entry
// has to come before CheckInstance and Log. The suffix keeps the editor's name apart from the
// game's.
void Application::CommandApplication(const LuaVar& entry) {
    m_ApplicationName = entry.Get("gameId").ToString();
    if (IsEditorBuild()) m_ApplicationName += "Editor";
    const LuaVar version = entry.Get("gameVersion");
    if (version.IsString()) GetLuaGlobal("gameVersion") = version;
}

// Keeps the lock object in m_InstanceLock only when it was acquired. If another instance holds it,
// m_Running is cleared, and RunApplicationScript stops after this entry.
void Application::CommandCheckInstance(const LuaVar&) {
    if (IsEditorBuild()) return;
    // One lock file per user and game: in the user's runtime folder, else in
    // the save folder, never in a folder that other users share.
    utf8string folder = SingleInstanceLock::GetRuntimeFolder();
    if (folder.IsEmpty()) folder = GetSavedDataDirectory();
    // The name comes from the script, so it is made fit for a file name first. A folder
    // "/run/user/1000" and the safe name "Quill" give "/run/user/1000/Quill.lock".
    utf8string fileName = MakeSafeFileName(m_ApplicationName, false);
    if (fileName.IsEmpty()) fileName = "game";
    // Without this test an empty folder would give "/game.lock", a file in the root directory.
    const utf8string path = folder.IsEmpty() ? utf8string() : folder + "/" + fileName + ".lock";
    m_InstanceLock = std::make_unique<SingleInstanceLock>();
    switch (m_InstanceLock->Acquire(path)) {
        case SingleInstanceLock::Result::Acquired: break;
        case SingleInstanceLock::Result::HeldByAnother:
            m_InstanceLock.reset();
            WriteCommandLog(
                LogFlag::Info,
                utf8string("Detected another instance. Switching active window to it and quitting myself. ") +
                    m_ApplicationName);
            m_Running = false;
            break;
        // Failing to take the lock does not stop the game: m_Running stays as it was and the
        // script goes on.
        case SingleInstanceLock::Result::Unavailable:
            m_InstanceLock.reset();
            KX_LOG_WARNING("The instance lock \"%s\" cannot be taken; a second instance would not be noticed.",
                           path.c_str());
            break;
    }
}

// Has to run before InputHandler and SceneManager, which are given the root as a plain pointer and
// would get null. The tooltip factory is bound to this root too, so it is registered only now.
void Application::CommandGameTree(const LuaVar&) {
    m_TreeRoot = SmartPtr<GameTree>(new GameTree(m_LuaState.get()));
    RegisterTreeFactories();
}

void Application::CommandAnimTree(const LuaVar&) {
    // Made by name through the factory that RegisterFactories filled. With no object factory, or
    // an object of another type, the cast gives an empty pointer, and that is what SetGlobal
    // receives.
    std::shared_ptr<BaseObject> object =
        m_ObjectFactory ? m_ObjectFactory->CreateSharedObject(utf8string("AnimTree")) : nullptr;
    m_AnimTree = std::dynamic_pointer_cast<AnimTree>(object);
    // The global tree roots its own modifiers and is KX.animTree for scripts.
    AnimTree::SetGlobal(m_AnimTree);
}

void Application::CommandRandom(const LuaVar& entry) {
    const LuaVar seed = entry.Get("seed");
    // A seed of {value = 42} gives the generator the same start on every run; a missing or false
    // seed uses the current time. A value that is not a number counts as 0.
    const uint64_t value =
        seed.ToBoolean() ? TruncateNumber<uint64_t>(seed.Get("value").ToNumberOrZero()) : GetTimeMs();
    Random::Seed(value);
}

// The window and the tree are passed as plain pointers at this moment, so the GameWindow and
// GameTree entries must come earlier in the script.
void Application::CommandInputHandler(const LuaVar&) {
    m_InputHandler = std::make_shared<InputHandler>(m_GameWindow.get(), m_TreeRoot.Get());
    UpdateServices();
}

// Belongs before GameWindow and SoundManager: those read the full screen choice and the volumes
// from m_Settings once, as they run, and would not see settings made later.
void Application::CommandSettingsManager(const LuaVar& entry) {
    CreateGameSettings(entry);
    if (!m_Settings) return;
    m_Settings->Load();
    if (m_LuaState) m_LuaState->GetEngineTable()["settings"] = m_Settings->GetTable();
    // The stored choice is the player's file: one the game does not offer
    // gives way to English here, once, before any folder is named after it.
    const utf8string stored = m_Settings->GetLanguage();
    // An empty language is not an error, since it only means that no choice is stored.
    if (!stored.IsEmpty() && !IsOfferedLanguage(stored)) {
        KX_LOG_ERROR("The stored language \"%s\" is not one the game offers; English is used", stored.c_str());
        m_Settings->GetTable()["language"] = OfferedLanguageKey(stored);
    }
    SetLanguage(GetLanguage(), false);
}

void Application::CommandRunScripts(const LuaVar&) {
    if (IsEditorBuild()) return;
    if (!m_ResourceManager) {
        KX_LOG_WARNING("RunScripts: there is no resource manager yet; the entry is skipped.");
        return;
    }
    m_ResourceManager->RunAutoRunScripts();
}

void Application::CommandPlayerManager(const LuaVar& entry) { CreatePlayerManager(entry); }

// Needs the SceneManager entry before it; otherwise the request is not kept for later, only
// reported.
void Application::CommandActivateScene(const LuaVar& entry) {
    const utf8string scene = entry.Get("scene").ToString();
    if (m_SceneManager) {
        m_SceneManager->GotoScene(scene, 0, 0);
        return;
    }
    KX_LOG_WARNING("activateScene: there is no scene manager; scene \"%s\" is not shown.", scene.c_str());
}

void Application::CommandTaskManager(const LuaVar& entry) { CreateTaskManager(entry); }

// Builds the flags from one priority bit and one target, then puts the new log in place of the
// current one.
void Application::CommandLog(const LuaVar& entry) {
    static const char* const kPriorities[] = {"info", "warning", "error", "critical", nullptr};
    LogFlags flags = 0;
    // The index in kPriorities becomes the bit: "warning" is index 1 and gives 1 << 1 = 2.
    // Reordering the names would therefore change the flags. A negative result, for a priority not
    // in the list, sets no bit.
    const int priority = entry.Get("priority").ToOption(kPriorities);
    if (priority >= 0) flags |= 1 << priority;
    const utf8string output = entry.Get("output").ToString();
    if (output == "screen")
        flags |= LogFlag::ToScreen;
    else if (output == "file")
        flags |= LogFlag::ToFile;
    else
        flags |= LogFlag::ToAll;
    auto log = std::make_unique<Log>(flags, entry.Get("name").ToString(), m_ApplicationName);
    // The log gets a function rather than a path, so the folder follows the Lua globals as they
    // stand when the log asks. The function captures this, so the application must still exist
    // whenever it is called.
    log->SetSavedDataDirectorySource([this] { return GetSavedDataDirectory(); });
    // The global pointer moves to the new log before the assignment below destroys the old one, so
    // GetLog does not return a destroyed object in between.
    SetLog(log.get());
    m_Log = std::move(log);
}

// Picks one script and runs it, then reads the global "archiveList", so the script has to run
// first. The single configuration is also the fallback when only one of the high and low files is
// valid. False means that no file was chosen; it says nothing about how the script went.
bool Application::RunArchiveConfiguration(const LuaVar& entry) {
    if (!m_LuaState) return false;
    const utf8string high = entry.Get("highConfiguration").ToString();
    const utf8string low = entry.Get("lowConfiguration").ToString();
    const utf8string single = entry.Get("configuration").ToString();
    utf8string chosen;
    if (!high.IsEmpty() && !low.IsEmpty() && m_LuaState->IsValidScriptFile(high) &&
        m_LuaState->IsValidScriptFile(low)) {
        // With no "lowMemoryBoundary" this stays 0, no total is below 0, and the high file is
        // chosen. With a boundary of 1000, a total of 999 takes the low file and 1000 the high
        // one.
        uint64_t boundary = 0;
        entry.TryGetUInt64("lowMemoryBoundary", boundary);
        chosen = GetTotalPhysicalMemory() < boundary ? low : high;
    } else if (!single.IsEmpty() && m_LuaState->IsValidScriptFile(single)) {
        chosen = single;
    } else {
        return false;
    }
    m_LuaState->DoFile(chosen, -1.0f);
    AddArchiveInfos(GetLuaGlobal("archiveList"));
    return true;
}

// Archives named in the entry itself are added before those of the configuration script.
void Application::CommandArchiveManager(const LuaVar& entry) {
    AddArchivesFromDescription(entry);
    if (!RunArchiveConfiguration(entry)) {
        if (Log* log = KX::GetLog()) log->Printf("DATA archiveManager");
    }
    AddListener(static_cast<ArchiveManager*>(this));
}

// The data manager is made before any script here runs. Text that these scripts define, such as
// GAME_TITLE, reaches the window title only if this entry comes before GameWindow.
void Application::CommandLua(const LuaVar& entry) {
    CreateDataManager(entry);
    if (m_LuaState) {
        if (FileExists("Personal.lua")) m_LuaState->DoFile("Personal.lua", 10000.0f);
        if (FileExists("script/Text.lua")) m_LuaState->DoFile("script/Text.lua", 10001.0f);
        int counter = 0;
        const LuaVar files = entry.Get("files");
        if (files.IsTable()) {
            for (LuaTableIterator it(files), end; it != end; it.Next()) {
                const LuaVar& file = it.Value();
                float priority = -1.0f;
                // Only the boolean false keeps a file out of the reloads.
                const LuaVar reloadable = file.Get("reloadable");
                // Only reloadable files move the counter. Of three files with the second marked
                // reloadable = false, the priorities are 10000, -1 and 10001.
                if (!(reloadable.IsBoolean() && !reloadable.ToBoolean())) {
                    ++counter;
                    priority = 9999.0f + static_cast<float>(counter);
                }
                const LuaVar prio = file.Get("prio");
                // An explicit number wins over both cases above, so a file with reloadable = false
                // and prio = 5 runs with 5.
                if (prio.IsNumber()) priority = static_cast<float>(prio.ToNumber());
                m_LuaState->DoFile(file.Get("file").ToString(), priority);
            }
        }
    }
    if (m_DataManager) AddListener(m_DataManager.get());
}

// Takes the first source that is valid: the high and low pair, then a single compiled file, then a
// plain resource list. If none is, the process ends with code 1, as the game has no resources to
// load.
void Application::CommandResourceManager(const LuaVar& entry) {
    CreateResourceManager(entry);
    const utf8string high = entry.Get("highCompiledFile").ToString();
    const utf8string low = entry.Get("lowCompiledFile").ToString();
    const utf8string compiled = entry.Get("compiledFile").ToString();
    const utf8string localized = entry.Get("localizedCompiledFile").ToString();
    const utf8string resources = entry.Get(IsEditorBuild() ? "editorResources" : "gameResources").ToString();
    // Without a Lua state no file counts as valid, so the command ends the process.
    const auto valid = [this](const utf8string& file) {
        return !file.IsEmpty() && m_LuaState && m_LuaState->IsValidScriptFile(file);
    };
    const auto add = [this](const utf8string& file) {
        if (m_ResourceManager) m_ResourceManager->AddResourceListFile(file);
    };
    const auto setVersion = [this](const char* version) { GetLuaGlobal("resourcesVersion") = version; };

    if (valid(high) && valid(low)) {
        uint64_t boundary = 0;
        entry.TryGetUInt64("lowMemoryBoundary", boundary);
        const bool lowMemory = GetTotalPhysicalMemory() < boundary;
        add(lowMemory ? low : high);
        setVersion(lowMemory ? "low" : "high");
    } else if (valid(compiled)) {
        add(compiled);
        setVersion("highNoMultiresolution");
        // The localized file goes in only beside a single compiled file, and after it; the high
        // and low pair does not use it.
        if (valid(localized)) add(localized);
    } else if (!resources.IsEmpty() && valid(resources)) {
        add(resources);
        setVersion("data");
    } else if (!resources.IsEmpty() && valid(GetPlatformName(resources) + "/" + resources)) {
        add(GetPlatformName(resources) + "/" + resources);
        setVersion("data");
    } else {
        WriteCommandLog(LogFlag::Error, utf8string("ResourceFile: ") + resources + " does not exist.");
        EndProcess(1);
    }

    if (m_ResourceManager) {
        // The files must all be added by now, and the section mapping is read only after the lists
        // are loaded.
        m_ResourceManager->LoadResourceLists();
        m_ResourceManager->ReadSectionsMapping();
    }
    // CommandRenderer resets once as the renderer starts; this repeats it after the lists are
    // loaded. It is skipped if the window or the renderer is not there yet.
    if (m_GameWindow && m_Renderer) m_Renderer->ResetRenderState();
    if (m_LuaState) {
        LuaState* state = m_LuaState.get();
        // The function reads the global at each call, so scripts see later changes to it. It holds
        // the state as a plain pointer and is stored in that state's own table. A value that is
        // neither string nor number comes back as an empty string.
        m_LuaState->GetEngineTable()["getBundleQuality"].BindFunction([state]() {
            const LuaVar version = LuaVar(state->GetGlobals()["resourcesVersion"]);
            return version.IsString() || version.IsNumber() ? version.ToString() : utf8string();
        });
    }
}

// Takes what the GameTree, AnimTree and Lua entries made, so it must follow them. The scene
// factory is bound to the new manager and can be registered only afterwards.
void Application::CommandSceneManager(const LuaVar&) {
    m_SceneManager = std::make_shared<SceneManager>(m_TreeRoot.Get(), m_AnimTree, m_LuaState.get(), m_DataManager.get(),
                                                    m_ObjectFactory.get());
    RegisterSceneFactories();
}

void Application::CommandEnterprise(const LuaVar&) { GetLuaGlobal("doEnterprise") = true; }

void Application::CommandPlayTest(const LuaVar&) { GetLuaGlobal("doPlaytest") = true; }

void Application::CommandIgnored(const LuaVar&) {}

}  // namespace KX
