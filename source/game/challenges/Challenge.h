#pragma once
// Challenge: the extra rule of one shift. It holds a goal and the progress
// towards it, and hears of every game event through one hook each; the
// hooks do nothing here, and the rule classes override the ones they care
// about. A rule changes its count through SetProgress, which also switches
// the bar's alert fill and completes the challenge on its goal; the outcome
// itself is kept by the owning ChallengeManager.
//
// The hooks stand in the order the rules were designed in (the destructor
// first); game code reaches them through the level's challenge manager and
// skips the call when the shift has no rule.

#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/SharedFactory.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaObject.h"

namespace KX {
class Image;
class LuaState;
class LuaVar;
class Modifier;
class Sprite;
}  // namespace KX

class BonusFloater;
class ChallengeManager;
class CustomerGroup;
class FloaterSequence;
class Object;
class Order;
class Task;
class WorkTask;

class Challenge : public KX::BaseObject, public KX::LuaObject {
public:
    Challenge();
    ~Challenge() override;

    // --- hooks ---
    // Every level tick while the challenge is open.
    virtual void Update(int /*dtMs*/) {}
    // The level has worked out the products its shift offers.
    virtual void OnAvailableProductsChosen() {}
    // A group's order is shown and waits to be served.
    virtual void OnOrderCreated(CustomerGroup*, Order*) {}
    // A group received a delivery: its mood (0..8) and its place type
    // ("counter", "table", "queue").
    virtual void OnOrderDelivered(CustomerGroup*, int /*mood*/, const KX::utf8string& /*placeType*/) {}
    // One delivered product, told per item before OnDeliveredToGroup; the
    // customer type is the group's first customer's.
    virtual void OnProductDelivered(CustomerGroup*, const KX::utf8string& /*customerType*/,
                                    const KX::utf8string& /*product*/) {}
    virtual void OnDeliveredToGroup(CustomerGroup*) {}
    // The hero's tray: counts before and after, capacity, and whether the
    // product went to a group.
    virtual void OnTrayCountChanged(int /*oldCount*/, int /*newCount*/, int /*capacity*/, bool /*delivered*/) {}
    virtual void OnProductAddedToTray(KX::Sprite*) {}
    // A thrown product landed on the tray; a rule may change its icon here.
    virtual void OnTrayProductShown(KX::Sprite*) {}
    virtual void OnProductRemovedFromTray(KX::Sprite*, bool /*delivered*/) {}
    // A group is about to pay at that mood; false lets its products earn nothing.
    virtual bool MayPay(int /*mood*/) { return true; }
    // Told after OnProductRemovedFromTray.
    virtual void OnProductMelted(KX::Sprite*) {}
    // A station's product decayed; the name is its ingredient's.
    virtual void OnProductDecayed(const KX::utf8string& /*ingredientName*/) {}
    virtual void OnHandsBurned() {}
    // A group paid: its tip and its products' tips.
    virtual void OnTipsEarned(int /*amount*/) {}
    virtual void OnStockChanged(Object*, int /*newStock*/, int /*change*/) {}
    // Beside OnStockChanged, by the object's name.
    virtual void OnStockAdded(const KX::utf8string& /*objectName*/, int /*stock*/, int /*amount*/) {}
    // The script-reached hooks carry what the script gives; their meaning is
    // the rule's and the script's.
    virtual void OnRestock(const KX::utf8string&, int) {}
    virtual void OnGrowProductsPicked(int, int) {}
    // The pay counter's waiting customers, every tick.
    virtual void OnCustomersAtCounter(int /*count*/) {}
    virtual void OnStartPreparing(const KX::utf8string&) {}
    virtual void OnBecomeAvailable(const KX::utf8string&) {}
    virtual void OnDecay(const KX::utf8string&) {}
    virtual void OnDeactivate(const KX::utf8string&) {}
    // An entertainer finished at the group; whether its mood was below the top.
    virtual void OnGroupEntertained(CustomerGroup*, bool /*belowTopMood*/) {}
    // A walk above 0 pixels; the empty name is the hero.
    virtual void OnTravel(float /*distance*/, KX::utf8string /*characterName*/) {}
    // A group was set up in the level.
    virtual void OnGroupArrived(CustomerGroup*) {}
    // A group's mood changed or it gained hearts; its new mood 0..8.
    virtual void OnMoodChanged(int /*mood*/) {}
    virtual void OnGroupLeave(CustomerGroup*, bool /*served*/) {}
    virtual void OnQuickBonus(bool /*earned*/) {}
    virtual void OnDeliverCombo(int /*chainLength*/) {}
    virtual void OnFullOrderAtOnce(int /*productCount*/) {}
    // Any actor accepted a task.
    virtual void OnTaskAccepted(Task*) {}
    // An actor heard of a work task, when the hints do.
    virtual void OnWorkTaskStarted(WorkTask*) {}
    virtual void OnObjectWorkFinish(Task*) {}
    virtual void OnObjectWorkTaskStarted(Task*) {}
    // After the bonus manager's clean bonus.
    virtual void OnObjectWorkTaskEnded(Task*) {}
    virtual void SetupEventChallenge(int /*goal*/, bool /*blinks*/) {}
    virtual void OnEventProgress(float /*fraction*/) {}
    virtual void OnEventCompleted() {}
    virtual void OnEventFailed() {}
    // The answer goes back to the script.
    virtual bool OnMouseFound(Object*) { return false; }
    virtual void OnMouseHidden() {}
    // The level's selected object changed.
    virtual void OnSelectionChanged() {}
    // The level's trigger "challenge" with its parameter table.
    virtual void OnChallengeTrigger(const KX::LuaVar& /*parameters*/) {}
    // The level collected a checkout of that many payments (above 0).
    virtual void OnCheckout(int /*paymentCount*/) {}
    // A payment's score floater is built: the chain start of the checkout's
    // next floater (a rule may queue a floater of its own first).
    virtual std::shared_ptr<KX::Modifier> GetScoreFloater(FloaterSequence*, BonusFloater*,
                                                          const std::shared_ptr<KX::Modifier>& /*root*/,
                                                          const std::shared_ptr<KX::Modifier>& chain) {
        return chain;
    }
    // UpdateProgress's way of working the count out again.
    virtual void RecalculateProgress() {}
    // The shift's score reached star 1, 2 or 3; true completes the challenge.
    virtual bool OnStarReached(int /*stars*/) { return false; }
    // Asked when the shift ends undecided.
    virtual bool IsCompleted() { return m_Progress >= m_Goal; }
    virtual bool CompletesOnGoal() { return !IsPassUnlessFailed(); }
    virtual bool IsPassUnlessFailed() { return false; }
    // Whether the bar shows a count.
    virtual bool ShowsProgress() const { return m_ShowProgress; }
    // Whether the bar sparkles when the count moves.
    virtual bool BlinksOnProgress() const { return ShowsProgress(); }
    // The part of the goal below which the bar shows its red fill; 0 never.
    virtual float GetAlertFraction() { return 0.0f; }
    // The number written into the description text.
    virtual int GetDisplayGoal() { return m_Goal; }

    // --- what rules call ---
    // The one way a rule changes its count: switches the alert fill, tells
    // the level (a rise may sparkle) and completes on the goal. Ignored once
    // the challenge is completed; the same value again does nothing at all.
    void SetProgress(int value);
    // For counts that follow time: recalculates, tells the level when the
    // clamped count moved, and completes on the goal.
    void UpdateProgress();
    // Only the completion on the goal.
    void CheckGoalReached();

    // Reads the keys every rule shares, after the generic setup.
    void Setup(const KX::LuaVar& description) override;

    ChallengeManager* GetManager() const { return m_Manager; }
    // The manager sets itself right after the rule is made.
    void SetManager(ChallengeManager* manager) { m_Manager = manager; }
    int GetGoal() const { return m_Goal; }
    int GetProgress() const { return m_Progress; }
    const KX::utf8string& GetId() const { return m_Id; }
    const KX::utf8string& GetDescription() const { return m_Description; }
    bool IsInAlert() const { return m_InAlert; }
    const std::shared_ptr<KX::Image>& GetBarIcon() const { return m_BarIcon; }

    class ChallengeFactory;
    // "Challenge" with base "LuaObject".
    static void RegisterLuaClass(KX::LuaState* state);

    // --- shared behaviours the rules cite ---
    static bool AlwaysTrue() { return true; }
    static bool AlwaysFalse() { return false; }
    static constexpr float kAlertFraction = 0.3f;
    static constexpr int kFailDelayMs = 3000;
    // The level's shown score has reached the first star.
    static bool FirstStarScoreReached();
    // Reaching the third star completes.
    static bool IsThirdStar(int stars) { return stars > 2; }
    bool AtLeastGoal(int value) const { return value >= m_Goal; }
    // Fails with the usual delay when the value is below two.
    void FailBelowTwo(int value);
    void FailNow();
    // The seconds since a mark, unless the manager is settled as completed.
    void SetSecondsSince(float markMs);

protected:
    // The bar's fill and blink follow the alert state.
    void ShowAlertFill(bool alert);
    void TellLevelOfProgress(bool blink);
    int ClampedProgress() const;

    ChallengeManager* m_Manager = nullptr;
    bool m_ShowProgress = true;
    int m_Goal = 1;
    int m_Progress = 0;
    KX::utf8string m_Id;
    KX::utf8string m_Description;
    bool m_InAlert = false;
    std::shared_ptr<KX::Image> m_BarIcon;
};

// The factory of "Challenge" makes the plain rule, which counts the level's
// "challenge" triggers and is judged at the end by its count.
class Challenge::ChallengeFactory : public KX::SharedFactory {
public:
    void RegisterLuaClass(KX::LuaState* state) override { Challenge::RegisterLuaClass(state); }
    std::shared_ptr<KX::BaseObject> Create(const KX::LuaVar& description) override;
};
