#pragma once
// CustomerGroupHandler: a place that receives patient groups and moves them
// on. A group keeps one handler (the level object named by its place) and
// calls it at fixed points of its way: when it is added, while it waits to
// get into the queue or looks out for a place, when each patient arrives,
// on entering some states, after ordering and when it leaves. Every handler
// is also a queue station; the defaults below are those of a place that
// does nothing with a group.

#include <cstdint>

class Customer;
class CustomerGroup;
class Target;

class CustomerGroupHandler {
public:
    virtual ~CustomerGroupHandler();

    // The slots, in their fixed order.
    virtual void OnGroupAdded(CustomerGroup* group);
    // True once the group has its places in the queue.
    virtual bool Enqueue(CustomerGroup* group);
    // The largest group this place can take; 0 when it takes none.
    virtual int32_t GetMaxGroupSize();
    virtual void Reserved1(CustomerGroup* group);
    // True when the group was sent on.
    virtual bool AdmitGroup(CustomerGroup* group);
    virtual void StartLookout(CustomerGroup* group);
    // True when the group was given a table (and, with walk, sent to it).
    virtual bool FindTable(CustomerGroup* group, bool walk);
    virtual void OnPatienceExpired(CustomerGroup* group);
    virtual void OnCustomerWaiting(Customer* customer);
    // The patient reached target, the point whose station is its chair.
    virtual void PlaceCustomer(Customer* customer, const Target& target);
    virtual void StartPaying(Customer* customer);
    virtual void OnGroupArrived(CustomerGroup* group);
    virtual void SeatGroup(CustomerGroup* group);
    virtual void Reserved2(CustomerGroup* group);
    virtual void PlayOrderAnimation(CustomerGroup* group, bool keepMoodTime);
    virtual void Reserved3(CustomerGroup* group);
    virtual void ContinueAfterOrder(CustomerGroup* group);
    virtual bool Reserved4(CustomerGroup* group);
    virtual void OnGroupLeaving(CustomerGroup* group);
    virtual void AwardQuickBonus(CustomerGroup* group, bool flag);
};
