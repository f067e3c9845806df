#pragma once
// LanguageDialog: the language choice "languageDialog". After its "cancel"
// come one button per language the layout knows, each named prefix "." key
// ("lang.de"); a button is offered when the Lua table languageNameFromLCID
// names its key with a dotted text, and hidden otherwise. "selection" marks
// the current language and follows the player's pick; 4, 6 or 7 offered
// buttons take the places of languagePos4, languagePos6 or languagePos7.
// "confirm" switches the game to the picked language and stores it, reloads
// resources and scripts and enters the active scene again; "cancel" closes.
// A click on the sprite in the dialog's Lua field "source" counts as inside.
// Created as the class "LanguageDialog" (base "MazDialog").

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
class Sprite;
}  // namespace KX

class LanguageDialog : public MazDialog {
public:
    LanguageDialog();

    void Setup(const KX::LuaVar& description) override;
    void OnShow() override;
    bool IsInside(float x, float y) override;

    // A language button's click: the key becomes the choice and the
    // selection moves onto button i. Nothing is applied yet.
    void SelectLanguage(const KX::utf8string& key, int i);
    // Applies the choice (when there is one) and closes.
    void OnConfirmClick();

    const KX::KXVector<KX::SmartPtr<KX::GameNode>>& GetLanguageButtons() const { return m_LanguageButtons; }
    const KX::utf8string& GetChosenKey() const { return m_ChosenKey; }
    KX::Sprite* GetSelection() const { return m_Selection.Get(); }

    // The current language as a button key: "de.lproj" gives "de", and the
    // Chinese forms "zh_hans" and "zh_hant".
    static KX::utf8string CurrentLanguageKey();

    class LanguageDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void ApplyLanguage(const KX::utf8string& key);
    void PlaceOfferedButtons(const KX::KXVector<KX::GameNode*>& offered, int selected);

    KX::KXVector<KX::SmartPtr<KX::GameNode>> m_LanguageButtons;
    KX::SmartPtr<KX::Button> m_Confirm;
    KX::SmartPtr<KX::Button> m_Cancel;
    KX::SmartPtr<KX::Sprite> m_Selection;
    KX::utf8string m_ChosenKey;
};

// Registered under "LanguageDialog".
class LanguageDialog::LanguageDialogFactory : public KX::FactoryFor<LanguageDialog> {};
