/*
 * Judges the challenge at the moment a mouse is found, from the "showTimes" count in the mouse's
 * script table; the failing side is the header's hidden-mouse hook.
 */
#include "source/game/challenges/rules/mice/FirstMouseFoundChallenge.h"

#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/objects/Object.h"
#include "source/game/challenges/ChallengeManager.h"

FirstMouseFoundChallenge::FirstMouseFoundChallenge() { BindLuaClass("FirstMouseFoundChallenge"); }

// The script's own score for the mouse stands: the answer is false.
bool FirstMouseFoundChallenge::OnMouseFound(Object* mouse) {
    if (!mouse || !m_Manager) return false;
    // A mouse without the count reads as 0 and passes as a first showing; 2 or more completes
    // nothing.
    if (static_cast<int>(mouse->GetTable().Get("showTimes").ToNumberOrZero()) <= 1) m_Manager->Complete();
    return false;
}

void FirstMouseFoundChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "FirstMouseFoundChallenge", "Challenge");
}
