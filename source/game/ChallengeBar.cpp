#include "source/game/ChallengeBar.h"

#include "engine/script/LuaTableRef.h"
#include "source/game/HintRequest.h"

void ChallengeBar::Open(bool open, int, bool keepOpen) {
    m_Open = open;
    m_KeptOpen = keepOpen;
    GetTable()["isOpen"] = open;
}

void ChallengeBar::ShowHint(const KX::utf8string& hintId) { HintRequest(hintId, this).ShowBarHint(); }
