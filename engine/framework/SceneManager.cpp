#include "engine/framework/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/CancelMessage.h"
#include "engine/framework/GameNode.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageSender.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/Scene.h"
#include "engine/io/DataManager.h"
#include "engine/io/DownloadInfo.h"
#include "engine/io/ResourceManager.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/platform/DiskSpace.h"
#include "engine/platform/Internet.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"

namespace KX {

namespace {

ResourceManager* CurrentResourceManager() {
    Application* application = Application::GetSenderApplication();
    return application ? application->GetResourceManager().get() : nullptr;
}

// The scenes whose content comes in a bundle of its own ("game" is built
// from the request's two numbers).
struct BundleRow {
    const char* scene;
    const char* bundle;
};
const BundleRow kBundles[] = {
    {"map", "bundle_map"},
    {"trophy", "bundle_trophy"},
    {"splash", "bundle_splash"},
    {"metagame", "bundle_metagame"},
};

// The engine dialog's questions: its name and its texts by id.
struct Question {
    const char* dialog;
    const char* header;
    const char* message;
    const char* button;
};
const Question kConnectionError = {"no_connection", "DOWNLOAD_START_ERROR_CONNECTION_HEADER",
                                   "DOWNLOAD_START_ERROR_CONNECTION", "DOWNLOAD_RETRY"};
const Question kStorageError = {"storage_space", "DOWNLOAD_START_ERROR_STORAGE_HEADER", "DOWNLOAD_START_ERROR_STORAGE",
                                "DOWNLOAD_RETRY"};
const Question kWifiWarning = {"wifi_warning", "DOWNLOAD_START_WARNING_WIFI_HEADER", "DOWNLOAD_START_WARNING_WIFI",
                               "DOWNLOAD_PROCEED"};

constexpr const char* kEngineDialog = "engine_error";
constexpr const char* kLoadingScene = "loading";

}  // namespace

// ---------------------------------------------------------------------------
// Construction

SceneManager::Services SceneManager::DefaultServices() {
    Services services;
    services.getDownloadInfo = [](const utf8string& bundle) {
        ResourceManager* resources = CurrentResourceManager();
        return resources ? resources->GetDownloadInfo(bundle) : std::make_shared<DownloadInfo>();
    };
    services.startDownload = [](const std::shared_ptr<DownloadInfo>& info) {
        if (ResourceManager* resources = CurrentResourceManager()) resources->NewDownloadId(info);
    };
    services.releaseUnusedSections = [] {
        if (ResourceManager* resources = CurrentResourceManager()) resources->TrimMemory();
    };
    services.isInternetConnected = [] { return IsInternetConnected(); };
    services.getFreeDiskSpace = [] { return GetFreeDiskSpace(utf8string()); };
    return services;
}

SceneManager::SceneManager(const SmartPtr<GameNode>& root, const std::shared_ptr<AnimTree>& animTree, LuaState* state,
                           DataManager* dataManager, ObjectFactory* objectFactory)
    : iTask("SceneManager"),
      m_LuaState(state),
      m_DataManager(dataManager),
      m_ObjectFactory(objectFactory),
      m_ScenesNode(new GameNode()),
      m_AnimRoot(std::make_shared<ModifierRoot>("Scene Manager")),
      m_Services(DefaultServices()),
      m_Handle(std::make_shared<SceneManager*>(this)) {
    if (animTree) animTree->AtEnd(m_AnimRoot);
    if (root) root->AddChildShared(m_ScenesNode);
    if (m_LuaState) RegisterLuaFunctions();
    if (MessageSender* sender = MessageSender::GetApplicationSender()) sender->AddListener(this);
}

SceneManager::~SceneManager() {
    // The Lua functions and the scene factory outlive the manager: they find it gone.
    *m_Handle = nullptr;
    if (m_ScenesNode) m_ScenesNode->SetObsolete(true);
    if (m_AnimRoot) {
        // The scenes' roots leave with it; scenes that outlive the manager
        // keep theirs, out of any tree. Taken out first: a modifier taken out
        // hands its followers to its parent.
        m_AnimRoot->SetDone(true);
        while (!m_AnimRoot->GetChildren().IsEmpty()) m_AnimRoot->GetChildren()[0]->Remove();
        m_AnimRoot->Remove();
    }
    m_LoadingScene = nullptr;
    m_PendingScene = nullptr;
    m_ActiveScene = nullptr;
    m_ScenesNode = nullptr;
}

// ---------------------------------------------------------------------------
// Requests and scenes

void SceneManager::GotoScene(const utf8string& name, int param1, int param2) {
    m_RequestedName = name;
    m_Param1 = param1;
    m_Param2 = param2;
    // A new request is asked about afresh: the record of an earlier one
    // describes another bundle.
    m_DownloadInfo.reset();
    m_State = name == "splash" ? kSwitch : kCheckBundle;
}

void SceneManager::SetNextScene(const SmartPtr<Scene>& scene) {
    m_PendingScene = scene;
    m_RequestedName = scene ? scene->GetName() : utf8string();
}

Scene* SceneManager::AttachScene(const utf8string& name, const SmartPtr<Scene>& scene) {
    if (!scene) return nullptr;
    if (scene->GetName() != name) scene->SetName(name);
    m_ScenesNode->AddChildShared(SmartPtr<GameNode>(scene.Get()));
    scene->SetManager(m_Handle);
    // Queueing a root that is already here moves it; it never runs twice.
    if (scene->GetAnimRoot() && m_AnimRoot) m_AnimRoot->AtEnd(scene->GetAnimRoot());
    return scene.Get();
}

SmartPtr<Scene> SceneManager::CreateScene(const utf8string& name, const utf8string& registeredName) {
    SmartPtr<Scene> scene = m_DataManager ? m_DataManager->CreateScene(name) : SmartPtr<Scene>();
    if (scene) AttachScene(registeredName.IsEmpty() ? name : registeredName, scene);
    return scene;
}

SmartPtr<Scene> SceneManager::CreateSceneFromDescription(const LuaVar& value) {
    if (value.IsString()) {
        const utf8string name = value.ToString();
        return CreateScene(name, name);
    }
    if (!m_ObjectFactory || !value.IsTable()) return SmartPtr<Scene>();
    SmartPtr<Scene> scene = SmartPtrCast<Scene>(m_ObjectFactory->CreateObjectFromDescription(value));
    if (scene) AttachScene(scene->GetName(), scene);
    return scene;
}

void SceneManager::HideActiveScene() {
    // Held: hiding runs scripts that may request other scenes.
    const SmartPtr<Scene> active = m_ActiveScene;
    const SmartPtr<Scene> pending = m_PendingScene;
    if (active) active->Hide();
    if (pending) pending->Hide();
}

utf8string SceneManager::GetBundleName(const utf8string& sceneName) const {
    if (sceneName == "game") return utf8string("bundle_room") + IntToString(m_Param1) + "_" + IntToString(m_Param2);
    for (const BundleRow& row : kBundles)
        if (sceneName == row.scene) return utf8string(row.bundle);
    return utf8string();
}

// ---------------------------------------------------------------------------
// The frame step

void SceneManager::Update(int) {
    switch (m_State) {
        case kCheckBundle: PrepareNextScene(); break;
        // The switch follows one frame after a download was started.
        case kDownloadStarted: m_State = kSwitch; break;
        case kSwitch: SwitchScene(); break;
        default: break;
    }
}

void SceneManager::PrepareNextScene() {
    const utf8string bundle = GetBundleName(m_RequestedName);
    if (!m_DownloadInfo && m_Services.getDownloadInfo) m_DownloadInfo = m_Services.getDownloadInfo(bundle);
    const int64_t size = m_DownloadInfo ? m_DownloadInfo->size : 0;
    if (size <= 0) {
        m_State = kSwitch;
        m_DownloadInfo.reset();
        return;
    }
    ShowLoadingScene();
    const uint64_t mebibytes = static_cast<uint64_t>(size) >> 20;
    if (m_Services.isInternetConnected && !m_Services.isInternetConnected()) {
        ShowConnectionError(bundle);
    } else if (m_WifiAccepted) {
        m_WifiAccepted = false;
        const uint64_t free = m_Services.getFreeDiskSpace ? m_Services.getFreeDiskSpace() : 0;
        if (free > static_cast<uint64_t>(size)) {
            if (m_Services.startDownload) m_Services.startDownload(m_DownloadInfo);
            m_State = kDownloadStarted;
        } else {
            ShowStorageError(bundle, mebibytes);
        }
    } else {
        ShowWifiWarning(bundle, mebibytes);
    }
}

void SceneManager::SwitchScene() {
    // A fresh scene for every switch: an earlier one of the same name is not reused.
    SmartPtr<Scene> scene = m_DataManager ? m_DataManager->CreateScene(m_RequestedName) : SmartPtr<Scene>();
    m_DownloadInfo.reset();
    if (!scene) {
        // A request the "scenes" table cannot make: the screen stays as it is.
        KX_LOG_ERROR("scene '%s' not found", m_RequestedName.c_str());
        m_State = kIdle;
        return;
    }
    if (m_LoadingScene) {
        m_LoadingScene->SetObsolete(true);
        m_LoadingScene = nullptr;
    }
    AttachScene(m_RequestedName, scene);
    SetNextScene(scene);
    if (m_ActiveScene) {
        // Released by this frame's purge.
        m_ActiveScene->Deactivate();
        m_ActiveScene->SetObsolete(true);
    }
    m_ActiveScene = m_PendingScene;
    RunTransition();
    if (m_Services.releaseUnusedSections) m_Services.releaseUnusedSections();
    const SmartPtr<Scene> active = m_ActiveScene;
    m_State = kIdle;
    active->Activate();
}

void SceneManager::RunTransition() {
    if (!m_LuaState) return;
    LuaVar globals = m_LuaState->GetGlobals();
    if (m_ActiveScene)
        globals["scene"] = m_ActiveScene->GetTable();
    else
        globals["scene"].AssignNil();
    globals["transition"].AssignNil();
}

// ---------------------------------------------------------------------------
// The loading scene and the engine's questions

void SceneManager::ShowLoadingScene() {
    m_LoadingScene = m_DataManager ? m_DataManager->CreateScene(kLoadingScene) : SmartPtr<Scene>();
    if (!m_LoadingScene) {
        // The question then appears on the scene that is there.
        KX_LOG_ERROR("scene '%s' not found", kLoadingScene);
        return;
    }
    // The progress bar starts empty.
    if (Sprite* bar = m_LoadingScene->FindChild<Sprite>("barFilled", true))
        bar->SetClipRect(Rectf(0.0f, 0.0f, 0.0f, 0.0f));
    if (m_ActiveScene) {
        m_ActiveScene->Deactivate();
        m_ActiveScene->SetObsolete(true);
    }
    m_ActiveScene = m_LoadingScene;
    AttachScene("LoadingScene", m_ActiveScene);
    RunTransition();
    const SmartPtr<Scene> active = m_ActiveScene;
    active->Activate();
}

utf8string SceneManager::Text(const char* id) const {
    return m_DataManager ? m_DataManager->GetText(utf8string(id)) : utf8string();
}

void SceneManager::ShowEngineMessage(const utf8string& name, const utf8string& header, const utf8string& message,
                                     const utf8string& buttonText) {
    const SmartPtr<Scene> scene = m_ActiveScene;
    SmartPtr<Dialog> dialog = scene ? scene->CreateDialog(kEngineDialog) : SmartPtr<Dialog>();
    if (!dialog) {
        // The check runs again next frame; say so once, not every frame.
        if (!m_ReportedMissingEngineDialog) KX_LOG_ERROR("dialog '%s' not found for '%s'", kEngineDialog, name.c_str());
        m_ReportedMissingEngineDialog = true;
        return;
    }
    dialog->SetModal(true);
    dialog->SetName(name);
    dialog->SetAnchorKind(AnchorPoint::Center);
    if (Label* label = dialog->FindChild<Label>("header", true)) label->SetText(header);
    if (Label* label = dialog->FindChild<Label>("message", true)) label->SetText(message);
    if (Button* button = dialog->FindChild<Button>("button_ok", true)) {
        button->SetCaption(buttonText);
        std::weak_ptr<SceneManager*> handle = m_Handle;
        button->GetClickHandler().BindFunction([handle, name]() {
            std::shared_ptr<SceneManager*> manager = handle.lock();
            if (manager && *manager) (*manager)->OnEngineMessageButton(name);
        });
    }
    scene->ShowDialog(dialog);
    m_State = kWaitingForAnswer;
}

void SceneManager::ShowConnectionError(const utf8string&) {
    const Question& q = kConnectionError;
    ShowEngineMessage(q.dialog, Text(q.header), Text(q.message), Text(q.button));
}

void SceneManager::ShowStorageError(const utf8string&, uint64_t mebibytes) {
    const Question& q = kStorageError;
    utf8string message = Text(q.message);
    message.Replace("%g", UInt64ToString(mebibytes), true);
    ShowEngineMessage(q.dialog, Text(q.header), message, Text(q.button));
}

void SceneManager::ShowWifiWarning(const utf8string&, uint64_t mebibytes) {
    const Question& q = kWifiWarning;
    utf8string message = Text(q.message);
    message.Replace("%g", UInt64ToString(mebibytes), true);
    ShowEngineMessage(q.dialog, Text(q.header), message, Text(q.button));
}

void SceneManager::OnEngineMessageButton(const utf8string& name) {
    if (const SmartPtr<Scene> scene = m_ActiveScene) scene->RemoveDialog(scene->FindDialog(name));
    if (name == kWifiWarning.dialog) m_WifiAccepted = true;
    m_State = kCheckBundle;
}

// ---------------------------------------------------------------------------
// Messages

void SceneManager::OnMessage(const Message& message) {
    if (message.type != eMsgCloseRequest) return;
    const SmartPtr<Scene> scene = m_ActiveScene;
    if (!scene || !scene->HandleCancel()) return;
    if (std::shared_ptr<CancelMessage> request = message.GetData<CancelMessage>()) request->cancelled = true;
}

// ---------------------------------------------------------------------------
// Lua

void SceneManager::RegisterLuaFunctions() {
    LuaVar globals = m_LuaState->GetGlobals();
    globals["scenesNode"] = m_ScenesNode->GetTable();
    std::weak_ptr<SceneManager*> handle = m_Handle;
    auto lock = [handle]() -> SceneManager* {
        std::shared_ptr<SceneManager*> manager = handle.lock();
        return manager ? *manager : nullptr;
    };
    // Scripts find scenes through scenesNode and the global scene; this
    // answers nil whatever it is asked.
    globals["getScene"].BindFunction([](const LuaVar&) -> Scene* { return nullptr; });
    globals["createScene"].BindFunction([lock](const LuaVar& value) -> Scene* {
        SceneManager* manager = lock();
        // The scenes node holds the scene made.
        return manager ? manager->CreateSceneFromDescription(value).Get() : nullptr;
    });
    globals["gotoScene"].BindFunction([lock](const LuaVar& value) {
        SceneManager* manager = lock();
        if (!manager) return;
        if (value.IsString()) {
            manager->GotoScene(value.ToString(), 0, 0);
            return;
        }
        Scene* scene = nullptr;
        if (value.TryToObject(scene) && scene) manager->SetNextScene(scene);
    });
}

}  // namespace KX
