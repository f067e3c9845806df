#pragma once
// TableQueue: the entrance of a dining area. New groups line up in its queue,
// look out for a free table of its place class, walk there and sit down to
// order; it plays their order pose, restarts their mood timer and lets the
// next group move up when one leaves.

#include <cstdint>

#include "engine/core/utf8string.h"
#include "source/cm/objects/QueueStation.h"
#include "source/game/places/CustomerGroupHandler.h"

class Table;

class TableQueue : public QueueStation, public CustomerGroupHandler {
public:
    TableQueue();
    ~TableQueue() override;

    // --- handler slots ---
    // Sets the first mood drop time from the main customer and the level's
    // difficulty, then lines the group up.
    void OnGroupAdded(CustomerGroup* group) override;
    // Lines fill in index order: a group takes the lowest empty line with
    // room for all its members among the empty lines behind the last taken
    // one; with none, the group is asked to leave.
    bool Enqueue(CustomerGroup* group) override;
    // The most chairs of a free matching table in use (else of any matching
    // table in use), at most the hero's tray slots unless the script says the
    // tray does not limit groups.
    int32_t GetMaxGroupSize() override;
    bool AdmitGroup(CustomerGroup* group) override;
    // Arms the group's lookout patience (or stops it for good).
    void StartLookout(CustomerGroup* group) override;
    // The fitting table with the fewest chairs; equal ones by chance.
    bool FindTable(CustomerGroup* group, bool walk) override;
    // Out of patience: the group leaves angry.
    void OnPatienceExpired(CustomerGroup* group) override;
    // The customer stands facing down and, when it may, takes its chair.
    void PlaceCustomer(Customer* customer, const Target& target) override;
    void StartPaying(Customer* customer) override;
    // Everyone is there: the group sits down, waits for its table to be
    // cleaned, or leaves angry.
    void OnGroupArrived(CustomerGroup* group) override;
    // Occupies the table, seats the group, orders and starts its next step.
    void SeatGroup(CustomerGroup* group) override;
    // The table's order pose for the group's mood, the order balloon and,
    // unless keepMoodTime, the main customer's own mood drop time anew.
    void PlayOrderAnimation(CustomerGroup* group, bool keepMoodTime) override;
    void ContinueAfterOrder(CustomerGroup* group) override;
    void OnGroupLeaving(CustomerGroup* group) override;
    void AwardQuickBonus(CustomerGroup* group, bool flag) override;

    // --- the table queue's own operations, in their order ---
    // True when a table of the level has this queue's place class.
    virtual bool HasDestinyTable();
    // The group is in a good enough mood and its table is free.
    virtual bool CanSeatCustomer(Customer* customer);

    const KX::utf8string& GetPlaceClass() const { return m_PlaceClass; }
    void SetPlaceClass(const KX::utf8string& placeClass) { m_PlaceClass = placeClass; }
    bool HasInfiniteLookoutPatience() const { return m_InfiniteLookoutPatience; }
    void SetInfiniteLookoutPatience(bool infinite) { m_InfiniteLookoutPatience = infinite; }

    // --- Lua ---
    class TableQueueFactory;
    // "TableQueue" with base "QueueStation".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Whether this queue sends the group to the table's kind of place.
    bool Serves(const CustomerGroup* group) const;
    bool Matches(const Table* table) const;

    KX::utf8string m_PlaceClass;
    bool m_InfiniteLookoutPatience = false;
};

// Registered under "TableQueue": a table queue set up from the description, then laid out.
class TableQueue::TableQueueFactory : public KX::FactoryFor<TableQueue> {};
