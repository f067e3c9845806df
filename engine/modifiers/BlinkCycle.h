#pragma once

// The clock both blink modifiers run on: four phases, each with its own time,
//   0 the start value (faded-out time; arriving counts),
//   1 start to end  (fade-in time),
//   2 the end value (faded-in time; arriving counts),
//   3 end to start  (fade-out time),
// and a target count of arrivals: 2 * loops, plus 1 when the blink does not
// return to its start value; -1 (endless) for loops of 0 or less. A new cycle
// sits in phase 0 with a phase time of 0, so the first tick moves straight
// into phase 1 without counting.

#include <cstdint>

namespace KX {

class BlinkCycle {
public:
    BlinkCycle(uint32_t fadeIn, uint32_t fadeOut, uint32_t fadedIn, uint32_t fadedOut, int32_t loops,
               bool returnToStart)
        : m_FadeIn(fadeIn),
          m_FadeOut(fadeOut),
          m_FadedIn(fadedIn),
          m_FadedOut(fadedOut),
          m_TargetCount(loops <= 0 ? -1 : 2 * loops + (returnToStart ? 0 : 1)) {}

    // Moves the clock on; true when the count is reached.
    bool Advance(int ms) {
        m_TimeInPhase += static_cast<uint32_t>(ms);
        while (m_TimeInPhase >= m_PhaseDuration) {
            m_TimeInPhase -= m_PhaseDuration;
            m_Phase = (m_Phase + 1) % 4;
            if (m_Phase == 0 || m_Phase == 2) ++m_Counter;
            m_PhaseDuration = PhaseTime(m_Phase);
        }
        return m_TargetCount > 0 && m_Counter >= m_TargetCount;
    }

    // With every phase time 0 the cycle would turn for ever within one tick.
    bool HasLength() const { return (m_FadeIn | m_FadeOut | m_FadedIn | m_FadedOut) != 0; }

    // One tick of a blink: moves the clock on; true when the blink ends in
    // it, with the time the tick leaves for what follows in `leftover`. A
    // blink without any phase time ends in the tick that reaches it, which
    // leaves all its time.
    bool TickEnds(int ms, int& leftover) {
        if (!HasLength()) {
            leftover = ms;
            return true;
        }
        if (!Advance(ms)) return false;
        leftover = static_cast<int>(m_TimeInPhase);
        return true;
    }

    // Progress 0..1 through the current phase.
    float PhaseProgress() const {
        return m_PhaseDuration == 0 ? 0.0f : static_cast<float>(m_TimeInPhase) / static_cast<float>(m_PhaseDuration);
    }

    uint32_t PhaseTime(int32_t phase) const {
        switch (phase) {
            case 0: return m_FadedOut;
            case 1: return m_FadeIn;
            case 2: return m_FadedIn;
            default: return m_FadeOut;
        }
    }

    // New fade times take effect at once, also inside a fade that is under
    // way: a blink can speed up while it runs.
    void SetFadeTimes(uint32_t fadeIn, uint32_t fadeOut) {
        m_FadeIn = fadeIn;
        m_FadeOut = fadeOut;
        if (m_Phase == 1 || m_Phase == 3) m_PhaseDuration = PhaseTime(m_Phase);
    }

    int32_t GetPhase() const { return m_Phase; }
    int32_t GetCounter() const { return m_Counter; }
    int32_t GetTargetCount() const { return m_TargetCount; }
    uint32_t GetTimeInPhase() const { return m_TimeInPhase; }
    // The whole length of one cycle.
    uint32_t CycleLength() const { return m_FadeIn + m_FadeOut + m_FadedIn + m_FadedOut; }

private:
    uint32_t m_FadeIn;
    uint32_t m_FadeOut;
    uint32_t m_FadedIn;
    uint32_t m_FadedOut;
    uint32_t m_TimeInPhase = 0;
    uint32_t m_PhaseDuration = 0;
    int32_t m_Phase = 0;
    int32_t m_Counter = 0;
    int32_t m_TargetCount;
};

}  // namespace KX
