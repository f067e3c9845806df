/*
 * Carries a scene through show, level loading, waiting and deactivation. Showing it registers the
 * scene as a listener with the application, and deactivating it removes that registration.
 * LoadLevel and UnloadLevel share m_Level and m_Backdrop; a load from a description overwrites
 * both, so a held level needs UnloadLevel first. The waiting overlay has no member of its own: it
 * is a child of the scene, found again by its name.
 */
#include "source/scenes/MazScene.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Message.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/DataManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/SoundManager.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layer.h"
#include "source/dialogs/YesNoDialog.h"
#include "source/game/app/MazApp.h"

MazScene::MazScene() {
    BindLuaClass("MazScene");
    SetSize(2048.0f, 1536.0f);
}

MazScene::~MazScene() {
    m_Level = nullptr;
    m_Backdrop = nullptr;
}

void MazScene::Layout() { KX::Scene::Layout(); }

void MazScene::OnMessage(const KX::Message& message) {
    if (message.type != kBackButtonMessage) return;
    if (KX::Application* application = KX::Application::GetMain()) application->HandleBackButton();
}

bool MazScene::HandleCancel() {
    // The cast gives null when the main application is not a MazApp; the request then counts as
    // handled without a question.
    if (auto* application = dynamic_cast<MazApp*>(KX::Application::GetMain())) application->ShowQuitMessage();
    return true;
}

void MazScene::OnShow() {
    KX::Scene::OnShow();
    if (KX::Application* application = KX::Application::GetMain()) application->AddListener(this);
    // The check is also true when there is no current game level, so the held level then misses
    // its zero step as well as its music update.
    if (m_Level && !IsMusicLeftToACinematic()) {
        m_Level->Tick(0);
        m_Level->UpdateMusic();
    }
    if (const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot()) {
        root->Tick(0);
        root->TickChildren(0, 0);
    }
}

void MazScene::OnDeactivate() {
    KX::Scene::OnDeactivate();
    KX::Application* application = KX::Application::GetMain();
    if (application && application->GetSoundManager()) application->GetSoundManager()->StopLoop(KX::utf8string());
    if (application) application->RemoveListener(this);
    UpdateLevelMusic();
}

void MazScene::ReportMissingNode(const char* name) {
    // insert reports false for a name already in the set, which is never cleared, so a scene logs
    // a missing node once in its lifetime however often it is looked up.
    if (!m_ReportedMissing.insert(name).second) return;
    KX_LOG_ERROR("missing node %s in scene %s", name, GetName().c_str());
}

void MazScene::UnloadLevel() {
    if (m_Level) {
        // This local reference keeps the level alive through its release and after m_Level is
        // cleared.
        const KX::SmartPtr<Level> level(m_Level.Get());
        // Only the current game level is released; if another level has become current meanwhile,
        // that one stays untouched.
        if (GetCurrentLevel() == level.Get()) ReleaseLevel(level);
        level->SetObsolete(true);
        m_Level = nullptr;
    }
    if (m_Backdrop) {
        m_Backdrop->SetObsolete(true);
        m_Backdrop = nullptr;
    }
    RemoveAllDialogs();
}

void MazScene::LoadLevel() {
    KX::Application* application = KX::Application::GetMain();
    KX::LuaState* state = application ? application->GetLuaState().get() : nullptr;
    const KX::LuaVar levelDesc = state ? state->GetGlobals().Get("levelDesc") : KX::LuaVar();
    if (levelDesc.IsTable()) {
        // Must precede the creation below, or it would also drop sections the new level has just
        // asked for.
        UnloadResourceSections();
        m_Backdrop = new KX::Sprite();
        m_Level =
            application->GetObjectFactory()
                ? KX::SmartPtrCast<MazLevel>(application->GetObjectFactory()->CreateObjectFromDescription(levelDesc))
                : nullptr;
    }
    KX::GameNode* components = GetComponents();
    if (!m_Level || !components) return;
    // Each call puts its node in front, so the later one ends up first: components a, b become
    // level, backdrop, a, b.
    if (m_Backdrop) KX::GameNode::PrependChild(components, m_Backdrop.Get());
    KX::GameNode::PrependChild(components, m_Level.Get());
}

void MazScene::UnloadResourceSections() {
    KX::Application* application = KX::Application::GetMain();
    if (application && application->GetResourceManager())
        application->GetResourceManager()->UnloadSectionsExcept(KX::KXVector<KX::utf8string>());
}

// --- waiting ---

KX::Sprite* MazScene::BuildActivityOverlay() {
    KX::Application* application = KX::Application::GetMain();
    const auto& window = application ? application->GetGameWindow() : nullptr;
    // Without a window the scene's own size serves, 2048 by 1536 unless it was changed after
    // construction; the label then sits at 1024, 768.
    const float width = window ? window->GetUnitWidth() : GetWidth();
    const float height = window ? window->GetUnitHeight() : GetHeight();

    KX::SmartPtr<KX::Sprite> overlay(new KX::Sprite());
    overlay->SetName(KX::utf8string(kActivityOverlayName));
    overlay->SetSize(width, height);
    overlay->SetDrawKind(KX::eDrawColor);
    overlay->SetColor(KX::Color::Black);
    // Starts transparent so that the fade in ShowActivityOverlay can bring it up to 0.6.
    overlay->SetAlpha(0.0f);
    AddChild(overlay.Get());

    KX::SmartPtr<KX::Label> label(new KX::Label());
    label->SetFontByName(KX::utf8string("main_font:fonts@100"));
    label->SetLocation(width / 2.0f, height / 2.0f);
    label->SetAnchorKind(KX::AnchorPoint::Center);
    KX::DataManager* data = GetDataManager();
    label->SetText(data ? data->GetText(KX::utf8string("LOADING")) : KX::utf8string("LOADING"));
    label->SetLayerColor(KX::Color::White, 0);
    label->SetLayerColor(KX::Color::Black, 1);
    overlay->AddChild(label.Get());

    const KX::Easing quadratic(KX::EaseQuad, KX::EaseQuad);
    auto blink =
        std::make_shared<KX::ModifierBlink>(0.4f, 1.0f, kActivityBlinkMs, kActivityBlinkMs, 0, 0, -1, false, quadratic);
    // The blink drives the label's alpha and the fade drives the overlay's, so the two do not
    // compete for one value.
    blink->SetClient(label.Get());
    if (GetAnimRoot()) GetAnimRoot()->AddGroup(KX::utf8string())->Also(blink);
    // The local smart pointer lets go here; the scene's child list keeps the overlay alive for the
    // caller.
    return overlay.Get();
}

void MazScene::ShowActivityOverlay(bool show) {
    // Input is switched before the overlay is looked up, so hiding gives it back even when no
    // overlay was ever built.
    SetSelfInputActive(!show);
    SetChildrenInputActive(!show);
    KX::Sprite* overlay = FindChild<KX::Sprite>(KX::utf8string(kActivityOverlayName), true);
    if (!overlay && show) overlay = BuildActivityOverlay();
    if (!overlay) return;
    // A hide arriving 100 ms into the 200 ms show fade would otherwise leave two modifiers pulling
    // the same alpha towards 0.6 and 0.
    if (const std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) tree->RemoveModifiersOf(overlay);
    auto fade =
        std::make_shared<KX::ModifierAlpha>(show ? kActivityOverlayAlpha : 0.0f, kActivityFadeMs, false, KX::Easing());
    fade->SetClient(overlay);
    if (GetAnimRoot()) GetAnimRoot()->AddGroup(KX::utf8string())->AtEnd(fade);
}

void MazScene::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<KX::Scene>(state, "MazScene", "Scene");
    // Minigame scripts report their start; nothing here listens, but the call
    // must not stop the script that makes it.
    KX::LuaClassBinder<MazScene>(state, classTable)
        .Method("createMessageDialog", &YesNoDialog::ShowScriptMessage)
        .Method("sendMiniGameStartedEvent", [](MazScene*, const KX::LuaVar&) {});
}
