#pragma once
// DeliverXProductsAlreadyOnTrayChallenge: counts delivered products that were
// already on the tray when they were ordered: every ordered product name is
// kept (once per item, for all groups together) until a product of that name
// is put on the tray or delivered. Completes on the goal.

#include <set>

#include "engine/core/SharedFactory.h"
#include "engine/core/utf8string.h"
#include "source/game/challenges/Challenge.h"

class DeliverXProductsAlreadyOnTrayChallenge : public Challenge {
public:
    DeliverXProductsAlreadyOnTrayChallenge();

    void OnOrderCreated(CustomerGroup* group, Order* order) override;
    void OnProductAddedToTray(KX::Sprite* product) override;
    void OnProductDelivered(CustomerGroup* group, const KX::utf8string& customerType,
                            const KX::utf8string& product) override;

    class DeliverXProductsAlreadyOnTrayChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Ordered and not put on the tray since.
    std::multiset<KX::utf8string> m_OrderedProducts;
};

class DeliverXProductsAlreadyOnTrayChallenge::DeliverXProductsAlreadyOnTrayChallengeFactory
    : public KX::SharedFactoryFor<DeliverXProductsAlreadyOnTrayChallenge> {};
