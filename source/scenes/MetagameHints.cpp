// The room's tutorial: a short story in the room that ends with a diamond,
// then hints on the slot list, on a product's colours and on OK, each shown
// once per player; and the room's own screenshot with its watermark.

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/DataManager.h"
#include "engine/math/Rectangle_t.h"
#include "engine/script/LuaState.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/Label.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Level.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/dialogs/MazDialog.h"
#include "source/dialogs/ScreenshotPreviewDialog.h"
#include "source/game/app/MazApp.h"
#include "source/game/hints/Hints.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/MetagameScene.h"
#include "source/scenes/SwipeSpriteLight.h"

namespace {

constexpr const char* kFirstHint = "METAGAME_HINT_2_2";
constexpr const char* kSlotListHint = "METAGAME_HINT_2_3";
constexpr const char* kColourHint = "METAGAME_HINT_2_4";
constexpr const char* kOkHint = "METAGAME_HINT_2_5";
constexpr const char* kRoomOpenHintDialog = "DIALOG_HINT";
constexpr const char* kRoomHintDialog = "hint";
constexpr const char* kColourSelectorPrefix = "color_selector_";
constexpr const char* kHiddenSlotPrefix = "slotP_s";
constexpr const char* kRoomPreviewDialog = "screenshot_preview";
// The slots the reward step leaves in the list: the first five and the last
// four, so that the whole list fits the screen once its clip is gone.
constexpr int kFirstHiddenSlot = 6;
constexpr int kLastSlotsKept = 4;
// The slot list's window, in the scroller's own coordinates.
const KX::Rectf kScrollerClip(-625.0f, -307.0f, 1250.0f, 307.0f);

bool MayShowRoomHint(const char* id) {
    const MazPlayer* player = GetCurrentMazPlayer();
    return player && player->CanShowHint(KX::utf8string(id));
}

// A hint of the room, as its description in `hintDesc` says, about the
// target when there is one.
KX::SmartPtr<HintDialog> ShowRoomHint(const char* id, KX::GameNode* target,
                                      std::function<void(const KX::utf8string&)> onClosed) {
    auto description = std::make_shared<HintDialogDescription>();
    description->hintId = KX::utf8string(id);
    description->Load(description->hintId);
    if (target) description->target = target;
    description->onClosed = std::move(onClosed);
    return Hints::ShowHintDialog(description, KX::utf8string(kRoomHintDialog));
}

// The first border sprite of the colour selector's colours in the scene.
KX::GameNode* FindColourFrame(KX::Scene* scene) {
    if (!scene) return nullptr;
    const KX::utf8string prefix(kColourSelectorPrefix);
    return KX::GameNode::VisitTree(scene, [&prefix](KX::GameNode* node) {
        return dynamic_cast<KX::BorderSprite*>(node) && node->GetName().StartsWith(prefix) ? KX::eTraverseStop
                                                                                           : KX::eTraverseContinue;
    });
}

}  // namespace

void MetagameScene::SetNodeInput(KX::iInputListener* listener, bool active) {
    if (!listener) return;
    listener->SetSelfInputActive(active);
    listener->SetChildrenInputActive(active);
}

void MetagameScene::SetTutorialInput(bool active) {
    SetNodeInput(m_ScrollLeftButton.Lock().Get(), active);
    SetNodeInput(m_ScrollRightButton.Lock().Get(), active);
    SetBackButtonInput(active);
    if (m_Scroller) m_Scroller->SetSwipeEnabled(active);
    SetNodeInput(m_ScreenshotButton.Get(), active);
}

void MetagameScene::StartFirstHint() {
    if (!MayShowRoomHint(kFirstHint)) return;
    SetTutorialInput(false);
    SetNodeInput(m_Scroller.Get(), false);
    Level* level = GetCurrentLevel();
    TaskSystem* tasks = level ? level->GetTaskSystem() : nullptr;
    if (!tasks || !tasks->CreateAnimation(KX::utf8string(kFirstHintStory), KX::LuaVar(), KX::LuaVar())) {
        // Nothing would ever end the story: the reward comes at once.
        KX_LOG_ERROR("The room's level has no animation \"%s\"; its reward is given at once", kFirstHintStory);
        Hints::SetNeverShowHint(KX::utf8string(kFirstHint));
        OnEndStoryTaskStart(KX::utf8string(kFirstHintStory));
        return;
    }
    Hints::SetNeverShowHint(KX::utf8string(kFirstHint));
}

void MetagameScene::OnFirstHintStoryEnd() {
    if (MazPlayer* player = GetCurrentMazPlayer()) player->AddCurrency(KX::utf8string(MazPlayer::kDiamonds), 1);
    UpdateHud();
    // The list takes input again whatever follows. With the next hint
    // refused the chain may never reach the hints that give the rest of the
    // menu back, so the list scrolls again at once.
    SetNodeInput(m_Scroller.Get(), true);
    if (!MayShowRoomHint(kSlotListHint)) {
        SetTutorialInput(true);
        return;
    }
    const int count = static_cast<int>(m_RoomItems.size());
    if (KX::SmartPtr<KX::GameNode> panel = m_SlotPanel.Lock()) {
        for (int i = kFirstHiddenSlot; i <= count - kLastSlotsKept; ++i) {
            const KX::utf8string name = KX::utf8string(kHiddenSlotPrefix) + KX::IntToString(i);
            if (KX::GameNode* slot = panel->FindChild(name, true)) slot->SetVisible(false);
        }
    }
    if (m_Scroller) m_Scroller->RemoveClipShape();
    const KX::utf8string id(kSlotListHint);
    if (Hints::TryShowHint(id, [] { ShowRoomHint(kSlotListHint, nullptr, nullptr); })) Hints::SetNeverShowHint(id);
}

void MetagameScene::ShowColourHint() {
    if (!m_SecondColourButton) return;
    KX::WeakPtr<MetagameScene> self(this);
    const KX::utf8string id(kColourHint);
    const bool shown = Hints::TryShowHint(id, [self] {
        KX::GameNode* frame = FindColourFrame(KX::Application::GetMainActiveScene());
        ShowRoomHint(kColourHint, frame, [self](const KX::utf8string& closed) {
            if (KX::SmartPtr<MetagameScene> room = self.Lock()) room->OnMetagameHintClosed(closed);
        });
    });
    if (shown) Hints::SetNeverShowHint(id);
}

void MetagameScene::ShowOkHint() {
    KX::WeakPtr<MetagameScene> self(this);
    const KX::utf8string id(kOkHint);
    const bool shown = Hints::TryShowHint(id, [self] {
        ShowRoomHint(kOkHint, nullptr, [self](const KX::utf8string& closed) {
            if (KX::SmartPtr<MetagameScene> room = self.Lock()) room->OnMetagameHintClosed(closed);
        });
    });
    if (!shown) return;
    SetOkButtonInputActive(true);
    Hints::SetNeverShowHint(id);
}

void MetagameScene::OnMetagameHintClosed(const KX::utf8string& hintId) {
    if (hintId == kColourHint) {
        // The closing hint is still open: the OK hint would be refused.
        if (KX::Scene* active = KX::Application::GetMainActiveScene())
            if (const KX::SmartPtr<KX::Dialog> open = active->FindDialog(KX::utf8string(kRoomOpenHintDialog)))
                active->RemoveDialog(open);
        ShowOkHint();
    } else if (hintId != kOkHint) {
        return;
    }
    SetTutorialInput(true);
    if (m_Scroller) m_Scroller->SetClipRect(kScrollerClip);
}

void MetagameScene::OnTakeScreenshotClicked() {
    SetScreenshotLinksVisible(true);
    Layout();
    if (KX::SmartPtr<KX::Dialog> previous = m_PreviewDialog.Lock()) previous->Close();
    const KX::SmartPtr<ScreenshotPreviewDialog> dialog =
        CreateDialogOf<ScreenshotPreviewDialog>(this, KX::utf8string(kRoomPreviewDialog));
    if (dialog) {
        KX::Application* application = GetApp();
        KX::LuaState* lua = application ? application->GetLuaState().get() : nullptr;
        const KX::utf8string share = lua ? lua->GetGlobals().Get("share_metagame").AsString() : KX::utf8string();
        KX::DataManager* data = application ? application->GetDataManager().get() : nullptr;
        const KX::utf8string message = data ? data->GetText(KX::utf8string("SHARE_METAGAME")) : KX::utf8string();
        dialog->ShowScreenshot(KX::utf8string("metagame"), KX::utf8string("overview"), message, share);
        SetScreenshotPreview(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    } else {
        KX_LOG_ERROR("The room has no dialog \"%s\" for its screenshot", kRoomPreviewDialog);
    }
    SetScreenshotLinksVisible(false);
}
