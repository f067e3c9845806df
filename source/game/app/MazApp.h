#pragma once
// MazApp: the game's application, the one KX::Application of the process.
// The program's entry makes it with "script/Application.lua", stores it where
// GetApp finds it, runs it and never deletes it. It plugs the game into the
// engine's start-up (and into the level framework as its level host, as it is
// made): the script globals the game's content tests, the
// episode configuration made next to the resource manager and filled just
// before the profiles load, full volumes on fresh settings, the current
// profile's frame tasks, a first profile "Velmira" when there is none, the
// first scene "splash", every game class known to scripts and to the object
// factory, and the application commands (level choice, unlocks, money).
//
// Application commands arrive only as the in-process message 2307; nothing
// outside the process can send one (the single-instance check carries no
// payload between processes).

#include <cstdint>

#include "engine/framework/Application.h"
#include "source/cm/level/GameApp.h"

class EpisodesConfig;
class MazPlayer;

class MazApp : public KX::Application {
public:
    static constexpr const char* kFirstPlayerName = "Velmira";
    static constexpr const char* kFirstSceneName = "splash";
    // What the command "add_money" gives.
    static constexpr int kCommandMoney = 300;
    // Sublevels a command may ask for: 1 to this.
    static constexpr int kMaxCommandSublevel = 10;
    // How long the quit question must have been open before asking again
    // quits without an answer.
    static constexpr uint64_t kQuitConfirmMs = 3000;

    // Whether the branding's `useSteam` asks for the store: only a boolean
    // true does, never "yes" or 1.
    static bool AsksForSteam(const KX::LuaVar& useSteam) { return useSteam.IsBoolean() && useSteam.ToBoolean(); }

    explicit MazApp(const KX::utf8string& mainScriptName);
    // Only tests delete an application: the game's tear-down, then the
    // engine's.
    ~MazApp() override;

    KX::utf8string GetOnlineGameId() const override { return KX::utf8string(); }
    void HandleCommand(const KX::StringPairMessage& command) override;
    void SetCurrentLevel(KX::Dialog* dialog, const KX::StringPairMessage& command) override;
    void RegisterFactories() override;
    void ParseCommand(const KX::LuaVar& entry) override;
    void InitScripting() override;
    void PostInit() override;
    void OnTasksStarted() override {}
    void TearDown() override;
    void CreateTaskManager(const KX::LuaVar& entry) override;
    void CreatePlayerManager(const KX::LuaVar& entry) override;
    void CreateResourceManager(const KX::LuaVar& entry) override;
    void CreateGameSettings(const KX::LuaVar& entry) override;

    // The player asks to leave: at once during the splash or without scenes;
    // otherwise the question "QUESTION_QUIT", and a request made more than
    // kQuitConfirmMs after it opened quits without waiting for the answer.
    // (MazAppQuit.cpp, as the back key.)
    void ShowQuitMessage();
    // Presses the button a player would press to go back or close on the
    // active scene; on the map it closes the front-end dialogs without one
    // and asks whether to quit.
    void HandleBackButton() override;

    const KX::utf8string& GetFirstSceneName() const { return m_FirstSceneName; }
    uint64_t GetQuitConfirmDeadline() const { return m_QuitConfirmDeadline; }

    // The application's episode configuration; null before the resource
    // manager's entry.
    EpisodesConfig* GetGameEpisodesConfig() const;
    // The current profile; null without a player manager or a current one.
    MazPlayer* GetCurrentMazPlayer() const;

private:
    // A command's episode ("episode") and shift ("level"), each clamped to
    // 1 and to the configuration. The episode is 0 only when the
    // configuration has no episodes and the command asked for more than one.
    void ReadCommandLevel(const KX::StringPairMessage& command, int& episode, int& shift) const;
    // KX.showQuitMessage, KX.getMouseCursorPos, KX.getShiftFiles.
    void RegisterGameLuaFunctions();
    // The store layer ends with the run only when the branding uses it.
    void ShutDownStoreWhenUsed();

    // Moment (GetTimeMs) after which a repeated quit request quits without
    // an answer; 0 until the first quit question opens, then never cleared.
    uint64_t m_QuitConfirmDeadline = 0;
    // The scene asked for at the end of start-up.
    KX::utf8string m_FirstSceneName;
};
