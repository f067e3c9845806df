#pragma once
// BedQueue: the table queue that sends bed patients to beds. A patient may
// lie down at a bed that is not free yet, a group arriving at a bed still
// dirty waits to have it cleaned before ordering, and an annoyed patient
// who would leave on arriving angry leaves.

#include "source/game/places/TableQueue.h"

class BedQueue : public TableQueue {
public:
    BedQueue();
    ~BedQueue() override;

    // --- handler slots ---
    // Leaves when annoyed, waits while the bed is busy, else lies down.
    void OnGroupArrived(CustomerGroup* group) override;
    // Lies down and orders; a dirty bed is to be cleaned before the order.
    void SeatGroup(CustomerGroup* group) override;

    // Only the group's mood counts, not the bed's state.
    bool CanSeatCustomer(Customer* customer) override;

    // --- Lua ---
    class BedQueueFactory;
    // "BedQueue" with base "TableQueue".
    static void RegisterLuaClass(KX::LuaState* state);
};

// Registered under "BedQueue": a bed queue set up from the description, then laid out.
class BedQueue::BedQueueFactory : public KX::FactoryFor<BedQueue> {};
