// Scenes: showing, activating, deactivating and hiding with their hooks, the
// scene's own animation root, its dialogs and dialog layer, the Lua class,
// and objects loaded from a Lua file.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/modifiers/ModifierRoot.h"
#include "engine/script/LuaVar.h"
#include "tests/engine/framework/SceneTestSupport.h"
#include "tests/engine/modifiers/RecordingModifier.h"
#include "tests/support/TempFolder.h"

namespace {

using KX::SmartPtr;
using KXTest::CountingScene;
using KXTest::SceneWorld;

// A scene of the world's manager, hung under its scenes node like every scene the manager makes.
SmartPtr<CountingScene> MakeScene(SceneWorld& world, const char* name) {
    // The scene keeps a plain pointer to the world's manager, so the world has to outlive it. The
    // tests declare the world first for that reason, since locals are destroyed in reverse order.
    SmartPtr<CountingScene> scene(new CountingScene(world.manager.get()));
    // An empty table gives the scene no Lua hooks, components or name, so what the tests see comes
    // from the C++ side alone.
    scene->Setup(world.Run("return {}"));
    world.manager->AttachScene(name, scene);
    return scene;
}

TEST(SceneTest, ActivatingANewSceneShowsItOnceAndAgainChangesNothing) {
    SceneWorld world;
    SmartPtr<CountingScene> scene = MakeScene(world, "s");
    // Attaching only hangs the scene in the tree: it is still new, invisible and suspended until
    // something shows or activates it.
    EXPECT_EQ(scene->GetState(), KX::Scene::kSceneNew);
    EXPECT_FALSE(scene->IsVisible());
    EXPECT_TRUE(scene->IsSuspended());
    EXPECT_FALSE(scene->IsModal());

    // There is no Show call before this one. Activating a new scene has to go through the show
    // step by itself, which is why OnCreate and OnActivate each count 1 afterwards.
    scene->Activate();
    EXPECT_EQ(scene->GetState(), KX::Scene::kSceneActive);
    EXPECT_EQ(scene->creates, 1);
    EXPECT_EQ(scene->activates, 1);
    EXPECT_TRUE(scene->IsVisible());
    EXPECT_FALSE(scene->IsSuspended());
    EXPECT_TRUE(scene->IsSelfInputActive());
    EXPECT_TRUE(scene->IsChildrenInputActive());
    // The content layer first, the dialog layer above it.
    ASSERT_NE(scene->GetFirstChild(), nullptr);
    EXPECT_EQ(scene->GetFirstChild(), scene->GetComponents());
    EXPECT_EQ(scene->GetFirstChild()->GetNextSibling(), scene->GetDialogLayer());

    // Both counters must stay at 1. A second run of the hooks would repeat whatever a game scene
    // sets up in them.
    scene->Activate();
    EXPECT_EQ(scene->creates, 1);
    EXPECT_EQ(scene->activates, 1);
    EXPECT_EQ(scene->GetState(), KX::Scene::kSceneActive);
}

TEST(SceneTest, HidingWalksBackThroughTheStates) {
    SceneWorld world;
    SmartPtr<CountingScene> scene = MakeScene(world, "s");

    // Never shown: nothing at all.
    scene->Hide();
    EXPECT_EQ(scene->GetState(), KX::Scene::kSceneNew);
    EXPECT_EQ(scene->creates, 0);

    scene->Activate();
    // Hide is called straight on an active scene, without Deactivate. It has to run OnDeactivate
    // on its way to the hidden state, so deactivates goes from 0 to 1.
    scene->Hide();
    EXPECT_EQ(scene->deactivates, 1);
    EXPECT_EQ(scene->GetState(), KX::Scene::kSceneHidden);
    EXPECT_FALSE(scene->IsVisible());
    EXPECT_TRUE(scene->IsSuspended());
    EXPECT_FALSE(scene->IsSelfInputActive());
    EXPECT_FALSE(scene->IsChildrenInputActive());

    // Hidden again: nothing; shown again: no second OnCreate.
    scene->Hide();
    EXPECT_EQ(scene->deactivates, 1);
    // Show stops at the shown state and does not bring back the active one, so the Deactivate
    // below finds nothing to do and the count stays at 1.
    scene->Show();
    EXPECT_EQ(scene->GetState(), KX::Scene::kSceneShown);
    EXPECT_EQ(scene->creates, 1);
    scene->Deactivate();  // only an active scene deactivates
    EXPECT_EQ(scene->deactivates, 1);
}

TEST(SceneTest, TheAnimationRootRunsOnlyWhileTheSceneIsActive) {
    SceneWorld world;
    SmartPtr<CountingScene> scene = MakeScene(world, "s");
    KXTest::Log log;
    // The modifier goes on the scene's root while the scene is still new, so the same one is
    // watched through every state that follows.
    scene->GetAnimRoot()->AtEnd(std::make_shared<KXTest::RecordingModifier>(log, "m", -1));

    // Clears the log first, so each result covers only its own frames. It advances the tree
    // directly instead of calling the world's Frame, which keeps the manager's task and the purge
    // out of the count. A running modifier logs one entry per step: 2 frames give 2.
    auto ticksAfter = [&](int frames) {
        log.clear();
        for (int i = 0; i < frames; ++i) world.tree->Advance(10);
        return log.size();
    };
    EXPECT_EQ(ticksAfter(2), 0u) << "new";
    scene->Show();
    EXPECT_EQ(ticksAfter(2), 0u) << "shown";
    scene->Activate();
    EXPECT_EQ(ticksAfter(2), 2u) << "active";
    scene->Deactivate();
    EXPECT_EQ(ticksAfter(2), 0u) << "deactivated";
    // Deactivating only paused the modifier. It ticks again without being added a second time.
    scene->Activate();
    EXPECT_EQ(ticksAfter(1), 1u) << "active again";
    scene->Hide();
    EXPECT_EQ(ticksAfter(2), 0u) << "hidden";

    // A destroyed scene takes its root out of the manager's.
    std::weak_ptr<KX::ModifierRoot> root = scene->GetAnimRoot();
    // The node is only marked here and is taken out of the tree by the purge below. The weak
    // pointer was taken beforehand because the scene cannot be asked for its root once it is gone.
    scene->SetObsolete(true);
    KX::GameNode::PurgeObsolete(world.root.Get());
    // The test's own reference has to go too, or the scene would stay alive and its root could not
    // expire.
    scene = nullptr;
    EXPECT_TRUE(root.expired());
    EXPECT_TRUE(world.manager->GetAnimRoot()->GetChildren().IsEmpty());
}

TEST(SceneTest, LuaActivationHooksGetTheScene) {
    SceneWorld world;
    world.Run(R"(
        hooks = {}
        sceneDescription = {
            onActivate = function(self) hooks[#hooks + 1] = "on:" .. tostring(self == testScene) end,
            onDeactivate = function(self) hooks[#hooks + 1] = "off" end,
        })");
    // Built by hand instead of with MakeScene, because the description must carry the Lua hooks.
    // The scene is never attached to the manager, so the hooks are shown not to depend on that.
    SmartPtr<CountingScene> scene(new CountingScene(world.manager.get()));
    // onActivate looks up testScene when it runs, so the global has to be set before Activate. The
    // comparison then tells whether self is the scene's own table.
    world.script.State()->GetGlobals()["testScene"] = scene->GetTable();
    scene->Setup(world.Run("return sceneDescription"));
    scene->Activate();
    scene->Hide();
    // Activate appends "on:true" and Hide appends "off", joined by a comma. The second entry shows
    // that Hide alone reaches onDeactivate.
    EXPECT_EQ(world.Run("return table.concat(hooks, ',')").ToString(), "on:true,off");
}

TEST(SceneTest, DialogsAreListedOnceAndFoundByName) {
    SceneWorld world;
    SmartPtr<CountingScene> scene = MakeScene(world, "s");
    scene->Activate();

    SmartPtr<KX::Dialog> first = scene->CreateDialog("plain");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetName(), "plain") << "an unnamed dialog takes its table name";
    EXPECT_EQ(first->GetParent(), nullptr) << "created, not shown";
    SmartPtr<KX::Dialog> second = scene->CreateDialog("plain");
    // "named" is the key in the dialogs table, but the dialog is listed under the name in its
    // description. The returned pointer is dropped at once, so finding "ownName" below shows that
    // the scene itself holds the dialog.
    EXPECT_EQ(scene->CreateDialog("named")->GetName(), "ownName");
    EXPECT_FALSE(scene->CreateDialog("missing"));
    EXPECT_EQ(scene->FindDialog("plain"), first) << "the first of two of a name";
    EXPECT_TRUE(scene->HasDialog("ownName"));

    scene->ShowDialog(first);
    scene->ShowDialog(first);
    // The three are the two "plain" dialogs and "ownName". The failed "missing" added no entry,
    // and neither did showing the first one twice.
    EXPECT_EQ(scene->GetDialogs().Count(), 3);
    EXPECT_EQ(first->GetParent(), scene->GetDialogLayer());
    EXPECT_EQ(first->GetState(), KX::Dialog::kStateShown);

    // Closed, it stays listed and is shown again by the next ShowDialog.
    scene->CloseDialog(first);
    EXPECT_EQ(first->GetState(), KX::Dialog::kStateClosed);
    EXPECT_EQ(scene->FindDialog("plain"), first);
    scene->ShowDialog(first);
    EXPECT_EQ(first->GetState(), KX::Dialog::kStateShown);

    scene->RemoveDialog(first);
    EXPECT_TRUE(first->IsObsolete());
    // With the first gone, the search by the same name now reaches the second, which it had hidden
    // until then.
    EXPECT_EQ(scene->FindDialog("plain"), second);
    EXPECT_EQ(scene->GetDialogs().Count(), 2);

    // Doing nothing without a dialog.
    scene->ShowDialog(nullptr);
    scene->CloseDialog(nullptr);
    scene->RemoveDialog(nullptr);
    EXPECT_FALSE(scene->OpenDialog(nullptr));

    scene->RemoveAllDialogs();
    EXPECT_TRUE(scene->GetDialogs().IsEmpty());
    EXPECT_TRUE(second->IsObsolete());
}

TEST(SceneTest, TheLuaClassFindsCreatesOpensAndRemovesDialogs) {
    SceneWorld world;
    SmartPtr<CountingScene> scene = MakeScene(world, "s");
    scene->Activate();
    world.script.State()->GetGlobals()["s"] = scene->GetTable();

    // createDialog and openDialog take a key of the dialogs table or a description, while the
    // lookups and removals take a name or the dialog object. A description of another class, here
    // a Sprite, gives nil, as does opening an unknown key.
    world.Run(R"(
        a = s:createDialog("plain")
        b = s:createDialog({ class = "Dialog", name = "fromTable" })
        notDialog = s:createDialog({ class = "Sprite", name = "sprite" })
        unknown = s:openDialog("neverCreated")
        opened = s:openDialog({ class = "Dialog", name = "described" })
        byObject = s:getDialog(a)
        s:closeDialog("plain")
        closedStillThere = s:getDialog("plain") == a
        s:removeDialog(b)
        removedGone = s:getDialog("fromTable") == nil
        hasGivesNothing = select("#", s:hasDialog("plain"))
    )");
    EXPECT_TRUE(world.Run("return a ~= nil and a == s:getDialog('plain')").ToBoolean());
    EXPECT_TRUE(world.Run("return notDialog == nil and unknown == nil").ToBoolean());
    EXPECT_TRUE(world.Run("return byObject == a and closedStillThere and removedGone").ToBoolean());
    // select("#", ...) counts the values returned, so 0 means that hasDialog hands Lua nothing at
    // all, not even nil or false.
    EXPECT_EQ(world.Run("return hasGivesNothing").ToNumber(), 0.0);
    EXPECT_TRUE(world.Run("return s:getDialogLayer() ~= nil and type(s:getLanguage()) == 'string'").ToBoolean());

    SmartPtr<KX::Dialog> opened = scene->FindDialog("described");
    ASSERT_TRUE(opened);
    // Having the dialog layer as parent shows that openDialog also showed the dialog; one that is
    // merely created has no parent.
    EXPECT_EQ(opened->GetParent(), scene->GetDialogLayer());
    EXPECT_EQ(scene->FindDialog("plain")->GetState(), KX::Dialog::kStateClosed);
}

TEST(SceneTest, ObjectsComeFromALuaFileIntoANode) {
    SceneWorld world;
    KX::Test::TempFolder folder("kx_scene");
    const std::string file = folder / "map1.lua";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before it is loaded.
    std::ofstream(file) << "levelDesc = { objects = {\n"
                           "  { object = { class = 'Sprite', name = 'house' } },\n"
                           "  { object = { class = 'NoSuchClass' } },\n"
                           "  { object = { class = 'GameNode', name = 'tree' } },\n"
                           "} }\n";

    SmartPtr<KX::GameNode> episode(new KX::GameNode("episode"));
    KX::LoadObjectsFromFile(episode.Get(), file.c_str(), "levelDesc");
    EXPECT_EQ(episode->GetName(), KX::utf8string("episode (") + file.c_str() + ")");
    ASSERT_NE(episode->FindChild("house", false), nullptr);
    // The middle entry names a class no factory is registered for. It leaves no child and does not
    // stop the load, so "tree" directly follows "house".
    EXPECT_EQ(episode->FindChild("house", false)->GetNextSibling(), episode->FindChild("tree", false));
    EXPECT_TRUE(world.Run("return levelDesc == nil").ToBoolean()) << "the global is cleared after";

    // A node with children keeps its name; an unnamed empty one takes the file's.
    KX::LoadObjectsFromFile(episode.Get(), file.c_str(), "levelDesc");
    EXPECT_EQ(episode->GetName(), KX::utf8string("episode (") + file.c_str() + ")");
    SmartPtr<KX::GameNode> unnamed(new KX::GameNode());
    KX::LoadObjectsFromFile(unnamed.Get(), (folder / "missing.lua").c_str(), "levelDesc");
    EXPECT_EQ(unnamed->GetName(), KX::utf8string((folder / "missing.lua").c_str()));
    // The name is set even when the file cannot be loaded, so a name alone does not prove that any
    // objects arrived.
    EXPECT_EQ(unnamed->GetFirstChild(), nullptr);
}

}  // namespace
