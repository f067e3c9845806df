#pragma once
// Challenge: one goal of a shift. Objects tell it about their stock and the
// work done at them.

#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/utf8string.h"

namespace KX {
class LuaVar;
class Modifier;
class Sprite;
}  // namespace KX

class BonusFloater;
class CustomerGroup;
class FloaterSequence;
class Object;
class Order;
class Task;
class WorkTask;

class Challenge : public KX::BaseObject {
public:
    Challenge() = default;
    ~Challenge() override = default;

    // --- challenge link ---
    // Whether the bar sparkles when the progress rises.
    virtual bool BlinksOnProgress() const { return false; }
    // The level's selected object changed.
    virtual void OnSelectionChanged() {}
    // A character walked that far (in pixels); the empty name is the hero.
    virtual void OnTravel(float /*distance*/, const KX::utf8string& /*characterName*/) {}

    // A group's mood changed (also by nothing); the new mood.
    virtual void OnMoodChanged(int /*mood*/) {}
    // An entertainer finished at the group; whether it was still below ecstatic.
    virtual void OnGroupEntertained(CustomerGroup*, bool /*belowEcstatic*/) {}
    // The script closed a checkout of that many groups at the register.
    virtual void OnCheckout(int /*count*/) {}
    // A paying group's money floater is built: the chain the checkout goes on
    // with (a rule may queue a floater of its own there).
    virtual std::shared_ptr<KX::Modifier> GetScoreFloater(FloaterSequence*, BonusFloater*,
                                                          const std::shared_ptr<KX::Modifier>& /*animationRoot*/,
                                                          const std::shared_ptr<KX::Modifier>& chain) {
        return chain;
    }

    virtual void OnStockChanged(Object*, int /*stock*/, int /*change*/) {}
    virtual void OnObjectWorkFinish(WorkTask*) {}
    virtual void OnObjectWorkTaskStarted(Task*) {}
    virtual void OnObjectWorkTaskEnded(Task*) {}
    // The tray's products: counts before and after, capacity, and whether the
    // products left by delivery.
    // How many patients stand at the pay counter; told on every tick while any do.
    virtual void OnCustomersAtCounter(int /*count*/) {}
    virtual void OnTrayCountChanged(int /*oldCount*/, int /*newCount*/, int /*capacity*/, bool /*delivered*/) {}
    virtual void OnProductAddedToTray(KX::Sprite*) {}
    virtual void OnProductRemovedFromTray(KX::Sprite*, bool /*delivered*/) {}
    // The level has worked out the products its shift offers.
    virtual void OnAvailableProductsChosen() {}
    // A thrown product landed; a rule may change its icon here.
    virtual void OnTrayProductShown(KX::Sprite*) {}
    virtual void OnProductMelted(KX::Sprite*) {}
    // A station's product decayed; the name is its ingredient's.
    virtual void OnProductDecayed(const KX::utf8string& /*ingredientName*/) {}
    // A group was added to the shift and set out for its place.
    virtual void OnGroupArrived(CustomerGroup*) {}
    // A group's order is shown and waits to be served.
    virtual void OnOrderCreated(CustomerGroup*, Order*) {}
    // A product (empty for a minigame) was handed to a group of that customer type.
    virtual void OnProductDelivered(CustomerGroup*, const KX::utf8string& /*customerType*/,
                                    const KX::utf8string& /*product*/) {}
    virtual void OnDeliveredToGroup(CustomerGroup*) {}
    // A step of the group's order is complete; its mood and place then.
    virtual void OnOrderDelivered(CustomerGroup*, int /*mood*/, const KX::utf8string& /*place*/) {}
    // A group leaves the level, served or not.
    virtual void OnGroupLeave(CustomerGroup*, bool /*served*/) {}
    // A group is about to pay at that mood; false lets it pay nothing.
    virtual bool MayPay(int /*mood*/) { return true; }
    // A group paid: its tip and its products' tips.
    virtual void OnTipsEarned(int /*tips*/) {}
    // That many products of a step were delivered at once.
    virtual void OnFullOrderAtOnce(int /*count*/) {}
    // A delivery completed that many orders in a row.
    virtual void OnDeliverCombo(int /*length*/) {}
    // A group's quick bonus was given, or missed.
    virtual void OnQuickBonus(bool /*given*/) {}

    // --- score bar and stars ---
    // The shift's score reached star 1, 2 or 3; true completes the challenge.
    virtual bool OnStarReached(int /*stars*/) { return false; }

    // --- triggers ---
    // The level raised the trigger "challenge" with this parameter table.
    virtual void OnChallengeTrigger(const KX::LuaVar& /*parameters*/) {}
};
