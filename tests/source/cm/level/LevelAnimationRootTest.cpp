// The level's animation root in its scene's tree: kept while its level
// lives, even with nothing to run, and let go with the level.

#include "source/cm/level/LevelAnimationRoot.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/framework/AnimTree.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "source/cm/level/Level.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

// A quiet moment (nothing left to run on the root when the purge comes) does
// not cut the root loose: what the level queues afterwards still runs.
TEST(LevelAnimationRoot, AnEmptyRootStaysInItsTreeWhileItsLevelLives) {
    LevelTest::LevelWorld world;
    ASSERT_TRUE(world.ShowProbeScene());
    const std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal();
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    const std::shared_ptr<KX::ModifierGroup> root = level->GetAnimationRoot();
    ASSERT_TRUE(root->GetParent());

    root->AtEnd(std::make_shared<KX::ModifierDelay>(50));
    for (int frame = 0; frame < 10; ++frame) {
        tree->Advance(16);
        KX::AnimTree::Cleanup(tree);
    }
    EXPECT_FALSE(root->HasContents());
    EXPECT_TRUE(root->GetParent());

    bool ran = false;
    root->AtEnd(KX::CreateFunctionModifier([&ran] { ran = true; }));
    tree->Advance(16);
    EXPECT_TRUE(ran);
}

// Without its level the root is a plain group again: it leaves the tree once
// what still runs on it is over.
TEST(LevelAnimationRoot, TheRootOfALevelThatIsGoneLeavesOnceItsLastAnimationHasRun) {
    LevelTest::LevelWorld world;
    ASSERT_TRUE(world.ShowProbeScene());
    const std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal();
    std::shared_ptr<KX::ModifierGroup> root;
    {
        KX::SmartPtr<Level> level(new Level());
        root = level->GetAnimationRoot();
        root->AtEnd(std::make_shared<KX::ModifierDelay>(50));
        ReleaseLevel(level);
    }
    KX::AnimTree::Cleanup(tree);
    EXPECT_TRUE(root->GetParent());
    for (int frame = 0; frame < 10; ++frame) {
        tree->Advance(16);
        KX::AnimTree::Cleanup(tree);
    }
    EXPECT_FALSE(root->GetParent());
}

}  // namespace
