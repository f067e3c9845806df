// The least forms of the level controller's operations that the shift flow
// calls and whose own jobs come later: the score floaters, the hero's tray
// and the introductions at the end of the shift start.

#include "source/game/Tray.h"
#include "source/game/mazlevel/MazLevel.h"

void MazLevel::UpdateScoreFloaters() {}

// The main tray serves everyone until trays belong to characters.
Tray* MazLevel::FindTrayOfCharacter(Character*, bool allowFallback) {
    return allowFallback && !m_Trays.IsEmpty() ? m_Trays[0].Get() : nullptr;
}

void MazLevel::OnShiftStartEnd() {}
