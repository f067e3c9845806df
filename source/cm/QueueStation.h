#pragma once
// QueueStation: a station with a queue of waiting places.

#include "source/cm/Station.h"

class Queue;

class QueueStation : public Station {
public:
    QueueStation() = default;
    ~QueueStation() override = default;

    // The station's queue; none until queue stations are set up with one.
    virtual Queue* GetQueue() const { return nullptr; }
};
