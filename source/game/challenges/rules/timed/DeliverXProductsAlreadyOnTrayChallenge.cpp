/*
 * Keeps the names of ordered products that are still waiting. A new order adds a name for each
 * item of its current step. A product put on the tray takes one matching name out without a point;
 * a delivered product takes one out and scores. A delivery therefore counts only while its name is
 * still waiting.
 */
#include "source/game/challenges/rules/timed/DeliverXProductsAlreadyOnTrayChallenge.h"

#include "engine/script/LuaObject.h"
#include "engine/widgets/Sprite.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"

DeliverXProductsAlreadyOnTrayChallenge::DeliverXProductsAlreadyOnTrayChallenge() {
    BindLuaClass("DeliverXProductsAlreadyOnTrayChallenge");
}

void DeliverXProductsAlreadyOnTrayChallenge::OnOrderCreated(CustomerGroup*, Order* order) {
    Step* step = order ? order->GetStep(order->GetCurrentStepIndex()) : nullptr;
    if (!step) return;
    for (const OrderItem& item : step->GetItemsToDeliver()) m_OrderedProducts.insert(item.name);
}

void DeliverXProductsAlreadyOnTrayChallenge::OnProductAddedToTray(KX::Sprite* product) {
    if (!product) return;
    auto found = m_OrderedProducts.find(product->GetName());
    // Erasing through the iterator drops a single entry, where erasing by name would drop them
    // all: with coffee ordered twice, one coffee put on the tray leaves one waiting.
    if (found != m_OrderedProducts.end()) m_OrderedProducts.erase(found);
}

void DeliverXProductsAlreadyOnTrayChallenge::OnProductDelivered(CustomerGroup*, const KX::utf8string&,
                                                                const KX::utf8string& product) {
    auto found = m_OrderedProducts.find(product);
    if (found == m_OrderedProducts.end()) return;
    m_OrderedProducts.erase(found);
    SetProgress(m_Progress + 1);
}

void DeliverXProductsAlreadyOnTrayChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "DeliverXProductsAlreadyOnTrayChallenge", "Challenge");
}
