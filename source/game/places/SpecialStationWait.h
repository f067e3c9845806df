#pragma once
// SpecialStationWait: a special station that only receives groups. A click
// sends the group the player picked here; work finishing here does nothing,
// neither the table's work handling nor the keeping of the worker. Its
// waitAtStation and waitAnimation are its own, read and written by scripts
// and used by nothing else.

#include "engine/core/utf8string.h"
#include "source/game/places/SpecialStationTable.h"

class SpecialStationWait : public SpecialStationTable {
public:
    SpecialStationWait();
    ~SpecialStationWait() override;

    void OnWorkFinish(WorkTask*) override {}
    // Always handled, with or without a picked group.
    bool OnClick() override;

    // --- Lua ---
    class SpecialStationWaitFactory;
    // "SpecialStationWait" with base "SpecialStationTable".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    bool m_OwnWaitAtStation = false;
    KX::utf8string m_OwnWaitAnimation;
};

class SpecialStationWait::SpecialStationWaitFactory : public KX::FactoryFor<SpecialStationWait> {};
