/*
 * Gives dialogs their common life cycle: sound and darkening on show, a pop-in, a fade-out and
 * removal from the scene. Show resets the per-show flags, and OnShow and StartShowAnimation share
 * one of them so that the show sound plays once. Close runs the base's close and then either
 * starts HideAnimated, whose last step removes the dialog, or removes it directly. m_Animation
 * holds the running pop-in or fade so that the destructor can cancel it. The mouse handlers add
 * closing by a click outside, and the Lua part exposes the behaviour flags.
 */
#include "source/dialogs/MazDialog.h"

#include <cmath>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/graphics/Color.h"
#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/ModifierSound.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/cm/feedback/Effects.h"

namespace {

constexpr int kPopInMs = 400;
constexpr const char* kShowSound = "dialog_show:default";
constexpr const char* kHideSound = "dialog_hide:default";
// Where the close button's centre and the title sit, from the top right
// corner and the top edge.
constexpr float kCloseFromRight = 42.0f;
constexpr float kCloseFromTop = 60.0f;
constexpr float kTitleFromTop = 50.0f;

std::shared_ptr<KX::Sound> SoundNamed(const char* name) {
    return KX::GetSoundResource(KX::Application::GetMain(), KX::utf8string(name));
}

std::shared_ptr<KX::Modifier> SoundStep(const char* name) {
    return KX::CreateSoundModifier(SoundNamed(name), 1.0f, 0.0f, 1.0f);
}

// The fade's length in ms; anything but a number takes no time.
int FadeTimeMs() {
    KX::Application* application = KX::Application::GetMain();
    if (!application) return 0;
    const KX::LuaVar value(application->GetLuaGlobal(KX::utf8string("dialogFadeTime")));
    if (!value.IsNumber()) return 0;
    const double ms = value.ToNumber();
    // The finiteness test comes before the cast, because converting NaN or infinity to int is
    // undefined. 250.9 gives 250 and -5 gives 0.
    return std::isfinite(ms) && ms > 0.0 ? static_cast<int>(ms) : 0;
}

}  // namespace

MazDialog::MazDialog() {
    BindLuaClass("MazDialog");
    SetSize(kStandardWidth, kStandardHeight);
}

MazDialog::~MazDialog() {
    // No step of a running pop-in or fade, its removal included, may reach
    // the dialog once it is gone.
    KX::AnimTree::CancelModifier(m_Animation);
    m_Animation.reset();
}

// ---------------------------------------------------------------------------
// Showing, closing, hiding

void MazDialog::Show() {
    // Both flags cover a single show. Left set, they would silence the next pop-in's sound and
    // turn the next Hide into a no-op.
    m_ShowSoundPlayed = false;
    m_Hidden = false;
    KX::Dialog::Show();
}

void MazDialog::OnShow() {
    if (playShowHideSound) {
        if (const std::shared_ptr<KX::Sound> sound = SoundNamed(kShowSound)) sound->PlaySample(1.0f, 0.0f, 1.0f, false);
        m_ShowSoundPlayed = true;
    }
    if (doDarkenBackground) DarkenBackground();
}

// The colour takes alpha first, so this is black at half opacity.
void MazDialog::DarkenBackground() { SetCoverColor(KX::Color(0.5f, 0.0f, 0.0f, 0.0f)); }

std::shared_ptr<KX::Modifier> MazDialog::StartShowAnimation() {
    if (!doShowAnimation) return nullptr;
    std::shared_ptr<KX::ModifierGroup> show = Effects::NewAnimationGroup(KX::utf8string("MazDialog.Show"));
    m_Animation = show;
    // The scale has to be read before it is set to zero below. A dialog scaled to 0.8 pops back to
    // 0.8, while one left at 0 grows to 1.
    const float target = GetScaleX() != 0.0f ? GetScaleX() : 1.0f;
    SetUniformScale(0.0f);
    SetAlpha(0.0f);

    std::shared_ptr<KX::ModifierGroup> pop = show->AddGroup(KX::utf8string());
    std::shared_ptr<KX::Modifier> grow =
        KX::CreateScaleModifier(this, target, kPopInMs, false, KX::Easing::FromScriptName("inOver"));
    pop->AtEnd(grow);
    auto fadeIn = std::make_shared<KX::ModifierAlpha>(1.0f, kPopInMs, false, KX::Easing());
    fadeIn->SetClient(this);
    // The fade runs alongside the growth with the same length, so both end together.
    grow->Also(fadeIn);
    // OnShow has played it already when it ran for this show.
    if (playShowHideSound && !m_ShowSoundPlayed) {
        show->Also(SoundStep(kShowSound));
        m_ShowSoundPlayed = true;
    }
    return show;
}

std::shared_ptr<KX::Modifier> MazDialog::StartHideAnimation(const std::shared_ptr<KX::Modifier>& parent) {
    SetSelfInputActive(false);
    SetChildrenInputActive(false);
    // A caller may pass a step to put the hiding under; otherwise a new group is made for it.
    std::shared_ptr<KX::Modifier> under = parent;
    if (!under) under = Effects::NewAnimationGroup(KX::utf8string());
    std::shared_ptr<KX::ModifierGroup> hide = under->AddGroup(KX::utf8string("MazDialog.Hide"));
    m_Animation = hide;

    // The removal step may run after other owners have dropped the dialog, so it must not keep it
    // alive or use a bare pointer.
    KX::WeakPtr<MazDialog> self(this);
    std::shared_ptr<KX::ModifierFunction> remove =
        KX::CreateFunctionModifier(static_cast<KX::BaseObject*>(this), [self] {
            if (KX::SmartPtr<MazDialog> dialog = self.Lock()) dialog->RemoveFromScene();
        });
    auto fade = std::make_shared<KX::ModifierAlpha>(0.0f, FadeTimeMs(), false, KX::Easing());
    fade->SetClient(this);
    hide->AtEnd(fade);
    // Removal is chained to the fade, so the dialog stays in the scene until the fade is over. The
    // hide sound runs alongside and does not delay it.
    fade->AtEnd(remove);
    if (playShowHideSound) hide->Also(SoundStep(kHideSound));
    // The removal step is returned, not the group, so a caller can chain work that has to wait
    // until the dialog is out of the scene.
    return remove;
}

void MazDialog::HideAnimated() { StartHideAnimation(nullptr); }

void MazDialog::OnShowAnimationFinished() {
    SetSelfInputActive(true);
    SetChildrenInputActive(true);
    // The pop-in is over, so the destructor no longer has anything to cancel.
    m_Animation.reset();
}

void MazDialog::Close() {
    // Held: the onClose hook or the removal may drop the scene's reference.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    // The state is saved first because the base's Close may change it, and the choice below
    // depends on whether the dialog was fully shown. A Close during the pop-in or during the fade
    // therefore removes the dialog without a further animation.
    const int before = m_State;
    KX::Dialog::Close();
    if (before == kStateShown && doHideAnimation) {
        m_State = kStateHiding;
        // Virtual: a derived dialog can put its own exit here and must then see to the removal
        // itself.
        HideAnimated();
    } else {
        RemoveFromScene();
    }
}

void MazDialog::Hide() {
    // The base's Hide runs once per show; Show clears the flag again.
    if (m_Hidden) return;
    m_Hidden = true;
    KX::Dialog::Hide();
}

void MazDialog::CloseAtOnce() {
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    // Skips the base's close for a dialog already closed, then removes it with no fade whatever
    // doHideAnimation says.
    if (m_State != kStateClosed) KX::Dialog::Close();
    RemoveFromScene();
}

// Walks up from the parent to the nearest scene; a dialog that is not under a scene gives null.
KX::Scene* MazDialog::GetScene() const {
    for (KX::GameNode* node = GetParent(); node; node = node->GetParent())
        if (auto* scene = dynamic_cast<KX::Scene*>(node)) return scene;
    return nullptr;
}

void MazDialog::HideOnClick(const KX::utf8string& buttonName) {
    auto* button = FindChild<KX::Button>(buttonName, true);
    if (!button) return;
    // The button is a child of the dialog, so a strong pointer in its handler would keep the
    // dialog alive.
    KX::WeakPtr<MazDialog> self(this);
    button->GetClickHandler().BindFunction([self]() {
        KX::SmartPtr<MazDialog> dialog = self.Lock();
        // What follows the dialog is chained on its onClose: a second click
        // while it fades must not start that twice.
        if (dialog && dialog->GetState() == kStateShown) dialog->Close();
    });
}

// ---------------------------------------------------------------------------
// Description and placement

void MazDialog::Setup(const KX::LuaVar& description) {
    // The base goes first, and the hook is then written into the dialog's table over whatever it
    // left there.
    KX::Dialog::Setup(description);
    KX::LuaVar table = GetTable();
    if (!description.IsTable() || !table.IsTable()) return;
    const KX::LuaVar onClose = description.Get("onClose");
    if (onClose.IsString()) {
        // The source text is kept under its own key, since the next assignment stores the hook
        // made from it and not the text.
        table["__onCloseString"] = onClose;
        // The text is the body of a function of self that returns the hook.
        table["onClose"] = table.RunWithSelf(onClose.ToString());
    } else if (onClose.IsCallable()) {
        table["onClose"] = onClose;
    }
}

void MazDialog::Layout() {
    KX::Dialog::Layout();
    // The positions below count from the dialog's centre, so they suit centre-anchored dialogs;
    // those with another anchor or no name keep their own layout.
    if (GetName().IsEmpty() || GetAnchor().kind != KX::AnchorPoint::Center) return;
    const float width = GetWidth();
    const float height = GetHeight();
    if (auto* close = FindChild<KX::Button>(KX::utf8string("close"), true)) {
        close->SetAnchorKind(KX::AnchorPoint::Center);
        // In a dialog of 600 by 400 the close button lands at (258, -140) and the title at (0,
        // -150).
        close->SetLocation(width / 2.0f - kCloseFromRight, kCloseFromTop - height / 2.0f);
    }
    if (auto* title = FindChild<KX::Label>(KX::utf8string("dialogTitle"), true)) {
        title->SetAnchorKind(KX::AnchorPoint::Center);
        title->SetLocation(0.0f, kTitleFromTop - height / 2.0f);
    }
}

// ---------------------------------------------------------------------------
// Input

bool MazDialog::OnMouseMove(const KX::MouseMessageData& mouse) {
    // A popup is modal just while the pointer is over it, and this is worked out anew with each
    // move.
    if (popup) SetModal(IsInside(mouse.x, mouse.y));
    return KX::Dialog::OnMouseMove(mouse);
}

bool MazDialog::OnMouseLeftDown(const KX::MouseMessageData& mouse) {
    // Remembered for the release: a press that starts inside and is dragged out must not close the
    // dialog.
    m_PressStartedOutside = !IsInside(mouse.x, mouse.y);
    return KX::Dialog::OnMouseLeftDown(mouse);
}

bool MazDialog::OnMouseLeftUp(const KX::MouseMessageData& mouse) {
    // Closing takes a press and a release that are both outside, and one of the two flags switched
    // on.
    if (m_PressStartedOutside && (popup || closeOnClickOutside) && !IsInside(mouse.x, mouse.y)) {
        const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
        Close();
        if (closeOnClickOutside && !popup) return true;
    }
    m_PressStartedOutside = false;
    return KX::Dialog::OnMouseLeftUp(mouse);
}

// ---------------------------------------------------------------------------
// Lua

void MazDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<KX::Dialog>(state, "MazDialog", "Dialog");
    RegisterLuaMethods(classTable);
}

void MazDialog::RegisterLuaMethods(KX::LuaVar& classTable) {
    KX::LuaState* state = classTable.GetState();
    if (!state) return;
    KX::LuaClassBinder<MazDialog> bind(state, classTable);
    // Pairs a Lua name with the member it sets. Entries that are not readable get a setter and no
    // getter.
    struct Flag {
        const char* name;
        bool MazDialog::*member;
        bool readable;
    };
    static constexpr Flag kFlags[] = {
        {"doDarkenBackground", &MazDialog::doDarkenBackground, true},
        {"playShowHideSound", &MazDialog::playShowHideSound, true},
        {"popup", &MazDialog::popup, true},
        {"closeOnClickOutside", &MazDialog::closeOnClickOutside, true},
        {"doShowAnimation", &MazDialog::doShowAnimation, false},
        {"doHideAnimation", &MazDialog::doHideAnimation, false},
    };
    for (const Flag& flag : kFlags) {
        // Copied to a local so that each accessor captures its own member pointer by value.
        bool MazDialog::*member = flag.member;
        if (flag.readable) bind.Getter(flag.name, [member](MazDialog* d) { return d->*member; });
        bind.Setter(flag.name, [member](MazDialog* d, bool on) { d->*member = on; });
    }
}
