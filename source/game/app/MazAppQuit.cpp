// The game's way out and back: the quit request with its question, the back
// key's meaning on every screen, and the small Lua functions the game adds to
// the engine table.

#include "source/game/app/MazApp.h"

#include "engine/core/Log.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/platform/Time.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"
#include "source/dialogs/YesNoDialog.h"
#include "source/game/app/SteamAPI.h"
#include "source/scenes/SplashScene.h"

namespace {

// Used both to create the question and to find it again. If the two differed, a repeated request
// would open a second question instead of reaching the deadline test.
constexpr const char* kQuitQuestion = "QUESTION_QUIT";

// The names of the buttons a player presses to go back or to close.
constexpr const char* kBackButtonNames[] = {
    "menu",      "exit",      "close",           "back",          "map",         "button_close", "button_not_now",
    "button_ok", "OK_Button", "close_neighbors", "close_friends", "close_login",
};

// Compares whole names, so a button called "close_shop" would need its own entry although "close"
// is listed.
bool IsBackButtonName(const KX::utf8string& name) {
    for (const char* candidate : kBackButtonNames)
        if (name == candidate) return true;
    return false;
}

// Dialogs on the map that the back key closes, first found first.
constexpr const char* kMapDialogsClosedByBack[] = {"player_select", "new_player", "languageDialog"};

// A folder given by a script stays inside the mounted content.
bool IsContentFolder(const KX::utf8string& folder) {
    // Refuses a leading slash or backslash and any path part that is exactly "..". For example
    // "levels/../save" splits into "levels" and "..", and is refused at the second part, while
    // "levels/..a" passes.
    const std::string& text = folder.Bytes();
    if (!text.empty() && (text[0] == '/' || text[0] == '\\')) return false;
    size_t start = 0;
    // The comparison includes the size itself, so an empty text or one ending in a slash yields
    // one last empty part and then leaves through the break.
    while (start <= text.size()) {
        const size_t end = text.find_first_of("/\\", start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

// Gives "s1.lua" for "levels/s1.lua"; a path without a separator comes back whole, and one ending
// in a separator gives an empty name.
KX::utf8string FileNameOf(const KX::utf8string& path) {
    const size_t slash = path.Bytes().find_last_of("/\\");
    return slash == std::string::npos ? path : KX::utf8string(path.Bytes().substr(slash + 1));
}

}  // namespace

void MazApp::ShutDownStoreWhenUsed() {
    // Reads the global anew with the same test as InitScripting, so start and shut-down of the
    // store match as long as scripts leave useSteam unchanged.
    if (AsksForSteam(GetLuaGlobal("useSteam"))) SteamAPI_Shutdown();
}

void MazApp::ShowQuitMessage() {
    const std::shared_ptr<KX::SceneManager>& scenes = GetSceneManager();
    const KX::SmartPtr<KX::Scene> active = scenes ? scenes->GetActiveScene() : KX::SmartPtr<KX::Scene>();
    // With no scene to ask in, and during the splash, leaving needs no answer.
    if (!active || dynamic_cast<SplashScene*>(active.Get())) {
        ShutDownStoreWhenUsed();
        Quit();
        return;
    }
    if (const KX::SmartPtr<KX::Dialog> open = active->FindDialog(kQuitQuestion)) {
        // Asked again long enough after asking: the player means it.
        if (m_QuitConfirmDeadline != 0 && m_QuitConfirmDeadline < KX::GetTimeMs()) {
            active->RemoveDialog(open);
            ShutDownStoreWhenUsed();
            Quit();
        }
        return;
    }
    m_QuitConfirmDeadline = KX::GetTimeMs() + kQuitConfirmMs;
    const KX::SmartPtr<YesNoDialog> question =
        YesNoDialog::Create(kQuitQuestion, kQuitQuestion, "QUIT_HEADER", "yes_no", active.Get(), false);
    if (!question) {
        KX_LOG_ERROR("There is no question dialog \"yes_no\" to ask whether to quit; quitting");
        Quit();
        return;
    }
    // Bound before the dialog is shown, so the button has its handler by the time it can be
    // pressed. The handler captures the application, which must therefore outlive the question.
    if (KX::Button* yes = question->GetYesButton()) yes->GetClickHandler().BindFunction([this]() { Quit(); });
    active->ShowDialog(KX::SmartPtr<KX::Dialog>(question.Get()));
}

void MazApp::HandleBackButton() {
    const std::shared_ptr<KX::SceneManager>& scenes = GetSceneManager();
    const KX::SmartPtr<KX::Scene> active = scenes ? scenes->GetActiveScene() : KX::SmartPtr<KX::Scene>();
    if (!active || !active->IsVisible() || active->IsObsolete()) return;
    // Held until the end: pressing a button may close any of them.
    const KX::KXVector<KX::SmartPtr<KX::Dialog>> dialogs = active->GetDialogs();
    // While a dialog with either spelling in its name is open, the key is ignored altogether.
    for (const KX::SmartPtr<KX::Dialog>& dialog : dialogs)
        if (dialog && (dialog->GetName().Find("MINIGAME") >= 0 || dialog->GetName().Find("minigame") >= 0)) return;

    try {
        KX::KXVector<KX::Button*> candidates;
        KX::GameNode::VisitTree(active.Get(), [&candidates](KX::GameNode* node) {
            auto* button = dynamic_cast<KX::Button*>(node);
            if (button && !button->IsObsolete() && button->IsVisible() && IsBackButtonName(button->GetName()))
                candidates.PushBack(button);
            // The walk never stops early, because the choice below needs the last match in
            // visiting order, not the first.
            return KX::eTraverseContinue;
        });
        if (candidates.IsEmpty()) return;

        // The map counts as active when its overlay is there without the main menu. One press
        // closes at most one of the listed dialogs; with none of them open it asks whether to
        // quit. If that question is already open, control falls through to the ordinary button
        // press below.
        if (active->HasDialog("MapOverlay") && !active->HasDialog("main_menu")) {
            for (const char* name : kMapDialogsClosedByBack)
                if (const KX::SmartPtr<KX::Dialog> dialog = active->FindDialog(name)) {
                    active->CloseDialog(dialog);
                    return;
                }
            if (!active->HasDialog(kQuitQuestion)) {
                ShowQuitMessage();
                return;
            }
        }
        if (active->HasDialog("levelDone")) return;
        // Held by a smart pointer because the click may close the dialog that owns the button.
        const KX::SmartPtr<KX::GameNode> pressed(candidates[candidates.Count() - 1]);
        if (KX::Log* log = KX::GetLog()) {
            log->SetLocation(__FILE__, "MazApp::HandleBackButton", __LINE__);
            log->Printf("Button %s clicked", pressed->GetPathName().c_str());
        }
        static_cast<KX::Button*>(pressed.Get())->Click();
    } catch (...) {
        // An exception of whatever type ends here with a log line; that key press is dropped and
        // the game goes on.
        if (KX::Log* log = KX::GetLog()) {
            log->SetLocation(__FILE__, "MazApp::HandleBackButton", __LINE__);
            log->Printf("Prevent crash");
        }
    }
}

void MazApp::RegisterGameLuaFunctions() {
    KX::LuaState* state = GetLuaState().get();
    if (!state) return;
    KX::LuaVar engine = state->GetEngineTable();
    engine["showQuitMessage"].BindFunction([this]() { ShowQuitMessage(); });
    engine["getMouseCursorPos"].BindFunction([this, state]() {
        KX::LuaVar position = KX::LuaVar::NewTableOn(state);
        // Without a window, scripts receive the position 0, 0 rather than nil.
        KX::Pointf mouse{0.0f, 0.0f};
        if (const std::shared_ptr<KX::GameWindowAbstract>& window = GetGameWindow()) mouse = window->GetMousePosition();
        position["x"] = static_cast<double>(mouse.x);
        position["y"] = static_cast<double>(mouse.y);
        return position;
    });
    engine["getShiftFiles"].BindFunction([this, state](const KX::utf8string& prefix, const KX::utf8string& folder) {
        KX::LuaVar files = KX::LuaVar::NewTableOn(state);
        // Only the folder is checked; the prefix merely filters names. A refused folder gives an
        // empty table, so a script can loop over the result either way.
        if (!IsContentFolder(folder)) {
            KX_LOG_WARNING("getShiftFiles: '%s' is no folder of the content; nothing is listed", folder.c_str());
            return files;
        }
        KX::KXVector<KX::utf8string> listed;
        ListFiles(folder, listed, false, 1);
        // The prefix is matched against the bare file name, but the whole listed path is returned:
        // with prefix "e1_", "levels/e1_s2.lua" is kept as it stands and "levels/e2_s1.lua" is
        // left out.
        for (const KX::utf8string& path : listed)
            if (FileNameOf(path).StartsWith(prefix)) files.AppendString(path);
        return files;
    });
}
