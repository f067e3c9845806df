// The group's order and the balloon that shows it.

#include "source/game/CustomerGroup.h"
#include "source/game/Order.h"

// The group shares ownership of the order, so it lives at least as long as the group holds it.
void CustomerGroup::SetOrder(const std::shared_ptr<Order>& order) { m_Order = order; }

void CustomerGroup::CreateOrder() {}

void CustomerGroup::RegenerateCurrentStep() {}

void CustomerGroup::CreateOrderOverhead(bool) {}

void CustomerGroup::RemoveOrderOverhead(bool) {}

void CustomerGroup::UpdateOrderCount(bool) {}

KX::Pointf CustomerGroup::GetOverheadPosition() { return KX::Pointf(0.0f, 0.0f); }

int32_t CustomerGroup::GetOrderMaxHorizontalSlotCount() const { return 2; }

// Hands back an empty pointer, so a caller has to check it before use.
KX::SmartPtr<OrderBalloon> CustomerGroup::BuildStationBalloon(bool) { return KX::SmartPtr<OrderBalloon>(); }

// The station's name doubles as its icon's name.
KX::utf8string CustomerGroup::GetStationIconName(const KX::utf8string& station) const { return station; }
