/*
 * Gathers the hero's walked pixels and reports them as whole metres.
 */
#include "source/game/challenges/rules/movement/TravelDistanceChallenge.h"

#include "engine/script/LuaWrapper.h"
#include "source/game/challenges/rules/movement/HeroMovement.h"

TravelDistanceChallenge::TravelDistanceChallenge() { BindLuaClass("TravelDistanceChallenge"); }

void TravelDistanceChallenge::OnTravel(float distance, KX::utf8string characterName) {
    if (!characterName.IsEmpty()) return;
    // The sum stays in pixels so that short walks are not lost to rounding: at 100 pixels per
    // metre, two walks of 50 make 1.
    m_Walked += distance;
    float scale = 0.0f;
    if (HeroMovement::PixelsPerMeter(scale, m_ScaleWarned)) SetProgress(static_cast<int>(m_Walked / scale));
}

void TravelDistanceChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "TravelDistanceChallenge", "Challenge");
}
