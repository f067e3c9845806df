// The operations of a group that walk its members to their chairs, seat
// them and play on all of them at once, with the member queries the other
// parts of the group and the tables use.

#include <memory>

#include "engine/core/NumberFormat.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/level/Level.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Chair.h"
#include "source/game/places/CustomerGroupHandler.h"
#include "source/game/places/Table.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

// Wait step between members: the one at index 0 starts at once, index 1 after 500 ms, index 2
// after 1000 ms.
constexpr int32_t kWalkDelayMs = 500;

}  // namespace

bool CustomerGroup::IsWalkingToTable() const { return m_State == CustomerGroupState::WalkingToTable; }

// Gives each live member a wait and then a walk to the chair of its own index. It runs on entry to
// WalkingToTable, so the table must be assigned before that state is set; without one nobody
// moves.
void CustomerGroup::QueueCustomerTasks() {
    Table* table = GetAssignedTable();
    if (!table) return;
    Level* level = GetCurrentLevel();
    TaskSystem* system = level ? level->GetTaskSystem() : nullptr;
    for (int32_t i = 0; i < m_Customers.Count(); ++i) {
        Customer* customer = m_Customers[i].Lock().Get();
        if (!customer) continue;
        // Earlier tasks are dropped first, so that a leftover walk does not mix with the walk to
        // the chair.
        if (system) system->CancelTasksFor(customer, false);
        customer->PlayDefaultAnimationWithMood();
        // A gone member still holds its place in the turn and its chair.
        customer->AddTask(std::make_shared<Task>(kWalkDelayMs * i));
        // A table with fewer chairs than members leaves the extra members with the wait alone.
        if (Chair* chair = table->GetChair(i)) {
            auto walk = std::make_shared<WalkToTask>(Target(chair, true));
            walk->SetPlayDefaultOnFinish(true);
            customer->AddTask(walk);
        }
    }
}

// What an arrival means depends on the group's state: taking a place at the table, waiting at the
// lookout or starting to pay. In other states it is ignored.
void CustomerGroup::OnCustomerArrived(Customer* customer, const Target& target) {
    CustomerGroupHandler* handler = GetHandler();
    if (!handler || !customer) return;
    if (IsWalkingToTable()) {
        handler->PlaceCustomer(customer, target);
        // Only the last arrival reports the group. While another live member is still busy this
        // returns, so of three walkers the first two stop here. Gone members do not hold the group
        // up.
        for (const KX::WeakPtr<Customer>& link : m_Customers) {
            Customer* other = link.Lock().Get();
            if (other && other != customer && !other->IsIdle()) return;
        }
        handler->OnGroupArrived(this);
    } else if (m_State == CustomerGroupState::Lookout) {
        // The flag marks a patient sent aside by WalkToIntermediateLeave. It is cleared only when
        // the handler takes the group into its queue; otherwise it stays set and the enqueue is
        // marked as pending.
        if (!customer->IsWalkingToIntermediateLeave())
            handler->OnCustomerWaiting(customer);
        else if (handler->Enqueue(this))
            customer->SetWalkingToIntermediateLeave(false);
        else
            m_EnqueuePending = true;
    } else if (m_State == CustomerGroupState::InQueueAtCounter) {
        handler->StartPaying(customer);
    }
}

// Pairs member and chair by index as QueueCustomerTasks does, so everyone sits where they walked
// to.
void CustomerGroup::SitDown() {
    Table* table = GetAssignedTable();
    if (!table) return;
    for (int32_t i = 0; i < m_Customers.Count(); ++i) {
        table->PlayPlaceAnimation();
        if (Chair* chair = table->GetChair(i)) chair->Place(m_Customers[i].Lock().Get());
    }
}

void CustomerGroup::ResetQueueLinks() {
    for (const KX::WeakPtr<Customer>& link : m_Customers)
        if (Customer* customer = link.Lock().Get()) customer->ResetQueueLink(false);
}

void CustomerGroup::PlayAnimation(Animation animation, const KX::utf8string& frameTimeKey) {
    for (const KX::WeakPtr<Customer>& link : m_Customers) {
        Customer* customer = link.Lock().Get();
        if (!customer) continue;
        // The animation is this method's own copy, so its frame time can be rewritten for each
        // member without touching the caller's.
        if (!frameTimeKey.IsEmpty()) animation.frameTime = KX::TruncateToInt(customer->CalcValue(frameTimeKey, -1.0f));
        customer->PlayAnimation(animation);
    }
}

KX::utf8string CustomerGroup::GetCustomerType() const {
    Customer* main = GetMainCustomer();
    return main ? main->GetTable().Get("traits").ToString() : KX::utf8string();
}

KX::LuaVar CustomerGroup::GetCustomerProductSettings(Customer* customer) const {
    const KX::LuaVar none(GetTable().GetState());
    const Step* step = m_Order ? m_Order->GetCurrentStep() : nullptr;
    auto* level = MazLevel::GetCurrent();
    if (!step || !customer || !level) return none;
    const KX::KXVector<OrderItem>& items = step->GetOriginalItems();
    // Also keeps the modulo below from dividing by zero.
    if (items.Count() < 1) return none;
    // The items are dealt to the live members in turn.
    int32_t dealt = 0;
    for (const KX::WeakPtr<Customer>& link : m_Customers) {
        Customer* member = link.Lock().Get();
        if (!member) continue;
        // With two items and three live members, the third gets item 2 % 2 = 0, the first one
        // again.
        if (member == customer) return level->GetProductSettings(items[dealt % items.Count()].name);
        // Gone members are not counted, unlike with chairs: if the first is gone, the second
        // member gets item 0.
        ++dealt;
    }
    return none;
}

bool CustomerGroup::LeavesIfArrivingAngry() {
    const KX::LuaVar leaves = GetTable().Get("leaveIfArriveAtTableAngry");
    // Only an explicit boolean false keeps the group; a missing field or a value of another type
    // counts as yes.
    return !(leaves.IsBoolean() && !leaves.ToBoolean());
}
