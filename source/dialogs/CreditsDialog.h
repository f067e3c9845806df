#pragma once
// CreditsDialog: the game's credits, opened from the menu or, in its in-level
// form, at the end of the game inside the last level. Its button "close"
// hides it; what follows is chained on its script's onClose. Created as the
// class "CreditsDialog" (base "MazDialog") from the dialog description
// "credits".

#include "source/dialogs/MazDialog.h"

class CreditsDialog : public MazDialog {
public:
    CreditsDialog();

    void Setup(const KX::LuaVar& description) override;

    // Whether the credits run inside the last level (the end of the game)
    // rather than from the menu.
    void SetInLevelMode(bool inLevel) { m_InLevelMode = inLevel; }
    bool IsInLevelMode() const { return m_InLevelMode; }

    class CreditsDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    bool m_InLevelMode = false;
};

// Registered under "CreditsDialog".
class CreditsDialog::CreditsDialogFactory : public KX::FactoryFor<CreditsDialog> {};
