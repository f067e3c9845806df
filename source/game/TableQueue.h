#pragma once
// TableQueue: the entrance of a dining area. New groups line up in its queue,
// look out for a free table of its place class, walk there and sit down to
// order; it plays their order pose, restarts their mood timer and lets the
// next group move up when one leaves.

#include <cstdint>

#include "engine/core/utf8string.h"
#include "source/cm/QueueStation.h"
#include "source/game/CustomerGroupHandler.h"

class Table;

class TableQueue : public QueueStation, public CustomerGroupHandler {
public:
    TableQueue();
    ~TableQueue() override;

    // --- handler slots ---
    // Lines fill in index order: a group takes the lowest empty line with
    // room for all its members among the empty lines behind the last taken
    // one; with none, the group is asked to leave.
    bool Enqueue(CustomerGroup* group) override;
    // The most chairs of a free matching table in use (else of any matching
    // table in use), at most the hero's tray slots unless the script says the
    // tray does not limit groups.
    int32_t GetMaxGroupSize() override;
    bool AdmitGroup(CustomerGroup* group) override;
    // The fitting table with the fewest chairs; equal ones by chance.
    bool FindTable(CustomerGroup* group, bool walk) override;
    void OnGroupLeaving(CustomerGroup* group) override;

    // --- the table queue's own operations, in their order ---
    // True when a table of the level has this queue's place class.
    virtual bool HasDestinyTable();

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
    bool IsOfTableClass() const { return m_PlaceClass.IsEmpty() || m_PlaceClass == "table"; }
    bool Matches(const Table* table) const;

    KX::utf8string m_PlaceClass;
    bool m_InfiniteLookoutPatience = false;
};

// Registered under "TableQueue": a table queue set up from the description, then laid out.
class TableQueue::TableQueueFactory : public KX::FactoryFor<TableQueue> {};
