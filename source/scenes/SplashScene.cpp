#include "source/scenes/SplashScene.h"

#include "engine/script/LuaObject.h"

SplashScene::SplashScene() { BindLuaClass("SplashScene"); }

void SplashScene::Layout() { MazScene::Layout(); }

void SplashScene::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazScene>(state, "SplashScene", "MazScene");
}
