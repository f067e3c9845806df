/*
 * Passes the hint's id to the current player, if any.
 */
#include "source/game/Hints.h"

#include "source/game/Player.h"

void Hints::SetNeverShowHint(const KX::utf8string& hintId) {
    if (Player* player = GetCurrentGamePlayer()) player->SetNeverShowHint(hintId);
}
