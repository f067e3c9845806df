#pragma once
// Event: the level script's event object, ticked by the level while its
// clock runs.

#include "engine/core/BaseObject.h"
#include "engine/script/LuaObject.h"

class Event : public KX::BaseObject, public KX::LuaObject {
public:
    Event() = default;
    ~Event() override = default;

    virtual void Tick(int elapsedMs) { (void)elapsedMs; }
};
