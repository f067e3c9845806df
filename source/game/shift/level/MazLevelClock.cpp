/*
 * Gathers the level's clock nodes and passes them with the elapsed time and level duration to the
 * shared clock update.
 */
#include "source/game/shift/ShiftClock.h"
#include "source/game/shift/level/MazLevel.h"

void MazLevel::UpdateClock() {
    const ShiftClockNodes nodes{m_ClockFrame.Get(), m_ClockFramePassed.Get(), m_ClockPointer.Get(),
                                m_ClockPointerShadow.Get()};
    UpdateShiftClock(nodes, GetElapsedTime(), static_cast<float>(GetLevelDuration()), m_ClockBlink, m_AnimationRoot);
}
