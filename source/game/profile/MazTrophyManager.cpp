#include "source/game/profile/MazTrophyManager.h"

#include "engine/core/Log.h"
#include "engine/script/LuaState.h"

MazTrophyManager::MazTrophyManager() : KX::iTask(KX::utf8string("MazTrophyManager")) {
    BindLuaClass(KX::utf8string("MazTrophyManager"));
}

MazTrophyManager::~MazTrophyManager() = default;

void MazTrophyManager::ShowProductUnlockedPopup(const KX::utf8string& group, int choice, KX::GameNode*) {
    KX_LOG_INFO("Product choice %d of \"%s\" unlocked", choice, group.c_str());
}

int MazTrophyManager::UpdateTrophy(int index, bool award) {
    m_UpdateCalls.push_back({index, award});
    return 0;
}

void MazTrophyManager::AwardTrophy(int index, bool showPopup) { m_AwardCalls.push_back({index, showPopup}); }

void MazTrophyManager::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass(state, KX::utf8string("MazTrophyManager"), KX::utf8string());
}
