#include "source/game/challenges/rules/serving/OnlyTablesGiveScore.h"

#include "engine/script/LuaObject.h"
#include "source/game/patients/CustomerGroup.h"

OnlyTablesGiveScore::OnlyTablesGiveScore() { BindLuaClass("OnlyTablesGiveScore"); }

// Set at every serve, so a group served at a table after the counter pays again.
void OnlyTablesGiveScore::OnOrderDelivered(CustomerGroup* group, int, const KX::utf8string& placeType) {
    if (group) group->SetPaysMoney(placeType == "table");
}

void OnlyTablesGiveScore::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "OnlyTablesGiveScore", "Challenge");
}
