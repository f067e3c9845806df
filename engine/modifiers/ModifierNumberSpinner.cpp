/*
 * Rewrites a label as a number runs from start to target. Tick lets the base advance the fraction,
 * gathers time into whole steps, asks NextValue for the new value and sends it through UpdateText
 * and ComposeText to the label. Fraction mode ends with the base's run, the step modes when the
 * shown value lands on the target, however long that takes. Without a label from SetClient the
 * count still runs, but no text is written.
 */
#include "engine/modifiers/ModifierNumberSpinner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/LocalizedText.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/GameNode.h"
#include "engine/sound/Sound.h"

namespace KX {

namespace {

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, value)));
}

}  // namespace

ModifierNumberSpinner::ModifierNumberSpinner(int32_t startValue, int32_t targetValue, int durationMs,
                                             int32_t stepTimeMs)
    : ModifierFraction(durationMs, 1, Easing()),
      m_StartValue(startValue),
      m_TargetValue(targetValue),
      m_ShownValue(startValue),
      // The gathered time is divided by it: below 1 it would divide by zero.
      m_StepTime(std::max<int32_t>(1, stepTimeMs)) {}

ModifierNumberSpinner::~ModifierNumberSpinner() = default;

void ModifierNumberSpinner::PlaySound(const std::shared_ptr<Sound>& sound) {
    if (sound) sound->PlaySample(1.0f, 0.0f, 1.0f, false);
}

int32_t ModifierNumberSpinner::NextValue(int steps) const {
    // Widened to 64 bits because the distance between two 32-bit values can reach 4294967295,
    // which int32_t cannot hold.
    const int64_t shown = m_ShownValue;
    const int64_t target = m_TargetValue;
    const int64_t direction = target > shown ? 1 : -1;
    switch (m_Mode) {
        case kFraction: {
            double value = static_cast<double>(m_StartValue) +
                           static_cast<double>(target - m_StartValue) * static_cast<double>(GetFraction());
            return ClampToInt32(static_cast<int64_t>(std::trunc(value)));
        }
        case kFixedSteps: return ClampToInt32(shown + direction * steps * std::llabs(static_cast<int64_t>(m_Step)));
        case kDigitSteps: {
            int64_t v = shown;
            for (int i = 0; i < steps; ++i) {
                // The place value follows the distance left, so the count slows as it nears. With
                // threshold 10 and step 1, going from 0 to 250 raises place from 1 to 10 to 100,
                // so v becomes 100, then 200, then 210, 220 and so on up to 250.
                double place = 1.0;
                double limit = m_DigitThreshold;
                while (static_cast<double>(std::llabs(v - target)) >= limit && place < 1e12) {
                    limit *= 10.0;
                    place *= 10.0;
                }
                v += direction * std::max(static_cast<int64_t>(place), static_cast<int64_t>(m_Step));
                if ((direction > 0 && v >= target) || (direction < 0 && v <= target)) break;
            }
            return ClampToInt32(v);
        }
        default: return m_ShownValue;
    }
}

int ModifierNumberSpinner::Tick(int ms) {
    const int result = ModifierFraction::Tick(ms);
    if (m_ShownValue != m_TargetValue) {
        m_GatheredTime += ms;
        const int32_t steps = m_GatheredTime / m_StepTime;
        if (steps > 0) {
            // Keeps the remainder for the next tick: 50 ms at a step time of 20 gives 2 steps and
            // leaves 10.
            m_GatheredTime -= steps * m_StepTime;
            int32_t value = NextValue(steps);
            if (m_Mode != kFraction) {
                bool wasBelow = m_ShownValue < m_TargetValue;
                bool crossed = wasBelow ? value > m_TargetValue : value < m_TargetValue;
                // A step may overshoot: 95 plus 10 with target 100 gives 105, pulled back to 100
                // so that the equality tests below can end the count.
                if (crossed) value = m_TargetValue;
            }
            if (value != m_ShownValue) {
                m_ShownValue = value;
                UpdateText();
            }
            PlaySound(m_StepSound);
        }
        if (m_Mode != kFraction && m_ShownValue == m_TargetValue) PlaySound(m_EndSound);
    }
    if (m_ShownValue == m_TargetValue) {
        PlaySound(m_StepSound);
        // Called on the base by name, because this class's Finish returns early in the step modes.
        ModifierFraction::Finish();
    }
    // A spinner told not to finish stays open for a later SetTargetValue.
    if (!m_Finishes) ClearStatusBits(kStatusFinished);
    return result;
}

void ModifierNumberSpinner::Finish() {
    // The finished bit is the tick's to set, once the shown value is on target.
    if (m_Mode != kFraction) return;
    PlaySound(m_EndSound);
    if (m_ShownValue != m_TargetValue) {
        m_ShownValue = m_TargetValue;
        UpdateText();
    }
}

void ModifierNumberSpinner::SetClient(GameNode* node) {
    Label* label = dynamic_cast<Label*>(node);
    // UpdateText casts without a check, so nothing but a label may be stored; null or another kind
    // of node clears the client too.
    m_Label = label ? node : nullptr;
    if (label)
        Modifier::SetClient(node);
    else
        Modifier::ClearClient();
}

void ModifierNumberSpinner::OnNodeRemoved(const GameNode* node) {
    if (!IsDone() && m_Label && node == m_Label.Get()) m_Label = nullptr;
    ModifierFraction::OnNodeRemoved(node);
}

void ModifierNumberSpinner::SetFormat(int32_t format) {
    if (format == m_Format) return;
    m_Format = format;
    UpdateText();
}

utf8string ModifierNumberSpinner::ComposeText() const {
    utf8string number;
    switch (m_Format) {
        case kPlain: number = IntToString(m_ShownValue); break;
        case kGrouped: number = FormatGroupedInteger(m_ShownValue, GetText("DIGIT_GROUPING_SYMBOL")); break;
        case kTime:
            // Negative values show as zero time; cast to unsigned, -1 would become 4294967295.
            number = FormatDuration(static_cast<uint32_t>(std::max<int32_t>(0, m_ShownValue)), true, false);
            break;
        default: break;
    }
    return m_Prefix + number + m_Suffix;
}

void ModifierNumberSpinner::UpdateText() {
    if (m_Label) static_cast<Label*>(m_Label.Get())->SetText(ComposeText());
}

}  // namespace KX
