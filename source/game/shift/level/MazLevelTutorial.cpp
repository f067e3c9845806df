// The level's small tutorial operations: whether its script runs the
// tutorial, the flags the tutorial scripts set, and the one-time mouse tip.

#include "engine/widgets/Dialog.h"
#include "source/cm/objects/Object.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/hints/Hints.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

const KX::utf8string kMouseTip("MOUSE_TIP");

}  // namespace

// Only a plain true counts: a script that writes a number or a string there
// has not switched the tutorial on.
bool MazLevel::IsTutorialActive() {
    const KX::LuaVar active = GetTable().Get("tutorialActive");
    return active.IsBoolean() && active.ToBoolean();
}

void MazLevel::OnTutorialComplete() {
    if (auto* player = GetCurrentMazPlayer()) player->SetTutorialCompleted(true);
}

void MazLevel::OnTutorialRefused() {
    if (Player* player = GetCurrentGamePlayer()) player->SetNeverShowHint(kMouseTip);
}

// The tip waits its delay once the hidden mouse has shown itself, then
// points at it, once per player.
void MazLevel::ShowMouseTip(Object* object, int elapsedMs) {
    Player* player = GetCurrentGamePlayer();
    if (!player || !m_MouseShown || !player->CanShowHint(kMouseTip)) return;
    m_MouseTipDelay -= elapsedMs;
    if (m_MouseTipDelay > 0) return;
    auto description = std::make_shared<HintDialogDescription>();
    description->hintId = kMouseTip;
    description->target = static_cast<KX::GameNode*>(object);
    Hints::ShowHintDialog(description, KX::utf8string("hint"));
    player->SetNeverShowHint(kMouseTip);
}
