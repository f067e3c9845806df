/*
 * Binds a task to its Lua class and passes its start to the script helper shared with CallTask,
 * whose result decides OnStart.
 */
#include "source/cm/actors/ComplexTask.h"

#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/CallTask.h"

ComplexTask::ComplexTask() { BindLuaClass("ComplexTask"); }

ComplexTask::~ComplexTask() = default;

bool ComplexTask::OnStart() { return CallScriptStart(*this); }

void ComplexTask::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Task>(state, "ComplexTask", "Task");
}
