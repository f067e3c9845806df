/*
 * Adds one to the progress for each delivered order whose group has the customer type in m_Id.
 * Mood and place play no part, and other types leave the count alone.
 */
#include "source/game/challenges/rules/serving/ServeCustomerOfTypeChallenge.h"

#include "engine/script/LuaObject.h"
#include "source/game/patients/CustomerGroup.h"

ServeCustomerOfTypeChallenge::ServeCustomerOfTypeChallenge() { BindLuaClass("ServeCustomerOfTypeChallenge"); }

void ServeCustomerOfTypeChallenge::OnOrderDelivered(CustomerGroup* group, int, const KX::utf8string&) {
    if (group && group->GetCustomerType() == m_Id) SetProgress(m_Progress + 1);
}

void ServeCustomerOfTypeChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "ServeCustomerOfTypeChallenge", "Challenge");
}
