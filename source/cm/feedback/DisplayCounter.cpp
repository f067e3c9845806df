/*
 * Keeps a real value that moves as soon as an amount is added, and a shown value that catches up
 * when the same amount is applied later. The pending list links the two and holds the raw amounts,
 * not the clamped ones. Sums saturate first and are clamped afterwards.
 */
#include "source/cm/feedback/DisplayCounter.h"

#include <cstdint>

namespace {
// Sums in 64 bits, so a sum past the int32 range saturates instead of wrapping.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
}
}  // namespace

int32_t DisplayCounter::Clamp(int32_t value) const {
    if (!m_Clamp) return value;
    if (value <= m_Min) return m_Min;
    return value <= m_Max ? value : m_Max;
}

void DisplayCounter::Add(int32_t amount) {
    m_Value = Clamp(SaturatingAdd(m_Value, amount));
    m_Pending.PushBack(amount);
}

void DisplayCounter::ApplyPending(int32_t amount) {
    m_DisplayedValue = Clamp(SaturatingAdd(m_DisplayedValue, amount));
    // The shown value has already moved, so an amount with no matching entry still counts.
    for (int32_t* entry = m_Pending.begin(); entry != m_Pending.end(); ++entry) {
        if (*entry == amount) {
            // One of several equal entries goes, and the loop must stop here because Erase changes
            // the list it walks.
            m_Pending.Erase(entry);
            return;
        }
    }
}

void DisplayCounter::ApplyPendingUnits(int32_t count) {
    if (count <= 0) return;
    m_DisplayedValue = Clamp(SaturatingAdd(m_DisplayedValue, count));
    // The oldest `count` entries of 1 go; the rest keep their order.
    int32_t* kept = m_Pending.begin();
    // With 1, 5, 1, 1 waiting and a count of 2, the list becomes 5, 1.
    int32_t left = count;
    for (int32_t* entry = m_Pending.begin(); entry != m_Pending.end(); ++entry) {
        if (left > 0 && *entry == 1) {
            --left;
            continue;
        }
        *kept++ = *entry;
    }
    m_Pending.Resize(static_cast<int>(kept - m_Pending.begin()));
}

void DisplayCounter::SetBounds(int32_t min, int32_t max) {
    m_Min = min;
    m_Max = max;
    m_Clamp = true;
    m_Value = Clamp(m_Value);
    m_DisplayedValue = Clamp(m_DisplayedValue);
}

void DisplayCounter::SetValues(int32_t value, int32_t displayedValue) {
    m_Value = value;
    m_DisplayedValue = displayedValue;
    m_Pending.Clear();
}
