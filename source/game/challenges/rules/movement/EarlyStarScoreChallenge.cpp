/*
 * Fails the challenge once the level's elapsed share passes the limit; reaching the stars is
 * answered separately, by the header's OnStarReached.
 */
#include "source/game/challenges/rules/movement/EarlyStarScoreChallenge.h"

#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"

EarlyStarScoreChallenge::EarlyStarScoreChallenge() { BindLuaClass("EarlyStarScoreChallenge"); }

void EarlyStarScoreChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    if (description.IsTable()) description.TryGetFloat(KX::utf8string("levelTimeFraction"), m_LevelTimeFraction);
}

void EarlyStarScoreChallenge::Update(int) {
    Level* level = GetCurrentLevel();
    // Only a share above the limit fails: at the default 0.5, exactly half the shift is still in
    // time.
    if (level && level->GetElapsedTimeFraction() > m_LevelTimeFraction) FailNow();
}

void EarlyStarScoreChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "EarlyStarScoreChallenge", "Challenge");
}
