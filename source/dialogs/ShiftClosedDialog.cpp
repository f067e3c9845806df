/*
 * Builds one branching chain of timed steps in the active scene and lets it run the whole notice.
 * OnShow first gives both nodes their start scale and alpha, then hangs three branches on the end
 * of the music's fade-out: the jingle with the music's return, the backdrop, and the label. The
 * backdrop's branch, or a wait of equal length, also times the removal of the dialog. The
 * durations below depend on each other, so changing one can shift the removal or cut a branch
 * short.
 */
#include "source/dialogs/ShiftClosedDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/framework/AnimTree.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaWrapper.h"
#include "source/dialogs/DialogSteps.h"

namespace {

constexpr const char* kJingle = "day_end:sound";
// Used both for the fade and for the wait behind it, so that the pop-in starts when the music is
// down.
constexpr int kMusicOutMs = 1000;
constexpr int kPopInAlphaMs = 150;
constexpr int kPopInScaleMs = 200;
constexpr int kSettleMs = 100;
constexpr int kLabelLagMs = 200;
constexpr int kHoldMs = 1700;
constexpr int kSwellMs = 150;
constexpr int kPopOutMs = 300;
constexpr int kMusicBackAfterMs = 2500;
constexpr int kMusicInMs = 1500;
// The backdrop first scales to 0.9 and then settles at 1; the label goes straight to 1.
constexpr float kUndershoot = 0.9f;
constexpr float kSwell = 1.08f;
constexpr float kShrunk = 0.5f;

// The hold, the swell and the pop-out that both nodes end with.
std::shared_ptr<KX::Modifier> HoldAndPopOut(KX::Sprite* node, const std::shared_ptr<KX::Modifier>& after) {
    // Chains the steps behind `after`: wait 1700 ms, grow to 1.08 in 150 ms, then shrink to 0.5 in
    // 300 ms. The fade to transparent runs beside the shrink and takes the same time, so the
    // returned shrink step marks the end of both.
    std::shared_ptr<KX::Modifier> swell =
        after->AtEnd(DialogSteps::Wait(kHoldMs))
            ->AtEnd(DialogSteps::Scale(node, kSwell, kSwellMs, DialogSteps::EaseOut()));
    std::shared_ptr<KX::Modifier> shrink =
        swell->AtEnd(DialogSteps::Scale(node, kShrunk, kPopOutMs, DialogSteps::EaseIn()));
    shrink->Also(DialogSteps::Alpha(node, 0.0f, kPopOutMs));
    return shrink;
}

}  // namespace

ShiftClosedDialog::ShiftClosedDialog() {
    BindLuaClass("ShiftClosedDialog");
    playShowHideSound = false;
}

// The sequence is not cancelled: its music steps still bring the music back
// once the dialog is gone, and its node steps end with their nodes.
ShiftClosedDialog::~ShiftClosedDialog() = default;

void ShiftClosedDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    m_Back = FindChild<KX::Sprite>(KX::utf8string("back"), true);
    m_LevelClosedLabel = FindChild<KX::Label>(KX::utf8string("level_closed"), true);
    if (!m_Back || !m_LevelClosedLabel)
        KX_LOG_WARNING("The shift-closed dialog \"%s\" lacks \"%s\"; it shows without it", GetName().c_str(),
                       m_Back ? "level_closed" : "back");
}

void ShiftClosedDialog::OnShow() {
    // Without a table of start values the nodes begin at scale 0 and fully transparent.
    float scale = 0.0f;
    float alpha = 0.0f;
    if (initialAnimValues.IsTable()) {
        scale = static_cast<float>(initialAnimValues.Get("scale").AsNumber());
        // A fraction is kept: 0.8 starts the nodes at 0.8, not transparent.
        const double start = initialAnimValues.Get("alpha").AsNumber();
        // Out-of-range values are clamped, so 3 becomes 1 and -0.5 becomes 0. NaN would pass
        // through std::clamp unchanged, so values that are not finite are caught first and become
        // 0.
        alpha = std::isfinite(start) ? static_cast<float>(std::clamp(start, 0.0, 1.0)) : 0.0f;
    }
    for (KX::Sprite* node :
         {static_cast<KX::Sprite*>(m_Back.Get()), static_cast<KX::Sprite*>(m_LevelClosedLabel.Get())}) {
        if (!node) continue;
        node->SetUniformScale(scale);
        node->SetAlpha(alpha);
    }

    std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    m_Sequence = group;
    if (group) {
        // popIn is the wait, not the fade: it is the common point from which all the branches
        // below start.
        const std::shared_ptr<KX::Modifier> popIn =
            group->AtEnd(DialogSteps::MusicFade(0.0f, kMusicOutMs))->AtEnd(DialogSteps::Wait(kMusicOutMs));
        // This branch touches neither node, so the jingle and the music's return do not depend on
        // the backdrop or the label being there.
        popIn->AtEnd(DialogSteps::Sound(KX::utf8string(kJingle)))
            ->AtEnd(DialogSteps::Wait(kMusicBackAfterMs))
            ->AtEnd(DialogSteps::MusicFade(1.0f, kMusicInMs));
        std::shared_ptr<KX::Modifier> backDone;
        if (KX::Sprite* back = m_Back.Get()) {
            std::shared_ptr<KX::Modifier> dip =
                DialogSteps::Scale(back, kUndershoot, kPopInScaleMs, DialogSteps::EaseOut());
            // The alpha takes 150 ms and the scale 200 ms, so the settling step follows the longer
            // of the two.
            popIn->AtEnd(DialogSteps::Alpha(back, 1.0f, kPopInAlphaMs))->Also(dip);
            backDone =
                HoldAndPopOut(back, dip->AtEnd(DialogSteps::Scale(back, 1.0f, kSettleMs, DialogSteps::EaseIn())));
        } else {
            // Without the backdrop the removal keeps its time all the same.
            backDone = popIn->AtEnd(DialogSteps::Wait(kPopInScaleMs + kSettleMs + kHoldMs + kSwellMs + kPopOutMs));
        }
        // Counted from popIn, the label ends at 200 + 200 + 1700 + 150 + 300 = 2550 ms, 100 ms
        // after the backdrop's 2450.
        if (KX::Sprite* label = m_LevelClosedLabel.Get()) {
            std::shared_ptr<KX::Modifier> grow = DialogSteps::Scale(label, 1.0f, kPopInScaleMs, DialogSteps::EaseIn());
            popIn->AtEnd(DialogSteps::Wait(kLabelLagMs))
                ->AtEnd(DialogSteps::Alpha(label, 1.0f, kPopInAlphaMs))
                ->Also(grow);
            HoldAndPopOut(label, grow);
        }
        KX::WeakPtr<ShiftClosedDialog> self(this);
        // The extra 300 ms let the later label finish: removal falls 2750 ms after popIn, which
        // with the 1000 ms of music fade makes kLifetimeMs. The weak pointer covers a dialog that
        // is gone before then.
        backDone->AtEnd(DialogSteps::Wait(kPopOutMs))
            ->AtEnd(KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(this), [self] {
                if (KX::SmartPtr<ShiftClosedDialog> dialog = self.Lock()) dialog->RemoveFromScene();
            }));
    }
    SetSelfInputActive(false);
    SetChildrenInputActive(false);
}

void ShiftClosedDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<MazDialog>(state, "ShiftClosedDialog", "MazDialog");
    KX::LuaClassBinder<ShiftClosedDialog> bind(state, classTable);
    bind.Setter("initialAnimValues",
                [](ShiftClosedDialog* d, const KX::LuaVar& values) { d->SetInitialAnimValues(values); });
}
