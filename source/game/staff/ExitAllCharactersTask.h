#pragma once
// ExitAllCharactersTask: a signal to the level controller that every
// character is to leave before the shift ends. It never runs: starting it
// (or skipping it) raises the controller's exit-all flag, and the task is
// dropped at its start.

#include "source/cm/actors/Task.h"

class ExitAllCharactersTask : public Task {
public:
    ExitAllCharactersTask();
    ~ExitAllCharactersTask() override;

    // Raises the flag; false, so the task is dropped at once.
    bool OnStart() override;
    // Raises the flag; done.
    bool OnSkip() override;

    class ExitAllCharactersTaskFactory;
    // "ExitAllCharactersTask" with base "Task".
    static void RegisterLuaClass(KX::LuaState* state);
};

class ExitAllCharactersTask::ExitAllCharactersTaskFactory : public KX::SharedFactoryFor<ExitAllCharactersTask> {};
