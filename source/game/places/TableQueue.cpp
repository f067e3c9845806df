/*
 * Takes a customer group from its arrival to its order: a place in a queue line, a table, a chair
 * for each member, then the state that starts the ordering. Progress is kept in the group, its
 * customers and their queue positions; the queue itself holds just its place class and the
 * patience flag. FindTable gives the group its table, and the seating methods read that assigned
 * table back, so they have no table to work on before the search has succeeded. Tables are
 * collected from the current level for each search instead of being cached.
 */
#include "source/game/places/TableQueue.h"

#include <algorithm>
#include <utility>

#include <cmath>

#include "engine/core/NumberFormat.h"
#include "engine/math/Random.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueuePosition.h"
#include "source/cm/paths/Target.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Counter.h"
#include "source/game/places/QueueSeating.h"
#include "source/game/places/Table.h"
#include "source/game/products/Tray.h"
#include "source/game/shift/ShiftSearch.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

const KX::utf8string kTableClass{"table"};
const KX::utf8string kCounter{"counter"};
const KX::utf8string kDefaultOrderAnimation{"sit_order_right"};
constexpr float kDefaultLookoutMs = 3000.0f;
// Applies when the main customer's script gives no multiplier. A drop time of 10000 ms then
// becomes 20000 ms before the level's factor.
constexpr float kDefaultTableStartMultiplier = 2.0f;
// Customers take their chair only from this mood up.
constexpr int32_t kTableSeatingMood = 2;

// The order pose's suffix for each mood, angry first.
const char* const kMoodSuffixes[CustomerGroup::MaxMood + 1] = {"_dead", "_sick", "",       "",      "",
                                                               "",      "",      "_happy", "_happy"};

// The level description's difficulty factor: a number as it stands, the
// usual list of three read at the player's level, anything else 0.
float LevelMoodMultiplier(const KX::LuaVar& anyTable) {
    static const KX::utf8string kKey{"metadifficultyMoodMultiplier"};
    KX::LuaState* state = anyTable.GetState();
    const KX::LuaVar description = state ? state->GetGlobals().Get("levelDesc") : KX::LuaVar();
    const KX::LuaVar value = description.IsTable() ? description.Get(kKey) : KX::LuaVar();
    if (value.IsNumber()) return static_cast<float>(value.ToNumber());
    auto* level = MazLevel::GetCurrent();
    // A missing description, a missing level or a value of another type gives 0, which makes the
    // whole product in OnGroupAdded 0.
    return value.IsTable() && level ? level->GetMetadifficultyValue(kKey) : 0.0f;
}

// Hands the value back without checking its type, so callers test IsString themselves; a table
// that is not there gives nil.
KX::LuaVar StringOr(const KX::LuaVar& table, const char* key) {
    return table.IsTable() ? table.Get(key) : KX::LuaVar();
}

// Without a level the list is empty, so FindTable finds nothing and HasDestinyTable answers false.
KX::KXVector<Table*> LevelTables() {
    KX::KXVector<Table*> tables;
    if (Level* level = GetCurrentLevel()) ShiftSearch::CollectTables(level->GetGameLayer(), tables, false);
    return tables;
}

}  // namespace

// The name has to match the one RegisterLuaClass defines.
TableQueue::TableQueue() { BindLuaClass("TableQueue"); }

TableQueue::~TableQueue() = default;

// A queue without a place class also takes the groups that ask for "table"; a queue with a class
// takes exact matches only.
bool TableQueue::Serves(const CustomerGroup* group) const {
    return group->GetPlace() == m_PlaceClass || (group->GetPlace() == kTableClass && m_PlaceClass.IsEmpty());
}

bool TableQueue::Matches(const Table* table) const { return TableServesPlaceClass(table->GetPlace(), m_PlaceClass); }

void TableQueue::OnGroupAdded(CustomerGroup* group) {
    if (!group) return;
    if (Customer* main = group->GetMainCustomer()) {
        // With a drop time of 10000 ms, the default 2 and a level factor of 1.5, the first mood
        // drop takes 30000 ms. Without a main customer the timer keeps its setting, but the group
        // still lines up.
        const float multiplier = main->CalcValue("tableStartMoodDropTimeMultiplier", kDefaultTableStartMultiplier);
        // Single precision, halves to the even neighbour.
        const float dropTime = static_cast<float>(CustomerGroup::MainMoodDropTime(main)) * multiplier *
                               LevelMoodMultiplier(group->GetTable());
        group->GetMoodTimer().SetDuration(static_cast<int32_t>(std::nearbyint(dropTime)));
    }
    // The result can be dropped because Enqueue itself makes a group without a line leave.
    Enqueue(group);
}

bool TableQueue::Enqueue(CustomerGroup* group) {
    if (!group) return false;
    Queue* queue = GetQueue();
    // Done before the line is chosen, so that the choice sees the lines as they stand after
    // rearranging.
    if (queue) queue->Rearrange();
    const KX::KXVector<KX::WeakPtr<Customer>>& customers = group->GetCustomers();
    // A missing queue and a lack of room both end up as a negative line and share the exit below.
    const int32_t line = queue ? ChooseQueueLine(*queue, customers.Count()) : -1;
    if (line < 0) {
        group->Leave(false);
        return false;
    }
    // The positions are indexed by member without a check, so the chosen line must have at least
    // as many positions as the group has customers.
    const Queue::Line& positions = queue->GetLines()[line];
    for (int32_t i = 0; i < customers.Count(); ++i)
        if (Customer* customer = customers[i].Lock().Get()) customer->SetQueuePosition(positions[i]);
    group->QueueCustomersInTurn();
    return true;
}

int32_t TableQueue::GetMaxGroupSize() { return LargestGroupForTables(GetTable(), m_PlaceClass); }

bool TableQueue::AdmitGroup(CustomerGroup* group) {
    if (!group) return false;
    // A group without a table gets one searched and walks there at once; false means the search
    // gave it no new table.
    if (group->HasNoTable()) return FindTable(group, true);
    // Through None, so that the walk is entered anew with its hooks.
    group->SetState(CustomerGroupState::None);
    group->SetState(CustomerGroupState::WalkingToTable);
    return true;
}

void TableQueue::StartLookout(CustomerGroup* group) {
    if (!group) return;
    Timer& patience = group->GetStateTimer();
    // Endless patience stops the timer and leaves its duration alone; OnPatienceExpired tests the
    // same flag.
    if (m_InfiniteLookoutPatience) {
        patience.SetRunningFlag(false);
        return;
    }
    Customer* main = group->GetMainCustomer();
    patience.SetDuration(
        KX::TruncateToInt(main ? main->CalcValue("lookoutDuration", kDefaultLookoutMs) : kDefaultLookoutMs));
    // Restarts the count, so time already on the state timer does not shorten the lookout.
    patience.SetTime(0);
}

bool TableQueue::FindTable(CustomerGroup* group, bool walk) {
    if (!group) return false;
    KX::KXVector<Table*> tables = LevelTables();
    KX::Rand& random = KX::Random::Get();
    // Shuffles the tables by swapping each with one at or before its place. The search below keeps
    // the first of equal size, so with chairs of 2, 4 and 2 either small table can win.
    for (int32_t i = 1; i < tables.Count(); ++i) {
        const int32_t j = random.NextInt(i + 1);
        if (j != i) std::swap(tables[i], tables[j]);
    }
    Table* best = nullptr;
    if (Serves(group)) {
        for (Table* table : tables)
            if (group->FitsTable(table) && (!best || table->GetChairs().Count() < best->GetChairs().Count()))
                best = table;
    }
    // Finding the table the group already has counts as no result, so a repeated search does not
    // start the walk again.
    if (!best || best == group->GetAssignedTable()) return false;
    if (walk)
        group->StartWalkingToTable(best);
    else
        group->AssignTable(best);
    return true;
}

void TableQueue::OnPatienceExpired(CustomerGroup* group) {
    // A group already at the lowest mood is not sent away from here.
    if (!group || m_InfiniteLookoutPatience || group->GetMood() <= CustomerGroup::MinMood) return;
    group->LeaveAngry();
}

bool TableQueue::CanSeatCustomer(Customer* customer) {
    CustomerGroup* group = customer ? customer->GetGroup() : nullptr;
    Table* table = group ? group->GetAssignedTable() : nullptr;
    // SeatGroup marks the table occupied, so customers must get their chairs before it runs.
    return table && group->GetMood() >= kTableSeatingMood && table->GetTableState() == TableState::Empty;
}

void TableQueue::PlaceCustomer(Customer* customer, const Target& target) {
    if (!customer) return;
    customer->SetDirection(Character::DirectionDown);
    customer->PlayDefaultAnimationWithMood();
    // Direction and pose are set before this test, so a customer who gets no chair still stands
    // properly.
    if (!CanSeatCustomer(customer)) return;
    auto* chair = dynamic_cast<Station*>(target.GetObject());
    if (!chair) return;
    chair->Place(customer);
    // CanSeatCustomer has already found the group and its table, so neither is tested again; an
    // override must keep that promise.
    Table* table = customer->GetGroup()->GetAssignedTable();
    KX::LuaVar script = table->GetTable();
    if (script.Get("onPlaceInChair").IsCallable())
        script["onPlaceInChair"].CallMethod({customer->GetTable(), chair->GetTable()});
}

void TableQueue::StartPaying(Customer* customer) {
    CustomerGroup* group = customer ? customer->GetGroup() : nullptr;
    if (!group) return;
    // The state changes even when the level has no counter to notify.
    group->SetState(CustomerGroupState::Paying);
    Level* level = GetCurrentLevel();
    if (auto* counter = dynamic_cast<Counter*>(level ? level->GetObject(kCounter) : nullptr))
        counter->SetHasCustomers(true);
}

void TableQueue::OnGroupArrived(CustomerGroup* group) {
    if (group && SitsDownOnArrival(group)) SeatGroup(group);
}

void TableQueue::SeatGroup(CustomerGroup* group) {
    if (!group) return;
    Table* table = group->GetAssignedTable();
    // Taken before anything else, so the table no longer counts as empty while the group sits down
    // and orders.
    if (table) table->SetTableState(TableState::Occupied);
    group->SitDown();
    group->CreateOrder();
    const KX::LuaVar script = group->GetTable();
    const KX::LuaVar orderSize = script.Get("orderSize");
    // The menu wins over the other cases, and a table that skips thinking wins over the order
    // size. Otherwise an orderSize of 3 leads to Thinking, while 0 or a missing value leads
    // straight to Ordering.
    if (script.Get("firstOrderMenu").ToBoolean())
        group->SetState(CustomerGroupState::OrderingMenu);
    else if (table && table->GetSkipThink())
        group->SetState(CustomerGroupState::Ordering);
    else if (orderSize.IsNumber() && orderSize.ToNumber() > 0)
        group->SetState(CustomerGroupState::Thinking);
    else
        group->SetState(CustomerGroupState::Ordering);
}

void TableQueue::PlayOrderAnimation(CustomerGroup* group, bool keepMoodTime) {
    if (!group) return;
    Table* table = group->GetAssignedTable();
    const KX::LuaVar script = table ? table->GetTable() : KX::LuaVar();
    const KX::LuaVar name = StringOr(script, "orderAnimation");
    const KX::LuaVar mode = StringOr(script, "orderAnimationPlayMode");
    KX::utf8string animation = name.IsString() ? name.ToString() : kDefaultOrderAnimation;
    // Mood 1 gives "sit_order_right_sick" and mood 7 "sit_order_right_happy"; a dressroom table
    // then adds "_normal". The mood is used as an index, so it must lie between 0 and MaxMood. At
    // the lookout the name stays without a mood.
    if (group->GetState() != CustomerGroupState::WaitingAtLookout) animation += kMoodSuffixes[group->GetMood()];
    if (group->IsDressroomTable()) animation += "_normal";
    const int32_t playback =
        Animation::ParsePlaybackType(mode.IsString() ? mode.ToString() : KX::utf8string("Default"));
    group->PlayAnimation(Animation(animation, -1, -1, Animation::kStay, playback, false, Animation::kStoryUnset, -1, -1,
                                   Animation::FrozenFrames()),
                         "orderFrameTime");
    group->CreateOrderOverhead(true);
    if (keepMoodTime) return;
    if (Customer* main = group->GetMainCustomer()) {
        // From here the plain drop time counts, without the start and level multipliers of
        // OnGroupAdded.
        group->GetMoodTimer().SetDuration(CustomerGroup::MainMoodDropTime(main));
        group->GetMoodTimer().SetTime(0);
    }
}

// Groups in a state other than these two are left as they are.
void TableQueue::ContinueAfterOrder(CustomerGroup* group) {
    if (!group) return;
    if (group->GetState() == CustomerGroupState::Ordering)
        group->AdvanceAfterDelivery();
    else if (group->GetState() == CustomerGroupState::OrderingMenu)
        group->OnStepDone();
}

void TableQueue::AwardQuickBonus(CustomerGroup* group, bool flag) {
    if (group) group->AwardQuickBonus(flag);
}

void TableQueue::OnGroupLeaving(CustomerGroup* group) {
    if (!group) return;
    // One group leaving without entertainment is enough to set the mark on the level; nothing here
    // clears it again.
    if (!IsTrue(group->GetTable().Get("hasBeenEntertained")))
        if (Level* level = GetCurrentLevel()) level->GetTable()["customerLeftNotEntertained"] = true;
    Customer* main = group->GetMainCustomer();
    const std::shared_ptr<QueuePosition> position = main ? main->GetQueuePosition() : nullptr;
    // The line moves up only when the main customer holds its first position.
    if (!position || position->GetIndexInLine() != 0) return;
    Queue* queue = position->GetQueue();
    // The link is cut before rearranging, so the leaving customer no longer holds the front. The
    // queue was fetched beforehand, while the position was still at hand.
    main->ResetQueueLink(false);
    if (queue) queue->Rearrange();
}

// Compares the classes exactly: unlike in Serves, an empty class does not stand for "table" here.
bool TableQueue::HasDestinyTable() {
    for (Table* table : LevelTables())
        if (table->GetPlace() == m_PlaceClass) return true;
    return false;
}

void TableQueue::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using T = TableQueue;
    KX::LuaClassBinder<TableQueue> bind(state, KX::DefineLuaClass<QueueStation>(state, "TableQueue", "QueueStation"));
    // Scripts refer to these names as text, so a renamed one fails only when a script runs.
    bind.Setter("placeClass", [](T* t, const KX::utf8string& placeClass) { t->m_PlaceClass = placeClass; })
        .Setter("infiniteLookoutPatience", [](T* t, bool infinite) { t->m_InfiniteLookoutPatience = infinite; })
        .Method("hasDestinyTable", [](T* t) { return t->HasDestinyTable(); });
}
