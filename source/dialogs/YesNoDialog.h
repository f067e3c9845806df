#pragma once
// YesNoDialog: the game's question dialog: a title, a message and the buttons
// "button_yes" and "button_no" (and an optional "close"), each of which hides
// the dialog unless its caller gives it a handler of its own. Callers create
// it from a blueprint of the "dialogs" data set with Create, set the
// handlers and show it. Created as the class "YesNoDialog" (base "MazDialog").

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
class Scene;
}  // namespace KX

class YesNoDialog : public MazDialog {
public:
    YesNoDialog();

    // A new dialog from the blueprint in the scene, named, with its text
    // ids (an empty title id is the message id followed by "_HEADER"); an
    // earlier dialog of that name leaves the scene first. Not shown. Empty
    // without a scene or without such a blueprint.
    static KX::SmartPtr<YesNoDialog> Create(const KX::utf8string& dialogName, const KX::utf8string& messageId,
                                            const KX::utf8string& headerId, const KX::utf8string& blueprint,
                                            KX::Scene* scene, bool showWarning);

    void Setup(const KX::LuaVar& description) override;
    // Writes the texts of the ids into "message" and "dialogTitle".
    void OnShow() override;

    KX::Button* GetYesButton() const { return m_YesButton; }
    KX::Button* GetNoButton() const { return m_NoButton; }
    const KX::utf8string& GetMessageId() const { return m_MessageId; }
    const KX::utf8string& GetHeaderId() const { return m_HeaderId; }

    class YesNoDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::utf8string m_MessageId;
    KX::utf8string m_HeaderId;
    // Children of this dialog; the tree owns them.
    KX::Button* m_CloseButton = nullptr;
    KX::Button* m_YesButton = nullptr;
    KX::Button* m_NoButton = nullptr;
};

// Registered under "YesNoDialog".
class YesNoDialog::YesNoDialogFactory : public KX::FactoryFor<YesNoDialog> {};
