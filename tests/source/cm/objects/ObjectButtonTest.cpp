// Buttons laid over level objects.

#include "source/cm/objects/ObjectButton.h"

#include <gtest/gtest.h>

#include "source/cm/objects/Object.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

using CmTest::ObjectFixture;

// Checks a button built over a level object: it starts with the object's size, place and anchor,
// keeps up with its product choices, answers hit tests, and may be released before or after the
// object. The fixture supplies the level and the script state. Two of the tests publish the
// button's Lua table as a global so that scripts can reach it.
class ObjectButtonTest : public ObjectFixture {};

TEST_F(ObjectButtonTest, TheButtonTakesTheObjectsSizePlaceAndAnchorAndFollowsItsChoices) {
    world.Run("productGroups = { [1] = { tea = { { images = { 'tea_big' } } } } }");
    Object* teapot = Add("{ class = 'Object', name = 'teapot', x = 30, y = 40 }");
    ASSERT_NE(teapot, nullptr);
    teapot->SetSize(20.0f, 10.0f);
    teapot->SetAnchorKind(KX::AnchorPoint::Bottom);
    KX::SmartPtr<ObjectButton> button(new ObjectButton(teapot));
    EXPECT_FLOAT_EQ(button->GetWidth(), 20.0f);
    EXPECT_FLOAT_EQ(button->GetX(), 30.0f);
    EXPECT_EQ(button->GetAnchor().kind, KX::AnchorPoint::Bottom);

    world.State()->GetGlobals()["button"] = button->GetTable();
    world.Run("teapot.objectButton = button; teapot.productGroup = 'tea'");
    teapot->SetSize(50.0f, 10.0f);
    // The width is read after both the resize to 50 and the choice, so the button must have
    // replaced the 20 it took at construction.
    world.Run("teapot.productChoice = 1");
    EXPECT_FLOAT_EQ(button->GetWidth(), 50.0f);

    KX::SmartPtr<ObjectButton> loose(new ObjectButton(nullptr));
    EXPECT_FLOAT_EQ(loose->GetWidth(), 0.0f);
}

TEST_F(ObjectButtonTest, AScriptOverrideOfTheHitTestDecidesAndAnErrorRefuses) {
    KX::SmartPtr<ObjectButton> button(new ObjectButton(nullptr));
    button->SetSize(20.0f, 20.0f);
    world.State()->GetGlobals()["button"] = button->GetTable();
    EXPECT_TRUE(button->IsInside(5.0f, 5.0f));
    world.Run("button.isInsideOverride = function(self, x, y) return x > 100 end");
    EXPECT_FALSE(button->IsInside(5.0f, 5.0f));
    EXPECT_TRUE(button->IsInside(150.0f, 5.0f));
    // The point (150, 5) passed under the previous override, so the refusal here comes from the
    // script error, which counts as a miss.
    world.Run("button.isInsideOverride = function() error('broken') end");
    EXPECT_FALSE(button->IsInside(150.0f, 5.0f));
}

TEST_F(ObjectButtonTest, AButtonOutlivingItsObjectTouchesOnlyItself) {
    Object* desk = Add("{ class = 'Object', name = 'desk', clickable = true }");
    KX::SmartPtr<ObjectButton> button(new ObjectButton(desk));
    desk->SetMouseState(Object::MouseStateHighlighted);
    EXPECT_TRUE(desk->GetCursorRequest().IsActive());
    KX::SmartPtr<ObjectButton> other(new ObjectButton(desk));
    // Releasing the second button clears the object's cursor request, although the first button
    // still lies over the same object.
    other = nullptr;
    EXPECT_FALSE(desk->GetCursorRequest().IsActive());

    desk->SetObsolete(true);
    // The purge takes the object away while the button is still held. Its pointer must be null by
    // now, because releasing the button next must not reach the removed object.
    KX::GameNode::PurgeObsolete(level->GetGameLayer());
    EXPECT_EQ(button->GetObject(), nullptr);
    button = nullptr;
}

}  // namespace
