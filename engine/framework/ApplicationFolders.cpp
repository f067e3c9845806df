// Where the content lies, what is mounted in which order, where the player's
// data goes, and the operations that make the managers the command script asks
// for.

#include "engine/framework/Application.h"

#include "engine/core/Language.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/TaskManagerTimed.h"
#include "engine/io/DataManager.h"
#include "engine/io/FileSystem.h"
#include "engine/io/GameSettings.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/platform/CommandLine.h"
#include "engine/script/LuaState.h"

namespace KX {

utf8string Application::MaskProxyCredentials(const utf8string& proxy) {
    const std::string& text = proxy.Bytes();
    const size_t scheme = text.find("://");
    const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t hostEnd = text.find('/', hostStart);
    // Searching backwards from the first slash finds the last '@' before the path. So
    // "user:p@w@host" becomes "***@host", and an '@' in the path is not taken for the separator.
    const size_t at = text.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd);
    if (at == std::string::npos || at < hostStart) return proxy;
    return utf8string(text.substr(0, hostStart) + "***" + text.substr(at));
}

namespace {

// The value after the first "-proxy" among the program's arguments.
utf8string FindProxyArgument() {
    const KXVector<utf8string> arguments = GetCommandLineArguments();
    for (int i = 0; i < arguments.Count(); ++i) {
        // When "-proxy" is the last argument it has no value; the empty result means no override
        // to DetermineWorkingDirectory.
        if (arguments[i] == "-proxy") return i + 1 < arguments.Count() ? arguments[i + 1] : utf8string();
    }
    return utf8string();
}

}  // namespace

// Makes each candidate the current folder in turn, because a relative file name is looked up
// there. The folder the process started in is tried before the application's own, and is restored
// when neither holds the file.
bool Application::DetermineWorkingDirectory(const utf8string& fileName) {
    const utf8string proxy = FindProxyArgument();
    if (!proxy.IsEmpty()) {
        // Scripts need the full address to use the proxy; only the log line is masked.
        GetLuaGlobal("PROXY_OVERRIDE") = proxy;
        if (Log* log = KX::GetLog()) {
            log->SetLocation(__FILE__, "KX::Application::DetermineWorkingDirectory", __LINE__);
            log->WriteText(utf8string("Proxy override: ") + MaskProxyCredentials(proxy));
        }
    }
    const utf8string original = KX::GetWorkingDirectory();
    const utf8string candidates[] = {original, GetApplicationDirectory()};
    for (const utf8string& candidate : candidates) {
        m_WorkingDirectory = candidate;
        SetWorkingDirectory(candidate);
        if (IsFile(fileName)) return true;
    }
    SetWorkingDirectory(original);
    return false;
}

void Application::MountArchives() {
    const utf8string lang = GetLanguage();
    // An empty working folder keeps the paths relative instead of starting them at "/". With
    // "/game" and the language "de", "loc1" is "/game/de" and "loc2" is "/game/localization/de".
    const utf8string work = m_WorkingDirectory.IsEmpty() ? utf8string() : m_WorkingDirectory + "/";
    const utf8string localization = utf8string("localization/") + lang;
    struct Mount {
        const char* name;
        utf8string path;
        utf8string prefix;
        bool force;
    };
    // The rows are mounted from top to bottom, so their order is the mounting order. The main pack
    // goes in twice, the second time with the language's folder as prefix. The working folder and
    // the language must be settled before this runs.
    const Mount mounts[] = {
        {"work", m_WorkingDirectory, utf8string(), false},
        {"root_localization", localization, utf8string(), true},
        {"loc1", work + lang, utf8string(), false},
        {"loc2", work + localization, utf8string(), false},
        {kMainPackMount, utf8string(kMainPack), utf8string(), false},
        {"main_pkg_localization", utf8string(kMainPack), localization, false},
    };
    // A mount that cannot be made is skipped; the others still go in.
    for (const Mount& mount : mounts) AddArchive(mount.name, mount.path, mount.prefix, mount.force);
}

// Reads the Lua globals and creates the folder on each call, so the result can change once a
// script sets "saveDataAppend" or "saveDataLocalOnly". An empty result means that no base folder
// was found, and callers have to allow for it.
utf8string Application::GetSavedDataDirectory() {
    const bool localOnly = m_LuaState && LuaVar(GetLuaGlobal("saveDataLocalOnly")).ToBoolean();
    utf8string base = localOnly ? utf8string() : GetAppDataDirectory(true);
    if (base.IsEmpty()) base = GetAppDataDirectory(false);
    if (base.IsEmpty()) return utf8string();
    utf8string appendix("<studio>/Games/<game name>");
    if (m_LuaState) {
        const LuaVar append = GetLuaGlobal("saveDataAppend");
        if (append.IsString()) append.TryToString(appendix);
    }
    // The appendix goes in before the placeholders are expanded, because it may hold some itself,
    // as the default does with "<game name>".
    base.Replace("<game specific>", appendix);
    const utf8string folder = ExpandPathPlaceholders(base);
    CreateDirectoryPath(folder);
    return folder;
}

utf8string Application::GetPlatformName(const utf8string&) { return utf8string(); }

void Application::CreateTaskManager(const LuaVar& entry) {
    m_TaskManager = std::make_shared<TaskManagerTimed>();
    const LuaVar maxFps = entry.Get("maxFps");
    // A rate that is not a positive number keeps the default frame time.
    if (maxFps.ToBoolean()) m_TaskManager->SetMaxFps(TruncateToInt(maxFps.ToNumberOrZero()));
}

void Application::CreateDataManager(const LuaVar&) {
    m_DataManager = std::make_shared<DataManager>(m_ObjectFactory.get(), m_LuaState.get());
    UpdateServices();
}

void Application::CreatePlayerManager(const LuaVar&) {
    m_PlayerManager = std::make_shared<PlayerManager>(m_LuaState.get(), true);
    m_PlayerManager->LoadPlayers();
}

// The "sku" is set before CommandResourceManager adds and loads any list. Without a string there,
// SetSku is not called.
void Application::CreateResourceManager(const LuaVar& entry) {
    m_ResourceManager = std::make_shared<ResourceManager>(this);
    UpdateServices();
    const LuaVar sku = entry.Get("sku");
    utf8string name;
    if (sku.IsString() && sku.TryToString(name)) m_ResourceManager->SetSku(name);
}

// Only makes the object; CommandSettingsManager loads the stored values afterwards.
void Application::CreateGameSettings(const LuaVar&) { m_Settings = std::make_shared<GameSettings>(m_LuaState.get()); }

}  // namespace KX
