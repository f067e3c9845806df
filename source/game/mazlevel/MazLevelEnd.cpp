// The end of the level in the form the shift flow needs until the level-done
// dialog, the shift-closed dialog and the day's end exist: the result is
// kept in the player, and the day ends at once.

#include <memory>

#include "engine/core/Log.h"
#include "source/game/EndLevelInfo.h"
#include "source/game/MazPlayer.h"
#include "source/game/mazlevel/MazLevel.h"

void MazLevel::EndLevel() {
    auto* player = dynamic_cast<MazPlayer*>(GetCurrentGamePlayer());
    if (!player) return;
    auto info = std::make_shared<EndLevelInfo>();
    info->m_Score = m_Score.GetValue();
    player->SetLastEndLevelInfo(info);
}

void MazLevel::ShowLevelDone(uint8_t) { KX_LOG_INFO("The shift ended with %d points", m_Score.GetValue()); }

void MazLevel::FinishDay() { m_ShiftState = ShiftState::Finishing; }

void MazLevel::ShowShiftClosedDialog() {}
