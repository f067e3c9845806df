#pragma once
// MazDialog: the base of the game's dialogs. Its animated showing and hiding,
// sounds and backdrop come with the game's dialogs; for now hiding closes it
// (its script's onClose runs) and removes it from its scene at once. Created
// as the class "MazDialog" (base "Dialog").

#include "engine/core/Factory.h"
#include "engine/framework/Scene.h"
#include "engine/widgets/Dialog.h"

class MazDialog : public KX::Dialog {
public:
    MazDialog();

    void Layout() override;
    // Takes the dialog off the screen and out of its scene; the script's
    // onClose runs first, once however often it is hidden.
    virtual void HideAnimated();

    class MazDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

protected:
    // The scene the dialog is shown in; null while it is in none.
    KX::Scene* GetScene() const;
    // A click on the named button below the dialog, when there is one,
    // hides the dialog.
    void HideOnClick(const KX::utf8string& buttonName);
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
