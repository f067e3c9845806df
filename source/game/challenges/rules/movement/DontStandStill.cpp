/*
 * Keeps the level time at which the hero last had a walk task and turns the time since then into
 * the seconds left. Once the challenge is decided, neither the mark nor the count moves any more.
 */
#include "source/game/challenges/rules/movement/DontStandStill.h"

#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Character.h"
#include "source/cm/level/Level.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/challenges/rules/movement/HeroMovement.h"

DontStandStill::DontStandStill() { BindLuaClass("DontStandStill"); }

void DontStandStill::Update(int) {
    Character* hero = GetLevelHero();
    if (hero && m_Manager && !m_Manager->IsCompleted() && !m_Manager->IsCompletedAtEnd() &&
        HeroMovement::HasWalkTask(*hero))
        m_LastMovementMs = m_Manager->GetLevelTime();
    UpdateProgress();
}

void DontStandStill::RecalculateProgress() {
    if (!m_Manager || m_Manager->IsFailed() || m_Manager->IsCompleted() || m_Manager->IsCompletedAtEnd()) return;
    // The fraction is dropped: with a goal of 10 and 3.5 s since the last movement, 6.5 becomes 6.
    m_Progress =
        static_cast<int>(static_cast<float>(m_Goal) - (m_Manager->GetLevelTime() - m_LastMovementMs) / 1000.0f);
    if (m_Progress <= 0) m_Manager->Fail(kFailDelayMs);
}

void DontStandStill::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "DontStandStill", "Challenge");
}
