#pragma once
// Step: one round of an order: the items still to bring, the items delivered
// (all of them, and those since the group last renewed its mood) and the
// items as first ordered. A delivered product matches an item by its name,
// or by its name without the "[...]" variant parts.

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/core/SharedFactory.h"
#include "engine/script/LuaObject.h"
#include "source/game/products/OrderItem.h"

class Step : public KX::BaseObject, public KX::LuaObject {
public:
    Step();
    ~Step() override = default;

    // A name without a leading "#" gets one (an empty name stays empty).
    void AddProduct(const KX::utf8string& name);
    // Takes the first matching item off the list; the empty item when none
    // matches. With record the level's "orderDelivered" trigger fires and the
    // item joins the delivered lists; without, it leaves silently.
    OrderItem Deliver(const KX::utf8string& name, bool record);
    bool RemoveProduct(const KX::utf8string& name, bool record);
    // Every item still to bring counts as delivered, without a trigger.
    void DeliverAll();
    // The items still to bring whose name contains the name (variant parts
    // removed), so "tea" counts "#tea" and "#tea#milk".
    int CountProduct(const KX::utf8string& name) const;

    KX::KXVector<OrderItem>& GetItemsToDeliver() { return m_ItemsToDeliver; }
    const KX::KXVector<OrderItem>& GetItemsToDeliver() const { return m_ItemsToDeliver; }
    KX::KXVector<OrderItem>& GetRecentlyDelivered() { return m_RecentlyDelivered; }
    void ClearRecentlyDelivered() { m_RecentlyDelivered.Clear(); }
    const KX::KXVector<OrderItem>& GetDeliveredItems() const { return m_DeliveredItems; }
    const KX::KXVector<OrderItem>& GetOriginalItems() const { return m_OriginalItems; }

    class StepFactory;
    // "Step" with base "LuaObject".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::KXVector<OrderItem> m_ItemsToDeliver;
    KX::KXVector<OrderItem> m_RecentlyDelivered;
    KX::KXVector<OrderItem> m_DeliveredItems;
    KX::KXVector<OrderItem> m_OriginalItems;
};

class Step::StepFactory : public KX::SharedFactoryFor<Step> {};
