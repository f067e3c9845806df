#include "source/game/mazlevel/Checkout.h"

#include "source/cm/Object.h"
#include "source/game/CustomerGroup.h"
#include "source/game/mazlevel/MazLevel.h"

Checkout::Checkout(Object* cashRegister) : m_Register(cashRegister) {}

void Checkout::AddPayment(CustomerGroup*, int, int) {}

void Checkout::ShowFloaters(MazLevel&, const std::shared_ptr<KX::ModifierGroup>&) {}
