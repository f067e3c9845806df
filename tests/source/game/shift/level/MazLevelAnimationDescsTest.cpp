// The level script's animation descriptions: playing in a story, the hold
// between cycles and the sound.

#include <gtest/gtest.h>

#include <set>

#include "source/cm/objects/Animation.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

class AnimationDescs : public CmTest::ObjectFixture {
protected:
    // The base constructor has made the level of the named class by the time the body runs, so
    // `level` can be cast here.
    AnimationDescs() : CmTest::ObjectFixture("MazLevel") { maz = dynamic_cast<MazLevel*>(level); }

    // Only the name is filled in, as the descriptions are looked up by it.
    static Animation Named(const char* name) {
        Animation animation;
        animation.animation = KX::utf8string(name);
        return animation;
    }

    MazLevel* maz = nullptr;
};

TEST_F(AnimationDescs, EachAnswerComesFromItsOwnKeyAndAnythingMistypedKeepsTheDefault) {
    world.Run(R"(level.animationDescs = {
        still = { shouldPlayInStoryMode = false, holdCycleDuration = 250, sound = 'beep' },
        moving = { shouldPlayInStoryMode = true, holdCycleDuration = 249.6 },
        text = { shouldPlayInStoryMode = 'false', holdCycleDuration = '250', sound = 5 },
        zero = { shouldPlayInStoryMode = 0, holdCycleDuration = -0.4 },
        odd = 'still',
    })");
    // Numbers are rounded: 249.6 gives 250 and -0.4 gives 0. The text '250' is not converted, the
    // number 0 does not pass for false, and 'odd', a text in place of a table, is not followed to
    // the entry it names.
    const struct {
        const char* name;
        bool inStory;
        int hold;
        const char* sound;
    } cases[] = {
        {"still", false, 250, "beep"}, {"moving", true, 250, ""}, {"text", true, 0, ""},
        {"zero", true, 0, ""},         {"odd", true, 0, ""},      {"unknown", true, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(maz->ShouldPlayAnimationInStory(Named(c.name)), c.inStory);
        EXPECT_EQ(maz->GetAnimationHoldDuration(Named(c.name)), c.hold);
        EXPECT_EQ(maz->GetAnimationSound(Named(c.name)), c.sound);
    }
}

// The upper bound 300.9 must not yield 301, and { 300, 100 } has to work like { 100, 300 }.
TEST_F(AnimationDescs, ARangedHoldDrawsWithinItsBoundsWhicheverWayRoundTheyAreGiven) {
    world.Run(
        "level.animationDescs = { up = { holdCycleDuration = { 100, 300.9 } }, "
        "down = { holdCycleDuration = { 300, 100 } } }");
    for (const char* name : {"up", "down"}) {
        SCOPED_TRACE(name);
        std::set<int> drawn;
        for (int i = 0; i < 50; ++i) {
            const int hold = maz->GetAnimationHoldDuration(Named(name));
            EXPECT_GE(hold, 100);
            EXPECT_LE(hold, 300);
            drawn.insert(hold);
        }
        // Fifty draws from about 200 values give far more than ten different ones, so this fails
        // if the hold sticks to one bound.
        EXPECT_GT(drawn.size(), 10u);
    }
}

TEST_F(AnimationDescs, ALevelWithoutDescriptionsAnswersTheDefaultsAndGainsNone) {
    EXPECT_TRUE(maz->ShouldPlayAnimationInStory(Named("walk")));
    EXPECT_EQ(maz->GetAnimationHoldDuration(Named("walk")), 0);
    EXPECT_EQ(maz->GetAnimationSound(Named("walk")), "");
    // Asking must not create the table as a side effect.
    EXPECT_TRUE(world.Run("return level.animationDescs == nil").ToBoolean());
}

}  // namespace
