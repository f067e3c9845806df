/*
 * Shows a fixed room level in which a menu, stored as an object of the level itself, is what the
 * player uses. Each show goes through LoadLevel, which drops the old level, lets the base class
 * build the new one, dresses it and opens the menu. The base show runs after that, on a finished
 * level.
 */
#include "source/scenes/VTMetagameScene.h"

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/script/LuaObject.h"
#include "source/cm/level/LevelLoad.h"
#include "source/game/metagame/MetagameMenu.h"
#include "source/game/profile/Player.h"
#include "source/scenes/MetagameScene.h"

VTMetagameScene::VTMetagameScene() { BindLuaClass("VTMetagameScene"); }

void VTMetagameScene::LoadLevel() {
    MazScene::UnloadLevel();
    if (KX::Application* application = KX::Application::GetMain()) application->AddListener(this);
    const Player* player = GetCurrentGamePlayer();
    const bool roomLevel = player && !player->GetLevelFile().IsEmpty();
    // Names the script that the base LoadLevel below then builds, so it has to come first.
    if (roomLevel) LoadLevelScript(KX::utf8string(kRoomLevelFile), KX::utf8string(kRoomAnimationsFile));
    MazScene::LoadLevel();

    auto* level = dynamic_cast<MazLevel*>(GetCurrentLevel());
    if (!level) return;
    // The room's items stand as the player has them, as in the decoratable
    // room: a gift only once its day is done, a rug only once it is bought.
    if (roomLevel) MetagameScene::DressCurrentLevel();
    if (auto* book = dynamic_cast<MetagameMenu*>(level->GetObject(KX::utf8string(kBookName)))) {
        book->Open();
    } else if (!m_ReportedNoBook) {
        m_ReportedNoBook = true;
        KX_LOG_ERROR("The story room's level %s has no book \"%s\"; the room shows without it",
                     level->GetName().c_str(), kBookName);
    }
}

void VTMetagameScene::OnShow() {
    LoadLevel();
    MazScene::OnShow();
}

void VTMetagameScene::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    // The base is given by its name, so it must be defined before the class that derives from it.
    if (!KX::IsLuaClassDefined(state, "MazScene")) MazScene::RegisterLuaClass(state);
    KX::DefineLuaClass<MazScene>(state, "VTMetagameScene", "MazScene");
}
