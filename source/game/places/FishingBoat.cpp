/*
 * Adds one script operation to an ordinary table: a group is seated again, receives a one-product
 * delivery and returns to the ordering state. Lua reaches it through secondOrder, which turns the
 * script's value into a group first.
 */
#include "source/game/places/FishingBoat.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"

FishingBoat::FishingBoat() { BindLuaClass("FishingBoat"); }

void FishingBoat::OnLevelInitialized() { Table::OnLevelInitialized(); }

void FishingBoat::SecondOrder(CustomerGroup* group, const KX::utf8string& productName) {
    if (!group) {
        KX_LOG_WARNING("FishingBoat '%s': secondOrder without a group", GetName().c_str());
        return;
    }
    // The queue links go first, so the group holds no queue place while it sits at the table.
    group->ResetQueueLinks();
    group->SitDown();
    auto delivered = std::make_shared<Order>();
    delivered->AddStep()->AddProduct(productName);
    // OnDelivery gets a bare pointer; the local shared_ptr owns the order until this method
    // returns.
    group->OnDelivery(delivered.get());
    group->SetState(CustomerGroupState::Ordering);
}

void FishingBoat::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using F = FishingBoat;
    KX::LuaClassBinder<FishingBoat> bind(state, KX::DefineLuaClass<Table>(state, "FishingBoat", "Table"));
    bind.Method("onLevelInitialized", [](F* f) { f->OnLevelInitialized(); })
        .Method("secondOrder", [](F* f, const KX::LuaVar& group, const KX::utf8string& productName) {
            // Starts as null, so a script value that yields no group ends in SecondOrder's
            // warning.
            CustomerGroup* target = nullptr;
            group.TryToObject(target);
            f->SecondOrder(target, productName);
        });
}
