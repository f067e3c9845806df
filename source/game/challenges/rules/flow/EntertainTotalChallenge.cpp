/*
 * Keeps a tally per customer type and rebuilds the progress as the sum of all tallies.
 */
#include "source/game/challenges/rules/flow/EntertainTotalChallenge.h"

#include "engine/script/LuaWrapper.h"
#include "source/game/patients/CustomerGroup.h"

EntertainTotalChallenge::EntertainTotalChallenge() { BindLuaClass("EntertainTotalChallenge"); }

void EntertainTotalChallenge::OnGroupEntertained(CustomerGroup* group, bool) {
    if (!group) return;
    // A type not seen before starts at 0, so two cheers for one type and one for another total 3.
    ++m_Counts[group->GetCustomerType()];
    UpdateProgress();
}

void EntertainTotalChallenge::RecalculateProgress() {
    int total = 0;
    for (const auto& entry : m_Counts) total += entry.second;
    m_Progress = total;
}

void EntertainTotalChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "EntertainTotalChallenge", "Challenge");
}
