// Object setup from a description: hooks, work position, clickability, and
// the product choice from the player's saved choices.

#include <gtest/gtest.h>

#include "source/cm/objects/Object.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

using CmTest::ObjectFixture;

// Episode 1's room is "room3"; its tea places: choice 2 has an image, an
// effect list by part and property sets by part; choice 3 has an image and a
// plain effect table; choice 4 has none.
const char* const kChoicesScript = R"(
episodeLevels[1].room = "room3"
level.productEffects = { default = { floor = 2 }, shiny = { highlightSound = "ding:sound" } }
productGroups = { [1] = { tea = {
    [2] = { images = { "tea_big", "tea_small" }, effects = { { doHighlight = false }, { doHighlight = true } },
            set = { { productPlace = 7 } } },
    [3] = { images = { "tea_mug" }, effects = { blinkLikeProduct = true } },
    [4] = { images = {} },
} } }
inits = {}
)";

class ObjectSetupTest : public ObjectFixture {
protected:
    // The script runs before any test adds an object, because setup reads the room, the effects
    // and the product groups from it. It also starts each test with an empty inits list. The
    // player pointer may be null, so the tests that use it assert it first.
    ObjectSetupTest() {
        world.Run(kChoicesScript);
        player = world.App().GetCurrentMazPlayer();
    }
    MazPlayer* player = nullptr;
};

TEST_F(ObjectSetupTest, AStoredChoiceOfABoughtUpgradeShowsItsImageEffectsAndSetAndCallsInit) {
    ASSERT_NE(player, nullptr);
    // The key is made of the room, the group and the place, here room3, tea and 2. The object
    // added next has to build the same key to find this selection.
    player->SetUpgradeSelection("choices_room3_tea_2", "2", false);
    Object* teapot =
        Add("{ class = 'Object', name = 'teapot', productGroup = 'tea', productPlace = 2, "
            "init = function(self, desc) inits[#inits + 1] = desc.baseAnimation end }");
    ASSERT_NE(teapot, nullptr);
    EXPECT_EQ(teapot->GetProductChoice(), 2);
    // The description names no part, so the first image and the first entries of the effects and
    // set lists apply.
    EXPECT_EQ(teapot->GetBaseAnimation(), "tea_big");
    EXPECT_TRUE(teapot->IsVisible());
    EXPECT_FALSE(world.Run("return teapot.dontUseInLevel").ToBoolean());
    EXPECT_FLOAT_EQ(teapot->GetFloor(), 2.0f);                         // the default effects
    EXPECT_FALSE(world.Run("return teapot.doHighlight").ToBoolean());  // effects of part 1
    EXPECT_EQ(world.Run("return teapot.productPlace").ToNumber(), 7);  // set of part 1, applied last
    // The key follows the present productPlace. The set changed that from 2 to 7, so the key no
    // longer matches the one the choice was read from.
    EXPECT_EQ(teapot->GetUpgradeChoiceKey(), "choices_room3_tea_7");
    // The description is kept after the first choice, so only later choices
    // rebuild through init, with their own image.
    EXPECT_EQ(world.Run("return #inits").ToNumber(), 0);

    // A plain effects table applies whole.
    world.Run("teapot.productChoice = 3");
    EXPECT_EQ(teapot->GetBaseAnimation(), "tea_mug");
    // This is the first entry in inits, and it shows that init receives a description that already
    // carries the new choice's image.
    EXPECT_EQ(world.Run("return inits[1]").ToString(), "tea_mug");
    EXPECT_TRUE(world.Run("return teapot.blinkLikeProduct").ToBoolean());
}

TEST_F(ObjectSetupTest, AChoiceWithoutAnImageHidesTheObjectAndMarksItUnused) {
    Object* teapot = Add("{ class = 'Object', name = 'teapot', productGroup = 'tea', productPlace = 2 }");
    ASSERT_NE(teapot, nullptr);
    // The object starts on choice 2, taken from its place, so it has an image and is in use until
    // the empty image list of choice 4 takes effect.
    world.Run("teapot.productChoice = 4");
    EXPECT_FALSE(teapot->IsVisible());
    EXPECT_TRUE(world.Run("return teapot.dontUseInLevel").ToBoolean());
    // Choices of 0 and below change nothing.
    world.Run("teapot.productChoice = 0");
    EXPECT_EQ(teapot->GetProductChoice(), 4);
}

TEST_F(ObjectSetupTest, WithoutABoughtUpgradeThePlaceIsTheChoiceUnlessTheDescriptionGivesOne) {
    ASSERT_NE(player, nullptr);
    // The selection is written straight into the state, which leaves the status untouched. The
    // value 3 differs from the place 2, so byPlace would reveal a stored choice used by mistake.
    player->GetUpgradeState("choices_room3_tea_2").selection = "3";  // stored, but status 0
    Object* byPlace = Add("{ class = 'Object', name = 'byPlace', productGroup = 'tea', productPlace = 2 }");
    // The description's own productChoice wins over the place: 3 and not 2.
    Object* byChoice =
        Add("{ class = 'Object', name = 'byChoice', productGroup = 'tea', productPlace = 2, productChoice = 3 }");
    ASSERT_NE(byPlace, nullptr);
    ASSERT_NE(byChoice, nullptr);
    EXPECT_EQ(byPlace->GetProductChoice(), 2);
    EXPECT_EQ(byChoice->GetProductChoice(), 3);
    EXPECT_EQ(byChoice->GetBaseAnimation(), "tea_mug");
}

TEST_F(ObjectSetupTest, ObjectsWithoutAGroupApplyOnlyANamedSpecialEffect) {
    Object* bell = Add("{ class = 'Object', name = 'bell', specialProductEffectGroup = 'shiny' }");
    Object* plain = Add("{ class = 'Object', name = 'plain', specialProductEffectGroup = '' }");
    ASSERT_NE(bell, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(bell->GetProductChoice(), 0);
    // The recorder is created after both objects, so it catches just the sounds of the two
    // highlights that follow.
    CmTest::SoundRecorder sounds;
    bell->SetMouseState(Object::MouseStateHighlighted);
    plain->SetMouseState(Object::MouseStateHighlighted);
    EXPECT_EQ(sounds.asked, std::vector<std::string>{"ding:sound"});
    // The default effects would have set the floor to 2, so 0 shows that an object without a group
    // does not receive them.
    EXPECT_FLOAT_EQ(plain->GetFloor(), 0.0f);
}

TEST_F(ObjectSetupTest, HooksAreCopiedWhenCallableAndStringsAreCompiled) {
    // The three hooks cover the three cases: a string holding a function's source, a value that
    // cannot be called, and a ready function.
    Add("{ class = 'Object', name = 'desk', onClick = 'function(self) return self.name == \"desk\" end', "
        "onMouseUp = 42, onTaskStart = function() return 'started' end }");
    EXPECT_TRUE(world.Run("return desk:onClick()").ToBoolean());
    // rawget bypasses the metatable, so this shows that the compiled function itself is stored on
    // the object and not the source string.
    EXPECT_TRUE(world.Run("return type(rawget(desk, 'onClick')) == 'function'").ToBoolean());
    // The number must not be stored as a hook, or a later mouse-up would try to call 42.
    EXPECT_TRUE(world.Run("return type(rawget(desk, 'onMouseUp')) ~= 'function'").ToBoolean());
    EXPECT_EQ(world.Run("return desk:onTaskStart()").ToString(), "started");
}

TEST_F(ObjectSetupTest, WorkPositionAndClickabilityComeFromTheDescriptionOrSensibleDefaults) {
    Object* given = Add("{ class = 'Object', name = 'given', x = 10, y = 20, workPos = { 3, 4 }, clickable = true }");
    Object* fallback = Add("{ class = 'Object', name = 'fallback', x = 10, y = 20 }");
    ASSERT_NE(given, nullptr);
    ASSERT_NE(fallback, nullptr);
    EXPECT_FLOAT_EQ(given->GetWorkPos().x, 3.0f);
    EXPECT_FLOAT_EQ(given->GetWorkPos().y, 4.0f);
    EXPECT_TRUE(given->IsClickable());
    // Without a workPos the object's own x and y serve as its work position.
    EXPECT_FLOAT_EQ(fallback->GetWorkPos().x, 10.0f);
    EXPECT_FLOAT_EQ(fallback->GetWorkPos().y, 20.0f);
    EXPECT_FALSE(fallback->IsOnlyClickable());

    // A work position set before the setup stays.
    KX::SmartPtr<Object> preset(new Object());
    preset->SetWorkPos(KX::Pointf(5.0f, 6.0f));
    // Setup is called directly, since the position has to be in place before it runs. Its default
    // would have been x = 10, so 5 proves that the earlier value was kept.
    preset->Setup(world.Run("return { x = 10, y = 20 }"));
    EXPECT_FLOAT_EQ(preset->GetWorkPos().x, 5.0f);
}

}  // namespace
