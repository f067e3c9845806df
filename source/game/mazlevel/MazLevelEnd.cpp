// The end of the level in the form the shift flow needs until the result
// record is computed: the result is kept in the player.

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
