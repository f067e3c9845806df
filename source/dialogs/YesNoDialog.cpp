#include "source/dialogs/YesNoDialog.h"

#include <initializer_list>

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/io/DataManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"

YesNoDialog::YesNoDialog() { BindLuaClass("YesNoDialog"); }

KX::SmartPtr<YesNoDialog> YesNoDialog::Create(const KX::utf8string& dialogName, const KX::utf8string& messageId,
                                              const KX::utf8string& headerId, const KX::utf8string& blueprint,
                                              KX::Scene* scene, bool showWarning) {
    if (!scene) return KX::SmartPtr<YesNoDialog>();
    if (KX::SmartPtr<KX::Dialog> earlier = scene->FindDialog(dialogName)) scene->RemoveDialog(earlier);
    // Some other class under that blueprint is no question to answer.
    KX::SmartPtr<YesNoDialog> dialog = CreateDialogOf<YesNoDialog>(scene, blueprint);
    if (!dialog) {
        KX_LOG_ERROR("The blueprint \"%s\" makes no question dialog; \"%s\" is not asked", blueprint.c_str(),
                     dialogName.c_str());
        return dialog;
    }
    dialog->SetName(dialogName);
    dialog->m_MessageId = messageId;
    dialog->m_HeaderId = headerId.IsEmpty() ? messageId + "_HEADER" : headerId;
    if (dialog->m_WarningSprite) dialog->m_WarningSprite->SetVisible(showWarning);
    return dialog;
}

KX::SmartPtr<YesNoDialog> YesNoDialog::CreateMessageDialog(const KX::utf8string& dialogName,
                                                           const KX::utf8string& messageId,
                                                           const KX::utf8string& headerId,
                                                           const KX::utf8string& blueprint, KX::Scene* scene,
                                                           bool showWarning) {
    KX::SmartPtr<YesNoDialog> dialog = Create(dialogName, messageId, headerId, blueprint, scene, showWarning);
    if (dialog) dialog->MakeMessage();
    return dialog;
}

namespace {

// The string under the key, else at the index; empty when neither is one.
KX::utf8string ParamText(const KX::LuaVar& params, const char* key, int index) {
    KX::LuaVar value = params.Get(key);
    if (!value.IsString()) value = params.Get(index);
    return value.IsString() ? value.ToString() : KX::utf8string();
}

// The first callable under the keys, else at the index; nil when none is.
KX::LuaVar ParamCallable(const KX::LuaVar& params, std::initializer_list<const char*> keys, int index) {
    for (const char* key : keys)
        if (KX::LuaVar value = params.Get(key); value.IsCallable()) return value;
    KX::LuaVar value = params.Get(index);
    return value.IsCallable() ? value : KX::LuaVar();
}

}  // namespace

KX::LuaVar YesNoDialog::ShowScriptMessage(KX::Scene* scene, const KX::LuaVar& params) {
    if (!scene || !params.IsTable()) return KX::LuaVar();
    const KX::utf8string message = ParamText(params, "message", 1);
    KX::utf8string blueprint = ParamText(params, "setup", 3);
    if (blueprint.IsEmpty()) blueprint = "yes_no";
    KX::SmartPtr<YesNoDialog> dialog =
        CreateMessageDialog(message, message, ParamText(params, "header", 2), blueprint, scene, false);
    if (!dialog) return KX::LuaVar();
    const KX::LuaVar yes = ParamCallable(params, {"yes", "ok"}, 4);
    if (yes.HasValue() && dialog->m_YesButton) dialog->m_YesButton->GetClickHandler() = yes;
    const KX::LuaVar no = ParamCallable(params, {"no"}, 5);
    if (no.HasValue() && dialog->m_NoButton) dialog->m_NoButton->GetClickHandler() = no;
    scene->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    return dialog->GetTable();
}

void YesNoDialog::MakeMessage() {
    if (m_NoButton) {
        m_NoButton->SetVisible(false);
        m_NoButton->SetEnabled(false);
    }
    if (!m_YesButton) return;
    m_YesButton->SetX(0.0f);
    if (const KX::SmartPtr<KX::Label>& caption = m_YesButton->GetLabel())
        caption->SetText(TextOf(KX::utf8string("BUTTON_OK")));
}

void YesNoDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    m_CloseButton = FindChild<KX::Button>(KX::utf8string("close"), true);
    m_TitleLabel = FindChild<KX::Label>(KX::utf8string("dialogTitle"), true);
    m_MessageLabel = FindChild<KX::Label>(KX::utf8string("message"), true);
    m_YesButton = FindChild<KX::Button>(KX::utf8string("button_yes"), true);
    m_NoButton = FindChild<KX::Button>(KX::utf8string("button_no"), true);
    m_WarningSprite = FindChild<KX::Sprite>(KX::utf8string("warning"), true);
    for (const char* child : {"dialogTitle", "message", "button_yes", "button_no"}) {
        if (!FindChild(KX::utf8string(child), true))
            KX_LOG_ERROR("The question dialog \"%s\" has no \"%s\"; it goes without", GetName().c_str(), child);
    }
    if (description.IsTable()) {
        description.TryGetString("text", m_MessageId);
        description.TryGetString("header", m_HeaderId);
    }
    // Until a caller gives a button its own handler, it fades the dialog out.
    KX::WeakPtr<YesNoDialog> self(this);
    for (KX::Button* button : {m_CloseButton, m_YesButton.Get(), m_NoButton.Get()}) {
        if (!button) continue;
        button->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<YesNoDialog> dialog = self.Lock()) dialog->HideAnimated();
        });
    }
    if (description.IsTable()) {
        const KX::LuaVar type = description.Get("type");
        if (type.IsString() && type.ToString() == "message") MakeMessage();
        // Plain fields for the scripts; the buttons keep their handlers.
        KX::LuaVar table = GetTable();
        table.CopyFunctionField(description, KX::utf8string("yes"));
        table.CopyFunctionField(description, KX::utf8string("no"));
    }
    closeOnClickOutside = true;
}

KX::utf8string YesNoDialog::TextOf(const KX::utf8string& id) const {
    if (id.IsEmpty()) return KX::utf8string();
    KX::DataManager* data = nullptr;
    if (KX::Scene* scene = GetScene()) data = scene->GetDataManager();
    if (!data) {
        KX::Application* application = KX::Application::GetMain();
        data = application ? application->GetDataManager().get() : nullptr;
    }
    return data ? data->GetText(id) : KX::utf8string();
}

void YesNoDialog::OnShow() {
    const float heightBefore = m_MessageLabel ? m_MessageLabel->GetHeight() * m_MessageLabel->GetScaleY() : 0.0f;
    if (m_MessageLabel) m_MessageLabel->SetText(TextOf(m_MessageId));
    if (m_TitleLabel) m_TitleLabel->SetText(TextOf(m_HeaderId));
    FitToMessage(heightBefore);
    MazDialog::OnShow();
    StartShowAnimation();
}

void YesNoDialog::FitToMessage(float heightBefore) {
    if (!m_MessageLabel) return;
    const float grown = m_MessageLabel->GetHeight() * m_MessageLabel->GetScaleY() - heightBefore;
    if (grown == 0.0f) return;
    for (KX::Button* button : {m_YesButton.Get(), m_NoButton.Get()})
        if (button) button->SetY(button->GetY() + grown / 2.0f);
    SetHeight(GetHeight() + grown);
}

void YesNoDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<MazDialog>(state, "YesNoDialog", "MazDialog");
    KX::LuaClassBinder<YesNoDialog> bind(state, classTable);
    // Each answer's click handler; writing one replaces it (nothing without
    // the button).
    struct Answer {
        const char* name;
        KX::SmartPtr<KX::Button> YesNoDialog::*button;
    };
    static const Answer kAnswers[] = {{"yes", &YesNoDialog::m_YesButton}, {"no", &YesNoDialog::m_NoButton}};
    for (const Answer& answer : kAnswers) {
        KX::SmartPtr<KX::Button> YesNoDialog::*button = answer.button;
        bind.Getter(answer.name, [button](YesNoDialog* d) {
            return d->*button ? (d->*button)->GetClickHandler().Value() : KX::LuaVar();
        });
        bind.Setter(answer.name, [button](YesNoDialog* d, const KX::LuaVar& handler) {
            if (d->*button) (d->*button)->GetClickHandler() = handler;
        });
    }
}
