/*
 * Hands the start step to CallScriptStart and leaves the other steps to Task, so its timer decides
 * when it ends.
 */
#include "source/cm/actors/ParentingTask.h"

#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/CallTask.h"

ParentingTask::ParentingTask() { BindLuaClass("ParentingTask"); }

ParentingTask::~ParentingTask() = default;

bool ParentingTask::OnStart() { return CallScriptStart(*this); }

void ParentingTask::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Task>(state, "ParentingTask", "Task");
}
