#pragma once
// Customer: one patient. It belongs to a customer group while the group
// lives (held weakly: the group may finish first) and may carry an order of
// its own.

#include <memory>

#include "engine/core/RefCount.h"
#include "source/cm/MazCharacter.h"
#include "source/game/CustomerGroup.h"
#include "source/game/Order.h"

class Customer : public MazCharacter {
public:
    Customer() = default;
    ~Customer() override = default;

    // Null once the group is gone.
    CustomerGroup* GetGroup() const { return m_Group.Lock().Get(); }
    void SetGroup(CustomerGroup* group) { m_Group = group; }
    Order* GetOrder() const { return m_Order.get(); }
    void SetOrder(const std::shared_ptr<Order>& order) { m_Order = order; }

private:
    KX::WeakPtr<CustomerGroup> m_Group;
    std::shared_ptr<Order> m_Order;
};
