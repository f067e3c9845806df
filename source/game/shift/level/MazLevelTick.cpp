// The level controller's tick: the running shift's clock, floaters and
// challenge, the tutorial hints, and one step of the shift's state machine.

#include <memory>

#include "engine/script/LuaState.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/level/Area.h"
#include "source/cm/level/Event.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Object.h"
#include "source/cm/paths/Target.h"
#include "source/game/challenges/BonusManager.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/places/Table.h"
#include "source/game/products/Order.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/ShiftSearch.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/shift/level/MazLevelHooks.h"
#include "source/game/staff/StationaryCharacter.h"

namespace {

// Characters walking out at the end leave this far apart.
constexpr int kExitSpacingMs = 500;
// The table state of a table left dirty by its group.
constexpr int kDirtyTableState = 3;

bool HasRunningTask(const Actor* actor) { return actor && actor->GetFirstLiveTask() != nullptr; }

// A running task, or a waiting one it will take: between two of its tasks a
// character is not yet idle.
bool HasWorkAhead(Actor* actor) {
    if (HasRunningTask(actor)) return true;
    TaskSystem* system = actor ? actor->GetTaskSystem() : nullptr;
    return system && system->FindAcceptedTaskFor(actor) != nullptr;
}

// A patient still being served, or one whose group must leave before the
// shift may close.
bool BlocksClosing(const Customer& customer) {
    const CustomerGroup* group = customer.GetGroup();
    if (group && group->IsBlockingForShiftFinish() && group->GetState() != CustomerGroupState::Leaving) return true;
    const Order* order = customer.GetOrder();
    return order && order->GetStepCount() - order->GetCurrentStepIndex() - 1 > 0;
}

bool IsLeavingCharacter(const Character* character) { return character->GetNeedsToExitForLevelEnd(); }

// Whether a leaving character below the layer (staff only, or everyone) is
// busy: running a task, or also about to start one.
bool AnyLeavingCharacterBusy(KX::GameNode* layer, bool staffOnly, bool countWorkAhead) {
    KX::KXVector<Character*> characters;
    Level::CollectCharacters(layer, characters, true);
    for (Character* character : characters) {
        if (!IsLeavingCharacter(character)) continue;
        if (staffOnly && dynamic_cast<Customer*>(character)) continue;
        if (countWorkAhead ? HasWorkAhead(character) : HasRunningTask(character)) return true;
    }
    return false;
}

bool IsDirtyTable(Object* object) {
    const Table* table = dynamic_cast<Table*>(object);
    return table && table->GetTableState() == kDirtyTableState;
}

}  // namespace

void MazLevel::Tick(int dtMs) {
    Level::Tick(dtMs);
    if (IsPlaying()) {
        UpdateScoreFloaters();
        UpdateClock();
        if (m_ChallengeManager) m_ChallengeManager->Update(dtMs, GetElapsedTime());
    }
    if (m_ShiftState < ShiftState::FinishStart) ShowTutorialHints();
    const Player* player = GetCurrentGamePlayer();
    if (player && player->GetSkipAllStory() && m_TaskSystem) m_TaskSystem->SkipAnimations(false);
    StepShift(dtMs);
    if (IsGamePlayLevel() && m_BonusManager) m_BonusManager->Update(dtMs);
    if (m_GuiHud) m_GuiHud->SetVisible(m_GuiHud->GetColor().alpha > 0.0f);
}

void MazLevel::StepShift(int dtMs) {
    // A level that is no gameplay level has no running shift, but its script
    // may still send everyone out; those steps run in any level.
    if (!IsGamePlayLevel() && m_ShiftState != ShiftState::CharactersLeaving &&
        m_ShiftState != ShiftState::WaitingForExit)
        return;
    switch (m_ShiftState) {
        case ShiftState::Running: StepRunning(); break;
        case ShiftState::EndDelay:
            // The field itself counts down: a second end delay in the same
            // level waits no longer.
            if (endLevelDelay > 0)
                endLevelDelay -= dtMs;
            else
                m_ShiftState = ShiftState::FinishStart;
            break;
        case ShiftState::FinishStart: StepFinishStart(); break;
        case ShiftState::BonusFinish:
            if (!m_BonusManager || m_BonusManager->IsFinishDelayOver()) m_ShiftState = ShiftState::FinishCheck;
            break;
        case ShiftState::FinishCheck: StepFinishCheck(); break;
        case ShiftState::CharactersLeaving: StepCharactersLeaving(); break;
        case ShiftState::WaitingForExit:
            // A walker between its wait and its walk is not done yet.
            if (!AnyLeavingCharacterBusy(m_GameLayer.Get(), false, true)) OnShiftFinishEnd();
            break;
        default: break;
    }
}

void MazLevel::StepRunning() {
    if (!isShiftClosed) {
        if (!IsTimerActive() || GetElapsedTime() < static_cast<float>(GetLevelDuration())) return;
        isShiftClosed = true;
        MazLevelHooks::CallMethod(GetTable(), "onShiftClose");
        if (m_Event) MazLevelHooks::CallMethod(m_Event->GetTable(), "onShiftClose");
        MazLevelHooks::CallMethod(GetTable(), "onLevelEnd");
        return;
    }
    KX::KXVector<Customer*> customers;
    ShiftSearch::CollectCustomers(m_GameLayer.Get(), customers, true);
    for (Customer* customer : customers)
        if (BlocksClosing(*customer)) return;
    m_ShiftState = ShiftState::EndDelay;
    if (m_ChallengeManager) m_ChallengeManager->CheckCompletedAtEnd();
}

void MazLevel::StepFinishStart() {
    if (AnyLeavingCharacterBusy(m_GameLayer.Get(), true, false)) return;
    KX::KXVector<Object*> objects;
    Level::CollectObjects(m_GameLayer.Get(), objects, true);
    // Dirty tables stay clickable: they still want cleaning.
    for (Object* object : objects)
        if (!IsDirtyTable(object)) object->SetClickable(false);
    if (m_Event) MazLevelHooks::CallMethod(m_Event->GetTable(), "onShiftFinishStart");
    if (m_BonusManager) m_BonusManager->StartFinishDelay();
    if (m_ShiftState == ShiftState::FinishStart) m_ShiftState = ShiftState::BonusFinish;
}

void MazLevel::StepFinishCheck() {
    KX::SmartPtr<StationaryCharacter> cleaner = m_Cleaner.Lock();
    Character* worker = cleaner ? static_cast<Character*>(cleaner.Get()) : GetHero();
    if (worker && HasWorkAhead(worker)) {
        // A busy worker may still clean the first dirty table; the ones
        // before it are closed.
        KX::KXVector<Table*> tables;
        ShiftSearch::CollectTables(m_GameLayer.Get(), tables, false);
        for (Table* table : tables) {
            if (table->GetTableState() == kDirtyTableState) return;
            table->SetClickable(false);
        }
    }
    if (GetStoryCounter() > 0) return;
    // finishShift ends the level: it is asked once per shift, also when it
    // leaves the state as it is.
    if (m_FinishShiftAsked) return;
    if (!IsTrue(MazLevelHooks::CallMethod(GetTable(), "finishShiftCheck"))) return;
    KX::KXVector<Character*> characters;
    Level::CollectCharacters(m_GameLayer.Get(), characters, true);
    if (m_TaskSystem)
        for (Character* character : characters) m_TaskSystem->CancelTasksFor(character, false);
    m_FinishShiftAsked = true;
    MazLevelHooks::CallMethod(GetTable(), "finishShift");
}

void MazLevel::StepCharactersLeaving() {
    if (HasRunningTask(GetHero()) || GetStoryCounter() > 0) return;
    if (FindActiveCustomer(m_GameLayer.Get(), true)) return;

    KX::KXVector<Character*> characters;
    Level::CollectCharacters(m_GameLayer.Get(), characters, false);
    int delay = 0;
    for (Character* character : characters) {
        if (!IsLeavingCharacter(character)) continue;
        if (m_TaskSystem) m_TaskSystem->CancelTasksFor(character, true);
        if (auto* stationary = dynamic_cast<StationaryCharacter*>(character)) stationary->SetStationaryActive(false);
        character->AddTask(std::make_shared<Task>(delay));
        auto walk = std::make_shared<WalkToTask>(Target(GetExitPositionFor(character)));
        walk->SetPlayDefaultOnFinish(true);
        character->AddTask(walk);
        delay += kExitSpacingMs;
    }
    CloseAllObjects();
    m_ShiftState = ShiftState::WaitingForExit;
}

KX::Pointf MazLevel::GetExitPositionFor(Character* character) {
    KX::Pointf exit = m_Areas.IsEmpty() ? KX::Pointf(0.0f, 0.0f) : m_Areas[0]->GetExit();
    const KX::LuaVar answer =
        MazLevelHooks::CallFunction(GetTable(), "getExitPositionForCharacter", GetTable(), character->GetTable());
    if (answer.IsTable()) {
        const Target target(answer);
        if (target.GetKind() == Target::Point) exit = target.GetPosition();
    }
    return exit;
}
