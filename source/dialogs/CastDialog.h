#pragma once
// CastDialog: the staff's dossiers. A row of character buttons ("button0",
// "button1", ... up to ten; a gap ends the row) sits on the dialog; the first
// click opens the folder with its entrance (the box grows, the title rises,
// the buttons slide out of the way, the folder fades in) and every click
// fills it with that character's photo ("character<i>:ui") and texts (the
// ids "NAME_ID_<i>", "FUNCTION_DESCRIPTION_ID_<i>", ...). When the buttons
// stand on a carousel named "cast_row", the row drops out of the way as one
// instead. Created as the
// class "CastDialog" (base "MazDialog"); the game opens it under no fixed
// name.

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class BorderSprite;
class Button;
class Label;
class Sprite;
}  // namespace KX
class SwipeSprite;

class CastDialog : public MazDialog {
public:
    static constexpr int kMaxCharacters = 10;
    static constexpr float kOpenBoxHeight = 1500.0f;
    static constexpr float kTitleRise = 150.0f;
    static constexpr float kButtonRise = 350.0f;
    static constexpr float kButtonDrop = 280.0f;
    static constexpr int kBoxMs = 300;
    static constexpr int kButtonMs = 300;
    static constexpr int kButtonSpreadMs = 200;
    static constexpr int kFolderFadeMs = 500;

    CastDialog();
    ~CastDialog() override;

    void Setup(const KX::LuaVar& description) override;
    // The show sound and the backdrop; the folder's entrance is the only
    // animation the dialog has.
    void OnShow() override;

    // The folder opened (the first time) and filled with character i.
    void OnCharacterClick(int index);
    void ShowFolder();

    bool IsFolderShown() const { return m_FolderShown; }
    const KX::KXVector<KX::SmartPtr<KX::Button>>& GetCharacterButtons() const { return m_Buttons; }
    KX::Sprite* GetPhoto() const { return m_Photo.Get(); }

    class CastDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // The folder's parts in their order: background, photo, then each
    // title before its texts.
    KX::KXVector<KX::Sprite*> FolderParts() const;

    bool m_FolderShown = false;
    KX::KXVector<KX::SmartPtr<KX::Button>> m_Buttons;
    KX::SmartPtr<SwipeSprite> m_Row;
    KX::SmartPtr<KX::BorderSprite> m_Box;
    KX::SmartPtr<KX::Label> m_Title;
    KX::SmartPtr<KX::Sprite> m_FolderBackground;
    KX::SmartPtr<KX::Sprite> m_Photo;
    KX::SmartPtr<KX::Label> m_NameTitle;
    KX::SmartPtr<KX::Label> m_NameText;
    KX::SmartPtr<KX::Label> m_FunctionTitle;
    KX::SmartPtr<KX::Label> m_FunctionText;
    KX::SmartPtr<KX::Label> m_PersonalityTitle;
    KX::SmartPtr<KX::Label> m_PersonalityText1;
    KX::SmartPtr<KX::Label> m_PersonalityText2;
    KX::SmartPtr<KX::Label> m_HistoryTitle;
    KX::SmartPtr<KX::Label> m_HistoryText;
    KX::SmartPtr<KX::Label> m_NotesTitle;
    KX::SmartPtr<KX::Label> m_NotesText;
};

// Registered under "CastDialog".
class CastDialog::CastDialogFactory : public KX::FactoryFor<CastDialog> {};
