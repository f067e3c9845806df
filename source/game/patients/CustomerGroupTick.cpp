// The group's frame: its members, the counter delay, its timers, the moves
// its state makes on its own, its mood and the retried enqueue.

#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Level.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/CustomerGroupHandler.h"
#include "source/game/places/Table.h"
#include "source/game/places/TableState.h"
#include "source/game/places/WaitSpot.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/staff/ZQ.h"

namespace {

namespace State = CustomerGroupState;

// After room at the counter frees up, the group waits this long before it
// looks for a place there.
constexpr int32_t kCounterDelayMs = 300;

// A customer marked obsolete no longer counts, even while its link still resolves, so
// PruneCustomers drops it before the object itself is gone.
bool IsLive(const KX::WeakPtr<Customer>& link) {
    Customer* customer = link.Lock().Get();
    return customer && !customer->IsObsolete();
}

// Whether the hero or the current cleaner is working at the table.
bool IsBeingWorkedAt(Table* table) {
    // Without a level or a task system nobody counts as working there, and the timer of a group at
    // a dirty table is then set running.
    Level* level = GetCurrentLevel();
    TaskSystem* tasks = level ? level->GetTaskSystem() : nullptr;
    if (!tasks) return false;
    Character* hero = level->GetHero();
    Character* cleaner = MazLevel::GetCurrentCleaner();
    return tasks->CountTasks([&](Task* task) {
        // Hero and cleaner are tested for null before their tasks are compared, since either may
        // be absent; with both absent the count is 0.
        return TaskSystem::IsWorkTaskAt(task, table) &&
               ((hero && TaskSystem::IsWorkTaskOf(task, hero)) || (cleaner && TaskSystem::IsWorkTaskOf(task, cleaner)));
    }) > 0;
}

}  // namespace

void CustomerGroup::Tick(int elapsedMs) {
    // False means the group has just marked itself obsolete; nothing below may run for a group
    // without customers.
    if (!PruneCustomers()) return;

    if (m_WaitingForCounterSpace && CounterHasFreePosition()) {
        // Dropping the waiting flag here makes this step happen once per wait; from then on the
        // running delay carries the group forward.
        m_GoingToCounter = true;
        m_WaitingForCounterSpace = false;
        m_CounterDelayRunning = true;
        m_MoodDropEnabled = false;
    }
    if (m_CounterDelayRunning) {
        // Counted from 0 in frames of 16 ms, the 19th frame brings 304 and passes the limit of
        // 300. If the place is gone by then, the return below skips the state timer, the mood and
        // the bonus too. The flag stays up and the sum stays past the limit, so the next frame
        // asks again at once.
        m_CounterDelayElapsed += elapsedMs;
        if (m_CounterDelayElapsed >= kCounterDelayMs) {
            // The place went again: the whole frame waits for the next one.
            if (!CounterHasFreePosition()) return;
            m_CounterDelayRunning = false;
            SetState(State::LookingForCounterPositionToPay);
        }
    }

    Level* level = GetCurrentLevel();
    // Stands still while the level counts a pause and runs when there is no level. It advances
    // before ShowMenu, so a timer that runs out in this frame is acted on in this frame.
    if (!m_StateTimer.IsExpired() && !(level && level->GetPauseCount() > 0)) m_StateTimer.Advance(elapsedMs);
    ShowMenu(elapsedMs);
    UpdateMood(elapsedMs);
    UpdateQuickBonus(elapsedMs);
    CreateMoodHearts(elapsedMs);
    RetryEnqueue(elapsedMs);
    m_QuickAssignTimer.Advance(elapsedMs);
}

void CustomerGroup::UpdateQuickBonus(int elapsedMs) {
    if (!m_QuickBonusTimer.IsRunningFlag()) return;
    auto* balloon = dynamic_cast<OrderBalloon*>(m_OrderOverhead.Get());
    if (!m_QuickBonusTimer.IsExpired()) {
        Level* level = GetCurrentLevel();
        TaskSystem* tasks = level ? level->GetTaskSystem() : nullptr;
        Customer* main = GetMainCustomer();
        // The bonus does not run down while the main customer is in a scripted animation or while
        // the level does not need its time added.
        const bool held =
            (tasks && main && tasks->IsInScriptedAnimation(main)) || (level && !level->NeedsToAddLevelTime());
        if (!held) m_QuickBonusTimer.Advance(elapsedMs);
        // In the frame in which the timer runs out the progress is left as it was; the fill is
        // taken away on the next call, which finds the timer expired from the start.
        if (!m_QuickBonusTimer.IsExpired() && balloon)
            balloon->SetQuickBonusProgress(m_QuickBonusTimer.GetClampedFraction());
        return;
    }
    if (!balloon) return;
    balloon->RemoveQuickBonusFill(true);
    if (balloon->FindChild(KX::utf8string("tip_quickfill"), false) && m_QuickFillPointer)
        m_QuickFillPointer->SetObsolete(true);
}

void CustomerGroup::RetryEnqueue(int elapsedMs) {
    if (!m_EnqueuePending) return;
    // Patience is counted just for a place whose name contains "waitzone"; at any other place the
    // group goes on trying without a limit here.
    if (m_Place.Find(KX::utf8string("waitzone")) >= 0) {
        m_WaitzoneEnqueueElapsed += elapsedMs;
        if (m_WaitzoneEnqueueElapsed >= m_WaitzoneEnqueuePatience) {
            // Both are reset before leaving, so a later wait starts from 0 and this one is not
            // tried again.
            m_WaitzoneEnqueueElapsed = 0;
            m_EnqueuePending = false;
            Leave(false);
            return;
        }
    }
    CustomerGroupHandler* handler = GetHandler();
    // A refusal returns with the pending flag still set, and that flag is what makes the next
    // frame try again.
    if (!handler || !handler->Enqueue(this)) return;
    if (Customer* main = GetMainCustomer()) main->SetWalkingToIntermediateLeave(false);
    m_EnqueuePending = false;
}

bool CustomerGroup::PruneCustomers() {
    KX::KXVector<KX::WeakPtr<Customer>> live;
    // The live links are gathered in a new list, which keeps their order and avoids removing from
    // the list being walked.
    for (const KX::WeakPtr<Customer>& link : m_Customers)
        if (IsLive(link)) live.PushBack(link);
    m_Customers = live;
    if (m_Customers.Count() > 0) return true;
    // Its table would otherwise stay taken by nobody for the rest of the shift.
    LeaveTable(false);
    SetObsolete(true);
    // Gone at the level's next purge; the player can no longer send it anywhere.
    Level* level = GetCurrentLevel();
    if (level && level->GetClickedGroup() == this) level->SetClickedGroup(nullptr);
    return false;
}

// Takes one step of the state machine per frame. The branches form one else-if chain, so a state
// set in one branch gets its own step in the next frame at the earliest. Several branches return
// early and so skip the pay balloon check at the end.
void CustomerGroup::ShowMenu(int elapsedMs) {
    CustomerGroupHandler* handler = GetHandler();
    Table* table = GetAssignedTable();
    if (m_State == State::Lookout) {
        if (handler && handler->AdmitGroup(this)) return;
        bool allLeftQueue = true;
        // One customer still in the queue holds back the whole group, and so does a link that is
        // no longer live. IsLive comes first because the link is dereferenced right after it.
        for (const KX::WeakPtr<Customer>& link : m_Customers)
            if (!IsLive(link) || !link.Lock()->HasLeftQueue()) allLeftQueue = false;
        if (allLeftQueue) SetState(State::WaitingAtLookout);
    } else if (m_State == State::WaitingAtLookout) {
        if (!handler || !handler->AdmitGroup(this)) ShowStationIcon();
    } else if (m_State == State::WalkingToTable) {
        // The group walks on undisturbed while its table is empty. It looks for another once the
        // table is in any other state, provided it may switch.
        if (!table || table->GetTableState() == TableState::Empty || !m_MaySwitchFromDirtyTable) return;
        if (table->GetName() == WaitSpot::kTableName) SetState(State::WaitingAtLookout);
        if (handler) handler->FindTable(this, true);
    } else if (m_State == State::WaitingAtDirtyTable) {
        if (!table) return;
        // The running flag is down while the hero or the cleaner works at the table, so a group
        // whose table is being cleaned is not driven off by its timer.
        m_StateTimer.SetRunningFlag(!IsBeingWorkedAt(table));
        if (table->GetTableState() == TableState::Empty) {
            if (handler) handler->SeatGroup(this);
            return;
        }
        // The search comes before the expiry test: a table found in the very frame the timer runs
        // out keeps the group from leaving angry.
        const bool switched = m_MaySwitchFromDirtyTable && handler && handler->FindTable(this, true);
        if (!switched && m_StateTimer.IsExpired()) LeaveAngry();
    } else if (m_State == State::OrderingMenu) {
        CountDownCatalogTip(elapsedMs);
    } else if (m_State == State::Thinking) {
        if (m_StateTimer.IsExpired()) SetState(State::Ordering);
    } else if (m_State == State::Ordering) {
        if (m_OnlyAction)
            SetState(State::Eating);
        else
            CountDownMenu(elapsedMs);
    } else if (m_State == State::Eating) {
        UpdateStatusObjects();
        if (m_StateTimer.IsExpired()) OnDoneEating();
    } else if (m_State == State::LookingForCounterPositionToPay) {
        // Shown again every frame the counter has no room.
        if (!TryWalkToCounter() && !m_CounterWalkBlocked) ShowPayBalloon();
    } else if (m_State == State::ZQ) {
        FinishWithZQ();
    }
    RemovePayBalloonOnTheWay();
}

void CustomerGroup::FinishWithZQ() {
    // The first entry alone decides when to pay and is the one whose finished flag is cleared.
    KX::KXVector<ZQ*> zqs = FindZQs();
    if (zqs.Count() == 0 || !zqs[0]->IsFinished()) return;
    HandleCustomerPay();
    Level* level = GetCurrentLevel();
    if (TaskSystem* tasks = level ? level->GetTaskSystem() : nullptr)
        tasks->CreateAnimation(KX::utf8string("ZQ_finish"), KX::LuaVar(), KX::LuaVar());
    // Without clearing the flag, the next frame in the same state would handle the payment again.
    zqs[0]->SetFinished(false);
}
