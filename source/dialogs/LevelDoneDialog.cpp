#include "source/dialogs/LevelDoneDialog.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Scene.h"
#include "engine/io/DataManager.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/ModifierSound.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/game/profile/EndLevelInfo.h"
#include "source/game/shift/MazLevel.h"
#include "source/scenes/GameScene.h"

namespace {

const KX::utf8string kContinue("continue");
constexpr const char* kEndSound = "level_done:sound";
constexpr const char* kWonText = "LEVEL_DONE_WON";
constexpr const char* kLostText = "LEVEL_DONE_LOST";
constexpr const char* kGroupingSymbol = "DIGIT_GROUPING_SYMBOL";
// Frames of a star sprite.
constexpr int32_t kStarReachedFrame = 2;
constexpr int32_t kStarMissedFrame = 0;

}  // namespace

LevelDoneDialog::LevelDoneDialog() { BindLuaClass("LevelDoneDialog"); }

LevelDoneDialog::~LevelDoneDialog() = default;

void LevelDoneDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    auto* button = FindChild<KX::Button>(kContinue, true);
    if (!button) return;
    KX::WeakPtr<LevelDoneDialog> self(this);
    button->GetClickHandler().BindFunction([self]() {
        if (KX::SmartPtr<LevelDoneDialog> dialog = self.Lock()) dialog->Continue();
    });
}

void LevelDoneDialog::OnShow() {
    ShowRecord();
    QueueEndSound();
    MazDialog::OnShow();
}

void LevelDoneDialog::HandleCommand(const KX::utf8string& command, KX::GameNode* sender) {
    if (command == kContinue) {
        Continue();
        return;
    }
    MazDialog::HandleCommand(command, sender);
}

void LevelDoneDialog::ShowRecord() {
    const KX::Scene* scene = GetScene();
    const KX::DataManager* data = scene ? scene->GetDataManager() : nullptr;
    const int score = m_Info ? m_Info->m_Score : 0;
    const int stars = m_Info ? m_Info->m_Stars : 0;
    if (auto* label = FindChild<KX::Label>(KX::utf8string("score_value"), true))
        label->SetText(KX::FormatGroupedInteger(score, data ? data->GetText(kGroupingSymbol) : KX::utf8string()));
    if (auto* label = FindChild<KX::Label>(KX::utf8string("result_text"), true)) {
        const KX::utf8string id(m_Info && m_Info->m_Won ? kWonText : kLostText);
        label->SetText(data ? data->GetText(id) : KX::utf8string());
    }
    for (int star = 1; star <= 3; ++star) {
        auto* sprite = FindChild<KX::Sprite>(KX::utf8string("star") + std::to_string(star).c_str(), true);
        if (sprite) sprite->SetFrame(star <= stars ? kStarReachedFrame : kStarMissedFrame);
    }
}

void LevelDoneDialog::QueueEndSound() {
    const MazLevel* level = MazLevel::GetCurrent();
    if (level && !level->playEndLevelSound) return;
    KX::Scene* scene = GetScene();
    const KX::Modifier::Ptr root = scene ? scene->GetAnimRoot() : nullptr;
    if (!root) return;
    auto sound = std::make_shared<KX::ModifierSound>(KX::utf8string(kEndSound), 1.0f, 0.0f, 1.0f, 0);
    root->AtEnd(std::make_shared<KX::ModifierDelay>(kEndSoundDelayMs))->AtEnd(sound);
    m_EndSound = sound;
}

void LevelDoneDialog::Continue() {
    if (m_Continued) return;
    m_Continued = true;
    if (m_Mode == 0) {
        if (MazLevel* level = MazLevel::GetCurrent()) {
            level->FinishDay();
            return;
        }
        // No level to close the day in: the map is the only way on.
        KX_LOG_INFO("The level-done dialog has no level to end the day in; going to the map");
    }
    // Held: leaving the dialog in the scene would keep the next shift's
    // "nextLevel" waiting for it.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    auto* scene = dynamic_cast<GameScene*>(GetScene());
    CloseAtOnce();
    if (scene) scene->GoToMap(0);
}

void LevelDoneDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazDialog>(state, "LevelDoneDialog", "MazDialog");
}
