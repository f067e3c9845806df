#pragma once
// LoadingScene: the black screen shown while the scene manager waits before
// a switch; its description adds what lies on it (the manager fills the
// description's "barFilled" as its progress bar). Created as the class
// "LoadingScene" (base "MazScene").

#include "source/scenes/MazScene.h"

class LoadingScene : public MazScene {
public:
    // As large as the window, drawn black.
    LoadingScene();

    class LoadingSceneFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

// Registered under "LoadingScene".
class LoadingScene::LoadingSceneFactory : public KX::FactoryFor<LoadingScene> {};
