/*
 * Moves ordered items from the list still to bring into the delivered lists and offers those lists
 * to Lua. AddProduct fills the open list and the original list together; later deliveries shorten
 * only the open one. Deliver does the name matching and RemoveProduct wraps it, while DeliverAll
 * empties the open list without matching and leaves the recently delivered list as it was.
 */
#include "source/game/products/Step.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

KX::LuaVar NameList(KX::LuaState* state, const KX::KXVector<OrderItem>& items) {
    KX::LuaVar list = KX::LuaVar::NewTableOn(state);
    for (const OrderItem& item : items) list.AppendString(item.name);
    return list;
}

// Outside a level, or when the level's table has no Lua state, the delivery goes on without a
// trigger.
void FireOrderDelivered(const KX::utf8string& delivered, const KX::utf8string& itemName) {
    Level* level = GetCurrentLevel();
    if (!level) return;
    KX::LuaVar table = level->GetTable();
    KX::LuaState* state = table.GetState();
    if (!state) return;
    table["fireTrigger"].CallMethod({KX::LuaVar::FromString(state, KX::utf8string("orderDelivered")),
                                     KX::LuaVar::FromString(state, delivered),
                                     KX::LuaVar::FromString(state, itemName)});
}

}  // namespace

Step::Step() { BindLuaClass("Step"); }

void Step::AddProduct(const KX::utf8string& name) {
    OrderItem item;
    item.name = name.IsEmpty() || name.StartsWith(KX::utf8string("#")) ? name : KX::utf8string("#") + name;
    m_ItemsToDeliver.PushBack(item);
    m_OriginalItems.PushBack(item);
}

// The first match in list order wins and one entry goes per call, so two "#tea" items need two
// deliveries. A delivered "#tea[big]" matches an item "#tea[big]" or "#tea", but a plain "#tea"
// does not match an item "#tea[big]".
OrderItem Step::Deliver(const KX::utf8string& name, bool record) {
    const KX::utf8string variantless = StripBracketedParts(name);
    for (int i = 0; i < m_ItemsToDeliver.Count(); ++i) {
        // A copy, since the trigger script can change the list and a reference into it could then
        // dangle.
        const OrderItem item = m_ItemsToDeliver[i];
        if (item.name != name && item.name != variantless) continue;
        if (record) {
            FireOrderDelivered(name, item.name);
            m_DeliveredItems.PushBack(item);
            m_RecentlyDelivered.PushBack(item);
        }
        // The trigger may have changed the list; take the item where it is now.
        for (int j = 0; j < m_ItemsToDeliver.Count(); ++j) {
            if (m_ItemsToDeliver[j].name == item.name) {
                m_ItemsToDeliver.Erase(m_ItemsToDeliver.begin() + j);
                break;
            }
        }
        return item;
    }
    return OrderItem();
}

bool Step::RemoveProduct(const KX::utf8string& name, bool record) { return !Deliver(name, record).IsEmpty(); }

void Step::DeliverAll() {
    for (const OrderItem& item : m_ItemsToDeliver) m_DeliveredItems.PushBack(item);
    m_ItemsToDeliver.Clear();
}

int Step::CountProduct(const KX::utf8string& name) const {
    const KX::utf8string key = StripBracketedParts(name);
    int count = 0;
    for (const OrderItem& item : m_ItemsToDeliver) {
        if (item.name.Find(key, 0) >= 0) ++count;
    }
    return count;
}

void Step::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<Step> binder(state, KX::DefineLuaClass<KX::LuaObject>(state, "Step", "LuaObject"));
    // The name getters build a new table on each read, so a script that edits one leaves the step
    // unchanged.
    binder.Getter("productNames", [state](Step* s) { return NameList(state, s->m_ItemsToDeliver); })
        .Getter("numProductsLeft", [](Step* s) { return s->m_ItemsToDeliver.Count(); })
        .Getter("numProducts", [](Step* s) { return s->m_OriginalItems.Count(); })
        .Getter("deliveredProductNames", [state](Step* s) { return NameList(state, s->m_DeliveredItems); })
        .Getter("originalProductNames", [state](Step* s) { return NameList(state, s->m_OriginalItems); })
        .Method("countProduct", &Step::CountProduct)
        .Method("addProduct", &Step::AddProduct)
        .Method("removeProduct", &Step::RemoveProduct)
        .Method("deliverAll", &Step::DeliverAll);
}
