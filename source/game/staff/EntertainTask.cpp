/*
 * Changes only where the helper stands for the work; the rest of the task's course is that of
 * WorkTask.
 */
#include "source/game/staff/EntertainTask.h"

#include "engine/script/LuaWrapper.h"
#include "source/game/places/Table.h"

EntertainTask::EntertainTask() { BindLuaClass("EntertainTask"); }

EntertainTask::~EntertainTask() = default;

Target EntertainTask::GetWorkTarget() {
    // The cast is null without a work object too.
    auto* table = dynamic_cast<Table*>(GetWorkObject());
    return table ? Target(table->GetEntertainPosition()) : Target();
}

void EntertainTask::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<WorkTask>(state, "EntertainTask", "WorkTask");
}
