#pragma once
// EndGameDialog: the congratulation at the end of the game's last shift. Its
// button "close" hides it; what follows is chained on its script's onClose.
// Created as the class "EndGameDialog" (base "MazDialog") from the dialog
// description "endgame".

#include "source/dialogs/MazDialog.h"

class EndGameDialog : public MazDialog {
public:
    EndGameDialog();

    void Setup(const KX::LuaVar& description) override;

    class EndGameDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

// Registered under "EndGameDialog".
class EndGameDialog::EndGameDialogFactory : public KX::FactoryFor<EndGameDialog> {};
