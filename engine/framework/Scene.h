#pragma once

// KX::Scene: one whole screen of the game (splash, map, a shift, a shop, the
// loading screen). A dialog that the scene manager creates, shows, activates,
// deactivates and hides. It owns the dialogs that appear on its screen, a
// dialog layer that keeps the shown dialogs above its own content, and an
// animation root of its own that runs only while the scene is active. The
// game's scenes derive from it and fill its hooks; scripts reach it through
// the Lua class "Scene" (base "Dialog").

#include <memory>

#include "engine/core/Factory.h"
#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/widgets/Dialog.h"

namespace KX {

class DataManager;
class Layer;
class ModifierRoot;
class SceneManager;

class Scene : public Dialog {
public:
    // The scene's states (the dialog's state member, shared with it).
    enum eSceneState : int { kSceneNew = 0, kSceneHidden = 1, kSceneShown = 2, kSceneActive = 3 };

    // With a manager the animation root runs under the manager's; without one
    // it is queued there when the manager attaches the scene.
    explicit Scene(SceneManager* manager = nullptr);
    ~Scene() override;

    // --- the scene's own virtual operations ---
    // Keeps the dialog in the list (once), puts it into the dialog layer and shows it.
    virtual void ShowDialog(const SmartPtr<Dialog>& dialog);
    virtual SmartPtr<Dialog> OpenDialog(const SmartPtr<Dialog>& dialog);
    // Closes it; it stays in the list.
    virtual void CloseDialog(const SmartPtr<Dialog>& dialog);
    // Hides it, marks it obsolete and drops its first entry from the list.
    virtual void RemoveDialog(const SmartPtr<Dialog>& dialog);
    // The answer to the window's close request: true cancels it.
    virtual bool HandleCancel() { return false; }
    // Once, on the first Show.
    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}

    // --- Dialog ---
    void Show() override;
    void Hide() override;
    void Setup(const LuaVar& description) override;

    // Shown, visible, running and taking input; an active scene stays as it is.
    void Activate();
    void Deactivate();
    // The dialog of that name from the "dialogs" table, kept in the list but
    // not shown; empty when none is made.
    SmartPtr<Dialog> CreateDialog(const utf8string& name);
    // The first dialog of the list with that name.
    SmartPtr<Dialog> FindDialog(const utf8string& name) const;
    bool HasDialog(const utf8string& name) const { return !FindDialog(name).IsNull(); }
    // Every dialog of the list hidden and marked obsolete; the list emptied.
    void RemoveAllDialogs();
    // Appends a dialog made elsewhere (a script's description) to the list.
    void AddToDialogs(const SmartPtr<Dialog>& dialog);

    // --- state ---
    const KXVector<SmartPtr<Dialog>>& GetDialogs() const { return m_Dialogs; }
    Layer* GetDialogLayer() const { return m_DialogLayer.Get(); }
    const std::shared_ptr<ModifierRoot>& GetAnimRoot() const { return m_AnimRoot; }
    bool IsActive() const { return m_State == kSceneActive; }
    // The manager that made or attached the scene (its handle; not owned).
    void SetManager(const std::shared_ptr<SceneManager*>& handle) { m_Manager = handle; }
    SceneManager* GetManager() const;
    // The manager's data manager, else the application's.
    DataManager* GetDataManager() const;

    // --- Lua ---
    class SceneFactory;
    static void RegisterLuaClass(LuaState* state);
    static void RegisterLuaMethods(LuaVar& classTable);

private:
    void AttachDialogLayer();
    void SetAnimationPaused(bool paused);

    KXVector<SmartPtr<Dialog>> m_Dialogs;
    std::shared_ptr<ModifierRoot> m_AnimRoot;
    SmartPtr<Layer> m_DialogLayer;
    std::weak_ptr<SceneManager*> m_Manager;
};

// Registered under "Scene" by the "SceneManager" command: makes scenes whose
// animation roots run under that manager's. It keeps no hold on the manager
// and makes unmanaged scenes once the manager is gone.
class Scene::SceneFactory : public Factory {
public:
    explicit SceneFactory(SceneManager* manager = nullptr);
    void RegisterLuaClass(LuaState* state) override { Scene::RegisterLuaClass(state); }
    SmartPtr<RefCount> Create(const LuaVar& description) override;

private:
    std::shared_ptr<SceneManager*> m_Manager;
};

// Runs a Lua file that defines the global `globalName` as a description with
// an "objects" list, and adds every object made from an entry's "object"
// description as a child of the node. The global is cleared before and after.
void LoadObjectsFromFile(GameNode* node, const utf8string& file, const utf8string& globalName);

}  // namespace KX
