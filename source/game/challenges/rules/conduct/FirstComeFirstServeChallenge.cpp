/*
 * Numbers groups from 0 as they arrive and compares that number with a count of serves when an
 * order is delivered; any difference fails the rule. Both counters start at 0 and must step by one
 * for the comparison to hold.
 */
#include "source/game/challenges/rules/conduct/FirstComeFirstServeChallenge.h"

#include "engine/script/LuaObject.h"
#include "engine/script/LuaVar.h"
#include "source/game/patients/CustomerGroup.h"

FirstComeFirstServeChallenge::FirstComeFirstServeChallenge() { BindLuaClass("FirstComeFirstServeChallenge"); }

void FirstComeFirstServeChallenge::OnGroupArrived(CustomerGroup* group) {
    if (!group) return;
    KX::LuaVar script = group->GetTable();
    script["challengeOrder"] = m_ArrivalCount;
    ++m_ArrivalCount;
}

// Every serve moves the expected number on, so a group served twice shifts
// it for all later groups.
void FirstComeFirstServeChallenge::OnOrderDelivered(CustomerGroup* group, int, const KX::utf8string&) {
    if (!group) return;
    const int order = static_cast<int>(group->GetTable().Get("challengeOrder").ToNumberOrZero());
    // If two groups arrive as 0 and 1 and the second is served first, 1 is compared with 0 and the
    // rule fails.
    if (order != m_ServedCount) FailNow();
    ++m_ServedCount;
}

void FirstComeFirstServeChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "FirstComeFirstServeChallenge", "Challenge");
}
