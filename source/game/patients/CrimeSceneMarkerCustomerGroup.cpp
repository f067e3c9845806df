/*
 * Builds the order of a group at a crime-scene marker and hands a tray's products over there.
 * CreateOrder gets the first step from FirstStepProducts, puts it in a Lua description with a
 * closing "character" step and lets the object factory turn that into the group's Order.
 * EnterState keeps the marker's counted flag in step with the visit, while the level's
 * lastCrimeSceneRequest carries the latest pick from one order to the next. The marker is looked
 * up through the assigned table, not stored here.
 */
#include "source/game/patients/CrimeSceneMarkerCustomerGroup.h"

#include <algorithm>
#include <memory>

#include "engine/core/ObjectFactory.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/Task.h"
#include "source/cm/level/LuaTruth.h"
#include "source/game/places/CrimeSceneMarker.h"
#include "source/game/products/Order.h"
#include "source/game/products/Tray.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

namespace State = CustomerGroupState;

const KX::utf8string kAllProducts("all");
const KX::utf8string kCharacterStep("character");

KX::KXVector<KX::utf8string> SplitKeepingEmpty(const KX::utf8string& text, const char* separator) {
    KX::KXVector<KX::utf8string> pieces;
    text.Split(pieces, KX::utf8string(separator), true);
    return pieces;
}

}  // namespace

// The base constructor has already bound "CustomerGroup"; binding again here makes the derived
// class the last one bound.
CrimeSceneMarkerCustomerGroup::CrimeSceneMarkerCustomerGroup() { BindLuaClass("CrimeSceneMarkerCustomerGroup"); }

CrimeSceneMarkerCustomerGroup::~CrimeSceneMarkerCustomerGroup() = default;

CrimeSceneMarker* CrimeSceneMarkerCustomerGroup::GetMarker() const {
    return dynamic_cast<CrimeSceneMarker*>(GetAssignedTable());
}

void CrimeSceneMarkerCustomerGroup::OnStepDone() {
    CustomerGroup::OnStepDone();
    // The table is looked up after the base's step end, so a group that has lost its table by then
    // touches nothing.
    if (Table* table = GetAssignedTable()) table->SetClickable(true);
}

void CrimeSceneMarkerCustomerGroup::EnterState(const KX::utf8string& state) {
    // Before the base: leaving lets the marker go.
    if (CrimeSceneMarker* marker = GetMarker()) {
        // The flag lives on the marker. Ordering clears it, and leaving advances the request while
        // it is clear and sets it again, so entering Leaving twice advances by one, not two.
        if (state == State::Ordering) {
            marker->SetRequestCounted(false);
        } else if (state == State::Leaving && !marker->IsRequestCounted()) {
            marker->AdvanceRequest(1);
            marker->SetRequestCounted(true);
        }
    }
    CustomerGroup::EnterState(state);
}

KX::KXVector<KX::utf8string> CrimeSceneMarkerCustomerGroup::FirstStepProducts(const KX::utf8string& tableProducts) {
    KX::KXVector<KX::utf8string> first;
    KX::LuaVar script = GetTable();
    const KX::LuaVar customOrder = script.Get("customOrder");
    if (IsTrue(customOrder)) {
        // A custom order that is not a table, or has no steps table, yields an empty first step
        // but is still used up below. This path leaves lastCrimeSceneRequest as it was.
        const KX::LuaVar steps = customOrder.IsTable() ? customOrder.Get("steps") : KX::LuaVar();
        KX::KXVector<KX::utf8string> collected;
        if (steps.IsTable())
            for (KX::LuaTableIterator it(steps); !it.AtEnd(); it.Next()) {
                const KX::LuaVar entry = it.Value();
                collected.PushBack(entry.IsTable() ? entry.Get(1).AsString() : KX::utf8string());
            }
        // A custom order serves one visit.
        script["customOrder"] = KX::LuaVar(script.GetState());
        // Just the first product of the first step counts: steps {{"a", "b"}, {"c"}} give "a".
        if (!collected.IsEmpty()) first.PushBack(collected[0]);
        return first;
    }

    auto* level = MazLevel::GetCurrent();
    KX::KXVector<KX::utf8string> candidates = SplitKeepingEmpty(tableProducts, ",");
    auto all = std::find(candidates.begin(), candidates.end(), kAllProducts);
    // "all" stands for the level's possible products, appended after the other entries: "all,a"
    // with products b and c becomes a, b, c.
    if (all != candidates.end()) {
        candidates.Erase(all);
        if (level)
            for (const PossibleProduct& possible : level->GetPossibleProducts()) candidates.PushBack(possible.name);
    }
    // The last pick is dropped only while something else remains. With candidates a, b, c and last
    // pick b, the draw is between a and c; a list with the single entry b gives b again.
    if (candidates.Count() > 1 && level) {
        auto last = std::find(candidates.begin(), candidates.end(), level->lastCrimeSceneRequest);
        if (last != candidates.end()) candidates.Erase(last);
    }
    KX::utf8string pick = tableProducts;
    if (!candidates.IsEmpty())
        pick = candidates[KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), candidates.Count())];
    // The whole entry is remembered, before it is split at ";", because the next call compares
    // whole entries. For "a;b" the level keeps "a;b" while the order asks for "a".
    if (level) level->lastCrimeSceneRequest = pick;
    // An entry may join several products with ";": the marker asks for the first.
    const KX::KXVector<KX::utf8string> parts = SplitKeepingEmpty(pick, ";");
    first.PushBack(parts.IsEmpty() ? KX::utf8string() : parts[0]);
    return first;
}

void CrimeSceneMarkerCustomerGroup::CreateOrder() {
    Table* table = GetAssignedTable();
    if (!table) return;
    CrimeSceneMarker* marker = GetMarker();
    // Exactly one remaining request leads to the marker's order; any other count, or a table that
    // is no marker, goes to the base.
    if (!marker || marker->GetNrRequests() != 1) {
        CustomerGroup::CreateOrder();
        return;
    }
    const KX::utf8string& tableProducts = table->GetCustomOrderProducts();
    if (tableProducts.IsEmpty()) return;
    SetOnlyAction(false);

    KX::LuaState* state = GetTable().GetState();
    KX::LuaVar description = KX::LuaVar::NewTableOn(state);
    // The description ends up as {steps = {{"a"}, {"character"}}, class = "Order"}. Lua tables are
    // shared by reference, so what is appended through the steps handle lands in the description.
    description["steps"] = KX::LuaVar::NewTableOn(state);
    KX::LuaVar steps = description.Get("steps");
    KX::LuaVar first = steps.AppendNewTable();
    for (const KX::utf8string& product : FirstStepProducts(tableProducts)) first.AppendString(product);
    steps.AppendNewTable().AppendString(kCharacterStep);
    description["class"] = KX::utf8string("Order");

    KX::ObjectFactory* factory = KX::ObjectFactory::GetMain();
    std::shared_ptr<Order> order =
        factory ? std::dynamic_pointer_cast<Order>(factory->CreateSharedObjectFromDescription(description)) : nullptr;
    // Without a factory, or when the created object is no Order, the pointer passed on is null.
    SetOrder(order);
}

bool CrimeSceneMarkerCustomerGroup::DeliverAtMarker(Task* task, const KX::utf8string& stepName) {
    Table* table = GetAssignedTable();
    if (!table) return DeliverProductsFromTray(task, stepName);
    auto* level = MazLevel::GetCurrent();
    CrimeSceneMarker* marker = GetMarker();
    if (marker && marker->GetCurrentRequest() == CrimeSceneMarker::kDolvenRequest) {
        auto* worker = dynamic_cast<Character*>(task ? task->GetActor() : nullptr);
        Tray* tray = level ? level->FindTrayOfCharacter(worker, true) : nullptr;
        if (tray && GetOrder()) {
            KX::KXVector<KX::SmartPtr<KX::Sprite>> products;
            KX::KXVector<OrderItem> matched;
            const bool scriptTookCare = GetOrder()->Deliver(GetTable(), products, matched, tray);
            // When Deliver reports that the script took care, the products stay out of this
            // removal, so they are not handled a second time.
            if (products.Count() > 0 && !scriptTookCare)
                tray->RemoveProductsToTarget(products, marker->GetOverhead().Get());
        }
    }
    // Bonus floaters are shown even if nothing was handed over, for example at a marker with a
    // different request.
    if (level) level->ShowPendingBonusFloaters();
    return false;
}

bool CrimeSceneMarkerCustomerGroup::DeliverForDolven(Task* task) {
    CrimeSceneMarker* marker = GetMarker();
    // A marker implies an assigned table, so DeliverAtMarker does not reach the branch that uses
    // the step name, and an empty one will do.
    if (marker && marker->GetCurrentRequest() == CrimeSceneMarker::kDolvenRequest)
        DeliverAtMarker(task, KX::utf8string());
    return false;
}

void CrimeSceneMarkerCustomerGroup::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<CustomerGroup>(state, "CrimeSceneMarkerCustomerGroup", "CustomerGroup");
    // The base's methods are bound onto this class's own table, under the same Lua names.
    CustomerGroup::RegisterLuaMethods(classTable);
}
