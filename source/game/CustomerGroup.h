#pragma once
// CustomerGroup: one party of patients that arrive, wait, are seated, order,
// are treated, pay and leave together. The group owns the party-wide state
// (mood, order, timers, wanted place, the handler that receives it); its
// members only forward their events to it. It holds its customers, its
// handler and its table weakly: any of them may go first, and a lost one
// counts as none.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/GameNode.h"
#include "engine/script/LuaVar.h"
#include "source/cm/Timer.h"
#include "source/game/CustomerGroupStates.h"

class Customer;
class CustomerGroupHandler;
class Object;
class Table;
class Target;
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
    // Where the group's signs hang: its main customer.
    KX::GameNode* GetPlaceObject() const;

    // --- place ---
    // The kind of place the group wants; empty means "table".
    const KX::utf8string& GetPlace() const { return m_Place; }
    void SetPlace(const KX::utf8string& place) { m_Place = place; }
    bool IsEnqueuePending() const { return m_EnqueuePending; }
    void SetEnqueuePending(bool pending) { m_EnqueuePending = pending; }

    // --- state ---
    // One of the texts of CustomerGroupState.
    const KX::utf8string& GetState() const { return m_State; }
    const KX::utf8string& GetPreviousState() const { return m_PreviousState; }
    void SetState(const KX::utf8string& state);
    // Overwrites the state without leaving the old one or entering the new.
    void OverwriteState(const KX::utf8string& state) { m_State = state; }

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
    // The level's settings of the product the customer ordered in the
    // current step; nil while the group has no step.
    KX::LuaVar GetProductSettingsOf(Customer* customer) const;
    // Sends the group to the station the player clicked; false when refused.
    // The group has no way there yet, so it refuses every station.
    bool AssignToStation(Object* station);
    // The hero starts working at a member; the work goes ahead.
    bool OnWorkStart(WorkTask* task);
    // The hero finished working at a member.
    virtual void OnWorkFinish(WorkTask* task);
    // A member reached the target of its walk.
    virtual void OnCustomerArrived(Customer* customer, const Target& target);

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

    // --- steps: the work locations the group goes through ---
    // The current work location; empty past the end of the list.
    KX::utf8string GetCurrentStepName() const {
        const bool inList = m_WorkLocationIndex >= 0 && m_WorkLocationIndex < m_WorkLocations.Count();
        return inList ? m_WorkLocations[m_WorkLocationIndex] : KX::utf8string();
    }
    int32_t GetWorkLocationIndex() const { return m_WorkLocationIndex; }
    void SetWorkLocationIndex(int32_t index) { m_WorkLocationIndex = index; }

private:
    void ReadMoodGlobals();
    // The first mood drop time from the main customer's values and the
    // level's difficulty, scaled by multiplier.
    void SetMoodDropTime(Customer* main, float multiplier);
    void ArmHeartBreak();

    bool m_HasOrdered = false;
    bool m_DressroomTable = false;
    KX::WeakPtr<KX::GameNode> m_Handler;
    KX::WeakPtr<KX::GameNode> m_CounterHandler;
    KX::WeakPtr<Table> m_Table;
    bool m_LeftServed = false;
    int32_t m_OrderCount = 0;
    int32_t m_WorkLocationIndex = 0;
    KX::KXVector<KX::utf8string> m_WorkLocations;
    bool m_EnqueuePending = false;
    KX::utf8string m_Minigame;
    KX::utf8string m_MinigameDiff;
    KX::utf8string m_CurrentProduct;
    bool m_CharacterStepActive = false;
    int32_t m_AnimFrameTime = -1;
    KX::utf8string m_CharacterAnimation;
    KX::utf8string m_Place;
    KX::KXVector<KX::WeakPtr<Customer>> m_Customers;
    bool m_CounterWalkBlocked = false;
    KX::utf8string m_CheckoutQueueStationName;
    float m_MoodDropRate = 0.0f;
    int32_t m_OrdersCreated = 0;
    bool m_OnlyAction = false;
    int32_t m_ServedProductCount = 0;
    bool m_GestureOrder = false;
    bool m_MinigameOrder = false;
    bool m_GoingToCounter = false;
    bool m_WaitingForCounterSpace = false;
    int32_t m_QuickBonus = 0;
    Timer m_StateTimer{0, 0, true};
    int32_t m_Mood = StartMood;
    KX::SmartPtr<KX::Sprite> m_HeartsNode;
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
    bool m_MaySwitchFromDirtyTable = true;
    bool m_MoodDropPaused = false;
    bool m_SkipRegister = false;
    bool m_BlockingForShiftFinish = true;
    float m_LookoutX = 0.0f;
    float m_LookoutY = 0.0f;
};

// Registered under "CustomerGroup": a group set up from its description.
class CustomerGroup::CustomerGroupFactory : public KX::FactoryFor<CustomerGroup> {};

// The ZQ characters under the node, in child order, skipping obsolete ones
// (and below each child when recursive); returns how many were appended.
int FindZQs(KX::GameNode* node, KX::KXVector<ZQ*>& out, bool recursive);
// Every ZQ under the current level's game layer; empty without a level.
KX::KXVector<ZQ*> FindZQs();
