// The Lua environment the application prepares before the command script
// runs: the engine table's functions, the data tables, the branding script,
// the content mounts, the engine's own scripts and the engine's classes; and
// the commands that reach the application as messages.

#include "engine/framework/Application.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/KeyboardMessageData.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/StringPairMessage.h"
#include "engine/io/FileSystem.h"
#include "engine/io/PlayerManager.h"
#include "engine/platform/DebugOutput.h"
#include "engine/platform/Shell.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

namespace {

// The globals that content scripts fill with descriptions, in this order.
const char* const kDataTables[] = {"texts", "setups", "scenes", "dialogs", "blueprints"};

utf8string FileNameOnly(const utf8string& path) { return GetFileName(NormalizePath(path)); }

utf8string FileNameOnlyWithoutExtension(const utf8string& path) { return GetFileBaseName(NormalizePath(path)); }

// One message of the left button or the pointer at a point in unit
// coordinates, as the window posts it: the button is held on the press
// and let go otherwise.
void PostPointer(MessageSender& sender, int type, float x, float y) {
    const int flags = type == eMsgMouseLeftDown ? MouseMessageData::kLeft : 0;
    sender.PostMessage(Message(type, std::make_shared<MouseMessageData>(x, y, flags, 0, 0)), GetPostMode(type));
}

// A left click: the pointer arrives, the button goes down, then up again.
void PostClick(MessageSender& sender, float x, float y) {
    for (const int type : {eMsgMouseMove, eMsgMouseLeftDown, eMsgMouseLeftUp}) PostPointer(sender, type, x, y);
}

// One step of a drag, which a click cannot make: the game must see the
// pointer held and moving over frames, so each step is its own call.
void PostPointerStep(MessageSender& sender, const utf8string& step, float x, float y) {
    const struct {
        const char* name;
        int type;
    } kSteps[] = {{"move", eMsgMouseMove}, {"press", eMsgMouseLeftDown}, {"release", eMsgMouseLeftUp}};
    for (const auto& known : kSteps) {
        if (step == known.name) {
            PostPointer(sender, known.type, x, y);
            return;
        }
    }
    KX_LOG_WARNING("KX.postPointer: \"%s\" is no pointer step (move, press or release); nothing is posted",
                   step.c_str());
}

// Typing posted as the window posts it: each character's key goes down, its
// character follows, the key comes up; a line break is the Enter key
// (key code 5), which types no character.
void PostTyping(MessageSender& sender, const utf8string& text) {
    constexpr KeyCode kEnterKey = 5;
    for (const char16_t unit : text.ToWide()) {
        const auto character = static_cast<int32_t>(unit);
        const bool enter = unit == u'\n' || unit == u'\r';
        const utf8string lower = CodePointToLower(static_cast<uint32_t>(character));
        const auto key = [&](int type) {
            sender.PostMessage(Message(type, std::make_shared<KeyboardMessageData>(enter ? 10 : character, lower,
                                                                                   enter ? kEnterKey : 0, false)),
                               GetPostMode(type));
        };
        key(eMsgKeyDown);
        if (!enter) key(eMsgChar);
        key(eMsgKeyUp);
    }
}

}  // namespace

LuaTableRef Application::GetLuaGlobal(const utf8string& name) {
    LuaState* state = m_LuaState.get();
    return LuaTableRef(state ? state->GetGlobals() : LuaVar(), LuaVar::FromString(state, name));
}

// The branding may also sit two folders up, beside the program's folders.
// Content names never leave the content folder, so that folder is mounted
// (behind everything mounted later) rather than named with "..".
// A release folder holds only the program and its pack: the pack's own copy
// then serves. It is mounted under the name the content mount gives it, so
// that mount later takes its place and the order of the archives is the same.
bool Application::MountBrandingFallback() {
    const std::string fallback = NormalizePath(kBrandingScriptFallback).Bytes();
    const std::string script = NormalizePath(kBrandingScript).Bytes();
    if (IsFile(utf8string(fallback)) && fallback.size() > script.size()) {
        const utf8string folder(fallback.substr(0, fallback.size() - script.size() - 1));
        if (AddArchive("branding", folder, utf8string(), false) && FileExists(utf8string(script))) return true;
    }
    return IsFile(kMainPack) && AddArchive(kMainPackMount, kMainPack, utf8string(), false) &&
           FileExists(utf8string(script));
}

void Application::InitScripting() {
    LuaState* state = m_LuaState.get();
    if (!state) {
        m_Running = false;
        return;
    }
    LuaVar engine = state->GetEngineTable();
    engine["getSavedDataDir"].BindFunction([this]() { return GetSavedDataDirectory(); });
    engine["exitApp"].BindFunction([this]() { Quit(); });
    engine["getFileNameOnly"].BindFunction(&FileNameOnly);
    engine["getFileNameOnlyWithoutExtension"].BindFunction(&FileNameOnlyWithoutExtension);
    engine["openInBrowser"].BindFunction(
        [this](const LuaVar& address) { ShellOpen(m_GameWindow.get(), address.ToString()); });
    engine["postClick"].BindFunction([this](float x, float y) { PostClick(*this, x, y); });
    engine["postPointer"].BindFunction(
        [this](const utf8string& step, float x, float y) { PostPointerStep(*this, step, x, y); });
    engine["postKeys"].BindFunction([this](const utf8string& text) { PostTyping(*this, text); });
    engine["savePlayer"].BindFunction([this]() {
        if (m_PlayerManager) m_PlayerManager->SavePlayers(true);
    });

    LuaVar globals = state->GetGlobals();
    for (const char* name : kDataTables) {
        if (!LuaVar(globals[name]).IsTable()) globals[name].AssignNewTable();
    }

    // The branding decides the save folder and the distribution switches
    // before any content is read, so it is looked for before anything is
    // mounted.
    const utf8string branding = NormalizePath(kBrandingScript);
    if (!FileExists(branding) && !MountBrandingFallback()) {
        // Said where the player sees it, as the missing content is: without
        // it the program would end silently, as if all were well.
        DebugPrint("Error: Couldn't find '%s'\n", kBrandingScript);
        KX_LOG_ERROR("Couldn't find '%s' beside the program, at '%s' or in '%s'; the game does not start",
                     kBrandingScript, kBrandingScriptFallback, kMainPack);
        m_Running = false;
        return;
    }
    state->DoFile(branding, 0.1f);
    // The store client (asked for by a boolean true `useSteam`) is the
    // game's to start: the engine does not know it.

    MountArchives();
    if (!FileExists(kCoreScript) && !DetermineWorkingDirectory(kCoreScript)) {
        m_Running = false;
        return;
    }
    state->DoFile(kCoreScript, 0.2f);
    state->NoteStockClassLookup();

    m_ObjectFactory = std::make_shared<ObjectFactory>(state);
    UpdateServices();
    RegisterFactories();

    state->DoFile("engine/sprites.lua", 0.3f);
    state->DoFile("engine/modifiers.lua", 0.4f);
    LuaObject::RegisterLuaClass(state);
}

void Application::HandleCommand(const StringPairMessage& command) {
    if (!m_SceneManager) return;
    const utf8string dialogName = command.Get("dialog");
    if (!dialogName.IsEmpty()) {
        auto scene = m_SceneManager->GetActiveScene();
        if (scene && !scene->FindDialog(dialogName) && AcceptsCommand(dialogName, command)) {
            auto dialog = scene->CreateDialog(dialogName);
            if (dialog) {
                SetCurrentLevel(&*dialog, command);
                scene->ShowDialog(dialog);
            }
        }
    }
    if (command.Get("action") == "quit") m_Running = false;
}

bool Application::AcceptsCommand(const utf8string&, const StringPairMessage&) { return true; }

void Application::SetCurrentLevel(Dialog*, const StringPairMessage&) {}

}  // namespace KX
