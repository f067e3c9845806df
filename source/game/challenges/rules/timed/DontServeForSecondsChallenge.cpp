/*
 * Measures idle time as the level time since a stored moment: every tick refreshes the count, and
 * a delivered order or product moves that moment to now, which starts the count over.
 */
#include "source/game/challenges/rules/timed/DontServeForSecondsChallenge.h"

#include "engine/script/LuaObject.h"
#include "source/game/challenges/ChallengeManager.h"

DontServeForSecondsChallenge::DontServeForSecondsChallenge() { BindLuaClass("DontServeForSecondsChallenge"); }

void DontServeForSecondsChallenge::Update(int) { UpdateProgress(); }

// The count drops to 0 at once; the bar's ring follows on its next tick.
void DontServeForSecondsChallenge::MarkServe() {
    // The time has to be stored first, since RecalculateProgress counts from it.
    m_LastServeTime = m_Manager->GetLevelTime();
    RecalculateProgress();
}

void DontServeForSecondsChallenge::OnOrderDelivered(CustomerGroup*, int, const KX::utf8string&) { MarkServe(); }

void DontServeForSecondsChallenge::OnProductDelivered(CustomerGroup*, const KX::utf8string&, const KX::utf8string&) {
    MarkServe();
}

void DontServeForSecondsChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "DontServeForSecondsChallenge", "Challenge");
}
