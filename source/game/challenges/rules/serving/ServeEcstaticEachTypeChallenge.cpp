/*
 * Spreads the goal over customer types: Setup turns the per-type number into a total, and
 * OnOrderDelivered counts top-mood serves until a type has reached its share. The map keeps one
 * count per type, so extra serves of one type cannot stand in for another.
 */
#include "source/game/challenges/rules/serving/ServeEcstaticEachTypeChallenge.h"

#include "engine/script/LuaObject.h"
#include "engine/script/LuaVar.h"
#include "source/cm/level/Level.h"
#include "source/game/patients/CustomerGroup.h"

namespace {

constexpr int kTopMood = 8;

}  // namespace

ServeEcstaticEachTypeChallenge::ServeEcstaticEachTypeChallenge() { BindLuaClass("ServeEcstaticEachTypeChallenge"); }

void ServeEcstaticEachTypeChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    // Saved first, because m_Goal is overwritten with the total below.
    m_PerTypeGoal = m_Goal;
    Level* level = GetCurrentLevel();
    const KX::LuaVar chances = level ? level->GetTable().Get("customerChances") : KX::LuaVar();
    // Four entries and a per-type goal of 2 give 8; no level or no table gives 0.
    m_Goal = (chances.IsTable() ? chances.CountEntries() : 0) * m_PerTypeGoal;
}

// A customer type the level does not list counts too.
void ServeEcstaticEachTypeChallenge::OnOrderDelivered(CustomerGroup* group, int mood, const KX::utf8string&) {
    if (!group) return;
    // A type seen for the first time starts at 0, and the reference lets the increment below write
    // into the map.
    int& served = m_ServedPerType[group->GetCustomerType()];
    if (mood < kTopMood || served >= m_PerTypeGoal) return;
    ++served;
    SetProgress(m_Progress + 1);
}

void ServeEcstaticEachTypeChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "ServeEcstaticEachTypeChallenge", "Challenge");
}
