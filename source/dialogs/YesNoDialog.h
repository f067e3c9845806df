#pragma once
// YesNoDialog: the game's question dialog: a title, a message, the buttons
// "button_yes" and "button_no", an optional warning sign and an optional
// "close", each button fading the dialog out (without its onClose) until a
// caller gives it a handler of its own. Turned into a message it shows one
// centred OK button. Callers create it from a blueprint of the "dialogs" data
// set with Create or CreateMessageDialog, set the handlers (natively through
// the buttons' click handlers, from Lua through the properties `yes` and
// `no`) and show it. Shown, it grows or shrinks by its message's height.
// Created as the class "YesNoDialog" (base "MazDialog").

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
class Label;
class Scene;
class Sprite;
}  // namespace KX

class YesNoDialog : public MazDialog {
public:
    YesNoDialog();

    // A new dialog from the blueprint in the scene, named, with its text
    // ids (an empty title id is the message id followed by "_HEADER"), its
    // warning sign shown or not; an earlier dialog of that name leaves the
    // scene first. Not shown. Empty without a scene or without such a
    // blueprint.
    static KX::SmartPtr<YesNoDialog> Create(const KX::utf8string& dialogName, const KX::utf8string& messageId,
                                            const KX::utf8string& headerId, const KX::utf8string& blueprint,
                                            KX::Scene* scene, bool showWarning);
    // The same, turned into a message. Not shown either.
    static KX::SmartPtr<YesNoDialog> CreateMessageDialog(const KX::utf8string& dialogName,
                                                         const KX::utf8string& messageId,
                                                         const KX::utf8string& headerId,
                                                         const KX::utf8string& blueprint, KX::Scene* scene,
                                                         bool showWarning);

    // The scenes' script message: from params.message (or [1]), .header
    // (or [2]) and .setup (or [3], "yes_no" when missing) a message named
    // after its text id, its OK answered by the callable .yes, .ok (or [4])
    // and its no by .no (or [5]) when they are given; shown at once, since
    // scripts expect to see it. The dialog's table, or nil when none was made.
    static KX::LuaVar ShowScriptMessage(KX::Scene* scene, const KX::LuaVar& params);

    void Setup(const KX::LuaVar& description) override;
    // Writes the texts of the ids into "message" and "dialogTitle", fits the
    // dialog to the message, then shows and pops in as every game dialog.
    void OnShow() override;
    // One button: "no" hidden and disabled, "yes" centred and captioned with
    // the text of "BUTTON_OK".
    void MakeMessage();

    KX::Button* GetYesButton() const { return m_YesButton.Get(); }
    KX::Button* GetNoButton() const { return m_NoButton.Get(); }
    const KX::utf8string& GetMessageId() const { return m_MessageId; }
    const KX::utf8string& GetHeaderId() const { return m_HeaderId; }

    class YesNoDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Moves both buttons by half the message's change in height and changes
    // the dialog's height by all of it, so that with the dialog centred on
    // its anchor the buttons keep their distance from its bottom edge.
    void FitToMessage(float heightBefore);
    KX::utf8string TextOf(const KX::utf8string& id) const;

    KX::utf8string m_MessageId;
    KX::utf8string m_HeaderId;
    // Children of this dialog; the tree owns the close button.
    KX::Button* m_CloseButton = nullptr;
    KX::SmartPtr<KX::Label> m_TitleLabel;
    KX::SmartPtr<KX::Label> m_MessageLabel;
    KX::SmartPtr<KX::Button> m_YesButton;
    KX::SmartPtr<KX::Button> m_NoButton;
    KX::SmartPtr<KX::Sprite> m_WarningSprite;
};

// Registered under "YesNoDialog".
class YesNoDialog::YesNoDialogFactory : public KX::FactoryFor<YesNoDialog> {};
