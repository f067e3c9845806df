#pragma once
// ShiftClosedDialog: tells the player that the shift's time is up and no new
// patients come. Its button "close" (or "continue") hides it. Created as the
// class "ShiftClosedDialog" (base "MazDialog") from the dialog description
// "shift_close".

#include "source/dialogs/MazDialog.h"

class ShiftClosedDialog : public MazDialog {
public:
    ShiftClosedDialog();

    void Setup(const KX::LuaVar& description) override;

    class ShiftClosedDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

// Registered under "ShiftClosedDialog".
class ShiftClosedDialog::ShiftClosedDialogFactory : public KX::FactoryFor<ShiftClosedDialog> {};
