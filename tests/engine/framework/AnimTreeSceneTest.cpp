// Animations that scripts place on a scene: through the application's scene
// manager they land in the active scene's root, and they run only while that
// scene is the active one.

#include <gtest/gtest.h>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/script/LuaState.h"
#include "tests/engine/framework/ApplicationTestSupport.h"

namespace KX {
namespace {

using test::ContentFolder;

// Counts the milliseconds it is given and never ends.
class CountingModifier : public Modifier {
public:
    int Tick(int ms) override {
        given += ms;
        return -1;
    }
    int given = 0;
};

// Lets the scene manager check the bundle and switch, a few frames at most.
void SwitchTo(Application& application, const char* name) {
    SceneManager& manager = *application.GetSceneManager();
    manager.GotoScene(name, 0, 0);
    for (int frame = 0; frame < 4; ++frame) {
        manager.Update(16);
        const SmartPtr<Scene>& active = manager.GetActiveScene();
        if (active && active->GetName() == name) return;
    }
}

TEST(AnimTreeScene, GroupsOnTheActiveSceneRunOnlyWhileItIsActive) {
    ContentFolder content;
    content.Write("script/Data.lua", "scenes.first = { class = 'Scene' }; scenes.second = { class = 'Scene' }");
    content.WriteScript(R"(
        { name = "GameTree" }, { name = "AnimTree" },
        { name = "Lua", files = { { file = "script/Data.lua" } } },
        { name = "SceneManager" },
    )");
    Application application("script/Application.lua");
    ASSERT_TRUE(application.DetermineWorkingDirectory("script/Application.lua"));
    application.InitScripting();
    ASSERT_TRUE(application.RunApplicationScript());
    ASSERT_TRUE(application.GetSceneManager());
    const std::shared_ptr<AnimTree> tree = application.GetAnimTree();
    ASSERT_TRUE(tree);

    // No scene shown yet: nothing to add to.
    EXPECT_EQ(AnimTree::AddGroupToActiveScene("intro"), nullptr);

    SwitchTo(application, "first");
    const SmartPtr<Scene> first = application.GetSceneManager()->GetActiveScene();
    ASSERT_TRUE(first);
    ASSERT_EQ(AnimTree::GetActiveSceneRoot(), first->GetAnimRoot());
    std::shared_ptr<ModifierGroup> group = AnimTree::AddGroupToActiveScene("intro");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetParent(), first->GetAnimRoot());
    auto counter = std::make_shared<CountingModifier>();
    group->AtEnd(counter);

    tree->Advance(16);
    tree->Advance(16);
    EXPECT_EQ(counter->given, 32);

    // The script functions reach the same roots: an explicit scene, or the active one.
    LuaState& lua = *application.GetLuaState();
    lua.GetGlobals()["firstScene"] = first->GetTable();
    SwitchTo(application, "second");
    ASSERT_NE(application.GetSceneManager()->GetActiveScene().Get(), first.Get());
    tree->Advance(16);
    EXPECT_EQ(counter->given, 32);
    EXPECT_TRUE(lua.DoString(R"(
        local onFirst = KX.anim.animation(firstScene)
        local named = KX.anim.animation({ firstScene, "outro" })
        local onActive = KX.anim.animation("later")
        return onFirst ~= nil and named ~= nil and onActive ~= nil
            and KX.anim.get("outro") == named and KX.anim.get("later") == onActive
    )")
                    .ToBoolean());
    const std::shared_ptr<ModifierRoot>& secondRoot = application.GetSceneManager()->GetActiveScene()->GetAnimRoot();
    ASSERT_EQ(secondRoot->GetChildren().Count(), 1);
    EXPECT_EQ(secondRoot->GetChildren()[0]->GetName(), "later");
}

}  // namespace
}  // namespace KX
