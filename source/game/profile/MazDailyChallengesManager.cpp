#include "source/game/profile/MazDailyChallengesManager.h"

#include "engine/script/LuaState.h"
#include "source/game/profile/MazPlayer.h"

MazDailyChallengesManager::MazDailyChallengesManager() : KX::iTask(KX::utf8string("MazDailyChallengesManager")) {
    BindLuaClass(KX::utf8string("MazDailyChallengesManager"));
}

MazDailyChallengesManager::~MazDailyChallengesManager() = default;

void MazDailyChallengesManager::MarkHeroNotified(const KX::utf8string& hero) {
    if (auto* player = dynamic_cast<MazPlayer*>(GetCurrentGamePlayer())) player->SetDailyHeroNotified(hero, true);
}

void MazDailyChallengesManager::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass(state, KX::utf8string("MazDailyChallengesManager"), KX::utf8string());
}
