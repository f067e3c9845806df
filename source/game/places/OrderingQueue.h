#pragma once
// OrderingQueue: a place where patients are served standing, without a
// table. A group lines up in its queue, the main patient is served from the
// work position of its line, and once its order is complete the group pays
// (unless the place is free of charge) and leaves, unless the place's script
// keeps it through its hook onDeliveryCompleted(self, served, group).

#include <cstdint>

#include "engine/core/KXVector.h"
#include "engine/math/Point_t.h"
#include "source/cm/objects/QueueStation.h"
#include "source/game/places/CustomerGroupHandler.h"

class OrderingQueue : public QueueStation, public CustomerGroupHandler {
public:
    // At most this many patients in one group, however many places are free.
    static constexpr int32_t MaxGroupSize = 4;

    OrderingQueue();
    ~OrderingQueue() override;

    // --- overrides ---
    // The station becomes clickable again and the character lets its queue place go.
    void OnLeave(Character* character) override;
    // Lays the queue out; the station then holds as many characters as its queue has places.
    void OnLevelInitialized() override;
    // The queue station's keys, then "workPositions", "payForOrder" and "skipThinking".
    void Setup(const KX::LuaVar& description) override;

    // --- handler slots ---
    // The free queue places, at most four; 0 without a queue.
    int32_t GetMaxGroupSize() override;
    // The members walk into the queue 500 ms apart; the state is set even when they cannot.
    bool AdmitGroup(CustomerGroup* group) override;
    // Out of patience: the group leaves angry.
    void OnPatienceExpired(CustomerGroup* group) override;
    // A member reached the queue: the group orders and the hero is sent to
    // the work position of the main patient's line.
    void StartPaying(Customer* customer) override;
    // No pose: the main patient becomes clickable and shows its order.
    void PlayOrderAnimation(CustomerGroup* group, bool keepMoodTime) override;
    // Pays while it still may, asks the script, then leaves unless kept.
    void ContinueAfterOrder(CustomerGroup* group) override;
    // A main patient at the front of its line frees it and the queue moves up.
    void OnGroupLeaving(CustomerGroup* group) override;

    // --- accessors ---
    bool GetPayForOrder() const { return m_PayForOrder; }
    void SetPayForOrder(bool pay) { m_PayForOrder = pay; }
    bool GetSkipThinking() const { return m_SkipThinking; }
    void SetSkipThinking(bool skip) { m_SkipThinking = skip; }
    // One per queue line, by line index.
    const KX::KXVector<KX::Pointf>& GetWorkPositions() const { return m_WorkPositions; }

    // --- Lua ---
    class OrderingQueueFactory;
    // "OrderingQueue" with base "QueueStation"; no members of its own.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    bool m_PayForOrder = true;
    bool m_SkipThinking = false;
    KX::KXVector<KX::Pointf> m_WorkPositions;
};

// Registered under "OrderingQueue": an ordering queue set up from the description, then laid out.
class OrderingQueue::OrderingQueueFactory : public KX::FactoryFor<OrderingQueue> {};
