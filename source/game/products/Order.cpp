/*
 * Turns script descriptions into a list of steps and matches the products on a tray against the
 * step that is current. Both deliveries offer the tray's products to that step by name, collect
 * the ones it accepts, count the hot ones for the statistics and then ask the level's onDeliver
 * what to do. The step list and the current index are the shared state, and no delivery here moves
 * the index. When the index lies outside the list there is no current step, and delivering or
 * counting for it ends early without effect.
 */
#include "source/game/products/Order.h"

#include <algorithm>
#include <unordered_map>

#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/products/Tray.h"
#include "source/game/profile/GameStatistics.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

// Every delivered product that the level's settings call hot counts once in
// the player's lifetime statistics, when the profile keeps trophies.
void CountHotProducts(const KX::KXVector<KX::SmartPtr<KX::Sprite>>& products) {
    auto* player = GetCurrentMazPlayer();
    Level* level = GetCurrentLevel();
    if (!player || !player->GetTrophyManager() || !level) return;
    const KX::LuaVar settings = level->GetTable().Get("productSettings");
    if (!settings.IsTable()) return;
    for (const KX::SmartPtr<KX::Sprite>& product : products) {
        if (!product) continue;
        // The settings are keyed by product name, so two delivered products of the same hot name
        // count twice.
        const KX::LuaVar entry = settings.Get(product->GetName());
        if (entry.IsTable() && IsTrue(entry.Get("hot"))) player->GetGameStatistics().IncrementHotProductsServed();
    }
}

// The place a group's delivered products fly to: the group's place object.
KX::GameNode* TargetOfGroup(const KX::LuaVar& group) {
    // Null when the group is no table, wraps no customer group or has no place object;
    // DeliverFromScript passes that null on as it is.
    if (!group.IsTable()) return nullptr;
    CustomerGroup* customerGroup = nullptr;
    if (!group.GetCppField().TryToObject(customerGroup) || !customerGroup) return nullptr;
    return customerGroup->GetPlaceObject();
}

}  // namespace

Order::Order() { BindLuaClass("Order"); }

void Order::Setup(const KX::LuaVar& description) {
    KX::LuaObject::Setup(description);
    if (!description.IsTable()) return;
    const KX::LuaVar step = description.Get("step");
    // The index counts from 0, so 1 means the second step. It is stored unchecked because GetStep
    // does the range test on each access.
    if (step.IsNumber()) m_CurrentStepIndex = static_cast<int>(step.ToNumber());
    const KX::LuaVar steps = description.Get("steps");
    if (steps.IsTable()) {
        // "steps" wins over "items". Each value is a step of its own: a list holding one name and
        // one table of two names gives a first step with one item and a second with two.
        for (KX::LuaTableIterator it(steps); !it.AtEnd(); it.Next()) AddStepFromDescription(it.Value());
        return;
    }
    const KX::LuaVar items = description.Get("items");
    // When the description itself serves as the item table, named keys such as "step" do no harm,
    // since AddStepFromDescription reads only number keys.
    AddStepFromDescription(items.IsTable() ? items : description);
}

Step* Order::GetStep(int index) const { return index >= 0 && index < m_Steps.Count() ? m_Steps[index].get() : nullptr; }

// The list owns the step. The returned pointer survives growth of the list, because its elements
// are shared pointers and the steps themselves do not move.
Step* Order::AddStep() { return m_Steps.PushBack(std::make_shared<Step>()).get(); }

void Order::InsertStep(const std::shared_ptr<Step>& step, int index) {
    // With three steps, index 9 becomes 3 and appends, and -1 becomes 0. The current index is not
    // adjusted: if it is 1, inserting at 0 makes the former first step current.
    const int position = std::clamp(index, 0, m_Steps.Count());
    m_Steps.Insert(m_Steps.begin() + position, step);
}

void Order::AddStepFromDescription(const KX::LuaVar& description) {
    if (description.IsString()) {
        AddStep()->AddProduct(description.ToString());
        return;
    }
    if (!description.IsTable()) return;
    auto step = std::make_shared<Step>();
    auto* level = MazLevel::GetCurrent();
    for (KX::LuaTableIterator it(description); !it.AtEnd(); it.Next()) {
        if (!it.Key().IsNumber() || !it.Value().IsString()) continue;
        // Without a current level no "#" name can be confirmed, so they are all dropped; other
        // names pass unchecked.
        const KX::utf8string name = it.Value().ToString();
        // A product of the menu must be one this shift offers.
        if (name.StartsWith(KX::utf8string("#")) && !(level && level->IsValidProduct(name, false))) continue;
        step->AddProduct(name);
    }
    // The step joins the list only now, so a table whose names were all dropped leaves no empty
    // step to be served.
    if (!step->GetItemsToDeliver().IsEmpty()) m_Steps.PushBack(step);
}

bool Order::Deliver(const KX::LuaVar& group, KX::KXVector<KX::SmartPtr<KX::Sprite>>& deliveredProducts,
                    KX::KXVector<OrderItem>& deliveredItems, Tray* tray) {
    Step* step = GetCurrentStep();
    if (!step || !tray) return false;
    KX::LuaVar names = KX::LuaVar::NewTableOn(GetTable().GetState());
    // A trigger may change the tray; the walk holds its own references.
    const KX::KXVector<KX::SmartPtr<KX::Sprite>> products = tray->GetProducts();
    for (const KX::SmartPtr<KX::Sprite>& product : products) {
        if (!product || product->GetTag() == TrayProductTag::Blocked) continue;
        // Products are offered in tray order, and an empty answer means the step did not want this
        // one. The step has taken its items before onDeliver is called, whatever the script
        // answers.
        const OrderItem item = step->Deliver(product->GetName(), true);
        if (item.IsEmpty()) continue;
        deliveredItems.PushBack(item);
        deliveredProducts.PushBack(product);
        names.AppendString(product->GetName());
    }
    // This counts the whole list, not just what was added above, so the caller must not pass a
    // list that still holds products of an earlier delivery.
    CountHotProducts(deliveredProducts);
    // The script is called even when nothing matched, with an empty table of names.
    return CallOnDeliver(names, group);
}

KX::LuaVar Order::DeliverFromScript(const KX::LuaVar& group, Tray* tray) {
    KX::LuaState* state = GetTable().GetState();
    Step* step = GetCurrentStep();
    if (!step || !tray) return KX::LuaVar(state);
    KX::LuaVar names = KX::LuaVar::NewTableOn(state);
    const KX::KXVector<KX::SmartPtr<KX::Sprite>> products = tray->GetProducts();
    KX::KXVector<KX::SmartPtr<KX::Sprite>> delivered;
    for (const KX::SmartPtr<KX::Sprite>& product : products) {
        if (!product || step->Deliver(product->GetName(), true).IsEmpty()) continue;
        delivered.PushBack(product);
        names.AppendString(product->GetName());
    }
    CountHotProducts(delivered);
    const bool keepOnTray = CallOnDeliver(names, group);
    // Unlike Deliver, this takes the products off the tray itself. A level without onDeliver
    // yields false, so by default they fly away.
    if (!keepOnTray && !delivered.IsEmpty()) tray->RemoveProductsToTarget(delivered, TargetOfGroup(group));
    return delivered.IsEmpty() ? KX::LuaVar(state) : names;
}

bool Order::CallOnDeliver(const KX::LuaVar& names, const KX::LuaVar& group) {
    Level* level = GetCurrentLevel();
    if (!level) return false;
    KX::LuaVar table = level->GetTable();
    if (!table.Get("onDeliver").IsCallable()) return false;
    // Called as onDeliver(level, order, names, group).
    const KX::LuaVar answer = table["onDeliver"].CallMethod({GetTable(), names, group});
    // Only a boolean counts: an answer of 1 or a string is taken as false.
    return answer.IsBoolean() && answer.ToBoolean();
}

int Order::CountItemsToDeliver(Tray* tray) const {
    const Step* step = GetCurrentStep();
    if (!step || !tray) return 0;
    std::unordered_map<KX::utf8string, int, KX::utf8stringHash> onTray;
    for (const KX::SmartPtr<KX::Sprite>& product : tray->GetProducts()) {
        if (product) ++onTray[product->GetName()];
    }
    int count = 0;
    for (const OrderItem& item : step->GetItemsToDeliver()) {
        // Each tray product serves one item. With two "cake" on the tray and a step wanting cake,
        // cake, cake and tea, the count is 2. Only the local tally is reduced; tray and step stay
        // as they are, and blocked slots are not left out.
        auto found = onTray.find(item.name);
        if (found == onTray.end() || found->second <= 0) continue;
        --found->second;
        ++count;
    }
    return count;
}

int Order::CountProduct(const KX::utf8string& name) const {
    int count = 0;
    // Steps before the current one are included in the sum.
    for (const std::shared_ptr<Step>& step : m_Steps) count += step->CountProduct(name);
    return count;
}

void Order::ReplaceCurrentItems(const std::shared_ptr<Order>& other) {
    Step* step = GetCurrentStep();
    Step* from = other ? other->GetCurrentStep() : nullptr;
    if (!step || !from) return;
    KX::KXVector<OrderItem>& items = step->GetItemsToDeliver();
    const KX::KXVector<OrderItem>& replacements = from->GetItemsToDeliver();
    // Taken before the list is cleared. Three items here and five there give the first three of
    // the other; three here and two there leave only two.
    const int count = std::min(items.Count(), replacements.Count());
    // The other step may be this very step.
    const KX::KXVector<OrderItem> taken(replacements);
    items.Clear();
    for (int i = 0; i < count; ++i) items.PushBack(taken[i]);
}

KX::SmartPtr<OrderBalloon> Order::CreateBalloon(int maxSlotsPerRow, int maxIcons, bool playSound) {
    if (playSound) PlaySampleByName(KX::utf8string("balloon_pops_up:sound"), 1.0f, 0.0f, 1.0f);
    KX::SmartPtr<OrderBalloon> balloon(new OrderBalloon(maxSlotsPerRow, maxIcons));
    // The contents come first because the layout measures the slots. It is given the full item
    // count, not the slot count: five items with room for three icons give three slots, the last
    // replaced by the truncation sign. Without a current step the balloon comes back empty and not
    // laid out.
    if (Step* step = GetCurrentStep()) {
        balloon->SetContentsFromStep(step);
        balloon->UpdateLayout(step->GetItemsToDeliver().Count());
    }
    return balloon;
}

void Order::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<Order> binder(state, KX::DefineLuaClass<KX::LuaObject>(state, "Order", "LuaObject"));
    binder.Getter("currentStep", [](Order* o) -> KX::LuaObject* { return o->GetCurrentStep(); })
        .Getter("allDeliveredProductNames",
                [state](Order* o) {
                    // One flat list over all steps in their order, with repeated names kept.
                    KX::LuaVar list = KX::LuaVar::NewTableOn(state);
                    for (const std::shared_ptr<Step>& step : o->m_Steps) {
                        for (const OrderItem& item : step->GetDeliveredItems()) list.AppendString(item.name);
                    }
                    return list;
                })
        .Method("countProduct", &Order::CountProduct)
        .Method("deliver", &Order::DeliverFromScript)
        .Method("countItemsToDeliver", &Order::CountItemsToDeliver);
}
