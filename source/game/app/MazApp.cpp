/*
 * Plugs the game into the engine's start-up, command and shut-down hooks; the overrides run the
 * engine's own step and put the game's part before or after it. The episode configuration is the
 * main shared state: it is made ahead of the resource manager, filled from the Lua globals ahead
 * of the player manager, and later gives the limits for levels named in commands. PostInit runs on
 * top of that, making sure there is a current profile before it asks for the first scene. TearDown
 * goes the other way, saving profiles while their manager still exists.
 */
#include "source/game/app/MazApp.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/StringPairMessage.h"
#include "engine/framework/TaskManagerTimed.h"
#include "engine/io/GameSettings.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "source/cm/level/Level.h"
#include "source/game/app/ClassRegistry.h"
#include "source/game/app/MazLevelHost.h"
#include "source/game/app/SteamAPI.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"

namespace {

// The command keys and actions.
constexpr const char* kEpisodeKey = "episode";
constexpr const char* kShiftKey = "level";
constexpr const char* kSublevelKey = "sublevel";
constexpr const char* kActionKey = "action";
constexpr const char* kActionMinigame = "minigame";
constexpr const char* kActionUnlockLevel = "unlock_level";
constexpr const char* kActionAddMoney = "add_money";

// Gives the number as the command states it, with no range check; the callers do the clamping.
int CommandInt(const KX::StringPairMessage& command, const char* key) {
    return KX::StringToInt(command.Get(KX::utf8string(key)));
}

}  // namespace

MazApp::MazApp(const KX::utf8string& mainScriptName) : KX::Application(mainScriptName) {
    SetLevelHost(std::make_shared<MazLevelHost>());
}

MazApp::~MazApp() {
    MazApp::TearDown();
    // Clears the global pointer only if it names this instance, so deleting one application does
    // not unhook another.
    if (GetApp() == this) SetApp(nullptr);
}

EpisodesConfig* MazApp::GetGameEpisodesConfig() const {
    // Null both when no configuration is set and when the one held is of another type, so callers
    // need a single test.
    return dynamic_cast<EpisodesConfig*>(GetEpisodesConfig().get());
}

MazPlayer* MazApp::GetCurrentMazPlayer() const {
    const std::shared_ptr<KX::PlayerManager>& players = GetPlayerManager();
    return players ? dynamic_cast<MazPlayer*>(players->GetCurrentPlayer().get()) : nullptr;
}

void MazApp::InitScripting() {
    if (KX::LuaState* state = GetLuaState().get()) {
        // The content is written for the platform it first shipped on and
        // asks these by name.
        KX::LuaVar globals = state->GetGlobals();
        globals["isWindows"] = true;
        globals["isWin32"] = true;
    }
    // The two globals above must exist before this step, for any script it runs; useSteam is read
    // after it.
    KX::Application::InitScripting();
    // The run goes on whatever the store layer answers.
    if (AsksForSteam(GetLuaGlobal("useSteam"))) SteamAPI_Init();
}

void MazApp::RegisterFactories() {
    // The engine's classes go first because a later registration of a name replaces the earlier
    // one. In the reverse order the engine's Button would displace the game's.
    KX::Application::RegisterFactories();
    if (KX::ObjectFactory* objects = GetObjectFactory().get()) RegisterGameClasses(*objects);
}

void MazApp::ParseCommand(const KX::LuaVar& entry) { KX::Application::ParseCommand(entry); }

void MazApp::CreateResourceManager(const KX::LuaVar& entry) {
    // Made before the engine's step but still unfilled; CreatePlayerManager calls Setup on it.
    SetEpisodesConfig(std::make_shared<EpisodesConfig>());
    KX::Application::CreateResourceManager(entry);
}

void MazApp::CreatePlayerManager(const KX::LuaVar& entry) {
    if (!GetGameEpisodesConfig()) {
        // The profiles size their records by the episodes, so a command script
        // that names the players before the resources still gets the episodes
        // the scripts defined so far.
        KX_LOG_WARNING("\"PlayerManager\" comes before \"ResourceManager\" in '%s'; the episodes are read now",
                       GetMainScriptName().c_str());
        SetEpisodesConfig(std::make_shared<EpisodesConfig>());
    }
    // The configuration cannot be null here, since the branch above makes a missing one. Setup has
    // to precede the engine's step, which loads profiles sized by the episodes.
    if (KX::LuaState* state = GetLuaState().get()) GetGameEpisodesConfig()->Setup(state->GetGlobals());
    KX::Application::CreatePlayerManager(entry);
}

void MazApp::CreateTaskManager(const KX::LuaVar& entry) {
    KX::Application::CreateTaskManager(entry);
    const std::shared_ptr<KX::PlayerManager>& players = GetPlayerManager();
    // A profile made current before there were frame tasks joins them now.
    if (GetTaskManager() && players && players->GetCurrentPlayer()) players->GetCurrentPlayer()->OnCurrentChanged(true);
}

void MazApp::CreateGameSettings(const KX::LuaVar& entry) {
    KX::Application::CreateGameSettings(entry);
    if (const std::shared_ptr<KX::GameSettings>& settings = GetSettings()) {
        KX::LuaVar table = settings->GetTable();
        table["musicvolume"] = 1.0;
        table["soundvolume"] = 1.0;
    }
}

void MazApp::PostInit() {
    m_FirstSceneName = kFirstSceneName;
    // Bound before the first scene is requested, so that scene's scripts can already call them.
    RegisterGameLuaFunctions();
    if (const std::shared_ptr<KX::PlayerManager>& players = GetPlayerManager()) {
        // Either condition is enough: an empty list, or a list in which no profile is current.
        if (!players->GetCurrentPlayer() || players->GetPlayers().IsEmpty()) {
            players->AddPlayer(std::make_shared<MazPlayer>(KX::utf8string(kFirstPlayerName)), true);
            // The first of that name is the new one at the front.
            players->SelectPlayerByName(KX::utf8string(kFirstPlayerName));
            if (auto* player = dynamic_cast<Player*>(players->GetCurrentPlayer().get())) player->ResetProgress();
            players->GetUniqueDeviceId();
            // Saved at once, so the new profile does not depend on an orderly exit to be kept.
            players->SavePlayers(true);
        }
    }
    if (const std::shared_ptr<KX::SceneManager>& scenes = GetSceneManager()) scenes->GotoScene(m_FirstSceneName, 0, 0);
}

void MazApp::TearDown() {
    if (const std::shared_ptr<KX::PlayerManager>& players = GetPlayerManager()) players->SavePlayers(true);
    // The current level's own hold goes before the managers it uses.
    if (Level* level = GetCurrentLevel()) ReleaseLevel(KX::SmartPtr<Level>(level));
    // The engine's part comes last, because the save and the level release above still use its
    // managers.
    KX::Application::TearDown();
}

void MazApp::ReadCommandLevel(const KX::StringPairMessage& command, int& episode, int& shift) const {
    EpisodesConfig* config = GetGameEpisodesConfig();
    const int episodes = config ? config->GetEpisodeCount() : 0;
    episode = CommandInt(command, kEpisodeKey);
    // With 4 episodes, a command asking for 9 gives 4, and 0 or -2 gives 1.
    episode = episode <= 1 ? 1 : std::min(episode, episodes);
    shift = CommandInt(command, kShiftKey);
    // The limit belongs to the episode already clamped above, so the order matters: if that
    // episode has 12 shifts, a request for 30 gives 12.
    shift = shift <= 1 ? 1 : std::min(shift, config ? config->GetShiftCount(episode) : 0);
}

void MazApp::SetCurrentLevel(KX::Dialog*, const KX::StringPairMessage& command) {
    MazPlayer* player = GetCurrentMazPlayer();
    if (!player || !GetGameEpisodesConfig()) return;
    int episode = 0;
    int shift = 0;
    ReadCommandLevel(command, episode, shift);
    int sublevel = CommandInt(command, kSublevelKey);
    sublevel = sublevel <= 1 ? 1 : std::min(sublevel, kMaxCommandSublevel);
    // Episode 0 means the configuration has no episodes; the player then keeps the current level.
    if (episode >= 1) player->SetCurrentLevel(episode, shift, sublevel);
}

void MazApp::HandleCommand(const KX::StringPairMessage& command) {
    const KX::utf8string action = command.Get(KX::utf8string(kActionKey));
    // The game's own actions are consumed here even if they end up doing nothing for lack of a
    // profile or configuration; the engine sees only the others. A new game action must be added
    // to this test as well as to the branches below.
    const bool ours = action == kActionMinigame || action == kActionUnlockLevel || action == kActionAddMoney;
    if (!ours) {
        KX::Application::HandleCommand(command);
        return;
    }
    MazPlayer* player = GetCurrentMazPlayer();
    if (!player || !GetGameEpisodesConfig()) return;
    int episode = 0;
    int shift = 0;
    ReadCommandLevel(command, episode, shift);
    if (action == kActionUnlockLevel)
        player->UnlockLevel(episode, shift);
    else if (action == kActionAddMoney)
        player->AddCurrency(KX::utf8string(), kCommandMoney);
}
