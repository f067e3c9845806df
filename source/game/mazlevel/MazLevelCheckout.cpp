// The level's checkout and the pending delivery bonuses.

#include "source/cm/Object.h"
#include "source/game/mazlevel/Checkout.h"
#include "source/game/mazlevel/MazLevel.h"
#include "source/game/mazlevel/PendingBonuses.h"

Object* MazLevel::FindRegister() { return nullptr; }

void MazLevel::BeginCheckout(Object* cashRegister) { m_CurrentCheckout = std::make_shared<Checkout>(cashRegister); }

void MazLevel::CheckoutPendingPayments(Object*, const KX::LuaVar&, int) { m_CurrentCheckout.reset(); }

void MazLevel::BeginPendingBonuses() { m_PendingBonuses = std::make_shared<PendingBonuses>(); }

void MazLevel::ShowPendingBonusFloaters() { m_PendingBonuses.reset(); }
