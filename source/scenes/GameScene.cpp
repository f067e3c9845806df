#include "source/scenes/GameScene.h"

#include "engine/framework/Application.h"
#include "engine/io/PlayerManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "source/cm/LevelLoad.h"
#include "source/game/Player.h"

GameScene::GameScene() { BindLuaClass("GameScene"); }

GameScene::~GameScene() { UnloadLevel(); }

void GameScene::OnShow() {
    KX::Application* application = KX::Application::GetMain();
    if (KX::LuaState* state = application ? application->GetLuaState().get() : nullptr)
        state->GetGlobals()["scene"] = GetTable();
    LoadLevel();
    MazScene::OnShow();
}

void GameScene::OnHidden() {
    UnloadLevel();
    MazScene::OnHidden();
}

void GameScene::LoadLevel() {
    UnloadLevel();
    KX::Application* application = KX::Application::GetMain();
    const auto* players = application ? application->GetPlayerManager().get() : nullptr;
    const auto* player = players ? dynamic_cast<const Player*>(players->GetCurrentPlayer().get()) : nullptr;
    if (player && !player->GetLevelFile().IsEmpty())
        LoadLevelScript(player->GetLevelFile(), player->GetAnimationsFile());
    MazScene::LoadLevel();
}

void GameScene::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazScene>(state, "GameScene", "MazScene");
}
