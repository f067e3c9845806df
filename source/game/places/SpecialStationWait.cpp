/*
 * Sends the level's picked group to this station on a click, and gives scripts wait controls that
 * are cut off from those of the base.
 */
#include "source/game/places/SpecialStationWait.h"

#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"
#include "source/game/patients/CustomerGroup.h"

SpecialStationWait::SpecialStationWait() { BindLuaClass("SpecialStationWait"); }

SpecialStationWait::~SpecialStationWait() = default;

bool SpecialStationWait::OnClick() {
    Level* level = GetCurrentLevel();
    if (CustomerGroup* group = level ? level->GetClickedGroup() : nullptr) group->AssignToStation(this);
    return true;
}

void SpecialStationWait::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using W = SpecialStationWait;
    KX::LuaClassBinder<SpecialStationWait> bind(
        state, KX::DefineLuaClass<SpecialStationTable>(state, "SpecialStationWait", "SpecialStationTable"));
    // The empty method and the two own fields hide the base's script entries of the same names, so
    // setting them never keeps a worker here.
    bind.Method("removeWaitHeroTask", [](W*) {})
        .Member("waitAtStation", &W::m_OwnWaitAtStation)
        .Member("waitAnimation", &W::m_OwnWaitAnimation);
}
