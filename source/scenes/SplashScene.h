#pragma once
// SplashScene: the scene of the splash sequence. A quit request made while it
// is the active scene quits without asking. Created as the class
// "SplashScene" (base "MazScene").

#include "source/scenes/MazScene.h"

class SplashScene : public MazScene {
public:
    SplashScene();

    void Layout() override;

    class SplashSceneFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

// Registered under "SplashScene".
class SplashScene::SplashSceneFactory : public KX::FactoryFor<SplashScene> {};
