#include "source/scenes/MazScene.h"

#include "engine/core/ObjectFactory.h"
#include "engine/framework/Application.h"
#include "engine/widgets/Layer.h"
#include "engine/framework/Message.h"
#include "engine/io/ResourceManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/dialogs/YesNoDialog.h"

MazScene::MazScene() { BindLuaClass("MazScene"); }

MazScene::~MazScene() {
    m_Level = nullptr;
    m_Backdrop = nullptr;
}

// A listener leaves every sender's list when it is destroyed, so only
// hiding needs to take it out.
void MazScene::Show() {
    KX::Scene::Show();
    if (KX::Application* application = KX::Application::GetMain()) application->AddListener(this);
}

void MazScene::Hide() {
    if (KX::Application* application = KX::Application::GetMain()) application->RemoveListener(this);
    KX::Scene::Hide();
}

void MazScene::Layout() { KX::Scene::Layout(); }

void MazScene::OnMessage(const KX::Message& message) {
    if (message.type != kBackButtonMessage) return;
    if (KX::Application* application = KX::Application::GetMain()) application->HandleBackButton();
}

void MazScene::UnloadLevel() {
    if (m_Level) {
        const KX::SmartPtr<Level> level(m_Level.Get());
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
        UnloadResourceSections();
        m_Backdrop = new KX::Sprite();
        m_Level = application->GetObjectFactory()
                      ? KX::SmartPtrCast<MazLevel>(application->GetObjectFactory()->CreateObjectFromDescription(levelDesc))
                      : nullptr;
    }
    KX::GameNode* components = GetComponents();
    if (!m_Level || !components) return;
    if (m_Backdrop) KX::GameNode::PrependChild(components, m_Backdrop.Get());
    KX::GameNode::PrependChild(components, m_Level.Get());
}

void MazScene::UnloadResourceSections() {
    KX::Application* application = KX::Application::GetMain();
    if (application && application->GetResourceManager())
        application->GetResourceManager()->UnloadSectionsExcept(KX::KXVector<KX::utf8string>());
}

void MazScene::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<KX::Scene>(state, "MazScene", "Scene");
    KX::LuaClassBinder<MazScene>(state, classTable).Method("createMessageDialog", &YesNoDialog::ShowScriptMessage);
}
