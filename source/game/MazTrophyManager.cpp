/*
 * Names the frame task and binds it to its script class, which RegisterLuaClass defines with an
 * empty base name.
 */
#include "source/game/MazTrophyManager.h"

#include "engine/script/LuaState.h"

MazTrophyManager::MazTrophyManager() : KX::iTask(KX::utf8string("MazTrophyManager")) {
    BindLuaClass(KX::utf8string("MazTrophyManager"));
}

MazTrophyManager::~MazTrophyManager() = default;

void MazTrophyManager::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass(state, KX::utf8string("MazTrophyManager"), KX::utf8string());
}
