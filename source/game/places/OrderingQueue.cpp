/*
 * Serves groups that stand in a queue instead of sitting at a table. Setup and OnLevelInitialized
 * prepare the place; after that the handler slots follow a group from admission through ordering
 * and paying to leaving. Steps shared with the counter are delegated to Counter's static helpers,
 * while the payment and skip-thinking switches read in Setup decide how the slots here behave.
 */
#include "source/game/places/OrderingQueue.h"

#include <algorithm>
#include <memory>

#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "source/cm/actors/Character.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueuePosition.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/places/Counter.h"

OrderingQueue::OrderingQueue() {
    BindLuaClass("OrderingQueue");
    // A character that leaves stays where the queue put it.
    m_CharacterPosRelative = false;
}

OrderingQueue::~OrderingQueue() = default;

void OrderingQueue::Setup(const KX::LuaVar& description) {
    QueueStation::Setup(description);
    if (!description.IsTable()) return;
    const KX::LuaVar positions = description.Get("workPositions");
    if (positions.IsTable()) {
        for (KX::LuaTableIterator it(positions), end; it != end; it.Next()) {
            KX::Pointf point(0.0f, 0.0f);
            it.Value().ToPoint(point);
            // Each entry adds a point, so the index of a position stays equal to the index of its
            // line in the script's list.
            m_WorkPositions.PushBack(point);
        }
    }
    const KX::LuaVar pay = description.Get("payForOrder");
    if (pay.IsBoolean()) m_PayForOrder = pay.ToBoolean();
    const KX::LuaVar skip = description.Get("skipThinking");
    // The description can only switch this on; false or a missing key leaves the value as it was,
    // unlike payForOrder, which takes either boolean.
    if (skip.IsBoolean() && skip.ToBoolean()) m_SkipThinking = true;
}

void OrderingQueue::OnLevelInitialized() {
    QueueStation::OnLevelInitialized();
    if (Queue* queue = GetQueue()) m_Places = queue->GetPositionCount();
}

void OrderingQueue::OnLeave(Character* character) {
    SetClickable(true);
    if (character) character->ResetQueueLink(false);
}

int32_t OrderingQueue::GetMaxGroupSize() {
    const Queue* queue = GetQueue();
    // With 6 free places the answer is 4, with 2 free places it is 2.
    return queue ? std::min(MaxGroupSize, queue->GetFreePositionCount()) : 0;
}

bool OrderingQueue::AdmitGroup(CustomerGroup* group) { return Counter::SendGroupIntoQueue(GetQueue(), group); }

void OrderingQueue::OnPatienceExpired(CustomerGroup* group) { Counter::LeaveOutOfPatience(group); }

void OrderingQueue::StartPaying(Customer* customer) {
    CustomerGroup* group = customer ? customer->GetGroup() : nullptr;
    if (!group || group->IsObsolete()) return;
    // The order is created before the state changes, because Ordering may be entered at once when
    // thinking is skipped.
    group->CreateOrder();
    group->SetState(m_SkipThinking ? CustomerGroupState::Ordering : CustomerGroupState::Thinking);
    Counter::TakeLineWorkPosition(group->GetMainCustomer(), m_WorkPositions);
}

void OrderingQueue::PlayOrderAnimation(CustomerGroup* group, bool) { Counter::ShowOrderStanding(group); }

void OrderingQueue::ContinueAfterOrder(CustomerGroup* group) {
    if (!group) return;
    // The script may drop the group while it runs.
    const KX::SmartPtr<CustomerGroup> keep(group);
    bool paid = false;
    // A group at the lowest mood still pays while its mood timer runs; only lowest mood together
    // with an expired timer costs the payment.
    if (m_PayForOrder && (group->GetMood() > CustomerGroup::MinMood || !group->GetMoodTimer().IsExpired())) {
        group->HandleCustomerPay();
        paid = true;
    }
    bool leave = true;
    KX::LuaVar script = GetTable();
    if (script.IsTable() && IsTrue(script.Get("onDeliveryCompleted"))) {
        // A free place counts as served though nothing was paid. Where payment is due, served is
        // true only if the group paid.
        const bool served = paid || !m_PayForOrder;
        const KX::LuaVar answer = script["onDeliveryCompleted"].CallMethod(
            {KX::LuaVar::FromBool(script.GetState(), served), group->GetTable()});
        // Only a boolean answer counts; with anything else the group leaves. An answer of false
        // keeps it, and a payment already made is then recorded on the group.
        if (answer.IsBoolean()) leave = answer.ToBoolean();
    }
    if (leave)
        group->Leave(paid);
    else if (paid)
        group->SetKeptAfterPaying(true);
}

void OrderingQueue::OnGroupLeaving(CustomerGroup* group) {
    Customer* main = group ? group->GetMainCustomer() : nullptr;
    const std::shared_ptr<QueuePosition> position = main ? main->GetQueuePosition() : nullptr;
    // Only a main patient at index 0 frees its place here; further back, the line is left as it
    // is.
    if (!position || position->GetIndexInLine() != 0) return;
    // The queue is fetched before the link is reset, since it is needed afterwards to move the
    // others up.
    Queue* queue = position->GetQueue();
    main->ResetQueueLink(false);
    if (queue) queue->Rearrange();
}

void OrderingQueue::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<QueueStation>(state, "OrderingQueue", "QueueStation");
}
