#pragma once
// GameScene: the scene "game", in which a shift (or a story part of one) is
// played. Showing it builds the level of the current player's level file;
// hiding it tears the level down. It opens the pause menu "main_menu" when
// the player asks for it or the window loses the focus, keeps the level
// paused while the quit question is open, and moves on when a part of the
// shift ends: to the shift's next part, to the map, or to a replay. Created
// as the class "GameScene" (base "MazScene").

#include "source/scenes/MazScene.h"

class GameScene : public MazScene {
public:
    // Messages the scene answers beside the window's own (514, 517, 518).
    static constexpr int kMenuAllowedMessage = 525;
    static constexpr int kMenuBlockedMessage = 526;
    static constexpr int kMenuKeyMessage = 1537;
    static constexpr int kLayoutMessage = 2067;
    static constexpr int kLayoutAgainMessage = 2070;

    GameScene();
    ~GameScene() override;

    void HandleCommand(const KX::utf8string& command, KX::GameNode* sender) override;
    // The scene's own frame, then the pause menu's state.
    void Tick(int elapsedMs) override;
    // Ends what the scene's animations were doing, makes the scene the Lua
    // global `scene`, forgets the last shift's result and builds the level.
    void OnShow() override;
    void OnHidden() override;
    void OnDeactivate() override;
    // The level stays paused once while the quit question is open, however
    // often the player asks.
    bool HandleCancel() override;
    void OnMessage(const KX::Message& message) override;
    // The held level torn down, the player's level file run, then the level
    // built from it; a level played inside the metagame room is dressed as
    // the room.
    void LoadLevel() override;

    // The held level stays paused while the map is requested.
    void GoToMap(int unused);
    // After a part of the shift has ended: the shift's next part in this
    // scene, or the map (advancing the player when the shift is over).
    void LoadNextShift();
    // The current shift again from its first part.
    void RetryShift();
    // (episode, shift) from its first part, in a fresh scene.
    void PlayShift(int episode, int shift);
    // Opens the pause menu behind the scene's other dialogs.
    void CreateMainMenu();

    bool IsPausedForMenu() const { return m_PausedForMenu; }
    bool IsPausedForQuit() const { return m_PausedForQuit; }

    class GameSceneFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void UpdateMenuState();
    // The level's clock starts again where the pause left it.
    void LowerPause();
    bool MenuIsOpen() const;
    bool LevelIsPlaying() const;
    bool HasMinigameDialog() const;

    bool m_MenuRequested = false;
    int m_MenuCountdown = 0;
    bool m_PausedForMenu = false;
    bool m_PausedForQuit = false;
    bool m_MenuAllowed = true;
};

// Registered under "GameScene".
class GameScene::GameSceneFactory : public KX::FactoryFor<GameScene> {};
