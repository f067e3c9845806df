#pragma once
// GameScene: the scene "game", in which a shift is played. Showing it builds
// the level of the current player's level file; hiding it tears the level
// down. Created as the class "GameScene" (base "MazScene").

#include "source/scenes/MazScene.h"

class GameScene : public MazScene {
public:
    GameScene();
    ~GameScene() override;

    void OnShow() override;
    void OnHidden() override;
    // The held level torn down, the player's level file run, then the level
    // built from it.
    void LoadLevel() override;
    // "choice_continue" and "choice_continue_after" end the level's
    // pre-shift choice; "nextLevel" moves on after the shift (unless the
    // level-done dialog is still open); every other command goes to the
    // scene's own handling.
    void HandleCommand(const KX::utf8string& command, KX::GameNode* sender) override;
    // The held level stays paused while the map is requested.
    void GoToMap(int unused);
    // After a shift part has ended: the map.
    void LoadNextShift();

    class GameSceneFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

// Registered under "GameScene".
class GameScene::GameSceneFactory : public KX::FactoryFor<GameScene> {};
