/*
 * Turns the acting character once, when the task starts, and exposes the stored direction to Lua
 * by name. The factory builds the task facing down, then lets the description change that before
 * layout.
 */
#include "source/cm/actors/DirectionTask.h"

#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Character.h"

DirectionTask::DirectionTask(int32_t direction) : m_Direction(direction) { BindLuaClass("DirectionTask"); }

DirectionTask::~DirectionTask() = default;

bool DirectionTask::OnStart() {
    Character* character = dynamic_cast<Character*>(GetActor());
    // An actor that is no Character, or a direction of 4 (none), makes the start do nothing.
    if (character && m_Direction >= 0 && m_Direction < Character::DirectionNone) character->SetDirection(m_Direction);
    return false;
}

std::shared_ptr<KX::BaseObject> DirectionTask::DirectionTaskFactory::Create(const KX::LuaVar& description) {
    auto task = std::make_shared<DirectionTask>(Character::DirectionDown);
    task->Setup(KX::LuaVar(description));
    task->Layout();
    return task;
}

void DirectionTask::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<DirectionTask> binder(state, KX::DefineLuaClass<Task>(state, "DirectionTask", "Task"));
    binder.Property(
        "direction",
        [state](DirectionTask* task) {
            const char* name = Character::DirectionName(task->m_Direction);
            return name ? KX::LuaVar::FromString(state, KX::utf8string(name)) : KX::LuaVar();
        },
        [](DirectionTask* task, const KX::LuaVar& value) {
            // Only strings count here, so a number is stored as none. An unknown name also
            // replaces the earlier direction, and the task then turns nobody.
            const int32_t direction = value.IsString() ? Character::DirectionFromName(value.ToString()) : -1;
            task->m_Direction = direction >= 0 ? direction : Character::DirectionNone;
        });
}
