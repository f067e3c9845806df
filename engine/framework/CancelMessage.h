#pragma once

#include "engine/core/BaseObject.h"

namespace KX {

// Payload of an announcement that a listener may veto (the close request):
// a listener sets `cancelled`, the sender reads it after delivery.
class CancelMessage : public Interface {
public:
    ~CancelMessage() override;

    bool cancelled = false;
};

}  // namespace KX
