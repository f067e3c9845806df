#pragma once
// QueueStation: a station with a queue of waiting places.

#include "source/cm/Station.h"

class QueueStation : public Station {
public:
    QueueStation() = default;
    ~QueueStation() override = default;
};
