#pragma once
// QueuePosition: one waiting place of a queue, standing at its target.

#include "engine/core/BaseObject.h"
#include "engine/script/LuaObject.h"
#include "source/cm/Target.h"

class QueuePosition : public KX::BaseObject, public KX::LuaObject {
public:
    QueuePosition() = default;
    explicit QueuePosition(const Target& target) : m_Target(target) {}
    ~QueuePosition() override = default;

    const Target& GetTarget() const { return m_Target; }
    void SetTarget(const Target& target) { m_Target = target; }

protected:
    Target m_Target;
};
