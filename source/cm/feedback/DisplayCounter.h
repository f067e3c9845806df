#pragma once
// DisplayCounter: an integer whose shown value follows it through pending
// amounts, optionally held between bounds. The level's score and the stock
// of objects are counters: an amount counts at once and is shown when its
// floater (or stock animation) arrives.

#include <cstdint>

#include "engine/core/KXVector.h"

class DisplayCounter {
public:
    static constexpr int32_t kDefaultMin = -2147483647;
    static constexpr int32_t kDefaultMax = 2147483647;

    // The value grows (clamped) and the amount waits to be shown.
    void Add(int32_t amount);
    // The shown value grows (clamped); the oldest waiting entry equal to the
    // amount leaves the list.
    void ApplyPending(int32_t amount);
    // ApplyPending(1) count times, in one pass over the waiting list.
    void ApplyPendingUnits(int32_t count);
    // New bounds with clamping on; value and shown value move into them.
    void SetBounds(int32_t min, int32_t max);
    int32_t Clamp(int32_t value) const;
    // Both values at once, with nothing left waiting.
    void SetValues(int32_t value, int32_t displayedValue);

    int32_t GetValue() const { return m_Value; }
    int32_t GetDisplayedValue() const { return m_DisplayedValue; }
    const KX::KXVector<int32_t>& GetPending() const { return m_Pending; }
    int32_t GetMin() const { return m_Min; }
    int32_t GetMax() const { return m_Max; }
    bool IsClamping() const { return m_Clamp; }
    void SetClamping(bool clamp) { m_Clamp = clamp; }

private:
    int32_t m_Value = 0;
    int32_t m_DisplayedValue = 0;
    KX::KXVector<int32_t> m_Pending;
    int32_t m_Min = kDefaultMin;
    int32_t m_Max = kDefaultMax;
    bool m_Clamp = false;
};
