#pragma once
// MazDialog: the base of the game's dialogs, 2048 x 1536 units unless its
// description says otherwise. On top of the engine's dialog it darkens what
// lies behind it, pops in (scale with overshoot and fade) and fades out, each
// with its sound, may close on a click outside or block input only where it
// is (pop-up), places its "close" button and "dialogTitle" label at its top
// when anchored at its centre, and takes its script's onClose as a function
// or as code text that returns one. Created as the class "MazDialog" (base
// "Dialog").
//
// States: 2 shown and 4 closed or hidden (the engine's), and 3 hiding: the
// exit fade runs while the dialog is still in its scene.

#include <memory>

#include "engine/core/Factory.h"
#include "engine/framework/Scene.h"
#include "engine/widgets/Dialog.h"

namespace KX {
class Modifier;
}

class MazDialog : public KX::Dialog {
public:
    static constexpr int kStateHiding = 3;
    static constexpr float kStandardWidth = 2048.0f;
    static constexpr float kStandardHeight = 1536.0f;

    MazDialog();
    ~MazDialog() override;

    // --- KX::Dialog ---
    void Show() override;
    // Runs the script's onClose; a shown dialog then fades out (unless
    // doHideAnimation is off), any other leaves its scene at once.
    void Close() override;
    // Hidden once per show, however many ways lead out of the scene.
    void Hide() override;
    // The show sound and the darkened backdrop; the pop-in is
    // StartShowAnimation's.
    void OnShow() override;

    // --- KX::LuaObject ---
    void Layout() override;
    void Setup(const KX::LuaVar& description) override;

    // --- KX::iInputListener ---
    bool OnMouseMove(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftDown(const KX::MouseMessageData& mouse) override;
    bool OnMouseLeftUp(const KX::MouseMessageData& mouse) override;

    // The exit without the script's onClose: input off, fade, removal.
    // Derived dialogs with an exit of their own override it.
    virtual void HideAnimated();
    // For dialogs with an entrance of their own, at its end: input on again.
    virtual void OnShowAnimationFinished();

    // The pop-in group "MazDialog.Show" on the active scene's tree; empty
    // when doShowAnimation is off.
    std::shared_ptr<KX::Modifier> StartShowAnimation();
    // The fade-out group "MazDialog.Hide" under the parent (a fresh group
    // when there is none); returns the step that takes the dialog out of
    // its scene, so callers may chain after it.
    std::shared_ptr<KX::Modifier> StartHideAnimation(const std::shared_ptr<KX::Modifier>& parent);
    void DarkenBackground();

    const std::shared_ptr<KX::Modifier>& GetAnimation() const { return m_Animation; }

    bool playShowHideSound = true;
    bool doDarkenBackground = true;
    bool doShowAnimation = true;
    bool doHideAnimation = true;
    bool closeOnClickOutside = false;
    bool popup = false;

    class MazDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);
    static void RegisterLuaMethods(KX::LuaVar& classTable);

protected:
    // The scene the dialog is shown in; null while it is in none.
    KX::Scene* GetScene() const;
    // A click on the named button below the dialog, when there is one,
    // closes the dialog (once: later clicks while it leaves do nothing).
    void HideOnClick(const KX::utf8string& buttonName);
    // Runs the script's onClose and leaves the scene at once, for dialogs
    // whose own exit is not animated.
    void CloseAtOnce();

private:
    bool m_PressStartedOutside = false;
    std::shared_ptr<KX::Modifier> m_Animation;
    // Both reset by Show: the show sound plays once per show (OnShow and the
    // pop-in would each play it), and a dialog hidden several times (by its
    // own removal, then by its scene's) runs its hiding effects once.
    bool m_ShowSoundPlayed = false;
    bool m_Hidden = false;
};

// Registered under "MazDialog".
class MazDialog::MazDialogFactory : public KX::FactoryFor<MazDialog> {};

// The dialog of that description made in the scene when it is of class D;
// one of another class is taken out of the scene again. Empty without a
// scene or such a dialog.
template <class D>
KX::SmartPtr<D> CreateDialogOf(KX::Scene* scene, const KX::utf8string& name) {
    const KX::SmartPtr<KX::Dialog> made = scene ? scene->CreateDialog(name) : KX::SmartPtr<KX::Dialog>();
    KX::SmartPtr<D> dialog = KX::SmartPtrCast<D>(made);
    if (!dialog && made) scene->RemoveDialog(made);
    return dialog;
}
