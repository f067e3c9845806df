// The group's order and the balloon that shows it.

#include "source/game/CustomerGroup.h"
#include "source/game/Order.h"

void CustomerGroup::SetOrder(const std::shared_ptr<Order>& order) { m_Order = order; }

void CustomerGroup::CreateOrder() {}

void CustomerGroup::CreateOrderOverhead(bool) {}

void CustomerGroup::RemoveOrderOverhead(bool) {}

void CustomerGroup::AdvanceAfterDelivery() {}

void CustomerGroup::OnStepDone() {}

void CustomerGroup::UpdateOrderCount(bool) {}
