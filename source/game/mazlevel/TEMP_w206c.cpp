// Temporary stand-ins until the shift flow and the other parts are merged.
#include "source/game/mazlevel/MazLevel.h"

void MazLevel::StartPreShift() {
    if (m_ShiftState == ShiftState::Chooser) m_ShiftState = ShiftState::PreShift;
}
void MazLevel::UpdateClock() {}
Tray* MazLevel::FindTrayOfCharacter(Character*, bool) { return nullptr; }
void MazLevel::DeterminePossibleProducts() {}
void MazLevel::UpdateScoreFloaters() {}
