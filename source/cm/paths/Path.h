#pragma once
// Path: the points of a walking route in level coordinates, in walking order.

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/math/Point_t.h"

class Path : public KX::BaseObject, public KX::KXVector<KX::Pointf> {
public:
    Path() = default;
    ~Path() override = default;
};
