#include "source/game/places/SpecialStationTable.h"

#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Animation.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/patients/CustomerGroupStates.h"

SpecialStationTable::SpecialStationTable() { BindLuaClass("SpecialStationTable"); }

SpecialStationTable::~SpecialStationTable() = default;

Character* SpecialStationTable::GetWaitCharacter() const { return m_WaitCharacter.Lock().Get(); }

void SpecialStationTable::OnWorkFinish(WorkTask* task) {
    Table::OnWorkFinish(task);
    if (!m_WaitAtStation) return;
    CustomerGroup* group = GetCustomerGroup();
    if (!group || group->IsObsolete() || group->GetState() != CustomerGroupState::Eating) return;
    Character* worker = task ? dynamic_cast<Character*>(task->GetActor()) : nullptr;
    if (!worker) return;

    // The table keeps one waiting worker: the one before goes first, so that
    // no earlier waiting task is left behind with nobody to end it.
    if (Character* earlier = GetWaitCharacter()) {
        RemoveWaitHeroTask();
        if (earlier != worker && earlier->GetWaitStation() == this) earlier->SetWaitStation(nullptr);
    }
    m_WaitCharacter = worker;
    worker->SetWaitStation(this);
    m_WaitTask = std::make_shared<Task>(kWaitDurationMs);
    worker->AddTask(m_WaitTask);
    if (!m_WaitAnimation.IsEmpty())
        worker->PlayAnimationByName(m_WaitAnimation, -1, Animation::kStay, -1, Animation::kPlayDefault, false,
                                    Animation::kStoryUnset, -1, -1, Animation::FrozenFrames());
}

void SpecialStationTable::RemoveWaitHeroTask() {
    Character* worker = GetWaitCharacter();
    if (!m_WaitAtStation || !worker || !m_WaitTask) return;
    // A waiting task still queued behind other work, or running, leaves the
    // task system too; left there it would hold the worker for its whole
    // length once it started.
    TaskSystem* system = worker->GetTaskSystem();
    if (system && (system->IsWaiting(m_WaitTask.get()) || system->IsRunning(m_WaitTask.get())))
        system->CancelTask(m_WaitTask.get(), worker);
    else
        worker->RemoveTask(m_WaitTask.get());
    worker->PlayAnimationByName(KX::utf8string("idle"), -1, Animation::kStay, -1, Animation::kPlayDefault, false,
                                Animation::kStoryUnset, -1, -1, Animation::FrozenFrames());
    m_WaitCharacter = nullptr;
}

void SpecialStationTable::OnGroupDoneEating() {
    Character* hero = GetLevelHero();
    Character* worker = GetWaitCharacter();
    const bool heroWaitsHere = hero && hero->GetWaitStation() == this;
    // A worker other than the hero goes too, rather than wait out its task.
    if (heroWaitsHere || worker) RemoveWaitHeroTask();
    if (heroWaitsHere) hero->SetWaitStation(nullptr);
    if (worker && worker->GetWaitStation() == this) worker->SetWaitStation(nullptr);
}

void SpecialStationTable::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using S = SpecialStationTable;
    KX::LuaClassBinder<SpecialStationTable> bind(state,
                                                 KX::DefineLuaClass<Table>(state, "SpecialStationTable", "Table"));
    bind.Method("removeWaitHeroTask", [](S* s) { s->RemoveWaitHeroTask(); })
        .Member("waitAtStation", &S::m_WaitAtStation)
        .Member("waitAnimation", &S::m_WaitAnimation);
}
