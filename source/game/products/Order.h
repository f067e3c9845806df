#pragma once
// Order: what one customer group wants during its visit: steps served one
// after the other and the index of the step served now (past the last step
// there is none). Delivering matches the tray's products against the current
// step and tells the level script; taking the products off the tray and
// moving on to the next step are the caller's.

#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/SharedFactory.h"
#include "engine/script/LuaObject.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/products/Step.h"

namespace KX {
class Sprite;
}

class Tray;

class Order : public KX::BaseObject, public KX::LuaObject {
public:
    Order();
    ~Order() override = default;

    // "step" sets the current index; "steps" lists one description per step,
    // else "items" (or the description itself) is the one step.
    void Setup(const KX::LuaVar& description) override;

    // Null for an index outside the steps.
    Step* GetStep(int index) const;
    Step* GetCurrentStep() const { return GetStep(m_CurrentStepIndex); }
    Step* AddStep();
    // Before position min(index, count); 0 or less puts it first.
    void InsertStep(const std::shared_ptr<Step>& step, int index);
    // A table of product names or a single name; "#" names the level does not
    // offer are dropped, and a table left without items adds no step.
    void AddStepFromDescription(const KX::LuaVar& description);

    // Matches the tray's products (those in blocked slots skipped) against the
    // current step, appending to both lists without emptying them. True only
    // when the level's onDeliver answered the boolean true.
    bool Deliver(const KX::LuaVar& group, KX::KXVector<KX::SmartPtr<KX::Sprite>>& deliveredProducts,
                 KX::KXVector<OrderItem>& deliveredItems, Tray* tray);
    // The script's delivery: blocked slots count too, and unless onDeliver
    // answered true the delivered products fly off the tray to the group's
    // place. The delivered names, or nil when none.
    KX::LuaVar DeliverFromScript(const KX::LuaVar& group, Tray* tray);
    // Items of the current step the tray could serve, one product each, by
    // exact name.
    int CountItemsToDeliver(Tray* tray) const;
    int CountProduct(const KX::utf8string& name) const;
    // The current step's items become the first of the other order's current
    // items, no more than there were. Without another order or current step
    // on either side nothing changes.
    void ReplaceCurrentItems(const std::shared_ptr<Order>& other);
    // Filled from the current step and laid out for its items still to bring.
    KX::SmartPtr<OrderBalloon> CreateBalloon(int maxSlotsPerRow, int maxIcons, bool playSound);

    int GetCurrentStepIndex() const { return m_CurrentStepIndex; }
    void SetCurrentStepIndex(int index) { m_CurrentStepIndex = index; }
    int GetStepCount() const { return m_Steps.Count(); }

    class OrderFactory;
    // "Order" with base "LuaObject".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Calls the level's onDeliver; true only for the boolean true.
    bool CallOnDeliver(const KX::LuaVar& names, const KX::LuaVar& group);

    KX::KXVector<std::shared_ptr<Step>> m_Steps;
    int m_CurrentStepIndex = 0;
};

class Order::OrderFactory : public KX::SharedFactoryFor<Order> {};
