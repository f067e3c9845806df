#include "source/dialogs/YesNoDialog.h"

#include "engine/framework/Scene.h"
#include "engine/io/DataManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"

namespace {

KX::utf8string TextOf(KX::Scene* scene, const KX::utf8string& id) {
    KX::DataManager* data = scene ? scene->GetDataManager() : nullptr;
    return data && !id.IsEmpty() ? data->GetText(id) : KX::utf8string();
}

}  // namespace

YesNoDialog::YesNoDialog() { BindLuaClass("YesNoDialog"); }

KX::SmartPtr<YesNoDialog> YesNoDialog::Create(const KX::utf8string& dialogName, const KX::utf8string& messageId,
                                              const KX::utf8string& headerId, const KX::utf8string& blueprint,
                                              KX::Scene* scene, bool showWarning) {
    if (!scene) return KX::SmartPtr<YesNoDialog>();
    if (KX::SmartPtr<KX::Dialog> earlier = scene->FindDialog(dialogName)) scene->RemoveDialog(earlier);
    // Some other class under that blueprint is no question to answer.
    KX::SmartPtr<YesNoDialog> dialog = CreateDialogOf<YesNoDialog>(scene, blueprint);
    if (!dialog) return dialog;
    dialog->SetName(dialogName);
    dialog->m_MessageId = messageId;
    dialog->m_HeaderId = headerId.IsEmpty() ? messageId + "_HEADER" : headerId;
    if (KX::GameNode* warning = dialog->FindChild(KX::utf8string("warning"), true)) warning->SetVisible(showWarning);
    return dialog;
}

void YesNoDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    m_CloseButton = FindChild<KX::Button>(KX::utf8string("close"), true);
    m_YesButton = FindChild<KX::Button>(KX::utf8string("button_yes"), true);
    m_NoButton = FindChild<KX::Button>(KX::utf8string("button_no"), true);
    if (description.IsTable()) {
        description.TryGetString("text", m_MessageId);
        description.TryGetString("header", m_HeaderId);
    }
    // Until a caller gives a button its own handler, it hides the dialog.
    KX::WeakPtr<YesNoDialog> self(this);
    for (KX::Button* button : {m_CloseButton, m_YesButton, m_NoButton}) {
        if (!button) continue;
        button->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<YesNoDialog> dialog = self.Lock()) dialog->HideAnimated();
        });
    }
}

void YesNoDialog::OnShow() {
    KX::Scene* scene = GetScene();
    if (auto* message = FindChild<KX::Label>(KX::utf8string("message"), true))
        message->SetText(TextOf(scene, m_MessageId));
    if (auto* title = FindChild<KX::Label>(KX::utf8string("dialogTitle"), true))
        title->SetText(TextOf(scene, m_HeaderId));
    MazDialog::OnShow();
}

void YesNoDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazDialog>(state, "YesNoDialog", "MazDialog");
}
