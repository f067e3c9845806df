#include "source/game/CustomerGroup.h"

#include "source/game/Customer.h"

CustomerGroup::~CustomerGroup() = default;

Customer* CustomerGroup::GetMainCustomer() const { return m_MainCustomer.Lock().Get(); }

void CustomerGroup::SetMainCustomer(Customer* customer) { m_MainCustomer = customer; }

KX::GameNode* CustomerGroup::GetPlaceObject() const { return GetMainCustomer(); }
