#include "source/game/hints/Hints.h"

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/script/LuaTableRef.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/Sprite.h"
#include "source/dialogs/GameplayDialogConstants.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/hints/HintRequest.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/Player.h"

void Hints::SetNeverShowHint(const KX::utf8string& hintId) {
    if (Player* player = GetCurrentGamePlayer()) player->SetNeverShowHint(hintId);
}

bool Hints::TryShowHint(const KX::utf8string& hintId, const std::function<void()>& show,
                        const std::function<bool()>&) {
    const Player* player = GetCurrentGamePlayer();
    if (!player || !player->CanShowHint(hintId) || !show) return false;
    show();
    return true;
}

bool Hints::OfferHint(const KX::utf8string& hintId, KX::GameNode* subject,
                      const std::function<void(HintDialogDescription&)>& adjust,
                      const std::function<bool()>& otherwise) {
    const bool shown = TryShowHint(
        hintId,
        [&] {
            HintDialogDescription description;
            description.hintId = hintId;
            description.subject = subject;
            description.flags = HintDialogDescription::BlockInputToLevel | HintDialogDescription::CloseOnClickAnywhere;
            if (adjust) adjust(description);
            if (const KX::SmartPtr<KX::Dialog> dialog = ShowHintDialog(description, KX::utf8string("hint")))
                dialog->Layout();
        },
        otherwise);
    if (shown) SetNeverShowHint(hintId);
    return shown;
}

KX::SmartPtr<KX::Dialog> Hints::ShowHintDialog(const HintDialogDescription& description, const KX::utf8string& kind) {
    KX::Application* app = GetApp();
    KX::SceneManager* scenes = app ? app->GetSceneManager().get() : nullptr;
    const KX::SmartPtr<KX::Scene> scene = scenes ? scenes->GetActiveScene() : KX::SmartPtr<KX::Scene>();
    KX::SmartPtr<KX::Dialog> dialog = scene ? scene->CreateDialog(kind) : KX::SmartPtr<KX::Dialog>();
    if (!dialog) {
        KX_LOG_WARNING("No '%s' dialog for the hint '%s'", kind.c_str(), description.hintId.c_str());
        return dialog;
    }
    dialog->SetName(KX::utf8string(kHintDialogName));
    dialog->GetTable()["hintId"] = description.hintId;
    scene->ShowDialog(dialog);
    return dialog;
}

void Hints::RequestMeltingProductsHint(KX::Sprite* product) {
    const KX::utf8string hintId("MeltingProducts");
    const HintRequest request(hintId, product);
    TryShowHint(hintId, [&request] { request.ShowSubjectHint(); }, nullptr);
}
