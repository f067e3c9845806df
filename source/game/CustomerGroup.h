#pragma once
// CustomerGroup: a group of patients moving through its states.

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/GameNode.h"
#include "source/game/CustomerGroupStates.h"

class Customer;
class CustomerGroupHandler;
class Object;
class Table;
class ZQ;

class CustomerGroup : public KX::GameNode {
public:
    CustomerGroup() = default;
    ~CustomerGroup() override;

    // The members in order; a member may be gone.
    const KX::KXVector<KX::WeakPtr<Customer>>& GetCustomers() const { return m_Customers; }
    void AddCustomer(Customer* customer);
    // The kind of place the group is headed for ("table" unless told).
    const KX::utf8string& GetPlace() const { return m_Place; }
    void SetPlace(const KX::utf8string& place) { m_Place = place; }
    // The level's settings of the product the customer ordered in the
    // current step; nil while the group has no step.
    KX::LuaVar GetProductSettingsOf(Customer* customer) const;
    // Sends the group to the station the player clicked; false when refused.
    // The group has no way there yet, so it refuses every station.
    bool AssignToStation(Object* station);

    // One of the texts of CustomerGroupState.
    const KX::utf8string& GetState() const { return m_State; }
    void SetState(const KX::utf8string& state) { m_State = state; }
    // The patient who speaks for the group; null once it is gone.
    Customer* GetMainCustomer() const;
    void SetMainCustomer(Customer* customer);
    // Where delivered products fly: the group's main customer for now.
    KX::GameNode* GetPlaceObject() const;
    // While set and not leaving, the group keeps a closed shift from ending.
    bool IsBlockingForShiftFinish() const { return m_BlockingForShiftFinish; }
    void SetBlockingForShiftFinish(bool blocking) { m_BlockingForShiftFinish = blocking; }
    // Its first work location is the dressing-room table: its patients sit and idle in their "_normal" looks.
    bool IsDressroomTable() const { return m_DressroomTable; }
    void SetDressroomTable(bool dressroom) { m_DressroomTable = dressroom; }

    // --- placing: handler, table and leaving (CustomerGroupPlacing.cpp) ---
    // Looks up the handler named by the place ("table" when empty) and the
    // one named "counter"; a lookup that finds nothing keeps the old one.
    void ResolveHandler();
    // Null when none was found or it is gone.
    CustomerGroupHandler* GetHandler() const;
    CustomerGroupHandler* GetCounterHandler() const;
    // The first live child of the level's game layer with that name that is
    // a handler (looking below each child when descend); null without one.
    static CustomerGroupHandler* FindHandlerByName(const KX::utf8string& name, bool descend);
    // The table the group holds; null once it is gone.
    Table* GetAssignedTable() const;
    bool HasTable() const { return GetAssignedTable() != nullptr; }
    bool HasNoTable() const { return !HasTable(); }
    // The table is in play, free of groups, has room for every member (gone
    // ones count), wants no more than that, has the group's place class and,
    // unless the group has no table yet, stands free.
    virtual bool FitsTable(Table* table);
    // Links the group and the table without walking (and without reserving).
    void AssignTable(Table* table);
    // Reserves the table and sends the members to its chairs, unless the
    // table it goes with is reserved by another group.
    void StartWalkingToTable(Table* table);
    // Tidies the table; unless keepTable also lets it go.
    virtual void LeaveTable(bool keepTable);
    virtual void Leave(bool served);
    bool HasLeftServed() const { return m_LeftServed; }
    // Each live member waits 500 ms per place in the group, then walks to its
    // place in the queue.
    void QueueCustomersInTurn();

private:
    KX::KXVector<KX::WeakPtr<Customer>> m_Customers;
    KX::utf8string m_Place{"table"};
    KX::utf8string m_State = CustomerGroupState::None;
    KX::WeakPtr<Customer> m_MainCustomer;
    bool m_BlockingForShiftFinish = true;
    bool m_DressroomTable = false;
    KX::WeakPtr<KX::GameNode> m_Handler;
    KX::WeakPtr<KX::GameNode> m_CounterHandler;
    KX::WeakPtr<Table> m_Table;
    bool m_LeftServed = false;
};

// The ZQ characters under the node, in child order, skipping obsolete ones
// (and below each child when recursive); returns how many were appended.
int FindZQs(KX::GameNode* node, KX::KXVector<ZQ*>& out, bool recursive);
// Every ZQ under the current level's game layer; empty without a level.
KX::KXVector<ZQ*> FindZQs();
