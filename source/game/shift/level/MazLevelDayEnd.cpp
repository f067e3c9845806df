// The end of the shift's day: the level-done dialog with the shift's result,
// the close of the day when the player continues from it, and the notice
// that the shift's time is up. A step whose dialog the scene cannot make is
// skipped and logged; without the level-done dialog the day goes on as its
// continue would have taken it, so the shift never stays stuck behind it.

#include "engine/core/Log.h"
#include "engine/framework/Scene.h"
#include "engine/script/LuaTableRef.h"
#include "engine/widgets/Button.h"
#include "source/dialogs/LevelDoneDialog.h"
#include "source/dialogs/ShiftClosedDialog.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/shift/level/MazLevelHooks.h"
#include "source/scenes/GameScene.h"

namespace {

const KX::utf8string kLevelDoneDialog("levelDone");
const KX::utf8string kShiftClosedDialog("shift_close");

}  // namespace

void MazLevel::ShowLevelDone(uint8_t mode) {
    if (auto* menu = dynamic_cast<KX::Button*>(m_MenuButton.Get())) menu->SetEnabled(false);
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    const KX::SmartPtr<LevelDoneDialog> dialog = CreateDialogOf<LevelDoneDialog>(scene, kLevelDoneDialog);
    if (dialog) {
        const auto* player = dynamic_cast<const MazPlayer*>(GetCurrentGamePlayer());
        dialog->SetEndLevelInfo(player ? player->GetLastEndLevelInfo() : nullptr);
        scene->ShowDialog(dialog);
    } else {
        KX_LOG_INFO("The scene cannot make the dialog \"levelDone\"; the shift's result is not shown");
    }
    StartStory(true, true, true);
    MazLevelHooks::CallMethod(GetTable(), "onShowLevelDoneDialog");
    if (dialog) return;
    if (mode == 0) {
        FinishDay();
    } else if (auto* game = dynamic_cast<GameScene*>(scene)) {
        game->GoToMap(0);
    }
}

void MazLevel::FinishDay() {
    if (KX::Scene* scene = KX::Application::GetMainActiveScene()) {
        if (const KX::SmartPtr<KX::Dialog> dialog = scene->FindDialog(kLevelDoneDialog)) scene->RemoveDialog(dialog);
    }
    SetSelfInputActive(true);
    SetChildrenInputActive(true);
    // The story the result was shown in ends with its dialog: the day's last
    // steps, the staff walking out before it ends, wait while a story runs,
    // and would wait for ever.
    if (GetStoryCounter() > 0) EndStory(true, true);
    m_ShiftState = ShiftState::Finishing;
    // Both belong to every level script: one without them gets the error
    // reported and the day still ends.
    const KX::LuaVar& table = GetTable();
    table["onWinFinishDay"].CallMethod0();
    table["createPostShiftAnimation"].CallMethod0();
    if (m_ChallengeBar) m_ChallengeBar->Hide();
}

void MazLevel::ShowShiftClosedDialog() {
    if (!IsGamePlayLevel()) return;
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if (!scene) return;
    if (const KX::SmartPtr<KX::Dialog> earlier = scene->FindDialog(kShiftClosedDialog)) scene->RemoveDialog(earlier);
    const KX::SmartPtr<ShiftClosedDialog> dialog = CreateDialogOf<ShiftClosedDialog>(scene, kShiftClosedDialog);
    if (!dialog) {
        KX_LOG_INFO("The scene cannot make the dialog \"shift_close\"; the shift closes without it");
        return;
    }
    dialog->SetName(kShiftClosedDialog);
    scene->ShowDialog(dialog);
}
