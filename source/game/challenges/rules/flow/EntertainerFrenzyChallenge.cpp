/*
 * Pays a scripted bonus floater the first time the group at a table is entertained. A list holds
 * the names of the tables already paid for: entertaining adds the name and pays, leaving takes it
 * out again. The amount is read once, in Setup.
 */
#include "source/game/challenges/rules/flow/EntertainerFrenzyChallenge.h"

#include <algorithm>

#include "engine/script/LuaState.h"
#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Table.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/staff/StationaryCharacter.h"

EntertainerFrenzyChallenge::EntertainerFrenzyChallenge() { BindLuaClass("EntertainerFrenzyChallenge"); }

void EntertainerFrenzyChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    // Without a numeric "score" the bonus stays 0, but the floater is still requested.
    m_Score = 0;
    if (!description.IsTable()) return;
    const KX::LuaVar score = description.Get("score");
    if (score.IsNumber()) m_Score = static_cast<int>(score.ToNumber());
}

void EntertainerFrenzyChallenge::OnGroupEntertained(CustomerGroup* group, bool) {
    Table* table = group ? group->GetAssignedTable() : nullptr;
    if (!table) return;
    const KX::utf8string& name = table->GetName();
    if (std::find(m_RewardedTables.begin(), m_RewardedTables.end(), name) != m_RewardedTables.end()) return;
    m_RewardedTables.PushBack(name);
    PayBonus();
}

void EntertainerFrenzyChallenge::OnGroupLeave(CustomerGroup* group, bool) {
    // The group must still have its table at this point; otherwise the name stays listed and the
    // next group there earns nothing.
    if (Table* table = group ? group->GetAssignedTable() : nullptr) m_RewardedTables.Remove(table->GetName());
}

// The level scripts' generic floater with the bonus, over the entertainer.
void EntertainerFrenzyChallenge::PayBonus() {
    MazLevel* level = MazLevel::GetCurrent();
    KX::LuaState* state = KX::LuaState::GetMain();
    if (!level || !state) return;
    const KX::LuaVar generic = state->GetGlobals().Get("floaters").Get("generic");
    // The bonus and position go into a copy, because writing them to the global table would change
    // the generic floater for its other users.
    KX::LuaVar description = generic.IsTable() ? generic.Copy(-1) : KX::LuaVar::NewTableOn(state);
    description["bonusScore"] = m_Score;
    // Without an entertainer, x and y stay as the generic description has them.
    if (StationaryCharacter* entertainer = MazLevel::GetCurrentEntertainer()) {
        const KX::Pointf at = entertainer->GetFloaterPosition();
        description["x"] = at.x;
        description["y"] = at.y;
    }
    level->CreateFloaterById(description);
}

void EntertainerFrenzyChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "EntertainerFrenzyChallenge", "Challenge");
}
