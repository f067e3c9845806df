/*
 * Runs the pause menu for the scene that holds a level, and the moves from one part of a shift to
 * the next. Messages and commands mostly leave wishes in m_MenuRequested, m_MenuCountdown and
 * m_MenuAllowed, and Tick has UpdateMenuState act on them. The quit question and the menu each
 * have a flag that pairs one IncPaused with one LowerPause. When a part ends, LoadNextShift either
 * rebuilds the level in this scene or requests the map. LoadLevel reads the current player's
 * files, so the player must be moved on before it runs.
 */
#include "source/scenes/GameScene.h"

#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/TemplateMessageData.h"
#include "engine/io/PlayerManager.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Layer.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/LevelLoad.h"
#include "source/dialogs/MenuDialog.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/profile/EndLevelInfo.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/scenes/MetagameScene.h"

namespace {

constexpr const char* kMainMenu = "main_menu";
constexpr const char* kQuitQuestion = "QUESTION_QUIT";
constexpr const char* kMinigameMark = "MINIGAME";
constexpr const char* kChallengeBar = "challenge_bar";

KX::Application* App() { return KX::Application::GetMain(); }

KX::SceneManager* Scenes() {
    KX::Application* application = App();
    return application ? application->GetSceneManager().get() : nullptr;
}

KX::PlayerManager* Players() {
    KX::Application* application = App();
    return application ? application->GetPlayerManager().get() : nullptr;
}

// Null without an application, a player manager or a current player, and also when that player is
// not a MazPlayer.
MazPlayer* CurrentPlayer() {
    KX::PlayerManager* players = Players();
    return players ? dynamic_cast<MazPlayer*>(players->GetCurrentPlayer().get()) : nullptr;
}

void RequestScene(const char* name, int param1, int param2) {
    if (KX::SceneManager* scenes = Scenes()) scenes->GotoScene(KX::utf8string(name), param1, param2);
}

void SavePlayers() {
    if (KX::PlayerManager* players = Players()) players->SavePlayers(false);
}

void EndSceneAnimations(const std::shared_ptr<KX::ModifierRoot>& root) {
    if (root) root->MarkChildrenDone();
}

}  // namespace

GameScene::GameScene() { BindLuaClass("GameScene"); }

GameScene::~GameScene() { UnloadLevel(); }

// --- showing ---

void GameScene::OnShow() {
    EndSceneAnimations(GetAnimRoot());
    KX::Application* application = App();
    if (KX::LuaState* state = application ? application->GetLuaState().get() : nullptr)
        state->GetGlobals()["scene"] = GetTable();
    // LoadNextShift decides by this record, so an earlier shift's result must not survive into a
    // level that has produced none.
    if (MazPlayer* player = CurrentPlayer()) player->SetLastEndLevelInfo(nullptr);
    LoadLevel();
    MazScene::OnShow();
}

void GameScene::OnHidden() {
    UnloadLevel();
    MazScene::OnHidden();
}

void GameScene::OnDeactivate() {
    MazScene::OnDeactivate();
    EndSceneAnimations(GetAnimRoot());
}

void GameScene::LoadLevel() {
    UnloadLevel();
    if (KX::Application* application = App()) application->AddListener(this);
    const Player* player = CurrentPlayer();
    if (player && !player->GetLevelFile().IsEmpty())
        LoadLevelScript(player->GetLevelFile(), player->GetAnimationsFile());
    MazScene::LoadLevel();
    // A story level played inside the room shows the room as the player
    // decorated it.
    if (m_Level && player && player->GetLevelFile().Find(KX::utf8string(MetagameScene::kRoomLevelMark), 0) >= 0)
        MetagameScene::DressCurrentLevel();
}

// --- commands and messages ---

void GameScene::HandleCommand(const KX::utf8string& command, KX::GameNode* sender) {
    if (command == "map") {
        GoToMap(0);
    } else if (command == "shop") {
        if (MazPlayer* player = CurrentPlayer()) {
            player->SetShopEpisode(player->GetEpisode());
            player->SetShopReturnScene(KX::utf8string("game"));
            RequestScene("shop", player->GetShopEpisode(), 1);
        }
    } else if (command == "menu") {
        // Acted on by the next UpdateMenuState, whether or not the level is playing; a wish left
        // in m_MenuCountdown needs a playing level.
        m_MenuRequested = true;
    } else if (command == "menu_from_challenge") {
        // Works as a toggle: with no menu open it asks for one, otherwise it sends the open menu
        // its own "close" command.
        if (!MenuIsOpen()) {
            m_MenuRequested = true;
        } else if (KX::SceneManager* scenes = Scenes()) {
            const KX::SmartPtr<KX::Scene>& active = scenes->GetActiveScene();
            if (const KX::SmartPtr<KX::Dialog> menu = active ? active->FindDialog(kMainMenu) : nullptr)
                menu->HandleCommand(KX::utf8string("close"), nullptr);
        }
    } else if (command == "choice_continue" || command == "choice_continue_after") {
        if (m_Level) m_Level->FinishPreShiftChoice();
    } else if (command == "nextLevel") {
        // While that dialog is up the command is dropped, not kept for later.
        if (!HasDialog(KX::utf8string("levelDone"))) LoadNextShift();
    } else if (command == "finalAnimEnd") {
        RequestScene("map", 0, 0);
    } else {
        MazScene::HandleCommand(command, sender);
    }
}

void GameScene::OnMessage(const KX::Message& message) {
    MazScene::OnMessage(message);
    switch (message.type) {
        case KX::eMsgFullscreenChanged: m_MenuCountdown = 1; break;
        case KX::eMsgMinimizedChanged:
            if (!MenuIsOpen() && LevelIsPlaying()) {
                // Lifts an earlier block too, so the menu can open on the next tick unless a
                // minigame dialog is up.
                m_MenuAllowed = true;
                m_MenuCountdown = 1;
            } else {
                m_MenuCountdown = 0;
            }
            break;
        case KX::eMsgActiveChanged:
            if (!MenuIsOpen() && LevelIsPlaying()) {
                const auto active = message.GetData<KX::TemplateMessageData<bool>>();
                // Only losing the focus asks for the menu; gaining it leaves the countdown as it
                // was.
                if (active && !active->value) m_MenuCountdown = 1;
            } else {
                m_MenuCountdown = 0;
            }
            break;
        case kMenuAllowedMessage: m_MenuAllowed = true; break;
        case kMenuBlockedMessage:
            // The countdown still pauses a playing level on the next tick, but no menu opens. It
            // stays at 1 and so holds the pause until the menu is allowed again.
            m_MenuAllowed = false;
            m_MenuCountdown = 1;
            break;
        case kMenuKeyMessage:
            if (const auto* menu = FindRequiredChild<KX::Button>("menu"))
                if (menu->IsEnabled()) m_MenuCountdown = 1;
            break;
        case kLayoutMessage:
        case kLayoutAgainMessage: KX::LuaObject::Layout(); break;
        default: break;
    }
}

bool GameScene::HandleCancel() {
    // The flag keeps a repeated cancel from adding a second pause, which the single LowerPause in
    // UpdateMenuState would not undo.
    if (!m_PausedForQuit && m_Level) {
        m_PausedForQuit = true;
        m_Level->IncPaused();
    }
    return MazScene::HandleCancel();
}

// --- the pause menu ---

bool GameScene::MenuIsOpen() const { return HasDialog(KX::utf8string(kMainMenu)); }

bool GameScene::LevelIsPlaying() const { return m_Level && m_Level->IsPlaying(); }

bool GameScene::HasMinigameDialog() const {
    // The mark may stand anywhere in the name: in "DIALOG_MINIGAME" it is found at 7, and a name
    // without it gives a negative index.
    for (const KX::SmartPtr<KX::Dialog>& dialog : GetDialogs())
        if (dialog && dialog->GetName().Find(KX::utf8string(kMinigameMark), 0) >= 0) return true;
    return false;
}

// Needs a held level; both calls come after UpdateMenuState's null check. The duration is computed
// while the level is still paused.
void GameScene::LowerPause() {
    m_Level->ComputeLevelDuration();
    m_Level->DecPaused();
}

void GameScene::Tick(int elapsedMs) {
    MazScene::Tick(elapsedMs);
    UpdateMenuState();
}

// A lost focus runs through here like this: countdown 1 pauses the level and sets the request, the
// menu opens and the countdown returns to 0, ticks stop early while the menu is open, and the
// first tick after it closes with the window active lowers the pause.
void GameScene::UpdateMenuState() {
    if (!m_Level) return;
    // Done before the early return for an open menu, so the quit question's pause ends even when
    // the menu lies under it.
    if (!HasDialog(KX::utf8string(kQuitQuestion)) && m_PausedForQuit) {
        m_PausedForQuit = false;
        LowerPause();
    }
    if (MenuIsOpen()) return;
    if (m_MenuCountdown > 1) --m_MenuCountdown;
    KX::Application* application = App();
    const auto& window = application ? application->GetGameWindow() : nullptr;
    // Without a window nothing can take the focus away.
    const bool windowActive = !window || window->IsActive();
    // With the window still inactive the menu's pause is kept, even though the menu has been
    // closed.
    if (windowActive && m_MenuCountdown <= 0) {
        m_MenuCountdown = 0;
        if (m_PausedForMenu) {
            m_PausedForMenu = false;
            LowerPause();
        }
    }
    if (!m_MenuRequested && !(m_MenuCountdown == 1 && m_Level->IsPlaying())) return;
    if (!m_PausedForMenu) {
        m_PausedForMenu = true;
        m_Level->IncPaused();
        // Turns a countdown wish into a lasting request, which survives if the menu cannot open in
        // this tick.
        m_MenuRequested = true;
    }
    // The request stays pending, with the level paused, until the minigame's
    // frame is gone; then the menu opens and its closing resumes the level.
    // Kept apart from m_MenuAllowed, which only messages change.
    if (m_MenuAllowed && !HasMinigameDialog()) {
        CreateMainMenu();
        m_MenuRequested = false;
        m_MenuCountdown = 0;
    }
}

// Menus of that name are removed first, so that one remains at most. The loop relies on
// RemoveDialog putting the dialog out of FindDialog's reach.
void GameScene::CreateMainMenu() {
    while (const KX::SmartPtr<KX::Dialog> old = FindDialog(KX::utf8string(kMainMenu))) RemoveDialog(old);
    const KX::SmartPtr<KX::Dialog> menu = CreateDialog(KX::utf8string(kMainMenu));
    if (auto* side = dynamic_cast<MenuDialog*>(menu.Get())) side->SetupLevelButtons();
    if (menu) {
        ShowDialog(menu);
        // Behind the other dialogs: a question opened over the menu stays on top.
        KX::GameNode::PrependChild(GetDialogLayer(), menu.Get());
    }
    SetSelfInputActive(true);
    SetChildrenInputActive(true);
    // The level's animations stand still under the menu: the bar slides on the scene's.
    if (auto* bar = FindChild<ChallengeBar>(KX::utf8string(kChallengeBar), true))
        bar->SlideOpen(GetAnimRoot(), true, 0, false);
}

// --- moving on ---

void GameScene::GoToMap(int) {
    if (m_Level) m_Level->IncPaused();
    RequestScene("map", 0, 0);
}

// A played level with a result that is not a daily shift's goes straight to the map, and the
// player is not advanced here. Otherwise a next part is loaded in place, or the player is advanced
// on the way to the map.
void GameScene::LoadNextShift() {
    if (!m_Level) return;
    MazPlayer* player = CurrentPlayer();
    EpisodesConfig* config = EpisodesConfig::Current();
    const std::shared_ptr<EndLevelInfo> record = player ? player->GetLastEndLevelInfo() : nullptr;
    const bool dailyRecord = record && config && config->IsDailyShift(record->m_Episode, record->m_Shift);
    const bool directToMap = m_Level->IsGamePlayLevel() && record && !dailyRecord;

    if (!directToMap && player &&
        player->HasNextSublevel(player->GetEpisode(), player->GetShift(), player->GetLevel())) {
        if (TaskSystem* tasks = m_Level->GetTaskSystem()) tasks->FinishAllAnimations();
        // Must come before LoadLevel, which takes the level file from the player's new position.
        player->AdvanceToNextLevel();
        if (auto* bar = m_Level->FindChild<ChallengeBar>(KX::utf8string(kChallengeBar), true)) bar->SetObsolete(true);
        LoadLevel();
        SavePlayers();
        return;
    }
    // Written before the advance below, since slot and flag belong to the shift just played.
    if (player && config) {
        const int slot = config->LookupShift(player->GetEpisode(), player->GetShift());
        player->SetShiftFlag(player->GetEpisode(), slot, false, !player->GetLevelEnded());
    }
    // Only requests the switch, so the rest of the method still runs and the save below includes
    // the advance.
    GoToMap(0);
    if (!directToMap && player) {
        // Tested before the advance, while the player still stands on the finished shift; a daily
        // shift leaves the mark untouched.
        if (!config || !config->IsDailyShift(player->GetEpisode(), player->GetShift()))
            player->SetLastShiftSucceeded(true);
        player->AdvanceToNextLevel();
    }
    SavePlayers();
}

void GameScene::RetryShift() {
    if (const MazPlayer* player = CurrentPlayer()) PlayShift(player->GetEpisode(), player->GetShift());
}

void GameScene::PlayShift(int episode, int shift) {
    if (m_Level) m_Level->IncPaused();
    // The position is set and saved before the scene is requested, because showing the scene loads
    // whatever level the player stands on.
    if (MazPlayer* player = CurrentPlayer()) player->SetCurrentLevel(episode, shift, 1);
    SavePlayers();
    RemoveAllDialogs();
    SetSuspended(true);
    if (m_Level) m_Level->SetSuspended(true);
    RequestScene("game", episode, shift);
}

void GameScene::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazScene>(state, "GameScene", "MazScene");
}
