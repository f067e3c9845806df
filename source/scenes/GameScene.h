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

    class GameSceneFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

// Registered under "GameScene".
class GameScene::GameSceneFactory : public KX::FactoryFor<GameScene> {};
