#include "source/game/ChallengeBar.h"

#include "source/game/HintRequest.h"

void ChallengeBar::Open(bool open, int, bool) { m_Open = open; }

void ChallengeBar::ShowHint(const KX::utf8string& hintId) { HintRequest(hintId, this).ShowBarHint(); }
