#pragma once
// NameInputDialog: asks for a new player's name ("new_player"). OK (or Enter)
// makes the profile, or chooses the one of that name when it exists, saves
// the players file, closes the player selection and itself, and tells the
// active scene "new_player". While there is no player at all it cannot be
// cancelled. Created as the class "NameInputDialog" (base "MazDialog").

#include "engine/core/RefCount.h"
#include "engine/script/LuaVar.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
class InputLabel;
}  // namespace KX

class NameInputDialog : public MazDialog {
public:
    NameInputDialog();

    void Setup(const KX::LuaVar& description) override;
    void OnShow() override;
    // Typing always goes to the field while the dialog exists.
    void Tick(int elapsedMs) override;

    void OnOkClick();
    void UpdateOkButton();
    // The layout's notes "NOTE1" to "NOTE4" play their frames and bob and
    // sway without end, each at periods of its own.
    void AnimateNotes();

    KX::InputLabel* GetInput() const { return m_Input.Get(); }
    KX::Button* GetOkButton() const { return m_OkButton.Get(); }
    KX::Button* GetCancelButton() const { return m_CancelButton.Get(); }

    KX::LuaVar okAloneAnchor;

    class NameInputDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::SmartPtr<KX::InputLabel> m_Input;
    KX::SmartPtr<KX::Button> m_OkButton;
    KX::SmartPtr<KX::Button> m_CancelButton;
};

// Registered under "NameInputDialog".
class NameInputDialog::NameInputDialogFactory : public KX::FactoryFor<NameInputDialog> {};
