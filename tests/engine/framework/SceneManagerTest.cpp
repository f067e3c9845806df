// The scene manager: requests switched frame by frame, bundle names, scenes
// that cannot be made, the download check with the loading scene and the
// engine's questions, the close request answered by the active scene, and
// the Lua functions.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/framework/Application.h"
#include "engine/framework/GameTree.h"
#include "engine/framework/GameWindowGLFW.h"
#include "engine/modifiers/ModifierRoot.h"
#include "tests/engine/framework/ApplicationTestSupport.h"
#include "tests/engine/framework/GameWindowTestSupport.h"
#include "tests/engine/framework/SceneTestSupport.h"
#include "tests/engine/modifiers/RecordingModifier.h"

namespace {

using KX::SmartPtr;
using KXTest::CountingScene;
using KXTest::SceneWorld;

// The world with "splash" on screen.
void StartOnSplash(SceneWorld& world) {
    // One frame is enough for this scene, because it skips the bundle check that other requests go
    // through.
    world.manager->GotoScene("splash", 0, 0);
    world.Frame();
    // A fatal assertion in a helper leaves the helper alone; the calling test carries on.
    ASSERT_NE(world.Active(), nullptr);
    ASSERT_EQ(world.Active()->GetName(), "splash");
}

TEST(SceneManagerTest, ARequestIsSwitchedTwoFramesLaterAndTheOldSceneGoesWithThatFramesPurge) {
    SceneWorld world;
    // "splash" skips the bundle check: it is on screen after one frame.
    world.manager->GotoScene("splash", 0, 0);
    world.Frame();
    CountingScene* splash = world.Active();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(world.askedBundles.empty());
    bool splashGone = false;
    // The scene reports its destruction through this flag, so the test can learn of it without
    // touching the freed object.
    splash->destroyed = &splashGone;
    EXPECT_EQ(splash->GetParent(), world.manager->GetScenesNode());
    EXPECT_EQ(world.manager->GetScenesNode()->GetParent(), world.root.Get());

    // Frame N: the request; N+1: the bundle check; N+2: the switch.
    world.Run("gotoScene('map')");
    // The request just sets the state. Nothing is looked up or switched until the next frame.
    EXPECT_EQ(world.manager->GetState(), KX::SceneManager::kCheckBundle);
    world.Frame();
    EXPECT_EQ(world.askedBundles, std::vector<std::string>{"bundle_map"});
    EXPECT_EQ(world.Active(), splash);
    EXPECT_EQ(world.manager->GetState(), KX::SceneManager::kSwitch);

    world.Frame();
    CountingScene* map = world.Active();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetName(), "map");
    EXPECT_EQ(map->GetParent(), world.manager->GetScenesNode());
    EXPECT_EQ(map->activates, 1);
    EXPECT_TRUE(map->IsActive());
    // The pending scene is not cleared by the switch: it stays the same object as the active one.
    EXPECT_EQ(world.manager->GetPendingScene().Get(), map);
    EXPECT_TRUE(splashGone) << "released by the purge of the switching frame";
    EXPECT_EQ(world.manager->GetState(), KX::SceneManager::kIdle);
    // One clean-up for each switch so far, first to "splash" and then to "map".
    EXPECT_EQ(world.cleanUps, 2);
    EXPECT_TRUE(world.Run("return scene == scenesNode:getChild('map') and transition == nil").ToBoolean());

    // A fresh scene for every switch, also to the same name.
    world.Run("gotoScene('map')");
    world.Frame();
    world.Frame();
    EXPECT_NE(world.Active(), map);
    EXPECT_EQ(world.Active()->GetName(), "map");
}

TEST(SceneManagerTest, BundlesAreNamedByTheScene) {
    struct Case {
        const char* scene;
        int param1, param2;
        const char* bundle;
    };
    // "game" builds its bundle name from both parameters, so 3 and 2 give bundle_room3_2. The
    // others with a bundle put bundle_ before the scene's name.
    const Case cases[] = {
        {"game", 3, 2, "bundle_room3_2"},      {"map", 0, 0, "bundle_map"},       {"trophy", 0, 0, "bundle_trophy"},
        {"metagame", 0, 0, "bundle_metagame"}, {"splash", 0, 0, "bundle_splash"}, {"shop", 0, 0, ""},
    };
    SceneWorld world;
    for (const Case& c : cases) {
        // The request has to come first: GetBundleName is given the name alone and takes the
        // parameters from the latest request.
        world.manager->GotoScene(c.scene, c.param1, c.param2);
        EXPECT_EQ(world.manager->GetBundleName(c.scene), c.bundle) << c.scene;
    }
    // The check itself asks about the bundle: the last request of a frame wins.
    world.manager->GotoScene("map", 0, 0);
    world.manager->GotoScene("game", 3, 2);
    world.Frame();
    // One entry shows that the overwritten request for "map" was dropped without being checked.
    EXPECT_EQ(world.askedBundles, std::vector<std::string>{"bundle_room3_2"});
    world.Frame();
    ASSERT_NE(world.manager->GetActiveScene(), nullptr);
    EXPECT_EQ(world.manager->GetActiveScene()->GetName(), "game");
}

TEST(SceneManagerTest, ASceneThatCannotBeMadeIsLoggedAndTheCurrentOneStays) {
    SceneWorld world;
    StartOnSplash(world);
    CountingScene* splash = world.Active();
    for (const char* name : {"nope", "notAScene"}) {
        KX::test::LogCapture log;
        world.Run(std::string("gotoScene('") + name + "')");
        world.Frame();
        world.Frame();
        EXPECT_TRUE(log.Contains(std::string("scene '") + name + "' not found")) << log.Text();
        EXPECT_EQ(world.Active(), splash);
        EXPECT_TRUE(splash->IsActive());
        EXPECT_FALSE(splash->IsObsolete());
        // Back at idle, the failed request is finished and is not tried again on later frames.
        EXPECT_EQ(world.manager->GetState(), KX::SceneManager::kIdle);
    }
}

TEST(SceneManagerTest, OnlyTheActiveScenesAnimationsRun) {
    SceneWorld world;
    StartOnSplash(world);
    KXTest::Log log;
    // Both scenes hang under the same node and both get a modifier, so being active is the one
    // thing that decides which is ticked.
    world.Active()->GetAnimRoot()->AtEnd(std::make_shared<KXTest::RecordingModifier>(log, "splash", -1));
    // A scene made by a script is attached but not active.
    world.Run("made = createScene('map')");
    auto* made = dynamic_cast<CountingScene*>(world.manager->GetScenesNode()->FindChild("map", false));
    ASSERT_NE(made, nullptr);
    made->GetAnimRoot()->AtEnd(std::make_shared<KXTest::RecordingModifier>(log, "made", -1));

    world.tree->Advance(10);
    EXPECT_EQ(log, KXTest::Log{"splash:1:10"});
}

TEST(SceneManagerTest, GotoSceneWithASceneObjectOnlyMakesItPending) {
    SceneWorld world;
    StartOnSplash(world);
    world.Run("pendingOne = createScene({ class = 'CountingScene', name = 'map' })");
    world.Run("gotoScene(pendingOne)");
    // Passing an object starts no bundle check, so the state machine stays idle and the frames
    // below leave "splash" on screen.
    EXPECT_EQ(world.manager->GetState(), KX::SceneManager::kIdle);
    ASSERT_NE(world.manager->GetPendingScene(), nullptr);
    EXPECT_EQ(world.manager->GetPendingScene()->GetName(), "map");
    world.Frame();
    world.Frame();
    EXPECT_EQ(world.Active()->GetName(), "splash") << "no request, no switch";

    // A later request for that name goes to a new scene made under it.
    world.Run("gotoScene('map')");
    world.Frame();
    world.Frame();
    EXPECT_EQ(world.Active()->GetName(), "map");
    // Both scenes are named "map", so their tables are compared to tell them apart.
    EXPECT_NE(world.Active()->GetTable(), world.Run("return pendingOne"));
}

TEST(SceneManagerTest, TheLuaFunctions) {
    SceneWorld world;
    EXPECT_EQ(world.Run("return scenesNode").ToLuaObject(),
              static_cast<KX::LuaObject*>(world.manager->GetScenesNode()));
    // Nothing has been switched to yet, so the lookup by name and the one for the active scene
    // both give nil.
    EXPECT_TRUE(world.Run("return getScene('splash') == nil and getScene() == nil").ToBoolean());
    // An unknown name and a class that is no scene both end in nil, not in a script error.
    EXPECT_TRUE(
        world.Run("return createScene('nope') == nil and createScene({ class = 'Sprite' }) == nil").ToBoolean());
    // A scene made by a script is attached to the scenes node right away, without a switch.
    EXPECT_TRUE(
        world.Run("local s = createScene('map'); return s ~= nil and scenesNode:getChild('map') == s").ToBoolean());
    EXPECT_TRUE(world
                    .Run("local s = createScene({ class = 'Scene', name = 'custom' });"
                         "return scenesNode:getChild('custom') == s")
                    .ToBoolean());

    // Scripts that outlive the manager find it gone.
    world.tasks.RemoveTask(world.manager.get());
    world.manager.reset();
    // After that, gotoScene does nothing and createScene returns nil.
    EXPECT_TRUE(world.Run("gotoScene('map'); return createScene('map') == nil").ToBoolean());
}

TEST(SceneManagerTest, HidingAtTeardownHidesTheSwitchedSceneOnce) {
    SceneWorld world;
    StartOnSplash(world);
    CountingScene* splash = world.Active();
    // The pending and the active scene are one object here, so hiding both without comparing them
    // would deactivate it twice.
    EXPECT_EQ(world.manager->GetPendingScene().Get(), splash);
    world.manager->HideActiveScene();
    EXPECT_EQ(splash->deactivates, 1);
    EXPECT_EQ(splash->GetState(), KX::Scene::kSceneHidden);
}

// --- the download check ---

class SceneManagerDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size is set after the splash scene is up, so the scenes requested by the tests are
        // the first to need a download.
        StartOnSplash(world);
        // 5 << 20 bytes is 5 MB, the figure the questions show below.
        world.bundleSize = int64_t(5) << 20;
    }

    // Presses the active scene's engine dialog's button.
    void Press(const char* question) {
        KX::Dialog* dialog = world.Question(question);
        ASSERT_NE(dialog, nullptr) << question;
        KX::GameNode* button = dialog->FindChild("button_ok", true);
        ASSERT_NE(button, nullptr);
        // Calls the button's Lua handler directly, so no mouse input or layout is involved.
        button->GetClickHandler().Value().Call();
    }

    SceneWorld world;
};

std::string LabelText(KX::Dialog* dialog, const char* name) {
    auto* label = dialog ? dialog->FindChild<KX::Label>(name, true) : nullptr;
    return label ? label->GetText().c_str() : "<none>";
}

std::string ButtonText(KX::Dialog* dialog) {
    auto* button = dialog ? dialog->FindChild<KX::Button>("button_ok", true) : nullptr;
    return button ? button->GetText().c_str() : "<none>";
}

// The game's own error dialog: the caption the manager writes lands in the
// button's label, and the button carries no second label beside it.
TEST_F(SceneManagerDownloadTest, TheContentsErrorDialogShowsTheCaptionOnItsButton) {
    const std::string source = std::getenv("KX_SOURCE_DIR");
    world.Run("dofile('" + source + "/content/engine/sprites.lua'); dofile('" + source +
              "/content/script/Dialogs.lua')");
    world.online = false;
    world.Run("gotoScene('map')");
    world.Frame();
    KX::Dialog* question = world.Question("no_connection");
    ASSERT_NE(question, nullptr);
    auto* button = question->FindChild<KX::Button>("button_ok", true);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->GetLabel());
    EXPECT_EQ(button->GetLabel()->GetParent(), button);
    EXPECT_EQ(ButtonText(question), "Retry");
    int labels = 0;
    // Walks the direct children. With the parent check above, a count of 1 means that the label
    // holding the caption is the sole one on the button.
    for (KX::GameNode* child = button->GetFirstChild(); child; child = child->GetNextSibling())
        labels += dynamic_cast<KX::Label*>(child) != nullptr;
    EXPECT_EQ(labels, 1);
}

TEST_F(SceneManagerDownloadTest, NoConnectionShowsTheLoadingSceneAndTheButtonChecksAgain) {
    world.online = false;
    // This reference keeps the scene alive through the purge, so that its state can still be read
    // after it has left the tree.
    const SmartPtr<CountingScene> splash(world.Active());
    world.Run("gotoScene('map')");
    world.Frame();

    KX::Scene* loading = world.manager->GetActiveScene().Get();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading, world.manager->GetLoadingScene().Get());
    EXPECT_EQ(loading->GetName(), "LoadingScene");
    EXPECT_TRUE(loading->IsActive());
    EXPECT_FALSE(splash->IsActive());
    EXPECT_EQ(splash->GetParent(), nullptr) << "purged";
    auto* bar = loading->FindChild<KX::Sprite>("barFilled", true);
    ASSERT_NE(bar, nullptr);
    // The bar is cut by a clip shape, which has to be there as soon as the scene appears.
    ASSERT_TRUE(bar->GetClipShape());

    KX::Dialog* question = world.Question("no_connection");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetParent(), loading->GetDialogLayer());
    EXPECT_TRUE(question->IsModal());
    EXPECT_EQ(question->GetAnchor().kind, KX::AnchorPoint::Center);
    // The manager stays in this state until the button is pressed; the frames run below don't
    // repeat the check.
    EXPECT_EQ(world.manager->GetState(), KX::SceneManager::kWaitingForAnswer);
    EXPECT_EQ(LabelText(question, "header"), "Offline");
    EXPECT_EQ(LabelText(question, "message"), "No connection to the internet.");
    EXPECT_EQ(ButtonText(question), "Retry");

    // Waiting for the answer: frames change nothing.
    world.Frame();
    world.Frame();
    EXPECT_EQ(world.manager->GetActiveScene().Get(), loading);
    EXPECT_EQ(world.askedBundles.size(), 1u);

    // The button runs the check again on the next frame, with the same record.
    Press("no_connection");
    // The press closes the question at once but just sets the state. The check itself runs in the
    // next frame.
    EXPECT_EQ(world.manager->GetState(), KX::SceneManager::kCheckBundle);
    EXPECT_EQ(world.Question("no_connection"), nullptr);
    world.Frame();
    EXPECT_NE(world.manager->GetActiveScene().Get(), loading) << "a new loading scene";
    // The connection is still missing, so the same question comes up again, now on the new loading
    // scene.
    EXPECT_NE(world.Question("no_connection"), nullptr);
    EXPECT_EQ(world.askedBundles.size(), 1u);
    EXPECT_EQ(world.downloadsStarted, 0);
}

TEST_F(SceneManagerDownloadTest, TheWifiWarningThenTheDownloadThenTheSwitch) {
    world.Run("gotoScene('map')");
    world.Frame();
    // The bundle has a size above zero and the world is online, so the user is asked before the
    // download starts.
    KX::Dialog* warning = world.Question("wifi_warning");
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(LabelText(warning, "message"), "Download 5 MB?");
    EXPECT_EQ(ButtonText(warning), "Proceed");

    Press("wifi_warning");
    world.Frame();  // accepted: the download starts
    EXPECT_EQ(world.downloadsStarted, 1);
    // From here each frame moves one state: the download started, then the switch is due, then
    // "map" is on screen.
    EXPECT_EQ(world.manager->GetState(), KX::SceneManager::kDownloadStarted);
    world.Frame();
    EXPECT_EQ(world.manager->GetState(), KX::SceneManager::kSwitch);
    world.Frame();  // two frames after the download started
    ASSERT_NE(world.Active(), nullptr);
    EXPECT_EQ(world.Active()->GetName(), "map");
    // The switch also releases the loading scene, so the manager keeps no reference to it.
    EXPECT_FALSE(world.manager->GetLoadingScene());

    // The next request is asked about afresh.
    world.bundleSize = 0;
    world.Run("gotoScene('trophy')");
    world.Frame();
    EXPECT_EQ(world.manager->GetState(), KX::SceneManager::kSwitch);
}

TEST_F(SceneManagerDownloadTest, TooLittleStorageAsksAgainAfterTheWarning) {
    // 1 MB free is less than the 5 MB bundle. The shortage is reported after the warning has been
    // accepted, although the space was too small from the start.
    world.freeSpace = uint64_t(1) << 20;
    world.Run("gotoScene('map')");
    world.Frame();
    Press("wifi_warning");
    world.Frame();
    KX::Dialog* storage = world.Question("storage_space");
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(world.downloadsStarted, 0);
    // The size is filled in at both places of the text, not just the first.
    EXPECT_EQ(LabelText(storage, "message"), "5 MB needed, 5 MB!");
    // The storage button does not count as accepting the warning.
    Press("storage_space");
    world.Frame();
    // The acceptance was used up by the check that found too little space, so the next check
    // begins with the warning again.
    EXPECT_NE(world.Question("wifi_warning"), nullptr);
}

TEST_F(SceneManagerDownloadTest, WithoutTheEngineDialogTheCheckRepeatsAndIsLoggedOnce) {
    // Without this entry the question cannot be built, and no button could ever answer it.
    world.Run("dialogs.engine_error = nil");
    world.online = false;
    KX::test::LogCapture log;
    world.Run("gotoScene('map')");
    world.Frame();
    world.Frame();
    // The state returns to the check and not to waiting for an answer, which would hold the
    // request for good.
    EXPECT_EQ(world.manager->GetState(), KX::SceneManager::kCheckBundle);
    // Two frames ran the check twice, and the message was logged once.
    EXPECT_EQ(log.Count("dialog 'engine_error' not found"), 1) << log.Text();
}

// --- the close request ---

TEST(SceneManagerCloseTest, TheActiveSceneAnswersTheWindowsCloseRequest) {
    SceneWorld world;
    bool running = true;
    // The window shares its sender with the scene world, which is how its close request reaches
    // the active scene.
    KX::GameWindowGLFW window(&world.sender);
    KX::GameWindowHooks hooks;
    // The window ends the application through this hook, so the flag shows whether a request got
    // through.
    hooks.stopRunning = [&running] { running = false; };
    window.SetApplicationHooks(hooks);

    // No scene yet: nothing cancels.
    window.OnCloseRequest();
    EXPECT_FALSE(running);

    running = true;
    world.manager->GotoScene("stubborn", 0, 0);
    // Two frames, one for the bundle check and one for the switch.
    world.Frame();
    world.Frame();
    ASSERT_NE(world.Active(), nullptr);
    window.OnCloseRequest();
    EXPECT_TRUE(running) << "the scene cancelled the request";
    EXPECT_EQ(world.Active()->cancels, 1);

    world.manager->GotoScene("map", 0, 0);
    world.Frame();
    world.Frame();
    window.OnCloseRequest();
    EXPECT_FALSE(running);
    // This counter belongs to the new "map" scene: it was asked once and let the request pass. The
    // earlier scene no longer has a say.
    EXPECT_EQ(world.Active()->cancels, 1);
}

// --- inside the application ---

// The command script's "SceneManager" entry makes the manager with the
// application's tree, animation tree, data manager and object factory, and
// the scene factory makes scenes for it; a dialog asks the active scene to
// remove it.
TEST(SceneManagerApplicationTest, TheCommandsMakeTheManagerAndADialogLeavesTheActiveScene) {
    KX::test::ContentFolder content;
    content.WriteScript("");
    KX::Application application("script/Application.lua");
    ASSERT_TRUE(application.DetermineWorkingDirectory("script/Application.lua"));
    application.InitScripting();
    KX::LuaState* lua = application.GetLuaState().get();
    // The entries are parsed in this order so that both trees and the Lua functions exist by the
    // time the manager is made from them.
    for (const char* entry : {"{ name = 'GameTree' }", "{ name = 'AnimTree' }", "{ name = 'Lua' }",
                              "{ name = 'SceneManager' }", "{ name = 'activateScene', scene = 'splash' }"})
        application.ParseCommand(lua->DoString(std::string("return ") + entry));
    const std::shared_ptr<KX::SceneManager>& manager = application.GetSceneManager();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->GetScenesNode()->GetParent(), application.GetTreeRoot().Get());
    // The "splash" request above is already waiting, but its scene is made in Update, so the
    // tables can still be filled in here.
    lua->DoString(
        "scenes = { splash = { class = 'Scene' } }\n"
        "dialogs = { note = { class = 'Dialog', width = 100, height = 50 } }");

    // One update does it, since "splash" skips the bundle check.
    manager->Update(16);
    const SmartPtr<KX::Scene> scene = manager->GetActiveScene();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->IsActive());
    EXPECT_EQ(scene->GetManager(), manager.get());

    SmartPtr<KX::Dialog> dialog = scene->CreateDialog("note");
    ASSERT_TRUE(dialog);
    scene->ShowDialog(dialog);
    // The dialog asks for its own removal and finds its scene through the application.
    dialog->RemoveFromScene();
    EXPECT_FALSE(scene->HasDialog("note"));
    // The local reference keeps the dialog alive, so its mark can still be read after the scene
    // has let go of it.
    EXPECT_TRUE(dialog->IsObsolete());
}

}  // namespace
