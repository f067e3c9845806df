#pragma once
// Counter: the queue station where patients pay.

#include "source/cm/QueueStation.h"

class Counter : public QueueStation {
public:
    Counter() = default;
    ~Counter() override = default;

    // Set when a patient reaches the counter's queue to pay.
    bool HasCustomers() const { return m_HasCustomers; }
    void SetHasCustomers(bool has) { m_HasCustomers = has; }

private:
    bool m_HasCustomers = false;
};
