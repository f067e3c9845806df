#pragma once
// Counter: the queue station where patients pay.

#include "source/cm/QueueStation.h"

class Counter : public QueueStation {
public:
    Counter() = default;
    ~Counter() override = default;
};
