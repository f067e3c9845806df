/*
 * Keeps the length of the current run in the progress itself, with no other state.
 */
#include "source/game/challenges/rules/serving/ServeCustomerOfTypeInaRowChallenge.h"

#include "engine/script/LuaObject.h"
#include "source/game/patients/CustomerGroup.h"

ServeCustomerOfTypeInaRowChallenge::ServeCustomerOfTypeInaRowChallenge() {
    BindLuaClass("ServeCustomerOfTypeInaRowChallenge");
}

void ServeCustomerOfTypeInaRowChallenge::OnDeliveredToGroup(CustomerGroup* group) {
    if (!group) return;
    // After two matches a third gives 3, while another type gives 0; a null group has already
    // returned and leaves the run intact.
    SetProgress(group->GetCustomerType() == m_Id ? m_Progress + 1 : 0);
}

void ServeCustomerOfTypeInaRowChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "ServeCustomerOfTypeInaRowChallenge", "Challenge");
}
