#pragma once
// MoodModifier: a level object that stands for something in the room that
// soothes waiting patients (a decoration, a piece of equipment). It has no
// behaviour of its own: while it is bought, its mood id names the entry of the
// global Lua table `moodModifiers` whose number slows the fall of the groups'
// moods, for every group when it is global, for the groups at the counter
// when it is a cash register. Its strength is read afresh at every use.

#include <cstdint>

#include "engine/core/utf8string.h"
#include "source/cm/objects/Object.h"

class MoodModifier : public Object {
public:
    MoodModifier();
    ~MoodModifier() override;

    const KX::utf8string& GetMoodId() const { return m_MoodId; }
    void SetMoodId(const KX::utf8string& id) { m_MoodId = id; }
    // Kept for the level scripts; no native code reads it.
    const KX::utf8string& GetTableUsed() const { return m_TableUsed; }
    void SetTableUsed(const KX::utf8string& name) { m_TableUsed = name; }
    int32_t GetQuePosition() const { return m_QuePosition; }
    void SetQuePosition(int32_t position) { m_QuePosition = position; }
    bool IsGlobal() const { return m_IsGlobal; }
    void SetGlobal(bool global) { m_IsGlobal = global; }
    bool IsCashRegister() const { return m_IsCashRegister; }
    void SetCashRegister(bool cashRegister) { m_IsCashRegister = cashRegister; }

    // The entry of the global `moodModifiers` under this modifier's mood id,
    // read as a number (booleans 0 or 1, numeric strings their value); 0 when
    // the table or the entry is missing.
    double GetStrength() const;

    // How many mood modifiers exist now, anywhere. A level without any asks
    // for them at every change of every group's state; with none alive there
    // is no tree to search.
    static int32_t GetLiveCount() { return s_LiveCount; }

    class MoodModifierFactory;
    // "MoodModifier" with base "Object".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::utf8string m_MoodId;
    KX::utf8string m_TableUsed;
    int32_t m_QuePosition = 0;
    bool m_IsGlobal = false;
    bool m_IsCashRegister = false;

    static int32_t s_LiveCount;
};

// Registered under "MoodModifier": set up from the description, then laid out.
class MoodModifier::MoodModifierFactory : public KX::FactoryFor<MoodModifier> {};
