#pragma once
// MazDialog: the base of the game's dialogs. Its animated showing and hiding,
// sounds and backdrop come with the game's dialogs; for now hiding removes it
// from its scene at once. Created as the class "MazDialog" (base "Dialog").

#include "engine/core/Factory.h"
#include "engine/widgets/Dialog.h"

class MazDialog : public KX::Dialog {
public:
    MazDialog();

    void Layout() override;
    // Takes the dialog off the screen and out of its scene.
    virtual void HideAnimated();

    class MazDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

// Registered under "MazDialog".
class MazDialog::MazDialogFactory : public KX::FactoryFor<MazDialog> {};
