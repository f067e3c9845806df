/*
 * Checks the time first and the score second on each tick, so a score that arrives too late cannot
 * complete the challenge.
 */
#include "source/game/challenges/rules/movement/GetFirstStarInFirstHalfOfTheDayChallenge.h"

#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"
#include "source/game/challenges/ChallengeManager.h"

GetFirstStarInFirstHalfOfTheDayChallenge::GetFirstStarInFirstHalfOfTheDayChallenge() {
    BindLuaClass("GetFirstStarInFirstHalfOfTheDayChallenge");
}

void GetFirstStarInFirstHalfOfTheDayChallenge::Update(int) {
    Level* level = GetCurrentLevel();
    if (!level || !m_Manager) return;
    const int duration = level->GetLevelDuration();
    // A duration of 0 counts as time over, which also keeps the division from running. Exactly
    // half, 0.5, is still in time.
    if (duration == 0 || level->GetElapsedTime() / static_cast<float>(duration) > 0.5f) {
        FailNow();
        return;
    }
    if (FirstStarScoreReached()) m_Manager->Complete();
}

void GetFirstStarInFirstHalfOfTheDayChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "GetFirstStarInFirstHalfOfTheDayChallenge", "Challenge");
}
