#include "source/cm/level/Trigger.h"

Trigger::Trigger(const KX::utf8string& name, int32_t time, int32_t offset, const KX::LuaVar& params)
    : m_Name(name), m_Time(time), m_Offset(offset), m_Params(params) {}

Trigger::~Trigger() = default;

bool Trigger::IsDue(float elapsedMs) const {
    // Summed wide: a script's huge offset must not wrap into the past.
    return elapsedMs >= static_cast<float>(static_cast<int64_t>(m_Time) + m_Offset);
}
