#pragma once
// Counter: the check-in and pay desk. Patients stand in its rows, one to a
// row, to state their order; then they either move on through the waiting
// zone to their next step or pay here, while the bag of their row shows. The
// heroine serves each row from its own work position. The counter tells the
// shift's challenge how many stand at it and rings the register when the
// last one has gone.

#include <cstdint>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/math/Point_t.h"
#include "source/cm/objects/QueueStation.h"
#include "source/game/places/CustomerGroupHandler.h"

class SpriteExt;

namespace KX {
class GameNode;
}

class Counter : public QueueStation, public CustomerGroupHandler {
public:
    Counter();
    ~Counter() override;

    // --- overrides ---
    // Keeps the count of patients at the counter and tells the challenge of
    // it on every tick while it is above 0.
    void Tick(int elapsedMs) override;
    // The plain object's hit test: occupants do not count.
    bool DefaultIsInside(float x, float y) override;
    // Sends the picked group here when its next step is the counter.
    bool OnClick() override;
    // Lays the queue out, admits as many characters as it has places and
    // collects the bags.
    void OnLevelInitialized() override;
    void Setup(const KX::LuaVar& description) override;

    // --- handler slots ---
    // 1 while a queue place is free, else 0.
    int32_t GetMaxGroupSize() override;
    bool AdmitGroup(CustomerGroup* group) override;
    void OnPatienceExpired(CustomerGroup* group) override;
    void StartPaying(Customer* customer) override;
    void PlayOrderAnimation(CustomerGroup* group, bool keepMoodTime) override;
    void ContinueAfterOrder(CustomerGroup* group) override;
    // Only the patient at the front of its row gives up its place.
    void OnGroupLeaving(CustomerGroup* group) override;
    void AwardQuickBonus(CustomerGroup* group, bool flag) override;

    // --- the steps the ordering queue takes from the counter ---
    // The group's patients walk into the queue; the group walks to it even
    // when they cannot. True when they were sent.
    static bool SendGroupIntoQueue(Queue* queue, CustomerGroup* group);
    // Out of patience: the group loses its mood and leaves.
    static void LeaveOutOfPatience(CustomerGroup* group);
    // No pose: the main patient becomes clickable and shows its order.
    static void ShowOrderStanding(CustomerGroup* group);
    // The patient is served at the work position of its queue line; a line
    // without one keeps the patient's own.
    static void TakeLineWorkPosition(Customer* customer, const KX::KXVector<KX::Pointf>& workPositions);

    // --- the counter's own operations ---
    // Fades out and removes every node under the bag container.
    void SetBagsInactive();
    // Only the last count rows keep their places.
    void LimitRowCount(int32_t count);

    // --- accessors ---
    // Set from the moment a patient starts paying until the queue is empty.
    bool HasCustomers() const { return m_HasCustomers; }
    void SetHasCustomers(bool has) { m_HasCustomers = has; }
    int32_t GetCustomersAtCounter() const { return m_CustomersAtCounter; }
    KX::GameNode* GetBagContainer() const { return m_BagContainer.Get(); }
    // Entry i is the bag of row i.
    const KX::KXVector<KX::SmartPtr<SpriteExt>>& GetBags() const { return m_Bags; }
    const KX::KXVector<KX::Pointf>& GetWorkPositions() const { return m_WorkPositions; }

    // --- Lua ---
    class CounterFactory;
    // "Counter" with base "QueueStation".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // The row of the patient's queue place; -1 without one.
    static int32_t RowOf(const Customer* customer);
    // Fades the bag out with a ring of sparkles over it; with `remove` it
    // is taken off the level once faded.
    static void FadeOutBag(KX::GameNode* bag, bool remove);
    void CollectBags();

    int32_t m_CustomersAtCounter = 0;
    bool m_HasCustomers = false;
    KX::SmartPtr<KX::GameNode> m_BagContainer;
    KX::KXVector<KX::SmartPtr<SpriteExt>> m_Bags;
    KX::KXVector<KX::Pointf> m_WorkPositions;
};

// Registered under "Counter": a counter set up from the description.
class Counter::CounterFactory : public KX::FactoryFor<Counter> {};
