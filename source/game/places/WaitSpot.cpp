/*
 * Runs a waiting zone for customer groups, from arrival to departure. A new group gets its mood
 * timer and a queue line; one that finds no line walks to the single intermediate point or
 * outside, with an enqueue left pending. Waiting groups can sit on the zone's own chairs and show
 * an order balloon, and on leaving they give back chairs, queue position and passage.
 * m_IntermediatePointFree is the token for the intermediate point: a refused group takes it in
 * Enqueue, and a successful Enqueue or the departure of a group holding the passage returns it.
 * OnLevelInitialized has to collect the chairs before anyone can be seated on them.
 */
#include "source/game/places/WaitSpot.h"

#include <algorithm>
#include <string>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Area.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueuePosition.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Chair.h"
#include "source/game/places/QueueSeating.h"
#include "source/game/places/Table.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/products/Tray.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

const KX::utf8string kWaitSpotOrderAnimation{"order"};
constexpr float kDefaultStartMultiplier = 2.0f;
// The balloon pops in, as every order balloon does.
constexpr int32_t kPopInMode = 2;

// The main customer's drop time times its value of that multiplier, halves
// to the even neighbour.
int32_t ScaledDropTime(Customer* main, const KX::utf8string& multiplierName) {
    const float multiplier = main->CalcValue(multiplierName, kDefaultStartMultiplier);
    // With the default rounding mode, a drop time of 5 and a multiplier of 2.5 give 12.5 and so
    // 12, while 7 gives 17.5 and so 18. A bare cast would cut 17.5 to 17.
    return static_cast<int32_t>(std::nearbyint(static_cast<float>(CustomerGroup::MainMoodDropTime(main)) * multiplier));
}

// The table is recognised by its name alone, so renaming it in the level without changing
// kTableName makes its groups count as having no waiting table.
bool HasWaitTable(const CustomerGroup* group) {
    const Table* table = group->GetAssignedTable();
    return table && table->GetName() == WaitSpot::kTableName;
}

}  // namespace

WaitSpot::WaitSpot() {
    BindLuaClass("WaitSpot");
    // OnLevelInitialized builds the chair names from this name, so under it the first chair looked
    // up is "waitzone_chair1".
    SetName("waitzone");
}

WaitSpot::~WaitSpot() = default;

void WaitSpot::Tick(int) {}

void WaitSpot::OnLevelInitialized() {
    if (IsObsolete()) return;
    Level* level = GetCurrentLevel();
    if (!level) return;
    // The first name that is missing, or belongs to a station that is no Chair, ends the search:
    // with chairs 1, 2 and 4 only the first two are collected.
    for (int n = 1;; ++n) {
        auto* chair = dynamic_cast<Chair*>(level->GetStation(GetName() + "_chair" + std::to_string(n).c_str()));
        if (!chair) break;
        m_Chairs.PushBack(KX::SmartPtr<Chair>(chair));
        // An empty holder goes in with its chair, so that both vectors keep the same length. The
        // index loops below run to m_Chairs.Count() and read m_ChairHolders without a check of
        // their own.
        m_ChairHolders.PushBack(KX::WeakPtr<Customer>());
    }
}

void WaitSpot::OnGroupAdded(CustomerGroup* group) {
    if (!group) return;
    // No difficulty factor here, unlike a table queue.
    if (Customer* main = group->GetMainCustomer())
        group->GetMoodTimer().SetDuration(ScaledDropTime(main, "tableStartMoodDropTimeMultiplier"));
    // The result can be ignored, because Enqueue itself sends a refused group to wait.
    Enqueue(group);
    // A point of exactly (0, 0) counts as not set and becomes the entrance of the level's first
    // area. A point that a script has set elsewhere stays.
    if (m_OutsidePoint.x == 0.0f && m_OutsidePoint.y == 0.0f) {
        Level* level = GetCurrentLevel();
        if (level && level->GetAreas().Count() > 0 && level->GetAreas()[0])
            m_OutsidePoint = level->GetAreas()[0]->GetEntrance();
    }
}

// Returns true only when the members were given queue positions. Of two groups refused one after
// the other, the first takes the intermediate point and the second, finding the token gone, walks
// outside.
bool WaitSpot::Enqueue(CustomerGroup* group) {
    if (!group) return false;
    Customer* main = group->GetMainCustomer();
    Queue* queue = GetQueue();
    // Done before ChooseQueueLine, so that the line is picked from the queue as rearranged.
    if (queue) queue->Rearrange();
    const KX::KXVector<KX::WeakPtr<Customer>>& customers = group->GetCustomers();
    // A group still on its way outside gets no line even if one is free. It goes through the
    // branches below as if refused, and there it can move up to the intermediate point.
    const bool sentOutside = main && main->IsWalkingToOutsidePoint();
    const int32_t line = queue && !sentOutside ? ChooseQueueLine(*queue, customers.Count()) : -1;
    if (line >= 0) {
        const Queue::Line& positions = queue->GetLines()[line];
        // Member i takes position i. A member that no longer exists leaves its position unfilled
        // instead of shifting the others. The positions are indexed unchecked, so the chosen line
        // must have room for the whole member count passed to ChooseQueueLine.
        for (int32_t i = 0; i < customers.Count(); ++i)
            if (Customer* customer = customers[i].Lock().Get()) customer->SetQueuePosition(positions[i]);
        group->QueueCustomersInTurn();
        if (main) main->SetWalkingToIntermediateLeave(false);
        m_IntermediatePointFree = true;
        return true;
    }
    // The flags for both walks sit on the main customer, so a group without one is neither sent
    // away nor marked as pending.
    if (!main) return false;
    if (m_IntermediatePointFree) {
        group->WalkToIntermediateLeave();
        // Cleared so that the group's next try is no longer kept from the lines by sentOutside.
        main->SetWalkingToOutsidePoint(false);
        m_IntermediatePointFree = false;
    } else if (main->IsWalkingToIntermediateLeave()) {
        // Already on its way to, or waiting at, the intermediate point.
        return false;
    } else {
        group->WalkToOutsidePoint();
    }
    group->SetEnqueuePending(true);
    main->SetHoldsWaitSpotPassage(true);
    return false;
}

int32_t WaitSpot::GetMaxGroupSize() { return LargestGroupForTables(GetTable(), m_PlaceClass); }

void WaitSpot::StartLookout(CustomerGroup* group) {
    if (!group) return;
    // OnGroupLeaving takes this back.
    if (Customer* main = group->GetMainCustomer()) main->SetClickable(true);
    // The patience is the mood drop time multiplied by the mood: a drop time of 8000 at a mood of
    // 3 gives 24000.
    Timer& patience = group->GetStateTimer();
    if (m_InfiniteLookoutPatience) {
        patience.SetRunningFlag(false);
    } else {
        // Until the mood would reach 0.
        patience.SetDuration(group->GetMoodTimer().GetDuration() * group->GetMood());
        // Time left over from the timer's earlier use would shorten the wait.
        patience.SetTime(0);
    }
    // A group assigned to the waiting table is left out because SeatGroup seats it there.
    if (!group->IsMovedOn() && !HasWaitTable(group)) SeatOnWaitChairs(group);
}

void WaitSpot::OnPatienceExpired(CustomerGroup* group) {
    // A group already at the lowest mood is left alone, so a second expiry neither lowers it again
    // nor makes it leave.
    if (!group || m_InfiniteLookoutPatience || group->GetMood() <= CustomerGroup::MinMood) return;
    // ChangeMood takes a difference, not a target: with a MinMood of 0 and a mood of 3 the change
    // is -3, which lands on the minimum.
    group->ChangeMood(CustomerGroup::MinMood - group->GetMood());
    auto* level = MazLevel::GetCurrent();
    if (level && level->GetLeaveIfArrivingAngry()) {
        group->Leave(false);
        group->SetState(CustomerGroupState::Leaving);
    }
}

void WaitSpot::OnGroupArrived(CustomerGroup* group) {
    if (group && SitsDownOnArrival(group)) SeatGroup(group);
}

void WaitSpot::SeatGroup(CustomerGroup* group) {
    if (!group || !HasWaitTable(group)) return;
    // HasWaitTable has already shown that the assigned table is not null.
    group->GetAssignedTable()->SetTableState(TableState::Occupied);
    group->SitDown();
}

void WaitSpot::PlayOrderAnimation(CustomerGroup* group, bool keepMoodTime) {
    if (!group) return;
    // A group reaches this only once it has a table; without one it gets the
    // defaults and a balloon of no parent.
    Table* table = group->GetAssignedTable();
    const KX::LuaVar script = table ? table->GetTable() : KX::LuaVar();
    // The table's script can name its own animation; a value that is no string falls back to
    // "order".
    const KX::LuaVar name = script.IsTable() ? script.Get("orderAnimation") : KX::LuaVar();
    const KX::utf8string animation = name.IsString() ? name.ToString() : kWaitSpotOrderAnimation;
    group->PlayAnimation(
        Animation(animation, -1, -1, Animation::kStay, Animation::ParsePlaybackType(KX::utf8string("Default")), false,
                  Animation::kStoryUnset, -1, -1, Animation::FrozenFrames()),
        "orderFrameTime");
    if (group->GetState() == CustomerGroupState::OrderingMenu) {
        PlaySampleByName(KX::utf8string("balloon_pops_up:sound"), 1.0f, 0.0f, 1.0f);
        // Anything but a number gives one slot, and a fraction is cut off: 2.7 becomes 2.
        const KX::LuaVar slots = group->GetTable().Get("orderMaxHorizontalSlotCount");
        KX::SmartPtr<OrderBalloon> balloon(
            new OrderBalloon(slots.IsNumber() ? static_cast<int32_t>(slots.ToNumber()) : 1));
        balloon->SetContents(KX::GetImageResource(KX::utf8string("product#menu:room1_icons")));
        balloon->UpdateLayout(1);
        group->SetOrderOverhead(balloon.Get());
        if (auto* holder = dynamic_cast<SpriteExt*>(group->GetPlaceObject()))
            holder->SetOverhead(balloon, table, KX::utf8string(), kPopInMode);
    } else {
        group->CreateOrderOverhead(true);
    }
    // Returning here leaves both the length and the elapsed time of the mood timer as they were;
    // otherwise the mood starts a fresh period.
    if (keepMoodTime) return;
    if (Customer* main = group->GetMainCustomer()) {
        // The key depends on the group's place: a place of "table" reads
        // "tableStartMoodDropTimeMultiplier", the same key that OnGroupAdded uses.
        group->GetMoodTimer().SetDuration(ScaledDropTime(main, group->GetPlace() + "StartMoodDropTimeMultiplier"));
        group->GetMoodTimer().SetTime(0);
    }
}

void WaitSpot::OnGroupLeaving(CustomerGroup* group) {
    if (!group) return;
    Customer* main = group->GetMainCustomer();
    if (main) main->SetClickable(false);
    // The level's flag is only ever set here, never cleared, so one such group is enough to leave
    // it true.
    if (!IsTrue(group->GetTable().Get("hasBeenEntertained")))
        if (Level* level = GetCurrentLevel()) level->GetTable()["customerLeftNotEntertained"] = true;
    // The shared pointer keeps the position alive while the customer's link to it is reset below.
    const std::shared_ptr<QueuePosition> position = main ? main->GetQueuePosition() : nullptr;
    if (position && position->GetIndexInLine() == 0) {
        Queue* queue = position->GetQueue();
        // The link goes before the queue is rearranged; the other way round, the leaving customer
        // would still stand at the head of its line.
        main->ResetQueueLink(false);
        if (queue) queue->Rearrange();
    }
    if (group->GetOrderOverhead()) group->RemoveOrderOverhead(true);
    // The main customer's chair stands for the group's: if it holds one, each live member gives up
    // its own. A member without a chair matches no holder, so nothing changes for it.
    if (main && GetWaitChair(main))
        for (const KX::WeakPtr<Customer>& link : group->GetCustomers())
            if (Customer* customer = link.Lock().Get()) ReleaseWaitChair(customer);
    if (main && !m_IntermediatePointFree && main->HoldsWaitSpotPassage()) {
        main->SetHoldsWaitSpotPassage(false);
        m_IntermediatePointFree = true;
    }
}

void WaitSpot::AwardQuickBonus(CustomerGroup* group, bool flag) {
    if (group) group->AwardQuickBonus(flag);
}

bool WaitSpot::IsGroupBeingServed(CustomerGroup* group) {
    if (!group) return false;
    // This lists the states that do not count as served, so a state added later counts as served
    // until its name is put here.
    static const char* const kNotServed[] = {"Lookout",          "WaitingAtLookout",
                                             "WalkingToTable",   "WaitingAtDirtyTable",
                                             "Thinking",         "Eating",
                                             "Leaving",          "WalkingToCounterFromTable",
                                             "WalkingToCounter", "None"};
    for (const char* state : kNotServed)
        if (group->GetState() == state) return false;
    return true;
}

void WaitSpot::SeatOnWaitChairs(CustomerGroup* group) {
    if (!group) return;
    for (const KX::WeakPtr<Customer>& link : group->GetCustomers()) {
        Customer* customer = link.Lock().Get();
        if (!customer) continue;
        // Looked up anew for each member, since SetInUse below takes the chair just given out of
        // the choice.
        Chair* chair = FirstFreeChair();
        // The waiting table's chair is never handed out, even ahead of free ones.
        if (!chair || chair->GetName() == kFirstChairName) continue;
        // Earlier tasks are cancelled before the customer is placed, so that none of them acts on
        // it once it sits.
        if (TaskSystem* tasks = GetLevelTaskSystem()) tasks->CancelTasksFor(customer, false);
        chair->Place(customer);
        chair->SetInUse(true);
        // Finds the chair's index to record the holder; GetWaitChair and ReleaseWaitChair go by
        // this record alone.
        for (int32_t i = 0; i < m_Chairs.Count(); ++i)
            if (m_Chairs[i].Get() == chair) m_ChairHolders[i] = KX::WeakPtr<Customer>(customer);
    }
}

Chair* WaitSpot::FirstFreeChair() {
    // Chairs are stored by rising number, so the lowest free one wins: with 1 in use and 2 and 3
    // free, it is chair 2.
    for (const KX::SmartPtr<Chair>& chair : m_Chairs)
        if (chair && !chair->IsInUse()) return chair.Get();
    return nullptr;
}

Chair* WaitSpot::GetWaitChair(const Customer* customer) const {
    // An empty holder also locks to null, so without this check a null customer would match the
    // first chair nobody holds.
    if (!customer) return nullptr;
    for (int32_t i = 0; i < m_Chairs.Count(); ++i)
        if (m_ChairHolders[i].Lock().Get() == customer) return m_Chairs[i].Get();
    return nullptr;
}

// The customer must not be null, as null would match the empty holders and mark their chairs free.
// OnGroupLeaving passes live members only.
void WaitSpot::ReleaseWaitChair(const Customer* customer) {
    for (int32_t i = 0; i < m_Chairs.Count(); ++i) {
        if (m_ChairHolders[i].Lock().Get() != customer) continue;
        m_Chairs[i]->SetInUse(false);
        m_ChairHolders[i] = KX::WeakPtr<Customer>();
    }
}

void WaitSpot::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using T = WaitSpot;
    KX::LuaClassBinder<WaitSpot> bind(state, KX::DefineLuaClass<QueueStation>(state, "WaitSpot", "QueueStation"));
    // Scripts can write these properties but get no getter here. StartLookout reads
    // infiniteLookoutPatience once, so switching it on later does not stop a running patience
    // timer, but OnPatienceExpired then ignores the expiry.
    bind.Setter("placeClass", [](T* t, const KX::utf8string& placeClass) { t->m_PlaceClass = placeClass; })
        .Setter("infiniteLookoutPatience", [](T* t, bool infinite) { t->m_InfiniteLookoutPatience = infinite; })
        .Setter("intermediateLeave", [](T* t, const KX::Pointf& point) { t->m_IntermediateLeave = point; })
        .Setter("outsidePoint", [](T* t, const KX::Pointf& point) { t->m_OutsidePoint = point; });
}
