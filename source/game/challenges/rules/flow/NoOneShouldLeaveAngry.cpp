/*
 * Fails the challenge when a group leaves with a mood of 1 or lower, so mood 2 still passes; a
 * null group is ignored.
 */
#include "source/game/challenges/rules/flow/NoOneShouldLeaveAngry.h"

#include "engine/script/LuaWrapper.h"
#include "source/game/patients/CustomerGroup.h"

NoOneShouldLeaveAngry::NoOneShouldLeaveAngry() { BindLuaClass("NoOneShouldLeaveAngry"); }

void NoOneShouldLeaveAngry::OnGroupLeave(CustomerGroup* group, bool) {
    if (group && group->GetMood() <= 1) FailNow();
}

void NoOneShouldLeaveAngry::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "NoOneShouldLeaveAngry", "Challenge");
}
