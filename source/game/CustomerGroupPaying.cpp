// Paying, tips and bonuses.

#include "source/game/CustomerGroup.h"

void CustomerGroup::HandleCustomerPay() {}

void CustomerGroup::AwardQuickBonus(bool) {}
