/*
 * Counts its living objects and looks up their strength in a global script table.
 */
#include "source/game/scenery/MoodModifier.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"

int32_t MoodModifier::s_LiveCount = 0;

MoodModifier::MoodModifier() {
    // Paired with the destructor's decrement, so the count covers each modifier from construction
    // to destruction, whether or not it is in a level.
    ++s_LiveCount;
    SetClickable(false);
    BindLuaClass("MoodModifier");
}

MoodModifier::~MoodModifier() { --s_LiveCount; }

double MoodModifier::GetStrength() const {
    const KX::LuaVar strengths = GetTable().GetGlobals().Get("moodModifiers");
    // An empty mood id gives 0 without a lookup, so a modifier not yet given its id has no
    // strength.
    if (!strengths.IsTable() || m_MoodId.IsEmpty()) return 0.0;
    return strengths.Get(m_MoodId).AsNumber();
}

void MoodModifier::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<MoodModifier> binder(state, KX::DefineLuaClass<Object>(state, "MoodModifier", "Object"));
    binder.Property("moodId", &MoodModifier::GetMoodId, &MoodModifier::SetMoodId)
        .Property("quePosition", &MoodModifier::GetQuePosition, &MoodModifier::SetQuePosition)
        .Property("isGlobal", &MoodModifier::IsGlobal, &MoodModifier::SetGlobal)
        .Property("tableUsed", &MoodModifier::GetTableUsed, &MoodModifier::SetTableUsed)
        .Property("isCashRegister", &MoodModifier::IsCashRegister, &MoodModifier::SetCashRegister);
}
