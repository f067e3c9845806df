#pragma once
// MazScene: the base of every game scene. While it is shown it listens to
// the application's messages and answers the back key's message by asking
// the application to go back. Scripts and layouts create it as the class
// "MazScene" (base "Scene").

#include "engine/core/Factory.h"
#include "engine/framework/Scene.h"
#include "engine/framework/iMessageListener.h"

class MazScene : public KX::Scene, public KX::iMessageListener {
public:
    // Nothing in the game sends it; a platform's back key would.
    static constexpr int kBackButtonMessage = 5520;

    MazScene();

    void Show() override;
    void Hide() override;
    void Layout() override;
    void OnMessage(const KX::Message& message) override;

    class MazSceneFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

// Registered under "MazScene".
class MazScene::MazSceneFactory : public KX::FactoryFor<MazScene> {};
