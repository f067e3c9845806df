#include "source/scenes/GameScene.h"

#include "engine/framework/Application.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/PlayerManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "source/cm/level/LevelLoad.h"
#include "source/game/shift/MazLevel.h"
#include "source/game/profile/Player.h"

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

void GameScene::HandleCommand(const KX::utf8string& command, KX::GameNode* sender) {
    if (command == "choice_continue" || command == "choice_continue_after") {
        if (m_Level) m_Level->FinishPreShiftChoice();
        return;
    }
    if (command == "nextLevel") {
        if (!HasDialog(KX::utf8string("levelDone"))) LoadNextShift();
        return;
    }
    MazScene::HandleCommand(command, sender);
}

void GameScene::GoToMap(int) {
    if (m_Level) m_Level->IncPaused();
    KX::Application* application = KX::Application::GetMain();
    if (KX::SceneManager* scenes = application ? application->GetSceneManager().get() : nullptr)
        scenes->GotoScene(KX::utf8string("map"), 0, 0);
}

// A won shift's next part comes with the end of the level; until a shift can
// be won, every shift leads back to the map.
void GameScene::LoadNextShift() {
    if (!m_Level) return;
    GoToMap(0);
}

void GameScene::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazScene>(state, "GameScene", "MazScene");
}
