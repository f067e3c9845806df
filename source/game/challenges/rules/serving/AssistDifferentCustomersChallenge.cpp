/*
 * Compares each delivery's group name with the one before and fails through the manager on a
 * match. Only the last name is remembered, so A, B, A is allowed and A, A fails.
 */
#include "source/game/challenges/rules/serving/AssistDifferentCustomersChallenge.h"

#include "engine/script/LuaObject.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/patients/CustomerGroup.h"

namespace {

constexpr int kSameGroupFailDelayMs = 100;

}  // namespace

AssistDifferentCustomersChallenge::AssistDifferentCustomersChallenge() {
    BindLuaClass("AssistDifferentCustomersChallenge");
}

void AssistDifferentCustomersChallenge::OnDeliveredToGroup(CustomerGroup* group) {
    // A null group leaves the remembered name as it was.
    if (!group) return;
    if (group->GetName() == m_LastGroupName) m_Manager->Fail(kSameGroupFailDelayMs);
    m_LastGroupName = group->GetName();
}

void AssistDifferentCustomersChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "AssistDifferentCustomersChallenge", "Challenge");
}
