#pragma once
// DirectionTask: turns a character to one of the four directions. The turn is
// all it does: its start always refuses, so the task system cancels it at
// once and it never updates or finishes.

#include <cstdint>
#include <memory>

#include "engine/core/SharedFactory.h"
#include "source/cm/actors/Task.h"

class DirectionTask : public Task {
public:
    // 0 up, 1 down, 2 left, 3 right, 4 none.
    explicit DirectionTask(int32_t direction);
    ~DirectionTask() override;

    // Turns a character actor; always false.
    bool OnStart() override;

    int32_t GetDirection() const { return m_Direction; }
    void SetDirection(int32_t direction) { m_Direction = direction; }

    class DirectionTaskFactory;
    // "DirectionTask" with base "Task".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    int32_t m_Direction;
};

// Made by name, a direction task faces down until its description says otherwise.
class DirectionTask::DirectionTaskFactory : public KX::SharedFactory {
public:
    void RegisterLuaClass(KX::LuaState* state) override { DirectionTask::RegisterLuaClass(state); }
    std::shared_ptr<KX::BaseObject> Create(const KX::LuaVar& description) override;
};
