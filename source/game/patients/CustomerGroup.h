#pragma once
// CustomerGroup: one party of patients that arrive, wait, are seated, order,
// are treated, pay and leave together. The group owns the party-wide state
// (mood, order, timers, wanted place, the handler that receives it); its
// members only forward their events to it. It holds its customers, its
// handler and its table weakly: any of them may go first, and a lost one
// counts as none.

#include <cstdint>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/GameNode.h"
#include "engine/math/Point_t.h"
#include "engine/script/LuaVar.h"
#include "source/cm/level/Timer.h"
#include "source/cm/objects/Animation.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/products/OrderItem.h"

class Customer;
class CustomerGroupHandler;
class Object;
class Order;
class OrderBalloon;
class Queue;
class SpriteExt;
class Step;
class Table;
class Target;
class Task;
class WorkTask;
class ZQ;

namespace KX {
class Sprite;
}

class CustomerGroup : public KX::GameNode {
public:
    // The mood runs from angry to ecstatic.
    static constexpr int32_t MinMood = 0;
    static constexpr int32_t MaxMood = 8;
    static constexpr int32_t StartMood = 7;

    CustomerGroup();
    ~CustomerGroup() override;

    // Reads the members, start mood, work locations and order count of the
    // description; a group left without members makes itself obsolete.
    void Setup(const KX::LuaVar& description) override;

    // --- members ---
    // The members in order; a member may be gone.
    const KX::KXVector<KX::WeakPtr<Customer>>& GetCustomers() const { return m_Customers; }
    // Appends the customer, links it back and, for the first one, sets the
    // mood drop time from its values.
    void AddCustomer(Customer* customer);
    // The first member while it lives; null otherwise.
    Customer* GetMainCustomer() const;
    // Where the group's signs hang: its table, else its main customer.
    KX::GameNode* GetPlaceObject() const;
    // The wanted place, else the table's place class; empty without either.
    KX::utf8string GetTablePlace() const;

    // --- place ---
    // The kind of place the group wants; empty means "table".
    const KX::utf8string& GetPlace() const { return m_Place; }
    void SetPlace(const KX::utf8string& place) { m_Place = place; }
    bool IsEnqueuePending() const { return m_EnqueuePending; }
    void SetEnqueuePending(bool pending) { m_EnqueuePending = pending; }
    // Back at the wait zone after a step: it keeps standing, not taking a wait chair.
    bool IsMovedOn() const { return m_MovedOn; }
    void SetMovedOn(bool movedOn) { m_MovedOn = movedOn; }
    // Its place's script kept it after it paid: the end of its payment
    // floaters does not send it away.
    bool IsKeptAfterPaying() const { return m_KeptAfterPaying; }
    void SetKeptAfterPaying(bool kept) { m_KeptAfterPaying = kept; }

    // --- state machine (CustomerGroupStateMachine.cpp) ---
    // One of the texts of CustomerGroupState.
    const KX::utf8string& GetState() const { return m_State; }
    const KX::utf8string& GetPreviousState() const { return m_PreviousState; }
    // A new state is left and entered through the group's Lua onStateLeave
    // and onStateEnter, so a script may replace either; the same state enters
    // nothing, yet still reports an order and rearranges the counter queue.
    void SetState(const KX::utf8string& state);
    // Overwrites the state without leaving the old one or entering the new.
    void OverwriteState(const KX::utf8string& state) { m_State = state; }
    // Tell the level's hooks; leaving also tidies what the state showed.
    virtual void OnStateLeave(const KX::utf8string& state);
    virtual void OnStateEnter(const KX::utf8string& state);
    // The group's own behaviour on entering a state; unknown states do nothing.
    virtual void EnterState(const KX::utf8string& state);
    // Once the group is in the level (the scripts call it): handler, Lookout,
    // the arrival clock, the lookout position. Only from "None".
    virtual void OnInitialized();

    // --- tick (CustomerGroupTick.cpp) ---
    void Tick(int elapsedMs) override;
    // Drops gone members; without any left the group goes and answers false.
    virtual bool PruneCustomers();
    // A dropper the group registered with has done its drop; nothing here.
    virtual void OnDropDone() {}
    // The per-frame state update: the moves a state makes on its own.
    virtual void ShowMenu(int elapsedMs);

    // --- meal and paying (CustomerGroupMeal.cpp, CustomerGroupPaying.cpp) ---
    // The reading pose (unless at the counter) and the thought bubble over
    // the table, or over the main patient without one.
    virtual void DoThinkingAppearance();
    // Every member plays the table's eating animation, or the level's one
    // for the product just handed over.
    void PlayConsumeAnimations();
    // The eating time is over: the loop stops, a hero held by a character
    // step is let go, and the step is done.
    void OnDoneEating();
    void StopEatingSound();
    // A burst over the served object, then the mood change.
    virtual void PlayTreatEffect(int32_t moodChange);
    // The balloon a group shows while it waits to pay; the same for all.
    virtual KX::SmartPtr<OrderBalloon> GetTipClass();
    // Offered once per profile each: dirty tables (past the first shifts),
    // the station catalog and the bath.
    void ShowDirtyTablesHint();
    void ShowCatalogTip();
    void ShowBathTip();
    float GetCatalogHintDelay() const { return m_CatalogHintDelay; }
    void SetOrderOverhead(KX::GameNode* balloon) { m_OrderOverhead = balloon; }
    const KX::utf8string& GetCurrentProduct() const { return m_CurrentProduct; }
    void SetCurrentProduct(const KX::utf8string& product) { m_CurrentProduct = product; }
    bool IsCharacterStepActive() const { return m_CharacterStepActive; }
    void SetCharacterStepActive(bool active) { m_CharacterStepActive = active; }
    int32_t GetAnimFrameTime() const { return m_AnimFrameTime; }
    void SetAnimFrameTime(int32_t ms) { m_AnimFrameTime = ms; }
    void SetServedProductCount(int32_t count) { m_ServedProductCount = count; }
    void SetQuickBonus(int32_t state) { m_QuickBonus = state; }
    // Books the group's money, tip and product tips on a checkout closed at
    // once; a paying group owed nothing leaves served. It never loses hearts again.
    void HandleCustomerPay();
    // The main patient's value of the name, plus its mood's share from normal on.
    int32_t CalculateTipScore(const KX::utf8string& name);
    // The bonuses of a completed step while the hero's hand-over collects them.
    virtual void GetFullOrderMoney(int32_t count, bool quick, Step* step);
    void AwardQuickBonus(bool quick);
    // Floaters over the table (or the main patient): hearts gained, a
    // minigame's score.
    void CreateHeartsFloater(int32_t count);
    void ShowMinigameScoreFloater(int32_t score);
    // A finished minigame's score: its floater, then the level's score at once.
    void AddMinigameScore(int32_t score);
    // A scripted coin jumping from a point, with its trail and text.
    void CreateCoinWithTrail(const KX::LuaVar& params);
    void CreateFloatingHeart();
    static void RegisterPayingLuaMethods(KX::LuaVar& classTable);

    // --- mood ---
    int32_t GetMood() const { return m_Mood; }
    // Kept within MinMood..MaxMood.
    void SetMood(int32_t mood);
    Timer& GetMoodTimer() { return m_MoodTimer; }
    Timer& GetStateTimer() { return m_StateTimer; }
    Timer& GetHeartBreakTimer() { return m_HeartBreakTimer; }
    bool IsHeartBreakArmed() const { return m_HeartBreakArmed; }
    void SetHeartBreakArmed(bool armed) { m_HeartBreakArmed = armed; }
    int32_t GetHeartBreakDelayTime() const { return m_HeartBreakDelayTime; }
    float GetMoodDropRate() const { return m_MoodDropRate; }

    // --- flags and timers of the visit ---
    Timer& GetQuickBonusTimer() { return m_QuickBonusTimer; }
    Timer& GetQuickAssignTimer() { return m_QuickAssignTimer; }
    bool IsOnlyAction() const { return m_OnlyAction; }
    void SetOnlyAction(bool only) { m_OnlyAction = only; }
    bool GetSkipCounter() const { return m_SkipCounter; }
    void SetSkipCounter(bool skip) { m_SkipCounter = skip; }
    bool GetSkipRegister() const { return m_SkipRegister; }
    bool PaysMoney() const { return m_PaysMoney; }
    void SetPaysMoney(bool pays) { m_PaysMoney = pays; }
    bool IsGoingToCounter() const { return m_GoingToCounter; }
    void SetGoingToCounter(bool going) { m_GoingToCounter = going; }
    // The group wants the counter, whose queue is full: the tick waits for room.
    bool IsWaitingForCounterSpace() const { return m_WaitingForCounterSpace; }
    void SetWaitingForCounterSpace(bool waiting) { m_WaitingForCounterSpace = waiting; }
    bool IsCounterDelayRunning() const { return m_CounterDelayRunning; }
    bool IsMoodDropEnabled() const { return m_MoodDropEnabled; }
    void SetMoodDropEnabled(bool enabled) { m_MoodDropEnabled = enabled; }
    bool MaySwitchFromDirtyTable() const { return m_MaySwitchFromDirtyTable; }
    int32_t GetShowMenuForShortTimeDuration() const { return m_ShowMenuForShortTimeDuration; }
    float GetLookoutX() const { return m_LookoutX; }
    float GetLookoutY() const { return m_LookoutY; }

    // --- mood and hearts (CustomerGroupMood.cpp, CustomerGroupHearts.cpp) ---
    // The mood timer, the heart break and the loss of a heart, per frame.
    void UpdateMood(int32_t elapsedMs);
    // Whether the mood timer runs in this state and moment.
    virtual bool IsMoodDropping();
    // How fast the mood timer runs from now on: bought chairs, trays and
    // global modifiers (and extra) slow it, never below a tenth.
    void UpdateMoodDropSpeed(float extra);
    // The drop time of one heart at the group's present place, in ms.
    double GetMoodDropTime();
    // The main patient's own drop time of one heart, truncated; 0 without one.
    static int32_t MainMoodDropTime(Customer* main);
    // The level's difficulty factor on drop times; 1 outside a shift.
    static float MetadifficultyMoodMultiplier();
    // A fresh heart of the place's drop time, after a heart-break rest.
    void ResetMoodDropTimer();
    // A fall below angry makes the group leave angry.
    virtual void ChangeMood(int32_t delta);
    // Hearts gained: animated on the following frames.
    virtual void AddHearts(int32_t count);
    virtual void LeaveAngry();
    // An entertainer's visit rewards a group once.
    void FinishBeingEntertained();
    bool HasMoodEverDropped() const { return m_MoodEverDropped; }
    void SetMoodEverDropped(bool dropped) { m_MoodEverDropped = dropped; }
    virtual bool SetMoodDropPaused(bool paused);
    // The hearts start to shake this little time before the next one goes.
    bool IsMoodAboutToDrop() const;
    // The nine hearts over the group; null once the group left.
    KX::Sprite* GetHeartsNode() const { return m_HeartsNode.Get(); }
    void ReleaseHeartsNode();
    // Shows, fades and places the hearts, per frame.
    virtual void CreateMoodHearts(int32_t elapsedMs);
    // Lays the nine hearts out for the present mood.
    void UpdateHeartSprites();
    // Which hearts show and how much of the current one is left.
    void UpdateMoodHearts();
    // The refill and pop of gained hearts, per frame.
    void AnimateGainedHearts(int32_t elapsedMs);
    // The loss animation of the heart.
    void ShakeHeart(KX::Sprite* heart);
    // An eating group at a table that shows nothing overhead, from its last
    // gained heart until a little after its hearts hide: clicks on the group
    // go to the table, and the hearts hang where the order balloon was.
    bool ShowsEatingHeartsOverTable() const;
    int32_t GetHeartsShown() const { return m_HeartsShown; }
    // The visible height of the draining heart's fill; -1 while none drains.
    float GetHeartFill() const { return m_HeartFill; }
    static void RegisterMoodLuaMethods(KX::LuaVar& classTable);

    // --- sending to stations and queues (CustomerGroupSending.cpp) ---
    // The wait spot moves the main patient aside, or out of the zone.
    void WalkToIntermediateLeave();
    void WalkToOutsidePoint();
    const KX::utf8string& GetCheckoutQueueStationName() const { return m_CheckoutQueueStationName; }
    // The name of the station the player last sent the group to.
    const KX::utf8string& GetAssignedStation() const { return m_AssignedStation; }

    // --- order and visit ---
    int32_t GetOrderCount() const { return m_OrderCount; }
    const KX::KXVector<KX::utf8string>& GetWorkLocations() const { return m_WorkLocations; }
    int32_t GetQuickBonus() const { return m_QuickBonus; }
    // Its first work location is the dressing-room table: its patients sit and idle in their "_normal" looks.
    bool IsDressroomTable() const { return m_DressroomTable; }
    void SetDressroomTable(bool dressroom) { m_DressroomTable = dressroom; }
    // While set and not leaving, the group keeps a closed shift from ending.
    bool IsBlockingForShiftFinish() const { return m_BlockingForShiftFinish; }
    void SetBlockingForShiftFinish(bool blocking) { m_BlockingForShiftFinish = blocking; }
    // Sends the group to the station the player clicked; false when refused.
    bool AssignToStation(Object* station);
    // The hero starts working at a member: the bonuses of the coming
    // hand-over collect from now on; the work goes ahead.
    bool OnWorkStart(WorkTask* task);

    // --- order and delivery (CustomerGroupOrder.cpp, CustomerGroupDelivery.cpp) ---
    Order* GetOrder() const { return m_Order.get(); }
    const std::shared_ptr<Order>& GetOrderPtr() const { return m_Order; }
    // Takes the items' settings from the level's product settings; an empty
    // order is installed too.
    virtual void SetOrder(const std::shared_ptr<Order>& order);
    // The next visit's order: generated by the level script (spread over the
    // visits of a custom-order group) or taken from the table's products.
    virtual void CreateOrder();
    // The current step's items become freshly generated ones, no more than before.
    virtual void RegenerateCurrentStep();
    // The order balloon over the table (or the main customer); first adds the
    // treatment badge, pointers and heart, and counts the treatment.
    virtual void CreateOrderOverhead(bool first);
    // The balloon of the next station with the treatment badge.
    virtual void UpdateOrderCount(bool decrement);
    // The balloon over the place object while the group orders; null without one.
    KX::GameNode* GetOrderOverhead() const { return m_OrderOverhead.Get(); }
    void RemoveOrderOverhead(bool animated);
    virtual KX::Pointf GetOverheadPosition();
    int32_t GetOrderMaxHorizontalSlotCount() const;
    KX::SmartPtr<OrderBalloon> BuildStationBalloon(bool withSound);
    // The station's icon name, "_upgrade" added for an upgraded one.
    KX::utf8string GetStationIconName(const KX::utf8string& station) const;
    int32_t GetOrdersCreated() const { return m_OrdersCreated; }
    int32_t GetServedProductCount() const { return m_ServedProductCount; }
    bool IsGestureOrder() const { return m_GestureOrder; }
    bool IsMinigameOrder() const { return m_MinigameOrder; }
    // 0 general, 1 gesture, 2 minigame: the kind of the order's last product.
    int32_t GetOrderKind() const { return m_OrderKind; }
    KX::Sprite* GetQuickFillPointer() const { return m_QuickFillPointer.Get(); }
    bool HasOrdered() const { return m_HasOrdered; }
    // Set when the group was sent on to a further step of its visit.
    void SetHasOrdered(bool ordered) { m_HasOrdered = ordered; }
    // The hero finished working at the table or a member: hand over what she brings.
    virtual void OnWorkFinish(WorkTask* task);
    // Products from the task's actor's tray, a minigame or a character
    // treatment (or the named product); true when something was handed over.
    bool DeliverProductsFromTray(Task* task, const KX::utf8string& productName);
    // The effects of being handed the products of the delivered order's
    // current step (sounds, challenges, served count, hearts); the group's own
    // order is left as it is.
    void OnDelivery(Order* delivered);
    // Some remaining item of the current step is a character treatment.
    bool IsCharacterStep() const;
    // Hearts for the delivered items and, once the step is complete, the
    // handler moves the group on and the order's bonuses are booked.
    virtual void UpdateMoodDropTime(int32_t count);
    // The order balloon, once part of the step was handed over, shows what
    // the step still expects.
    void ShowWhatRemainsOfTheOrder(Step* step);
    virtual void AdvanceAfterDelivery();
    virtual void OnStepDone();
    // Where the group is served: its first customer on the way to pay, else
    // its table (or main customer).
    KX::GameNode* GetServedObject() const;
    virtual KX::GameNode* GetClickTarget(KX::GameNode* fallback);

    // --- Lua ---
    class CustomerGroupFactory;
    // "CustomerGroup" with base "GameNode", registering "GameNode" first when missing.
    static void RegisterLuaClass(KX::LuaState* state);
    static void RegisterLuaMethods(KX::LuaVar& classTable);

    // --- placing: handler, table and leaving (CustomerGroupPlacing.cpp) ---
    // Looks up the handler named by the place ("table" when empty) and the
    // one named "counter"; a lookup that finds nothing keeps the old one.
    void ResolveHandler();
    // Null when none was found or it is gone.
    CustomerGroupHandler* GetHandler() const;
    CustomerGroupHandler* GetCounterHandler() const;
    // The first live child of the level's game layer with that name that is
    // a handler (looking below each child when descend); null without one.
    static CustomerGroupHandler* FindHandlerByName(const KX::utf8string& name, bool descend);
    // The table the group holds; null once it is gone.
    Table* GetAssignedTable() const;
    bool HasTable() const { return GetAssignedTable() != nullptr; }
    bool HasNoTable() const { return !HasTable(); }
    // The table is in play, free of groups, has room for every member (gone
    // ones count), wants no more than that, has the group's place class and,
    // unless the group has no table yet, stands free.
    virtual bool FitsTable(Table* table);
    // Links the group and the table without walking (and without reserving).
    void AssignTable(Table* table);
    // Reserves the table and sends the members to its chairs, unless the
    // table it goes with is reserved by another group.
    void StartWalkingToTable(Table* table);
    // Tidies the table; unless keepTable also lets it go.
    virtual void LeaveTable(bool keepTable);
    virtual void Leave(bool served);
    bool HasLeftServed() const { return m_LeftServed; }
    // Each live member waits 500 ms per place in the group, then walks to its
    // place in the queue.
    void QueueCustomersInTurn();
    bool IsWalkingToTable() const;
    // The fit test for a table the player picked: the place class given must
    // be the table's, and a group waiting in the "waitzone" may move on to a
    // table that is not free.
    virtual bool CanUseTable(Table* table, const KX::utf8string& placeClass);
    // Lets the table go, stops every member and looks out again.
    void CancelWalkToTable();
    // Each live member waits 500 ms per place in the group, then walks to the
    // chair of its index.
    virtual void QueueCustomerTasks();
    // A member reached the target of its walk; the handler hears of it.
    virtual void OnCustomerArrived(Customer* customer, const Target& target);
    // Every member takes the chair of its index, the table playing its place
    // animation once per member.
    virtual void SitDown();
    // Queues the group at the counter; false when held back or refused.
    bool TryWalkToCounter();
    bool IsCounterWalkBlocked() const { return m_CounterWalkBlocked; }
    // The counter's queue has a free place.
    bool CounterHasFreePosition() const;
    // Every member takes the queue's first free place (the last one to take
    // it is its occupant) and sets off 500 ms after the one before; false,
    // changing nothing, when the queue is full.
    bool JoinQueue(Queue* queue, bool firstOnly);
    virtual void LeaveServed();
    // Each live member is handed to its script's leaveRoom with its index
    // among the live ones and one exit drawn for the whole group.
    virtual void LeaveRoom();
    void ResetQueueLinks();
    // Every live member plays it; with a key, at the member's own frame time.
    void PlayAnimation(Animation animation, const KX::utf8string& frameTimeKey);
    // The main customer's "traits" as text.
    KX::utf8string GetCustomerType() const;
    // The level's settings of the product dealt to the customer from the
    // current step's items (in turn over the live members); nil otherwise.
    KX::LuaVar GetCustomerProductSettings(Customer* customer) const;
    // Unless the script says exactly false, a group that reaches its table
    // angry leaves.
    virtual bool LeavesIfArrivingAngry();

    // --- steps: the work locations the group goes through ---
    // The current work location; empty past the end of the list.
    KX::utf8string GetCurrentStepName() const {
        const bool inList = m_WorkLocationIndex >= 0 && m_WorkLocationIndex < m_WorkLocations.Count();
        return inList ? m_WorkLocations[m_WorkLocationIndex] : KX::utf8string();
    }
    int32_t GetWorkLocationIndex() const { return m_WorkLocationIndex; }
    void SetWorkLocationIndex(int32_t index) { m_WorkLocationIndex = index; }

    // --- work at the table (CustomerGroupTableWork.cpp) ---
    // A work task starts at the group's table; the work goes ahead.
    bool OnTableWorkStart(WorkTask* task);
    // The hero's hand-over began at the table rather than at a member.
    bool IsServedAtTable() const { return m_ServedAtTable; }
    void SetServedAtTable(bool served) { m_ServedAtTable = served; }
    // An entertainer is at work for the group.
    bool IsMoodDropPaused() const { return m_MoodDropPaused; }

protected:
    // The hearts' frame once the host and the decision to show are made:
    // gained hearts always show; then the appearing, the hiding delay while
    // eating, the fading and the placing. placeOnlyOnHost: a parent of the
    // hearts alone does not let them be placed, nor does Leaving.
    void ShowMoodHearts(int32_t elapsedMs, KX::GameNode* host, bool shown, bool placeOnlyOnHost);
    // Forgets the table without touching it, for a variant that lets it go its own way.
    void ForgetTable();
    // For a variant that records how it leaves before the base Leave runs.
    void SetLeftServed(bool served) { m_LeftServed = served; }

private:
    // --- mood and hearts ---
    // The heart-break rest, the mood timer's advance and the loss of a heart.
    void LoseHeart();
    float MoodTimerAdvanceFactor();
    void BecomeEcstatic();
    void LeaveAngryFromZero();
    void PlayMoodAnimation();
    void CreateHeartsNode();
    // The nine hearts, in heart order; fewer once one is gone.
    KX::KXVector<KX::Sprite*> Hearts() const;
    void CancelHeartShake();
    void UnclipHeartFills();
    void LayOutHeart(KX::Sprite* heart, int32_t index, bool withAlpha);
    // --- order and delivery ---
    // Order::Deliver with the task's actor's tray: the products fly to the
    // group, or without a match the main customer's script shows it.
    void DeliverFromTray(Task* task, KX::KXVector<KX::SmartPtr<KX::Sprite>>& products,
                         KX::KXVector<OrderItem>& matched);
    // The challenge hears of the product and of the group served.
    void TellDelivery(const KX::utf8string& productName);
    // --- meal and paying ---
    void ShowStationIcon();
    void CountDownCatalogTip(int elapsedMs);
    void CountDownMenu(int elapsedMs);
    // The order shows this long from now: the level's "showMenuForShortTimeDuration".
    void ReloadMenuShowTime();
    void UpdateStatusObjects();
    void ShowPayBalloon();
    void RemovePayBalloonOnTheWay();
    float m_CatalogHintDelay = 500.0f;
    // --- sending ---
    void WalkMainCustomerAside(bool toOutside);
    KX::utf8string m_AssignedStation;

    // The group's Lua method (which a script may replace), or the built-in
    // one when the group has no Lua table.
    void CallStateHook(const char* method, const KX::utf8string& state,
                       void (CustomerGroup::*builtIn)(const KX::utf8string&));
    void EnterWaitingAtLookout();
    void EnterWalkingToTable();
    void RewardQuickAssign();
    void EnterWaitingAtDirtyTable();
    void EnterOrderingMenu();
    void EnterThinking();
    void EnterOrdering();
    void EnterEating();
    void EnterLookingForCounterPosition();
    void EnterWaitingForTableClick();
    void EnterPaying();
    void EnterLeaving();
    // Script writes: values of another kind change nothing.
    void SetOrderFromScript(const KX::LuaVar& value);
    void SetTableFromScript(const KX::LuaVar& value);
    void ModifyOverheadPosition(const KX::LuaVar& position);
    void StartArrivalClock();
    void UpdateQuickBonus(int elapsedMs);
    void RetryEnqueue(int elapsedMs);
    // The treatment at the judges' table is over: pay and show its end.
    void FinishWithZQ();
    // A new duration from time 0.
    void SetStateTimer(int32_t duration);
    void ReadMoodGlobals();
    // The first mood drop time from the main customer's values and the
    // level's difficulty, scaled by multiplier.
    void SetMoodDropTime(Customer* main, float multiplier);
    void ArmHeartBreak();

    bool m_HasOrdered = false;
    bool m_DressroomTable = false;
    // A handler node, held weakly, with its handler interface found once:
    // the group asks for its handler every frame.
    struct HandlerLink {
        KX::WeakPtr<KX::GameNode> node;
        CustomerGroupHandler* handler = nullptr;
        void Set(KX::GameNode* to);
        CustomerGroupHandler* Get() const { return node.Lock() ? handler : nullptr; }
    };
    HandlerLink m_Handler;
    HandlerLink m_CounterHandler;
    KX::WeakPtr<Table> m_Table;
    bool m_LeftServed = false;
    int32_t m_OrderCount = 0;
    KX::SmartPtr<KX::Sprite> m_QuickFillPointer;
    int32_t m_WorkLocationIndex = 0;
    KX::KXVector<KX::utf8string> m_WorkLocations;
    bool m_EnqueuePending = false;
    bool m_MovedOn = false;
    bool m_KeptAfterPaying = false;
    KX::utf8string m_Minigame;
    KX::utf8string m_MinigameDiff;
    KX::utf8string m_CurrentProduct;
    bool m_CharacterStepActive = false;
    int32_t m_AnimFrameTime = -1;
    KX::utf8string m_CharacterAnimation;
    KX::utf8string m_Place;
    KX::KXVector<KX::WeakPtr<Customer>> m_Customers;
    KX::SmartPtr<KX::GameNode> m_OrderOverhead;
    bool m_CounterWalkBlocked = false;
    KX::utf8string m_CheckoutQueueStationName;
    float m_MoodDropRate = 0.0f;
    int32_t m_OrdersCreated = 0;
    bool m_OnlyAction = false;
    int32_t m_ServedProductCount = 0;
    bool m_GestureOrder = false;
    bool m_MinigameOrder = false;
    int32_t m_OrderKind = 0;
    bool m_GoingToCounter = false;
    bool m_WaitingForCounterSpace = false;
    bool m_CounterDelayRunning = false;
    int32_t m_CounterDelayElapsed = 0;
    bool m_SkipCounter = false;
    int32_t m_QuickBonus = 0;
    Timer m_QuickBonusTimer{0, 0, true};
    Timer m_StateTimer{0, 0, true};
    int32_t m_Mood = StartMood;
    KX::SmartPtr<KX::Sprite> m_HeartsNode;
    bool m_HeartsAppearPending = true;
    int32_t m_HeartsShown = 0;
    float m_HeartAnimTime = 0.0f;
    float m_HeartFill = -1.0f;
    KX::utf8string m_HeartShakeAnimation{"shakeHeart"};
    KX::utf8string m_HeartBreakSound;
    float m_HeartsHideDelay = 0.0f;
    float m_MoodHeartsAppearLapse = 0.0f;
    float m_HeartsEatingHideDelay = 0.0f;
    float m_BubbleYDisplacement = 0.0f;
    KX::LuaVar m_HeartAnimationParameters;
    KX::utf8string m_State = CustomerGroupState::None;
    bool m_MoodDropEnabled = true;
    bool m_MoodForceShow = false;
    bool m_HeartBreakArmed = false;
    Timer m_HeartBreakTimer{0, 0, true};
    int32_t m_HeartBreakDelayTime = 10000;
    bool m_PaysMoney = true;
    float m_MoodStartDecreaseAnimRelative = 0.6f;
    float m_MoodStartShakeTimeMS = 3000.0f;
    float m_MoodFillDuration = 0.0f;
    Timer m_MoodTimer{0, 0, true};
    bool m_MoodEverDropped = false;
    KX::utf8string m_PreviousState;
    std::shared_ptr<Order> m_Order;
    bool m_MaySwitchFromDirtyTable = true;
    bool m_MoodDropPaused = false;
    bool m_SkipRegister = false;
    bool m_BlockingForShiftFinish = true;
    int32_t m_ShowMenuForShortTimeDuration = -1;
    float m_LookoutX = 0.0f;
    float m_LookoutY = 0.0f;
    Timer m_QuickAssignTimer{0, 0, true};
    int32_t m_WaitzoneEnqueuePatience = 2000;
    int32_t m_WaitzoneEnqueueElapsed = 0;
    // --- work at the table ---
    bool m_ServedAtTable = false;
};

// Registered under "CustomerGroup": a group set up from its description.
class CustomerGroup::CustomerGroupFactory : public KX::FactoryFor<CustomerGroup> {};

// The object's tuning value, truncated; the default without an object.
int32_t GetIntValue(SpriteExt* object, const KX::utf8string& name, int32_t defaultValue);
// A new pay balloon: the level's pay icon alone in a slightly larger slot.
KX::SmartPtr<OrderBalloon> CreatePayBalloon();
// A table the group may use, of the fewest chairs (a random one among
// equals); null without one.
Table* FindTableForGroup(CustomerGroup* group);

// Every ZQ under the current level's game layer; empty without a level.
KX::KXVector<ZQ*> FindZQs();
