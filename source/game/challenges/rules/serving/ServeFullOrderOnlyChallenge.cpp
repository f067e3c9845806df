/*
 * Fails the challenge when a delivery leaves items outstanding in the group's current order step.
 */
#include "source/game/challenges/rules/serving/ServeFullOrderOnlyChallenge.h"

#include "engine/script/LuaObject.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"

ServeFullOrderOnlyChallenge::ServeFullOrderOnlyChallenge() { BindLuaClass("ServeFullOrderOnlyChallenge"); }

void ServeFullOrderOnlyChallenge::OnDeliveredToGroup(CustomerGroup* group) {
    // Each lookup falls back to null, so a missing group, order or step ends the check without a
    // failure.
    Order* order = group ? group->GetOrder() : nullptr;
    Step* step = order ? order->GetStep(order->GetCurrentStepIndex()) : nullptr;
    if (step && step->GetItemsToDeliver().Count() > 0) FailNow();
}

void ServeFullOrderOnlyChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "ServeFullOrderOnlyChallenge", "Challenge");
}
