/*
 * Builds a small running engine around the scenes under test and records which hooks and services
 * were used. A description of class CountingScene goes through its factory, which makes a scene
 * tied to the world's manager and sets its answer to a close request. A test then calls the scene
 * or manager directly, or steps with Frame, and reads the counters. The services answer from plain
 * fields when called, so a test can change them between steps. The constructor sets global
 * pointers to the world's own objects and the destructor clears them, so only one world may exist
 * at a time.
 */
#pragma once
// What the scene and scene-manager tests share: a Lua state with the engine
// scripts, an object factory that knows the node, sprite, dialog and scene
// classes (and the widgets the engine's question dialog is made of), the
// content tables, a global animation tree, a tree root, a message sender as
// the application's, the scene manager, and frames that run the manager's
// task first and the purge task last, as the application orders them.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/GameNode.h"
#include "engine/framework/MessageSender.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/TaskManager.h"
#include "engine/framework/TaskPurge.h"
#include "engine/io/DataManager.h"
#include "engine/io/DownloadInfo.h"
#include "engine/script/LuaState.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/Layer.h"
#include "engine/widgets/Sprite.h"
#include "tests/support/ScriptTestState.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"

namespace KXTest {

// A scene that counts its hooks and answers the close request as told.
class CountingScene : public KX::Scene {
public:
    explicit CountingScene(KX::SceneManager* manager = nullptr) : KX::Scene(manager) {}
    ~CountingScene() override {
        // The flag belongs to the test and must outlive the scene. Left null, the destruction goes
        // unrecorded.
        if (destroyed) *destroyed = true;
    }

    bool HandleCancel() override {
        // Counted before answering, so cancels also grows when the answer is false.
        ++cancels;
        return cancelsClose;
    }
    void OnCreate() override { ++creates; }
    void OnActivate() override { ++activates; }
    void OnDeactivate() override { ++deactivates; }

    bool cancelsClose = false;
    int cancels = 0;
    int creates = 0;
    int activates = 0;
    int deactivates = 0;
    bool* destroyed = nullptr;
};

// Makes CountingScenes for a manager; "cancelsClose" in the description sets the answer.
class CountingSceneFactory : public KX::Factory {
public:
    explicit CountingSceneFactory(KX::SceneManager* manager) : m_Manager(manager) {}
    void RegisterLuaClass(KX::LuaState* state) override { KX::Scene::RegisterLuaClass(state); }
    KX::SmartPtr<KX::RefCount> Create(const KX::LuaVar& description) override {
        KX::SmartPtr<CountingScene> scene(new CountingScene(m_Manager));
        scene->Setup(KX::LuaVar(description));
        bool cancels = false;
        // Written only if the description holds the key: "stubborn" gets true, while "splash"
        // keeps the default false.
        if (description.TryGetBool("cancelsClose", cancels)) scene->cancelsClose = cancels;
        scene->Layout();
        return scene;
    }

private:
    // Not owned. The factory stays registered after the world drops its manager, so no scene may
    // be created through it from then on.
    KX::SceneManager* m_Manager;
};

class SceneWorld {
public:
    SceneWorld() : factory(script.State()), data(&factory, script.State()) {
        KX::LuaState* state = script.State();
        KX::ObjectFactory::SetMain(&factory);
        KX::MessageSender::SetApplicationSender(&sender);
        factory.RegisterFactory("GameNode", std::make_shared<KX::GameNode::GameNodeFactory>());
        factory.RegisterFactory("Sprite", std::make_shared<KX::Sprite::SpriteFactory>());
        factory.RegisterFactory("Layer", std::make_shared<KX::Layer::LayerFactory>());
        factory.RegisterFactory("BorderSprite", std::make_shared<KX::BorderSprite::BorderSpriteFactory>());
        factory.RegisterFactory("Dialog", std::make_shared<KX::Dialog::DialogFactory>());
        factory.RegisterFactory("Label", std::make_shared<KX::Label::LabelFactory>());
        factory.RegisterFactory("Button", std::make_shared<KX::Button::ButtonFactory>());
        tree = std::make_shared<KX::AnimTree>(state);
        KX::AnimTree::SetGlobal(tree);
        root = KX::SmartPtr<KX::GameNode>(new KX::GameNode("root"));
        manager = std::make_shared<KX::SceneManager>(root, tree, state, &data, &factory);
        // The two scene factories are registered last because they store the manager's address,
        // and the manager in turn needs the tree and root made above.
        factory.RegisterFactory("Scene", std::make_shared<KX::Scene::SceneFactory>(manager.get()));
        factory.RegisterFactory("CountingScene", std::make_shared<CountingSceneFactory>(manager.get()));

        // Nothing is ever downloaded, the machine is online with room to spare.
        KX::SceneManager::Services& services = manager->GetServices();
        // Each request gets a fresh info with the bundleSize of that moment, and the names are
        // kept in the order asked, repeats included.
        services.getDownloadInfo = [this](const KX::utf8string& bundle) {
            askedBundles.push_back(bundle.c_str());
            auto info = std::make_shared<KX::DownloadInfo>();
            info->size = bundleSize;
            return info;
        };
        // Only counts. The info is left untouched, so a test that needs progress has to change it
        // itself.
        services.startDownload = [this](const std::shared_ptr<KX::DownloadInfo>&) { ++downloadsStarted; };
        services.releaseUnusedSections = [this] { ++cleanUps; };
        services.isInternetConnected = [this] { return online; };
        services.getFreeDiskSpace = [this] { return freeSpace; };

        // With the purge behind the manager, a node that the manager marks obsolete can be removed
        // within the same frame.
        tasks.AddTask(manager);
        tasks.AddTask(std::make_shared<KX::TaskPurge>(root, tree, nullptr));

        // The entries cover the odd cases too: "notAScene" makes a Sprite, "game" a scene without
        // counters, and "plain" has no name of its own. The %g places in the texts take numbers,
        // two for storage and one for Wi-Fi.
        Run(R"(
            scenes = {
                splash = { class = "CountingScene" },
                map = { class = "CountingScene" },
                game = { class = "Scene" },
                stubborn = { class = "CountingScene", cancelsClose = true },
                notAScene = { class = "Sprite" },
                loading = { class = "Scene", components = {
                    { class = "Sprite", name = "barFilled", width = 200, height = 20 } } },
            }
            dialogs = {
                plain = { class = "Dialog", width = 100, height = 50 },
                named = { class = "Dialog", name = "ownName" },
                engine_error = { class = "Dialog", width = 400, height = 300, components = {
                    { class = "Label", name = "header" },
                    { class = "Label", name = "message" },
                    { class = "Button", name = "button_ok", width = 120, height = 40,
                      label = { class = "Label" } } } },
            }
            texts = {
                DOWNLOAD_START_ERROR_CONNECTION_HEADER = "Offline",
                DOWNLOAD_START_ERROR_CONNECTION = "No connection to the internet.",
                DOWNLOAD_START_ERROR_STORAGE_HEADER = "Storage",
                DOWNLOAD_START_ERROR_STORAGE = "%g MB needed, %g MB!",
                DOWNLOAD_START_WARNING_WIFI_HEADER = "Wi-Fi",
                DOWNLOAD_START_WARNING_WIFI = "Download %g MB?",
                DOWNLOAD_RETRY = "Retry",
                DOWNLOAD_PROCEED = "Proceed",
            }
        )");
    }

    ~SceneWorld() {
        // The task list shares ownership of the manager, so it must let go first, or the reset
        // below would not destroy it. The manager goes before the root and tree it was built on.
        tasks.RemoveTask(manager.get());
        manager.reset();
        root = nullptr;
        KX::AnimTree::SetGlobal(nullptr);
        if (tree) tree->SetDone(true);
        tree.reset();
        // The sender and factory are members, destroyed right after this body. Clearing the global
        // pointers keeps them from dangling into the next test.
        KX::MessageSender::SetApplicationSender(nullptr);
        KX::ObjectFactory::SetMain(nullptr);
    }

    KX::LuaVar Run(const std::string& code) { return script.Run(code); }

    // One frame: the manager's task first, the purge last.
    void Frame() { tasks.TickTasks(16); }

    // Null when no scene is active, and also when the active one is not a CountingScene, such as
    // "game". The pointer is borrowed from the manager.
    CountingScene* Active() const { return dynamic_cast<CountingScene*>(manager->GetActiveScene().Get()); }

    // The active scene's engine dialog of that name.
    KX::Dialog* Question(const char* name) const {
        const KX::SmartPtr<KX::Scene>& scene = manager->GetActiveScene();
        // The returned pointer holds no reference, so it is good only while the scene keeps the
        // dialog listed.
        return scene ? scene->FindDialog(name).Get() : nullptr;
    }

    // Members are built in this order and destroyed in reverse. The script comes first because the
    // factory and data take its Lua state, and so it also outlasts them.
    KX::Test::ScriptTestState script;
    KX::ObjectFactory factory;
    KX::DataManager data;
    KX::MessageSender sender;
    std::shared_ptr<KX::AnimTree> tree;
    KX::SmartPtr<KX::GameNode> root;
    std::shared_ptr<KX::SceneManager> manager;
    KX::TaskManager tasks;

    std::vector<std::string> askedBundles;
    int64_t bundleSize = 0;
    bool online = true;
    // The value is 1,099,511,627,776. The 1 is widened before the shift, since shifting a 32-bit
    // int by 40 is undefined.
    uint64_t freeSpace = uint64_t(1) << 40;
    int downloadsStarted = 0;
    int cleanUps = 0;
};

}  // namespace KXTest
