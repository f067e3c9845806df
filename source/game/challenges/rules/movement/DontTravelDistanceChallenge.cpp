/*
 * Adds up the walked pixels of one character and takes them, as metres, from the goal.
 */
#include "source/game/challenges/rules/movement/DontTravelDistanceChallenge.h"

#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/challenges/rules/movement/HeroMovement.h"

DontTravelDistanceChallenge::DontTravelDistanceChallenge() { BindLuaClass("DontTravelDistanceChallenge"); }

void DontTravelDistanceChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    // The bar starts full, since nothing has been walked yet.
    m_Progress = m_Goal;
    if (description.IsTable()) description.TryGetString(KX::utf8string("actor"), m_ActorName);
}

// The count is set directly: it only falls, and the bar follows it without
// a sparkle or a completion check.
void DontTravelDistanceChallenge::OnTravel(float distance, KX::utf8string characterName) {
    // The name stays empty unless the description sets it, and the empty name is the hero's.
    if (characterName != m_ActorName) return;
    m_Walked += distance;
    float scale = 0.0f;
    if (!HeroMovement::PixelsPerMeter(scale, m_ScaleWarned)) return;
    // Worked out from the whole distance, so no rounding adds up: goal 50, 1200 pixels at 100 per
    // metre leave 38.
    m_Progress = static_cast<int>(static_cast<float>(m_Goal) - m_Walked / scale);
    if (m_Progress <= 0) FailNow();
}

void DontTravelDistanceChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "DontTravelDistanceChallenge", "Challenge");
}
