// The scene base beside its level: tearing the level down, what building one
// unloads, when it listens, the back request, the "LOADING" overlay, the
// close request, and the loading scene's look, drawn for real.

#include <gtest/gtest.h>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Message.h"
#include "engine/graphics/RenderState.h"
#include "engine/io/ResourceManager.h"
#include "engine/io/ResourceObject.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/cm/level/Level.h"
#include "source/scenes/LoadingScene.h"
#include "source/scenes/MazScene.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/source/dialogs/DrawTestSupport.h"

namespace {

using LevelTest::LevelWorld;

// The scene hangs under the world's root and its animation root under the app's tree, so a test
// can play the scene's fades by advancing the app's tree alone, without a scene manager updating
// it.
class MazSceneBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        world.Root()->AddChild(scene.Get());
        // As the scene manager would: the scene's animations run in the game's tree.
        world.App().GetAnimTree()->AtEnd(scene->GetAnimRoot());
    }
    // Counts the nodes with the overlay's name in the scene's whole tree. The visitor returns
    // eTraverseContinue even on a match, so a second overlay would show up as 2 instead of being
    // hidden behind the first.
    int Overlays() {
        int count = 0;
        KX::GameNode::VisitTree(scene.Get(), [&count](KX::GameNode* node) {
            count += node->GetName() == MazScene::kActivityOverlayName ? 1 : 0;
            return KX::eTraverseContinue;
        });
        return count;
    }

    // Members are built in this order and destroyed in reverse: the world exists before the scene
    // is made and outlives the fixture's hold on it.
    LevelWorld world;
    KX::SmartPtr<MazScene> scene{new MazScene()};
};

// Showing alone must already register the scene as a listener; the check comes before Activate so
// that activation can't take the credit.
TEST_F(MazSceneBaseTest, ItListensFromItsShowToItsDeactivation) {
    EXPECT_FALSE(world.App().HasListener(scene.Get()));
    scene->Show();
    EXPECT_TRUE(world.App().HasListener(scene.Get()));
    scene->Activate();
    scene->Deactivate();
    EXPECT_FALSE(world.App().HasListener(scene.Get()));
    EXPECT_FLOAT_EQ(scene->GetWidth(), 2048.0f);
    EXPECT_FLOAT_EQ(scene->GetHeight(), 1536.0f);
}

TEST_F(MazSceneBaseTest, TheOverlayIsBuiltOnceAndHidingItGivesTheInputBackAtOnce) {
    world.Run("texts = texts or {} texts.LOADING = 'One moment'");
    scene->Show();
    scene->Activate();
    scene->ShowActivityOverlay(true);
    // The repeated request must find the overlay already in the tree, so the count stays at 1.
    scene->ShowActivityOverlay(true);
    EXPECT_EQ(Overlays(), 1);
    EXPECT_FALSE(scene->IsSelfInputActive());
    EXPECT_FALSE(scene->IsChildrenInputActive());
    auto* overlay = scene->FindChild<KX::Sprite>(KX::utf8string(MazScene::kActivityOverlayName), true);
    ASSERT_NE(overlay, nullptr);
    auto* label = dynamic_cast<KX::Label*>(overlay->GetFirstChild());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "One moment");

    // The fade reaches 0.6 after 200 ms.
    for (int frame = 0; frame < 15; ++frame) world.App().GetAnimTree()->Advance(16);
    // Fifteen frames of 16 ms make 240 ms, past the end of the 200 ms fade, so the alpha has
    // settled.
    EXPECT_NEAR(overlay->GetColor().alpha, MazScene::kActivityOverlayAlpha, 0.01f);

    scene->ShowActivityOverlay(false);
    EXPECT_TRUE(scene->IsSelfInputActive());
    EXPECT_TRUE(scene->IsChildrenInputActive());
    // No time has passed since the hide request, so the overlay is still near 0.6 while the input
    // is already back: the input doesn't wait for the fade-out.
    EXPECT_GT(overlay->GetColor().alpha, 0.5f);
    for (int frame = 0; frame < 15; ++frame) world.App().GetAnimTree()->Advance(16);
    EXPECT_NEAR(overlay->GetColor().alpha, 0.0f, 0.01f);
    // The faded overlay stays in the tree at alpha 0 instead of being removed.
    EXPECT_EQ(Overlays(), 1);
}

TEST_F(MazSceneBaseTest, HidingAnOverlayNeverBuiltOnlyGivesTheInputBack) {
    // Input is switched off by hand first; otherwise the check below would pass even if the hide
    // request did nothing.
    scene->SetInputActive(false);
    scene->ShowActivityOverlay(false);
    EXPECT_TRUE(scene->IsSelfInputActive());
    EXPECT_EQ(Overlays(), 0);
}

TEST_F(MazSceneBaseTest, TheCloseRequestIsAlwaysHandled) { EXPECT_TRUE(scene->HandleCancel()); }

TEST_F(MazSceneBaseTest, AMinigamesStartReportGoesOnWithItsScript) {
    // The scene's own Lua table becomes a global so that the script can call the method on it with
    // a colon.
    world.State()->GetGlobals()["mazScene"] = scene->GetTable();
    // The flag is set after the call in the same chunk, so an error raised by the call would leave
    // it nil and the check below would read false.
    world.Run("mazScene:sendMiniGameStartedEvent('lung') reported = true");
    EXPECT_TRUE(world.Run("return reported").ToBoolean());
}

// Runs twice, with a level held by the scene and without one. Both rounds must drop the dialogs
// and leave the foreign current level untouched.
TEST_F(MazSceneBaseTest, TearingTheLevelDownTakesTheScenesDialogsAndLeavesAnotherCurrentLevelCurrent) {
    world.Run("dialogs = dialogs or {} dialogs.some_card = { class = 'MazDialog', name = 'some_card' }");
    for (bool withLevel : {true, false}) {
        SCOPED_TRACE(withLevel);
        // This reference keeps the scene's level alive past UnloadLevel, so its obsolete flag can
        // still be read afterwards.
        KX::SmartPtr<Level> held;
        if (withLevel) {
            world.Run("levelDesc = { class = 'MazLevel' }");
            scene->LoadLevel();
            held = scene->GetLevel();
            ASSERT_TRUE(held);
        }
        // Made after the scene has loaded its own, so this level is the current one when the scene
        // tears down. Unloading must not clear a current level that isn't the scene's.
        Level* current = world.MakeLevel();
        ASSERT_NE(current, nullptr);
        ASSERT_NE(current, held.Get());
        scene->ShowDialog(scene->CreateDialog(KX::utf8string("some_card")));
        ASSERT_TRUE(scene->HasDialog(KX::utf8string("some_card")));
        scene->UnloadLevel();
        EXPECT_FALSE(scene->HasDialog(KX::utf8string("some_card")));
        EXPECT_TRUE(scene->GetDialogs().IsEmpty());
        EXPECT_EQ(scene->GetLevel(), nullptr);
        if (held) {
            EXPECT_TRUE(held->IsObsolete());
        }
        EXPECT_EQ(GetCurrentLevel(), current);
        EXPECT_FALSE(current->IsObsolete());
    }
}

// A resource that notes whether it is loaded.
class SectionProbe : public KX::ResourceObject {
public:
    void Load(KX::ResourceManager*) override {
        loaded = true;
        ResetLoadState();
    }
    void Unload() override {
        ResourceObject::Unload();
        loaded = false;
    }
    bool IsLoaded() const override { return loaded; }
    static void RegisterLuaClass(KX::LuaState* state) {
        KX::DefineLuaClass<KX::ResourceObject>(state, "SectionProbe", "ResourceObject");
    }
    bool loaded = false;
};

TEST_F(MazSceneBaseTest, BuildingALevelUnloadsEverySectionButAMissingDescriptionUnloadsNothing) {
    // The factory has to be known before Reload, because the resource list written next names this
    // class.
    world.App().GetObjectFactory()->RegisterSharedFactory(KX::utf8string("SectionProbe"),
                                                          std::make_shared<KX::ResourceFactoryFor<SectionProbe>>());
    GameTest::WriteWholeFile("script/Resources.lua",
                             "resourceList = { { class = 'SectionProbe', id = 'probe', sections = 'room' } }\n");
    KX::ResourceManager* resources = world.App().GetResourceManager().get();
    resources->Reload();
    // The name is the id, a colon and the section. This leaves the probe loaded, the state both
    // LoadLevel calls below are measured against.
    ASSERT_NE(resources->GetLoadedResource(KX::utf8string("probe:room")), nullptr);
    world.Run("levelDesc = nil");
    scene->LoadLevel();
    // FindResource looks the probe up without loading it, as the last check shows, so it can
    // report the unloaded state too.
    EXPECT_TRUE(resources->FindResource(KX::utf8string("probe:room"))->IsLoaded());
    world.Run("levelDesc = { class = 'MazLevel' }");
    scene->LoadLevel();
    EXPECT_FALSE(resources->FindResource(KX::utf8string("probe:room"))->IsLoaded());
}

TEST_F(MazSceneBaseTest, TheBackRequestPressesTheShownScenesBackButton) {
    world.Run(
        "scenes = scenes or {} scenes.backed = { class = 'MazScene', name = 'backed', children = {"
        " { class = 'Button', name = 'close' } } }");
    KX::SceneManager* scenes = world.App().GetSceneManager().get();
    scenes->GotoScene(KX::utf8string("backed"), 0, 0);
    // Asks for the active scene anew on every call, since it changes during the switch, and gives
    // null while that scene is not a MazScene.
    const auto Backed = [scenes] { return dynamic_cast<MazScene*>(scenes->GetActiveScene().Get()); };
    // The switch happens during updates, so up to five frames are allowed for it. The null test
    // comes first because the name is read through the same pointer.
    for (int frame = 0; frame < 5 && !(Backed() && Backed()->GetName() == "backed"); ++frame) scenes->Update(16);
    MazScene* shown = Backed();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->GetName(), "backed");
    auto* close = shown->FindChild<KX::Button>(KX::utf8string("close"), true);
    ASSERT_NE(close, nullptr);
    int pressed = 0;
    close->GetClickHandler().BindFunction([&pressed]() { ++pressed; });
    // An unrelated message goes first, to show that the button reacts to the back message and not
    // to every message.
    shown->OnMessage(KX::Message(1234));
    EXPECT_EQ(pressed, 0);
    shown->OnMessage(KX::Message(MazScene::kBackButtonMessage));
    EXPECT_EQ(pressed, 1);
}

// The loading scene in a small window, drawn at a tenth of its units.
class LoadingSceneDrawTest : private DialogDrawTest::TurnFirst, public ::testing::Test {
protected:
    LoadingSceneDrawTest() : world(DialogDrawTest::kWindowedGame.c_str()) {}
    LevelWorld world;
    SpriteExtTest::DrawnLevel drawn;
};

TEST_F(LoadingSceneDrawTest, TheLoadingSceneCoversTheWholeWindowInBlack) {
    ASSERT_TRUE(drawn.Open()) << "no OpenGL window";
    ASSERT_TRUE(world.Started());
    KX::SmartPtr<KX::GameNode> root(new KX::GameNode(KX::utf8string("drawn")));
    // A white backdrop of 128 by 128 lies under the scene: black pixels can then only come from
    // the scene, and white ones show where it ends.
    root->AddChild(new KX::Sprite(0.0f, 0.0f, drawn.Solid(0xFFFFFF, 128, 128)));
    const auto& window = world.App().GetGameWindow();
    ASSERT_TRUE(window);
    KX::SmartPtr<LoadingScene> loading(new LoadingScene());
    EXPECT_FLOAT_EQ(loading->GetWidth(), window->GetUnitWidth());
    EXPECT_FLOAT_EQ(loading->GetHeight(), window->GetUnitHeight());
    // Makes sure the window's width differs from the 2048 units of a plain MazScene, so the size
    // checks above can't pass by coincidence.
    ASSERT_NE(loading->GetWidth(), 2048.0f);
    loading->SetUniformScale(0.1f);
    loading->SetVisible(true);
    root->AddChild(loading.Get());
    drawn.Draw(root.Get());
    // At a scale of 0.1 the scene ends at a tenth of the window's units. With 1000 units, right is
    // 100: x = 1 and x = 98 must be black, x = 103 white. The margins of two and three pixels keep
    // the samples clear of the rounded edge.
    const int right = static_cast<int>(window->GetUnitWidth() / 10.0f);
    const int bottom = static_cast<int>(window->GetUnitHeight() / 10.0f);
    for (int x : {1, right - 2})
        for (int y : {1, bottom - 2}) EXPECT_EQ(drawn.Pixel(x, y), 0x000000u) << x << "," << y;
    // Just past the right and bottom edges the backdrop must still show, so the scene covers the
    // window's size and no more.
    EXPECT_EQ(drawn.Pixel(right + 3, bottom / 2), 0xFFFFFFu);
    EXPECT_EQ(drawn.Pixel(right / 2, bottom + 3), 0xFFFFFFu);
}

}  // namespace
