#include "source/game/hints/Hints.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/GameSettings.h"
#include "engine/math/AnchorPoint.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/Layer.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/level/Level.h"
#include "source/dialogs/GameplayDialogConstants.h"
#include "source/dialogs/HintDialog.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/app/MazApp.h"
#include "source/game/hints/HintArrowDescription.h"
#include "source/game/products/Tray.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/scenes/GameScene.h"
#include "source/scenes/MazScene.h"

namespace {

constexpr const char* kOpenSound = "hint_open:sound";
// The pre-shift chooser: no arrow candidates while it is up.
constexpr int kShiftStateChooser = 1;

// The node the hint dialog goes under; null for the scene's dialog layer.
KX::GameNode* ParentFor(const HintDialogDescription& description, KX::Scene* scene) {
    if (description.inDialogLayer) return nullptr;
    if (description.parent) return description.parent.Get();
    // Under the level's backdrop the hint moves with the level.
    if (auto* game = dynamic_cast<GameScene*>(scene); game && game->GetBackdrop()) return game->GetBackdrop();
    const KX::SmartPtr<KX::GameNode> target = description.target.Lock();
    if (target && target->GetParent()) return target->GetParent();
    return scene->GetComponents();
}

// The settings' usehints read as the settings read a switch: true, a
// number other than 0 or the text "true"; missing is off.
bool SettingsAllowHints() {
    KX::Application* application = GetApp();
    KX::GameSettings* settings = application ? application->GetSettings().get() : nullptr;
    if (!settings) return true;
    const KX::LuaVar value = settings->GetTable().Get("usehints");
    if (value.IsBoolean()) return value.ToBoolean();
    if (value.IsNumber()) return value.ToNumber() != 0.0;
    return value.IsString() && value.ToString() == "true";
}

}  // namespace

Hints::Hints() {
    BindLuaClass("Hints");
    SetName(KX::utf8string("Hints"));
}

Hints::~Hints() = default;

void Hints::Setup(const KX::LuaVar& description) {
    KX::GameNode::Setup(description);
    KX::Application* application = GetApp();
    if (!application) return;
    // A numeric text counts as its number; anything else as 0.
    const KX::LuaVar wait(application->GetLuaGlobal(KX::utf8string("DEFAULT_HINT_ARROW_WAIT_DURATION")));
    const double ms = wait.IsNumber() || wait.IsString() ? wait.AsNumber() : 0.0;
    m_DefaultWaitMs = std::isfinite(ms) ? static_cast<int>(std::trunc(ms)) : 0;
}

// ---------------------------------------------------------------------------
// Dialogs

void Hints::SetNeverShowHint(const KX::utf8string& hintId) {
    if (Player* player = GetCurrentGamePlayer()) player->SetNeverShowHint(hintId);
}

bool Hints::TryShowHint(const KX::utf8string& hintId, const std::function<void()>& show, const std::function<bool()>&) {
    const Player* player = GetCurrentGamePlayer();
    if (!player || !player->CanShowHint(hintId)) return false;
    if (!show) {
        KX_LOG_ERROR("The hint \"%s\" may be shown but was given nothing to show it with; it is not shown",
                     hintId.c_str());
        return false;
    }
    show();
    return true;
}

KX::SmartPtr<HintDialog> Hints::CreateHint(const KX::utf8string& hintId, KX::GameNode* subject) {
    auto description = std::make_shared<HintDialogDescription>();
    // Without an entry in the hint table the hint keeps its id, so that
    // its text shows and it is recorded as seen.
    description->hintId = hintId;
    description->Load(hintId);
    // The node the hint is about is its subject as well as its target: the
    // table names the subjects of its level's layout (one table of the
    // ward, where the patients may sit at another), and a hint that closes
    // on a click on its subject must close on a click on this one.
    if (subject) {
        description->target = subject;
        description->subjects.Clear();
        if (auto* sprite = dynamic_cast<KX::Sprite*>(subject))
            description->subjects.PushBack(KX::WeakPtr<KX::Sprite>(sprite));
    }
    if (!description->target.Lock()) return KX::SmartPtr<HintDialog>();
    return ShowHintDialog(description, description->dialog);
}

KX::SmartPtr<HintDialog> Hints::ShowHintDialog(const std::shared_ptr<HintDialogDescription>& description,
                                               const KX::utf8string& dialogName) {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if (!description || !scene) return KX::SmartPtr<HintDialog>();
    KX::SmartPtr<HintDialog> dialog = CreateDialogOf<HintDialog>(scene, dialogName);
    if (!dialog) {
        KX_LOG_ERROR("No hint dialog \"%s\" for the hint \"%s\"; it is not shown", dialogName.c_str(),
                     description->hintId.c_str());
        return dialog;
    }
    // The player's hint check and the dialogs that close the open hint find it by this name.
    dialog->SetName(KX::utf8string(kHintDialogName));
    dialog->SetDescription(description);
    KX::GameNode* parent = ParentFor(*description, scene);
    if (parent) {
        parent->AddChild(dialog.Get());
        dialog->Show();
    } else {
        scene->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    }
    // Scene scripts may react to one particular hint.
    scene->HandleCommand(description->hintId, dialog.Get());
    if (const std::shared_ptr<KX::Sound> sound = KX::GetSoundResource(GetApp(), KX::utf8string(kOpenSound)))
        sound->PlaySample(1.0f, 0.0f, 1.0f, false);
    return dialog;
}

std::shared_ptr<HintDialogDescription> Hints::DescribeInstantHint(const KX::utf8string& hintId, KX::GameNode* target) {
    auto description = std::make_shared<HintDialogDescription>();
    description->hintId = hintId;
    description->flags = HintDialogDescription::BlockInputToLevel | HintDialogDescription::CloseOnClickAnywhere;
    description->target = target;
    return description;
}

void Hints::ShowDescribedHint(const std::shared_ptr<HintDialogDescription>& description) {
    if (const KX::SmartPtr<HintDialog> dialog = ShowHintDialog(description, KX::utf8string(kHintDialogKind)))
        dialog->Layout();
    SetNeverShowHint(description->hintId);
}

void Hints::ShowInstantHint(const KX::utf8string& hintId, KX::GameNode* subject, int anchorKind) {
    const std::shared_ptr<HintDialogDescription> description = DescribeInstantHint(hintId, subject);
    description->pointerType = HintDialogDescription::PointerBottomLeft;
    description->targetAnchor = KX::AnchorPoint(anchorKind);
    ShowDescribedHint(description);
}

void Hints::ShowSubjectHint(const KX::utf8string& hintId, KX::GameNode* subject) {
    ShowInstantHint(hintId, subject, KX::AnchorPoint::TopRight);
}

void Hints::ShowMeltingProductsHint(KX::Sprite* product) {
    const KX::utf8string hintId("MeltingProducts");
    const KX::WeakPtr<KX::GameNode> subject(static_cast<KX::GameNode*>(product));
    TryShowHint(hintId, [&] { ShowSubjectHint(hintId, subject.Lock().Get()); });
}

void Hints::DoTrayFullTip() {
    auto* level = dynamic_cast<MazLevel*>(GetCurrentLevel());
    Tray* tray = level ? level->FindTrayOfCharacter(level->GetHero(), true) : nullptr;
    if (!tray) return;
    const KX::utf8string hintId("TrayFull");
    TryShowHint(hintId, [&] { ShowInstantHint(hintId, tray, KX::AnchorPoint::Top); });
}

bool Hints::OfferHint(const KX::utf8string& hintId, KX::GameNode* subject,
                      const std::function<void(HintDialogDescription&)>& adjust,
                      const std::function<bool()>& fallback) {
    const bool shown = TryShowHint(
        hintId,
        [&] {
            const KX::SmartPtr<HintDialog> dialog = CreateHint(hintId, subject);
            if (!dialog || !adjust || !dialog->GetDescription()) return;
            adjust(*dialog->GetDescription());
            dialog->Layout();
        },
        fallback);
    if (shown) SetNeverShowHint(hintId);
    return shown;
}

std::shared_ptr<HintDialogDescription> Hints::QueueHintDialog(const KX::utf8string& hintId, bool force) {
    if (!force) {
        const Player* player = GetCurrentGamePlayer();
        if (!player || !player->CanShowHint(hintId)) return nullptr;
    }
    for (const std::shared_ptr<HintDialogDescription>& queued : m_DialogQueue)
        if (queued->hintId == hintId) return nullptr;
    auto description = std::make_shared<HintDialogDescription>();
    description->hintId = hintId;
    m_DialogQueue.PushBack(description);
    return description;
}

std::shared_ptr<HintDialogDescription> Hints::QueueSubjectHintDialog(const KX::utf8string& hintId, KX::Sprite* subject,
                                                                     uint32_t flags, int pointerType) {
    std::shared_ptr<HintDialogDescription> description =
        QueueHintDialog(hintId, (flags & HintDialogDescription::HintShowMultipleTimes) != 0);
    if (!description) return description;
    description->subjects.Clear();
    description->subjects.PushBack(KX::WeakPtr<KX::Sprite>(subject));
    description->flags = flags;
    description->pointerType = pointerType;
    description->target = static_cast<KX::GameNode*>(subject);
    return description;
}

bool Hints::BelongsTo(const Level& level) const {
    for (const KX::GameNode* node = GetParent(); node; node = node->GetParent())
        if (node == &level) return true;
    return false;
}

bool Hints::ShowNextQueuedDialog() {
    if (m_DialogQueue.IsEmpty()) return false;
    const std::shared_ptr<HintDialogDescription> first = m_DialogQueue[0];
    m_DialogQueue.Erase(m_DialogQueue.begin());
    ShowHintDialog(first, KX::utf8string(kHintDialogKind));
    m_CurrentArrow.reset();
    HideArrowsExcept(nullptr);
    return true;
}

// ---------------------------------------------------------------------------
// The frame

void Hints::Tick(int elapsedMs) {
    KX::GameNode::Tick(elapsedMs);
    Level* level = GetCurrentLevel();
    if (!level || !level->AllowsHints()) return;
    // A level left behind (its scene switched away) may still tick a while:
    // its hints must not open in whatever the player went on to.
    if (!BelongsTo(*level)) return;
    auto* shift = dynamic_cast<MazLevel*>(level);
    const bool tutorial = shift && shift->IsTutorialActive();
    if (!level->IsGamePlayLevel() && !tutorial) return;
    const Player* player = GetCurrentGamePlayer();
    if (!player) return;
    if (!player->GetShowHints() || !SettingsAllowHints() || (level->IsInStory() && !tutorial)) {
        HideArrowsExcept(nullptr);
        return;
    }
    if (!shift || shift->GetShiftState() != kShiftStateChooser) CollectArrowCandidates();
    if (ShowNextQueuedDialog()) return;
    ChooseArrow(elapsedMs);
}

// ---------------------------------------------------------------------------
// Lua

void Hints::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<Hints> bind(state, KX::DefineLuaClass<KX::GameNode>(state, "Hints", "GameNode"));
    bind.Method("successfulSequence", [](Hints*, const KX::utf8string& hintId) { SetNeverShowHint(hintId); });
    bind.Method("doTrayFullTip", [](Hints*) { DoTrayFullTip(); });
    // A level script's hint about one of its nodes, from the level's hint
    // table, once per player; whether it opened, so that what the script
    // shows with it (a spotlight) never stands without the hint's words.
    bind.Method("offerHint", [](Hints*, const KX::utf8string& hintId, KX::GameNode* subject) {
        bool opened = false;
        OfferHint(hintId, subject, [&](HintDialogDescription&) { opened = true; });
        return opened;
    });
}
