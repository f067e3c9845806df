/*
 * Runs the end-of-game card: it places its pictures and marquee, fades itself in, and leaves
 * through the continue button. The constructor gives each part a placeholder and Setup swaps in
 * those the layout has, so the later methods use the parts without null tests. OnContinue closes
 * the card when a GameScene is active and otherwise goes to the map. Close fades the marquee in an
 * animation group of its own while the card closes.
 */
#include "source/dialogs/EndGameDialog.h"

#include "engine/core/AppSwitches.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/SceneManager.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/cm/feedback/Effects.h"
#include "source/dialogs/DialogChildren.h"
#include "source/scenes/GameScene.h"

namespace {

constexpr const char* kEndGameClass = "EndGameDialog";

// The part of that name below the card, or the placeholder kept when the
// layout lacks it.
template <class T>
void TakePart(EndGameDialog& card, const char* name, KX::SmartPtr<T>& part) {
    // Assigned just on success: overwriting the placeholder with an empty pointer would break the
    // unchecked uses in Setup, Layout, OnShow and Close.
    if (KX::SmartPtr<T> found = FindDialogChild<T>(card, kEndGameClass, name)) part = found;
}

}  // namespace

EndGameDialog::EndGameDialog()
    : m_Marquee(new KX::Sprite()),
      m_Picture(new KX::Sprite()),
      m_PictureLeft(new KX::Sprite()),
      m_PictureRight(new KX::Sprite()),
      m_EndText(new KX::Label()),
      m_ShareButton(new KX::Button()),
      m_ContinueButton(new KX::Button()) {
    BindLuaClass(kEndGameClass);
}

EndGameDialog::~EndGameDialog() = default;

void EndGameDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    TakePart(*this, "marquee_Sprite", m_Marquee);
    TakePart(*this, "picture_Sprite", m_Picture);
    TakePart(*this, "pictureLeft_Sprite", m_PictureLeft);
    TakePart(*this, "pictureRight_Sprite", m_PictureRight);
    TakePart(*this, "endText_Label", m_EndText);
    TakePart(*this, "shareFB_Button", m_ShareButton);
    TakePart(*this, "continue_Button", m_ContinueButton);

    // Weak, because the card holds the button that stores this handler, and a strong pointer would
    // keep both alive.
    KX::WeakPtr<EndGameDialog> self(this);
    m_ContinueButton->GetClickHandler().BindFunction([self]() {
        if (KX::SmartPtr<EndGameDialog> card = self.Lock()) card->OnContinue();
    });
    if (!KX::IsFacebookEnabled()) {
        m_ShareButton->SetX(0.0f);
        m_ContinueButton->SetX(0.0f);
    }
}

void EndGameDialog::Layout() {
    MazDialog::Layout();
    // Without a window (headless) the card is taken as screen-wide.
    KX::GameWindowAbstract* window = GetGameWindow();
    m_Marquee->SetX((window ? window->GetUnitWidth() : GetWidth()) / 2.0f);
}

void EndGameDialog::OnShow() {
    MazDialog::OnShow();
    const float pictureWidth = m_Picture->GetWidth();
    // Sets the side pictures flush against the middle one, taking x as each sprite's centre and
    // the middle one at 0. With widths of 300 and 400 the left one goes to -350, so its right edge
    // meets the middle's left edge at -200.
    m_PictureLeft->SetX(-(m_PictureLeft->GetWidth() + pictureWidth) / 2.0f);
    m_PictureRight->SetX((m_PictureRight->GetWidth() + pictureWidth) / 2.0f);

    SetAlpha(0.0f);
    std::shared_ptr<KX::ModifierGroup> group = Effects::NewAnimationGroup(KX::utf8string());
    auto fadeIn = std::make_shared<KX::ModifierAlpha>(1.0f, kFadeInMs, false, KX::Easing::FromScriptName("easeIn"));
    fadeIn->SetClient(this);
    group->AtEnd(fadeIn);
}

void EndGameDialog::Close() {
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    // A placeholder marquee is in no tree: there is nothing to fade.
    if (m_Marquee->GetParent()) {
        std::shared_ptr<KX::ModifierGroup> group = Effects::NewAnimationGroup(KX::utf8string("Credits Start"));
        std::shared_ptr<KX::ModifierAlpha> fade = Effects::FadeTo(m_Marquee.Get(), 0.0f, kMarqueeFadeMs);
        group->AtEnd(fade);
        // Chained to the fade, so the marquee is removed after it has faded out and not while it
        // is still visible.
        fade->AtEnd(KX::CreateObsoleteModifier(KX::SmartPtr<KX::GameNode>(m_Marquee.Get())));
    }
    MazDialog::Close();
}

void EndGameDialog::OnContinue() {
    // Together with the switch-off at the end, this makes a second press do nothing while the card
    // or scene is on its way out.
    if (!IsSelfInputActive()) return;
    // Close may let go of the card, and the input calls below still need it.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    if (dynamic_cast<GameScene*>(KX::Application::GetMainActiveScene())) {
        Close();
    } else if (KX::Application* application = KX::Application::GetMain()) {
        application->GetSceneManager()->GotoScene(KX::utf8string("map"), 0, 0);
    }
    SetSelfInputActive(false);
    SetChildrenInputActive(false);
}

void EndGameDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazDialog>(state, kEndGameClass, "MazDialog");
}
