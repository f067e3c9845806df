#include "engine/framework/Scene.h"

#include <algorithm>

#include "engine/core/Language.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/Application.h"
#include "engine/framework/MessageSender.h"
#include "engine/framework/SceneManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/io/DataManager.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Layer.h"

namespace KX {

namespace {

// Ends everything below the root and takes it out of its tree. Emptied
// first: a modifier taken out hands its followers to its parent.
void TakeOutOfTree(const std::shared_ptr<ModifierRoot>& root) {
    root->SetDone(true);
    while (!root->GetChildren().IsEmpty()) root->GetChildren()[0]->Remove();
    root->Remove();
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

Scene::Scene(SceneManager* manager)
    : m_AnimRoot(std::make_shared<ModifierRoot>(utf8string())), m_DialogLayer(new Layer()) {
    BindLuaClass("Scene");
    // The root runs only while the scene is active, wherever it is queued.
    m_AnimRoot->SetPaused(true);
    if (manager) {
        m_Manager = manager->GetHandle();
        if (manager->GetAnimRoot()) manager->GetAnimRoot()->AtEnd(m_AnimRoot);
    }
    SetModal(false);
    SetSelfInputActive(false);
    SetChildrenInputActive(false);
    SetSuspended(true);
    SetVisible(false);
}

Scene::~Scene() {
    // Roots are never purged: the scene's own leaves with it.
    if (m_AnimRoot) TakeOutOfTree(m_AnimRoot);
}

SceneManager* Scene::GetManager() const {
    std::shared_ptr<SceneManager*> handle = m_Manager.lock();
    return handle ? *handle : nullptr;
}

DataManager* Scene::GetDataManager() const {
    if (SceneManager* manager = GetManager())
        if (manager->GetDataManager()) return manager->GetDataManager();
    Application* application = Application::GetSenderApplication();
    return application ? application->GetDataManager().get() : nullptr;
}

void Scene::AttachDialogLayer() {
    if (m_DialogLayer && !m_DialogLayer->GetParent()) AddChild(m_DialogLayer.Get());
}

void Scene::SetAnimationPaused(bool paused) {
    if (m_AnimRoot) m_AnimRoot->SetPaused(paused);
}

// ---------------------------------------------------------------------------
// Dialogs

void Scene::AddToDialogs(const SmartPtr<Dialog>& dialog) {
    if (dialog) m_Dialogs.PushBack(dialog);
}

void Scene::ShowDialog(const SmartPtr<Dialog>& dialog) {
    if (!dialog) return;
    if (std::find(m_Dialogs.begin(), m_Dialogs.end(), dialog) == m_Dialogs.end()) m_Dialogs.PushBack(dialog);
    m_DialogLayer->AddChildShared(SmartPtr<GameNode>(dialog.Get()));
    dialog->Show();
}

SmartPtr<Dialog> Scene::OpenDialog(const SmartPtr<Dialog>& dialog) {
    if (!dialog) return SmartPtr<Dialog>();
    ShowDialog(dialog);
    return dialog;
}

void Scene::CloseDialog(const SmartPtr<Dialog>& dialog) {
    if (dialog) dialog->Close();
}

void Scene::RemoveDialog(const SmartPtr<Dialog>& dialog) {
    if (!dialog) return;
    // Held here: the list may hold the last reference.
    const SmartPtr<Dialog> hold(dialog);
    hold->Hide();
    hold->SetObsolete(true);
    auto found = std::find(m_Dialogs.begin(), m_Dialogs.end(), hold);
    if (found != m_Dialogs.end()) m_Dialogs.Erase(found);
}

SmartPtr<Dialog> Scene::CreateDialog(const utf8string& name) {
    DataManager* data = GetDataManager();
    SmartPtr<Dialog> dialog = data ? data->CreateDialog(name) : SmartPtr<Dialog>();
    if (!dialog) return dialog;
    if (dialog->GetName().IsEmpty()) dialog->SetName(name);
    m_Dialogs.PushBack(dialog);
    return dialog;
}

SmartPtr<Dialog> Scene::FindDialog(const utf8string& name) const {
    for (const SmartPtr<Dialog>& dialog : m_Dialogs)
        if (dialog && dialog->GetName() == name) return dialog;
    return SmartPtr<Dialog>();
}

void Scene::RemoveAllDialogs() {
    KXVector<SmartPtr<Dialog>> dialogs;
    dialogs.Swap(m_Dialogs);
    for (const SmartPtr<Dialog>& dialog : dialogs) {
        if (!dialog) continue;
        dialog->Hide();
        dialog->SetObsolete(true);
    }
}

// ---------------------------------------------------------------------------
// Life cycle

void Scene::Setup(const LuaVar& description) {
    Dialog::Setup(description);
    AttachDialogLayer();
    LuaVar table = GetTable();
    if (!description.IsTable() || !table.IsTable()) return;
    for (const char* key : {"onActivate", "onDeactivate"}) {
        const LuaVar hook = description.Get(key);
        if (hook.IsCallable()) table[key] = hook;
    }
}

void Scene::Show() {
    if (m_State == kSceneNew) {
        AttachContent();
        // A scene made without a description has its dialog layer above the content too.
        AttachDialogLayer();
        OnCreate();
        m_State = kSceneHidden;
    }
    if (m_State == kSceneHidden) {
        SetSelfInputActive(false);
        SetChildrenInputActive(false);
        Dialog::Show();
        m_State = kSceneShown;
    }
    const LuaVar& table = GetTable();
    if (table.IsTable() && table.Get("scaleToFillScreen").ToBoolean()) ScaleToFillScreen();
}

void Scene::Activate() {
    Show();
    // Also an active scene stops here: it stays as it is.
    if (m_State != kSceneShown) return;
    SetVisible(true);
    SetSuspended(false);
    SetAnimationPaused(false);
    SetSelfInputActive(true);
    SetChildrenInputActive(true);
    CallHook("onActivate");
    OnActivate();
    m_State = kSceneActive;
}

void Scene::Deactivate() {
    if (m_State != kSceneActive) return;
    SetSelfInputActive(false);
    SetChildrenInputActive(false);
    // The scene's animations run only while it is active.
    SetAnimationPaused(true);
    CallHook("onDeactivate");
    OnDeactivate();
    m_State = kSceneShown;
}

void Scene::Hide() {
    if (m_State == kSceneActive) {
        Deactivate();
    } else if (m_State == kSceneNew || m_State == kSceneHidden) {
        return;
    }
    Application* application = Application::GetSenderApplication();
    if (application && application->GetRenderer()) application->GetRenderer()->PurgeAllImages();
    SetVisible(false);
    SetSuspended(true);
    SetAnimationPaused(true);
    SetSelfInputActive(false);
    SetChildrenInputActive(false);
    Dialog::Hide();
    m_State = kSceneHidden;
}

// ---------------------------------------------------------------------------
// Factory

Scene::SceneFactory::SceneFactory(SceneManager* manager) : m_Manager(manager ? manager->GetHandle() : nullptr) {}

SmartPtr<RefCount> Scene::SceneFactory::Create(const LuaVar& description) {
    SmartPtr<Scene> scene(new Scene(m_Manager ? *m_Manager : nullptr));
    scene->Setup(LuaVar(description));
    scene->Layout();
    return scene;
}

// ---------------------------------------------------------------------------
// Objects from a file

void LoadObjectsFromFile(GameNode* node, const utf8string& file, const utf8string& globalName) {
    LuaState* state = LuaState::GetMain();
    if (!node || !state) return;
    LuaVar globals = state->GetGlobals();
    globals[globalName].AssignNil();
    state->DoFile(file, -1.0f);
    const LuaVar description = globals.Get(globalName);
    const LuaVar objects = description.IsTable() ? description.Get("objects") : LuaVar();
    globals[globalName].AssignNil();

    if (!node->GetFirstChild()) {
        if (node->GetName().IsEmpty())
            node->SetName(file);
        else
            node->SetName(node->GetName() + " (" + file + ")");
    }
    if (!objects.IsTable()) return;
    ObjectFactory* factory = ObjectFactory::GetMain();
    if (!factory) return;
    KXVector<LuaVar> entries;
    for (LuaTableIterator it(objects); !it.AtEnd(); it.Next()) entries.PushBack(it.Value());
    for (const LuaVar& entry : entries) {
        if (!entry.IsTable()) continue;
        SmartPtr<GameNode> child = SmartPtrCast<GameNode>(factory->CreateObjectFromDescription(entry.Get("object")));
        if (child) node->AddChildShared(child);
    }
}

// ---------------------------------------------------------------------------
// Lua

namespace {

// A name looked up in the list, or the dialog behind a Lua object (listed or not).
Dialog* GetDialogLua(Scene* self, const LuaVar& value) {
    if (value.IsString()) return self->FindDialog(value.ToString()).Get();
    Dialog* dialog = nullptr;
    if (value.TryToObject(dialog)) return dialog;
    return nullptr;
}

Dialog* CreateDialogLua(Scene* self, const LuaVar& value) {
    if (value.IsString()) return self->CreateDialog(value.ToString()).Get();
    ObjectFactory* factory = ObjectFactory::GetMain();
    if (!factory || !value.IsTable()) return nullptr;
    // Anything that is not a dialog is released again.
    SmartPtr<Dialog> dialog = SmartPtrCast<Dialog>(factory->CreateObjectFromDescription(value));
    if (!dialog) return nullptr;
    self->AddToDialogs(dialog);
    return dialog.Get();
}

Dialog* OpenDialogLua(Scene* self, const LuaVar& value) {
    Dialog* dialog = GetDialogLua(self, value);
    if (!dialog && value.IsTable() && value.Get("__cpp").IsNil()) dialog = CreateDialogLua(self, value);
    return self->OpenDialog(dialog).Get();
}

}  // namespace

void Scene::RegisterLuaClass(LuaState* state) {
    if (!state) return;
    LuaVar classTable = DefineLuaClass<Dialog>(state, "Scene", "Dialog");
    RegisterLuaMethods(classTable);
}

void Scene::RegisterLuaMethods(LuaVar& classTable) {
    LuaState* state = classTable.GetState();
    if (!state) return;
    LuaClassBinder<Scene> bind(state, classTable);
    bind.Method("createDialog", &CreateDialogLua);
    bind.Method("openDialog", &OpenDialogLua);
    bind.Method("getDialog", &GetDialogLua);
    bind.Method("closeDialog", [](Scene* s, const LuaVar& value) { s->CloseDialog(GetDialogLua(s, value)); });
    bind.Method("removeDialog", [](Scene* s, const LuaVar& value) { s->RemoveDialog(GetDialogLua(s, value)); });
    bind.Method("getDialogLayer", [](Scene* s) { return s->GetDialogLayer(); });
    bind.Method("getLanguage", [](Scene*) { return GetLanguage(); });
    // The same look-up as getDialog; scripts get no value from it.
    bind.Method("hasDialog", [](Scene* s, const LuaVar& value) { (void)GetDialogLua(s, value); });
}

}  // namespace KX
