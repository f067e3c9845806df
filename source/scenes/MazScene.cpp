#include "source/scenes/MazScene.h"

#include "engine/framework/Application.h"
#include "engine/framework/Message.h"
#include "engine/script/LuaObject.h"

MazScene::MazScene() { BindLuaClass("MazScene"); }

// A listener leaves every sender's list when it is destroyed, so only
// hiding needs to take it out.
void MazScene::Show() {
    KX::Scene::Show();
    if (KX::Application* application = KX::Application::GetMain()) application->AddListener(this);
}

void MazScene::Hide() {
    if (KX::Application* application = KX::Application::GetMain()) application->RemoveListener(this);
    KX::Scene::Hide();
}

void MazScene::Layout() { KX::Scene::Layout(); }

void MazScene::OnMessage(const KX::Message& message) {
    if (message.type != kBackButtonMessage) return;
    if (KX::Application* application = KX::Application::GetMain()) application->HandleBackButton();
}

void MazScene::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<KX::Scene>(state, "MazScene", "Scene");
}
