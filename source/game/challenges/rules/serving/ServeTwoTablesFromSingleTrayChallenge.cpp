/*
 * Pairs up table serves: the second in a row adds one to the progress, and a product put on the
 * tray starts the pair over.
 */
#include "source/game/challenges/rules/serving/ServeTwoTablesFromSingleTrayChallenge.h"

#include "engine/script/LuaObject.h"

ServeTwoTablesFromSingleTrayChallenge::ServeTwoTablesFromSingleTrayChallenge() {
    BindLuaClass("ServeTwoTablesFromSingleTrayChallenge");
}

void ServeTwoTablesFromSingleTrayChallenge::OnOrderDelivered(CustomerGroup*, int, const KX::utf8string& placeType) {
    if (placeType != "table") return;
    // The first serve stops here at 1; four serves in a row make 2 progress.
    if (++m_TableServes <= 1) return;
    m_TableServes = 0;
    SetProgress(m_Progress + 1);
}

void ServeTwoTablesFromSingleTrayChallenge::OnProductAddedToTray(KX::Sprite*) { m_TableServes = 0; }

void ServeTwoTablesFromSingleTrayChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "ServeTwoTablesFromSingleTrayChallenge", "Challenge");
}
