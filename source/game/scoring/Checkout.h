#pragma once
// Checkout: the payments collected at the register while one checkout is
// open, shown together as one chain of floaters when it closes. The level
// holds at most one open checkout.

#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/math/Point_t.h"
#include "source/cm/objects/Object.h"
#include "source/game/patients/CustomerGroup.h"

namespace KX {
class ModifierGroup;
}

class Customer;
class MazLevel;

struct CheckoutPayment {
    KX::SmartPtr<CustomerGroup> group;
    // The amount paid, the group's mood tip included.
    int money = 0;
    // The tips of the ordered products.
    int tips = 0;
};

class Checkout {
public:
    explicit Checkout(Object* cashRegister);

    // A group that already paid on this checkout has its amounts replaced.
    void AddPayment(CustomerGroup* group, int money, int tips);
    // Every paying group shows its money and tips and leaves once they are
    // done; a count above 1 adds the register floater.
    void ShowFloaters(MazLevel& level, const std::shared_ptr<KX::ModifierGroup>& animationRoot);

    Object* GetRegister() const { return m_Register.Get(); }
    int GetPaymentCount() const { return m_PaymentCount; }
    void SetPaymentCount(int count) { m_PaymentCount = count; }
    const KX::KXVector<CheckoutPayment>& GetPayments() const { return m_Payments; }
    // The challenge may change the amounts before the floaters are built.
    KX::KXVector<CheckoutPayment>& GetPayments() { return m_Payments; }

private:
    KX::Pointf PaymentPosition(CustomerGroup& group, Customer* main, KX::GameNode* served) const;

    KX::SmartPtr<Object> m_Register;
    int m_PaymentCount = 0;
    KX::KXVector<CheckoutPayment> m_Payments;
};
