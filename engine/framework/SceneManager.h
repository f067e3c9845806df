#pragma once

// KX::SceneManager: switches the game from one screen to the next. A request
// names the scene; the switch happens on a later frame inside the manager's
// frame task, which runs first in every frame. Before a switch the manager
// asks whether the content bundle of the scene must still be downloaded;
// when it must, it shows the loading scene and asks the player through small
// engine dialogs (no connection, not enough storage, Wi-Fi warning), each
// with one button that runs the check again. It owns the node under which all
// scenes hang, the animation root under which the scenes' own roots run, the
// active scene and the scene being switched to, and it lets the active scene
// answer the window's close request.
//
// Frame by frame, a request for "map" made in frame N: frame N+1 checks the
// bundle ("bundle_map"); frame N+2 makes, attaches and activates the new
// scene and deactivates the old one, which that frame's purge releases. A
// request for "splash" skips the check and switches in frame N+1.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/iMessageListener.h"
#include "engine/framework/iTask.h"
#include "engine/script/LuaVar.h"

namespace KX {

class AnimTree;
class DataManager;
class GameNode;
class LuaState;
class ModifierRoot;
class ObjectFactory;
class Scene;
struct DownloadInfo;

class SceneManager : public iTask, public iMessageListener {
public:
    // The states of the switch.
    enum eState : int {
        kIdle = 0,
        kWaitingForAnswer = 1,  // an engine dialog is open
        kCheckBundle = 2,
        kDownloadStarted = 3,
        kSwitch = 4,
    };

    // What the manager asks of the resource manager and of the machine around
    // a switch. The defaults reach the application's resource manager and the
    // platform; tests put stand-ins here.
    struct Services {
        // Always a record; a size of 0 means nothing must be downloaded.
        std::function<std::shared_ptr<DownloadInfo>(const utf8string& bundle)> getDownloadInfo;
        std::function<void(const std::shared_ptr<DownloadInfo>& info)> startDownload;
        // The resource manager's clean-up after a switch.
        std::function<void()> releaseUnusedSections;
        std::function<bool()> isInternetConnected;
        // Bytes free on the current drive.
        std::function<uint64_t()> getFreeDiskSpace;
    };

    // Nothing is owned but the scenes node and the animation root. The root
    // gets the scenes node as its child, the animation tree the manager's
    // root; with a Lua state the globals scenesNode, getScene, createScene
    // and gotoScene are set. The manager listens to the application's messages.
    SceneManager(const SmartPtr<GameNode>& root, const std::shared_ptr<AnimTree>& animTree, LuaState* state,
                 DataManager* dataManager, ObjectFactory* objectFactory);
    ~SceneManager() override;

    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // --- iTask and iMessageListener ---
    void Update(int elapsedMs) override;
    // Lets the active scene cancel the window's close request (1026).
    void OnMessage(const Message& message) override;

    // --- requests and scenes ---
    // Only stored: the switch follows on a later frame. The later of two
    // requests in one frame wins.
    void GotoScene(const utf8string& name, int param1, int param2);
    const SmartPtr<Scene>& GetActiveScene() const { return m_ActiveScene; }
    const SmartPtr<Scene>& GetPendingScene() const { return m_PendingScene; }
    // The scene becomes the pending one and its name the requested one; the
    // state is left alone.
    void SetNextScene(const SmartPtr<Scene>& scene);
    // Names the scene, hangs it under the scenes node and runs its animation
    // root under the manager's.
    Scene* AttachScene(const utf8string& name, const SmartPtr<Scene>& scene);
    // From the "scenes" table, attached under the registered name (or the name).
    SmartPtr<Scene> CreateScene(const utf8string& name, const utf8string& registeredName);
    // A name, or a description table made with the object factory.
    SmartPtr<Scene> CreateSceneFromDescription(const LuaVar& value);
    // Hides the active scene, then the pending one (at teardown).
    void HideActiveScene();
    // The content bundle a scene belongs to; empty for scenes without one.
    utf8string GetBundleName(const utf8string& sceneName) const;

    // --- state ---
    int GetState() const { return m_State; }
    const utf8string& GetRequestedName() const { return m_RequestedName; }
    // The two parameters of the last request (GotoScene).
    int GetRequestedParam1() const { return m_Param1; }
    int GetRequestedParam2() const { return m_Param2; }
    GameNode* GetScenesNode() const { return m_ScenesNode.Get(); }
    const std::shared_ptr<ModifierRoot>& GetAnimRoot() const { return m_AnimRoot; }
    const SmartPtr<Scene>& GetLoadingScene() const { return m_LoadingScene; }
    DataManager* GetDataManager() const { return m_DataManager; }
    ObjectFactory* GetObjectFactory() const { return m_ObjectFactory; }
    Services& GetServices() { return m_Services; }
    void SetServices(Services services) { m_Services = std::move(services); }
    // Shared with the Lua functions and the scene factory; empty once the
    // manager is gone.
    const std::shared_ptr<SceneManager*>& GetHandle() const { return m_Handle; }

private:
    void PrepareNextScene();
    void SwitchScene();
    void ShowLoadingScene();
    void ShowEngineMessage(const utf8string& name, const utf8string& header, const utf8string& message,
                           const utf8string& buttonText);
    void ShowConnectionError(const utf8string& bundle);
    void ShowStorageError(const utf8string& bundle, uint64_t mebibytes);
    void ShowWifiWarning(const utf8string& bundle, uint64_t mebibytes);
    void OnEngineMessageButton(const utf8string& name);
    // The Lua global scene is the active scene's table; transition is cleared.
    void RunTransition();
    void RegisterLuaFunctions();
    utf8string Text(const char* id) const;
    static Services DefaultServices();

    LuaState* m_LuaState;
    DataManager* m_DataManager;
    std::shared_ptr<DownloadInfo> m_DownloadInfo;
    ObjectFactory* m_ObjectFactory;
    SmartPtr<Scene> m_ActiveScene;
    SmartPtr<Scene> m_PendingScene;
    SmartPtr<GameNode> m_ScenesNode;
    std::shared_ptr<ModifierRoot> m_AnimRoot;
    int m_State = kIdle;
    utf8string m_RequestedName;
    int m_Param1 = 0;
    int m_Param2 = 0;
    SmartPtr<Scene> m_LoadingScene;
    bool m_WifiAccepted = false;
    // The engine dialog could not be made: said once, not every frame.
    bool m_ReportedMissingEngineDialog = false;
    Services m_Services;
    std::shared_ptr<SceneManager*> m_Handle;
};

}  // namespace KX
