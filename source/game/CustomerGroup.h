#pragma once
// CustomerGroup: a group of patients moving through its states.

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/GameNode.h"
#include "source/game/CustomerGroupStates.h"

class Customer;

class CustomerGroup : public KX::GameNode {
public:
    CustomerGroup() = default;
    ~CustomerGroup() override;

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
    KX::utf8string m_State = CustomerGroupState::None;
    KX::WeakPtr<Customer> m_MainCustomer;
    bool m_BlockingForShiftFinish = true;
    bool m_DressroomTable = false;
};
