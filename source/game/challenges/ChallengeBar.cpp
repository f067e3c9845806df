#include "source/game/challenges/ChallengeBar.h"

#include "engine/framework/AnimTree.h"
#include "engine/script/LuaTableRef.h"
#include "source/game/hints/HintRequest.h"

void ChallengeBar::Open(bool open, int, bool keepOpen) {
    m_Open = open;
    m_KeptOpen = keepOpen;
    GetTable()["isOpen"] = open;
}

// --- challenge link ---

void ChallengeBar::Hide() {
    if (std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) tree->RemoveModifiersOf(this);
    Open(false, 0, false);
    SetVisible(false);
}

void ChallengeBar::ShowHint(const KX::utf8string& hintId) { HintRequest(hintId, this).ShowBarHint(); }
