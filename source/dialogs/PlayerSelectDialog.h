#pragma once
// PlayerSelectDialog: the profile chooser "player_select". Up to five name
// buttons list the player manager's profiles in its order, a frame marks the
// current one; the player picks another and confirms with OK, adds one
// through the name input "new_player" (at most five) or removes the chosen
// one after a question. The player manager saves on every choice and
// removal. Created as the class "PlayerSelectDialog" (base "MazDialog").

#include <array>

#include "engine/core/RefCount.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
class Label;
class Sprite;
}  // namespace KX

class YesNoDialog;

class PlayerSelectDialog : public MazDialog {
public:
    static constexpr int kSlotCount = 5;
    // No slot chosen yet; -1 is "no player".
    static constexpr int kNoSlot = -2;

    PlayerSelectDialog();

    void Setup(const KX::LuaVar& description) override;
    // Makes the five name buttons, pops in and lists the players; from then
    // on a click outside closes it.
    void OnShow() override;

    void UpdatePlayerList();
    void OnNameButtonClick(KX::Button* button);
    void OnAddClick();
    void OnRemoveClick();
    void OnRemoveConfirmed(YesNoDialog* question);
    void OnOkClick();

    int GetSelectedSlot() const { return m_SelectedSlot; }
    KX::Button* GetNameButton(int slot) const { return m_NameButtons[slot].Get(); }
    KX::Label* GetNameLabel(int slot) const { return m_NameLabels[slot].Get(); }
    KX::Button* GetAddButton() const { return m_AddButton.Get(); }
    KX::Button* GetRemoveButton() const { return m_RemoveButton.Get(); }
    KX::Sprite* GetHighlight() const { return m_Highlight.Get(); }

    float minWidth = 1420.0f;
    float minHeight = 1200.0f;
    int buttonSpacing = 120;
    KX::utf8string removeDialogHeaderId;
    KX::utf8string removeDialogTextId;

    class PlayerSelectDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    int PlayerCount() const;
    void OpenNameInput();

    KX::SmartPtr<KX::Label> m_Title;
    KX::SmartPtr<KX::Sprite> m_Highlight;
    KX::SmartPtr<KX::Button> m_AddButton;
    KX::SmartPtr<KX::Button> m_RemoveButton;
    std::array<KX::SmartPtr<KX::Button>, kSlotCount> m_NameButtons;
    std::array<KX::SmartPtr<KX::Label>, kSlotCount> m_NameLabels;
    int m_SelectedSlot = kNoSlot;
    int m_CurrentSlot = kNoSlot;
};

// Registered under "PlayerSelectDialog".
class PlayerSelectDialog::PlayerSelectDialogFactory : public KX::FactoryFor<PlayerSelectDialog> {};
