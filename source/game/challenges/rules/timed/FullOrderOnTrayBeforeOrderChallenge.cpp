/*
 * On a new order, compares the item names of its current step with the product names on the hero's
 * tray, and scores once when every item finds a product of its own. Matching works on a copied
 * list of names, so neither the order nor the tray is changed.
 */
#include "source/game/challenges/rules/timed/FullOrderOnTrayBeforeOrderChallenge.h"

#include <algorithm>
#include <vector>

#include "engine/script/LuaObject.h"
#include "engine/widgets/Sprite.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"
#include "source/game/products/Tray.h"
#include "source/game/shift/level/MazLevel.h"

FullOrderOnTrayBeforeOrderChallenge::FullOrderOnTrayBeforeOrderChallenge() {
    BindLuaClass("FullOrderOnTrayBeforeOrderChallenge");
}

// An order naming one product twice needs two of them on the tray.
void FullOrderOnTrayBeforeOrderChallenge::OnOrderCreated(CustomerGroup*, Order* order) {
    MazLevel* level = MazLevel::GetCurrent();
    Tray* tray = level ? level->FindTrayOfCharacter(level->GetHero(), true) : nullptr;
    Step* step = order ? order->GetStep(order->GetCurrentStepIndex()) : nullptr;
    if (!tray || !step) return;
    const auto& ordered = step->GetOriginalItems();
    const int count = ordered.Count();
    // Passes over a step whose items to deliver differ in number from its original items, and a
    // tray with too few products to cover it.
    if (step->GetItemsToDeliver().Count() != count || count < 2 || tray->GetProducts().Count() < count) return;

    std::vector<KX::utf8string> carried;
    for (const KX::SmartPtr<KX::Sprite>& product : tray->GetProducts())
        if (product) carried.push_back(product->GetName());
    for (const OrderItem& item : ordered) {
        auto found = std::find(carried.begin(), carried.end(), item.name);
        if (found == carried.end()) return;
        // A match uses up its product: coffee ordered twice against coffee and cake fails at the
        // second coffee.
        carried.erase(found);
    }
    SetProgress(m_Progress + 1);
}

void FullOrderOnTrayBeforeOrderChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "FullOrderOnTrayBeforeOrderChallenge", "Challenge");
}
