// The animation functions scripts reach through the engine table: pause,
// cancel and complete by name or by object, KX.anim.get and
// KX.anim.animation, and the tree itself as KX.animTree.

#include <gtest/gtest.h>

#include "engine/framework/AnimTree.h"
#include "tests/engine/modifiers/ScriptedTree.h"

namespace {

using KXTest::ScriptedTree;

// Each step adds its outcome to a list, and one comparison at the end checks them in order. The
// calls with 42 or an unknown name add nothing; they must pass without raising an error.
TEST(AnimTreeLua, FindPauseCancelAndCompleteByNameOrObject) {
    ScriptedTree t;
    const KX::LuaVar result = t.Run(R"(
        local tree = KX.animTree
        local out = {}
        local walk = tree:addGroup("walk")
        local step = walk:add({ class = "ModifierDelay", duration = 1000 })
        local fade = tree:addGroup("fade")
        local fadeStep = fade:add({ class = "ModifierDelay", duration = 1000 })
        local spin = tree:addGroup("spin")
        out[#out + 1] = tostring(KX.anim.get("walk") == walk)
        out[#out + 1] = tostring(KX.anim.get("nothing"))
        out[#out + 1] = tostring(KX.anim.get("Animation Tree") == tree)
        KX.completeAnimation("walk")
        out[#out + 1] = tostring(step.isDone) .. "/" .. tostring(walk.isDone)
        KX.completeAnimation(fade)
        out[#out + 1] = tostring(fadeStep.isDone)
        KX.cancelAnimation("spin")
        out[#out + 1] = tostring(KX.anim.get("spin"))
        KX.cancelAnimation(fade)
        out[#out + 1] = tostring(KX.anim.get("fade"))
        KX.cancelAnimation(42)
        KX.completeAnimation("nothing")
        KX.pauseAnimation("nothing", true)
        return table.concat(out, " ")
    )");
    // Completing "walk" finishes its step but does not mark the group itself done, hence
    // "true/false". The last two nil values are the cancelled groups, which can no longer be found
    // by name.
    EXPECT_STREQ(result.ToString().c_str(), "true nil true true/false true nil nil");
}

TEST(AnimTreeLua, PauseAndCompleteEverything) {
    ScriptedTree t;
    // g and d are globals so that later chunks can still read them.
    t.Run(R"(
        g = KX.animTree:addGroup("g")
        d = g:add({ class = "ModifierDelay", duration = 1000 })
        KX.pauseAnimation("g", true)
    )");
    // Twice the delay's duration passes, yet a paused group must not use up any of it.
    t.Frame(2000);
    EXPECT_FALSE(t.Run("return d.isDone").ToBoolean());
    t.Run("KX.pauseAnimation('g')");  // paused defaults to false
    t.Frame(2000);
    // Once the delay has run out, its script object is marked deleted, so that mark is read
    // instead of isDone.
    EXPECT_TRUE(t.Run("return d.__deleted").ToBoolean());

    // f is chained behind e, so one call has to finish a modifier whose predecessor was still
    // pending.
    t.Run(R"(
        e = KX.animTree:atEnd({ class = "ModifierDelay", duration = 1000 })
        f = e:atEnd({ class = "ModifierDelay", duration = 1000 })
        KX.pauseAnimation("Animation Tree", true)
    )");
    EXPECT_TRUE(t.tree->IsPaused());
    // Completing works although the whole tree was paused through its own name.
    t.Run("KX.completeAnimations()");
    EXPECT_TRUE(t.Run("return e.isDone and f.isDone").ToBoolean());
}

// This set-up has no active scene to hold a new group, so the answer is nil with or without a
// name.
TEST(AnimTreeLua, NewAnimationNeedsAnActiveScene) {
    ScriptedTree t;
    EXPECT_TRUE(t.Run("return KX.anim.animation('intro') == nil and KX.anim.animation() == nil").ToBoolean());
}

TEST(AnimTreeLua, NothingHappensWithoutAGlobalTree) {
    ScriptedTree t;
    t.Run("g = KX.animTree:addGroup('g'); d = g:add({ class = 'ModifierDelay', duration = 10 })");
    // Just the global pointer is cleared; t still holds the tree, which lets the last checks show
    // that the group was left untouched.
    KX::AnimTree::SetGlobal(nullptr);
    t.Run(R"(
        KX.pauseAnimation("g", true)
        KX.cancelAnimation("g")
        KX.completeAnimation("g")
        KX.completeAnimations()
    )");
    EXPECT_TRUE(t.Run("return KX.anim.get('g') == nil and not d.isDone").ToBoolean());
    EXPECT_FALSE(t.tree->FindByName("g")->IsPaused());
    EXPECT_FALSE(t.tree->FindByName("g")->IsDoneFlag());
}

}  // namespace
