/*
 * Plays the level's unlock effect on an animation tree and checks what it shows and when its parts
 * leave. EffectWorld prepares the texts, the layer and a parent animation. PlayUnlockEffect then
 * adds a burst with a caption to layer 3 and dust to the top layer, and returns the last modifier
 * of its chain. Time moves only through AdvanceTo, which steps the tree, so the calls have to go
 * forward in time.
 */
#include <gtest/gtest.h>

#include "engine/framework/AnimTree.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/widgets/Label.h"
#include "source/cm/level/Level.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

using LevelTest::LevelWorld;

struct EffectWorld {
    EffectWorld() : level(world.MakeLevel()) {
        world.Run("texts = { UNLOCKED = 'Bonus %s!', PLAIN = 'Opened', DIGIT_GROUPING_SYMBOL = ',' }");
        level->SetLayer3(level->GetLayer(3));
        tree = KX::AnimTree::GetGlobal();
        // Without a global tree parent stays null, which the timeline test checks before it plays
        // anything.
        if (tree) parent = tree->BeginAnimation(tree, "unlock");
    }
    // The tree advanced in steps of 16 ms up to the given time.
    void AdvanceTo(int ms) {
        // now carries over between calls, so the argument is a time since the start and not a
        // further wait. The times used below are multiples of 16, such as 79 * 16 = 1264, so the
        // loop stops exactly on them.
        for (; now < ms; now += 16) tree->Advance(16);
    }
    // Members are initialised in the order they are declared, so world has to stand before level,
    // which is made from it.
    LevelWorld world;
    Level* level;
    std::shared_ptr<KX::AnimTree> tree;
    std::shared_ptr<KX::ModifierGroup> parent;
    int now = 0;
};

TEST(UnlockEffect, TheBurstAndItsDustRunTheirTimelineAndLeaveAfter3200Ms) {
    EffectWorld effect;
    ASSERT_NE(effect.level, nullptr);
    ASSERT_TRUE(effect.parent);
    std::shared_ptr<KX::Modifier> last =
        effect.level->PlayUnlockEffect(effect.parent, KX::Pointf(300.0f, 200.0f), "UNLOCKED", 12500);
    ASSERT_TRUE(last);
    // A result other than the parent shows that the effect appended steps of its own.
    ASSERT_NE(last, std::shared_ptr<KX::Modifier>(effect.parent));
    KX::GameNode* burst = effect.level->GetLayer3()->GetFirstChild();
    ASSERT_NE(burst, nullptr);
    auto* caption = dynamic_cast<KX::Label*>(burst->GetFirstChild());
    ASSERT_NE(caption, nullptr);
    // The number replaces %s and is grouped with the symbol from the texts: 12500 becomes 12,500.
    EXPECT_EQ(caption->GetText(), "Bonus 12,500!");
    KX::GameNode* dust = effect.level->GetTopLayer()->GetFirstChild();
    ASSERT_NE(dust, nullptr);

    // The checks bracket each departure: the burst goes after 1200 and by 1264, the dust after
    // 1264 and by 2064. The chain itself ends on the very step from 3184 to 3200.
    effect.AdvanceTo(1200);
    EXPECT_FALSE(burst->IsObsolete());
    effect.AdvanceTo(1264);
    EXPECT_TRUE(burst->IsObsolete());
    EXPECT_FALSE(dust->IsObsolete());
    effect.AdvanceTo(2064);
    EXPECT_TRUE(dust->IsObsolete());
    effect.AdvanceTo(3184);
    EXPECT_FALSE(last->IsDone());
    effect.AdvanceTo(3200);
    EXPECT_TRUE(last->IsDone());
}

TEST(UnlockEffect, WithoutItsTextNothingIsShownAndTheParentComesBack) {
    EffectWorld effect;
    ASSERT_NE(effect.level, nullptr);
    for (const char* id : {"", "MISSING"}) {
        // The caller gets back the parent it passed, null included, so a chain of animations can
        // go on as if the effect had not been asked for.
        EXPECT_EQ(effect.level->PlayUnlockEffect(effect.parent, KX::Pointf(), id, 1), effect.parent) << id;
        EXPECT_EQ(effect.level->PlayUnlockEffect(nullptr, KX::Pointf(), id, 1), nullptr) << id;
    }
    EXPECT_EQ(effect.level->GetLayer3()->GetFirstChild(), nullptr);
    // A null parent does not stop the effect when there is a text. PLAIN has no %s, so the 5 does
    // not appear in the caption.
    effect.level->PlayUnlockEffect(nullptr, KX::Pointf(), "PLAIN", 5);
    auto* caption = dynamic_cast<KX::Label*>(effect.level->GetLayer3()->GetFirstChild()->GetFirstChild());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetText(), "Opened");
}

}  // namespace
