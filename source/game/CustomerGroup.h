#pragma once
// CustomerGroup: a group of patients moving through its states.

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/GameNode.h"
#include "source/game/CustomerGroupStates.h"

class Customer;
class Object;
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

private:
    KX::KXVector<KX::WeakPtr<Customer>> m_Customers;
    KX::utf8string m_Place{"table"};
    KX::utf8string m_State = CustomerGroupState::None;
    KX::WeakPtr<Customer> m_MainCustomer;
    bool m_BlockingForShiftFinish = true;
    bool m_DressroomTable = false;
};

// The ZQ characters under the node, in child order, skipping obsolete ones
// (and below each child when recursive); returns how many were appended.
int FindZQs(KX::GameNode* node, KX::KXVector<ZQ*>& out, bool recursive);
// Every ZQ under the current level's game layer; empty without a level.
KX::KXVector<ZQ*> FindZQs();
