/*
 * Gives the loading screen its size and black fill in the constructor and registers its Lua class;
 * everything else comes from the base scene.
 */
#include "source/scenes/LoadingScene.h"

#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/graphics/RenderState.h"
#include "engine/script/LuaObject.h"

LoadingScene::LoadingScene() {
    BindLuaClass("LoadingScene");
    KX::Application* application = KX::Application::GetMain();
    // Without a window the size is left as the base set it.
    if (const auto& window = application ? application->GetGameWindow() : nullptr)
        SetSize(window->GetUnitWidth(), window->GetUnitHeight());
    SetDrawKind(KX::eDrawColor);
    SetColor(KX::Color::Black);
}

void LoadingScene::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazScene>(state, "LoadingScene", "MazScene");
}
