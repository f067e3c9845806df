/*
 * Turns a queued task into a one-time signal: start and skip set the same flag on the current
 * MazLevel.
 */
#include "source/game/staff/ExitAllCharactersTask.h"

#include "engine/script/LuaWrapper.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

// Without a current MazLevel no flag is raised, yet the task ends the same way.
void RaiseExitAllFlag() {
    if (auto* level = MazLevel::GetCurrent()) level->SetExitAllCharacters(true);
}

}  // namespace

ExitAllCharactersTask::ExitAllCharactersTask() { BindLuaClass("ExitAllCharactersTask"); }

ExitAllCharactersTask::~ExitAllCharactersTask() = default;

bool ExitAllCharactersTask::OnStart() {
    RaiseExitAllFlag();
    return false;
}

bool ExitAllCharactersTask::OnSkip() {
    RaiseExitAllFlag();
    return true;
}

void ExitAllCharactersTask::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Task>(state, "ExitAllCharactersTask", "Task");
}
