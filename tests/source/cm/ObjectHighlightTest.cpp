// An object's click state, cursor, hit test, fading highlight and idle timer.

#include <gtest/gtest.h>

#include "engine/framework/CursorRequest.h"
#include "engine/modifiers/ModifierBlink.h"
#include "source/cm/Object.h"
#include "source/cm/ObjectController.h"
#include "source/game/MazLevel.h"
#include "tests/source/cm/ObjectTestSupport.h"

namespace {

using CmTest::ObjectFixture;
using CmTest::SoundRecorder;

class ObjectHighlightTest : public ObjectFixture {};

TEST_F(ObjectHighlightTest, HoveringFadesTheGlowInOverTwoTicksAndAsksForTheObjectsCursor) {
    Object* desk = Add("{ class = 'Object', name = 'desk', clickable = true, cursorType = 'help' }");
    ASSERT_NE(desk, nullptr);
    desk->GetController()->SetMouseState(Object::MouseStateHighlighted);
    EXPECT_TRUE(desk->GetCursorRequest().IsActive());
    EXPECT_EQ(KX::CursorRequest::GetChosenCursorId(), 6);
    desk->Tick(50);
    EXPECT_FLOAT_EQ(desk->GetHighlightTargetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(desk->GetHighlightCurrentAlpha(), 0.25f);
    desk->Tick(50);
    EXPECT_FLOAT_EQ(desk->GetHighlightCurrentAlpha(), 0.5f);
    desk->Tick(50);
    EXPECT_FLOAT_EQ(desk->GetHighlightCurrentAlpha(), 0.5f);

    desk->GetController()->SetMouseState(Object::MouseStateNone);
    EXPECT_FALSE(desk->GetCursorRequest().IsActive());
    desk->Tick(100);
    EXPECT_FLOAT_EQ(desk->GetHighlightCurrentAlpha(), 0.0f);

    world.Run("desk.isDown = true");
    EXPECT_TRUE(desk->GetCursorRequest().IsActive());
    desk->ResetInputState();
    EXPECT_FALSE(desk->GetCursorRequest().IsActive());
}

TEST_F(ObjectHighlightTest, AnObjectThatIsNotInputActiveGlowsButNeverAsksForItsCursor) {
    SoundRecorder sounds;
    Object* desk = Add("{ class = 'Object', name = 'desk', clickable = true, highlightSound = 'hum:sound' }");
    ASSERT_NE(desk, nullptr);
    desk->SetInputActive(false);
    desk->SetMouseState(Object::MouseStateHighlighted);
    desk->Tick(50);
    EXPECT_FALSE(desk->GetCursorRequest().IsActive());
    EXPECT_FLOAT_EQ(desk->GetHighlightCurrentAlpha(), 0.25f);
    EXPECT_EQ(sounds.names.size(), 1u);

    // Setting the highlight from a script plays nothing.
    desk->SetMouseState(Object::MouseStateNone);
    world.Run("desk.highlighted = true");
    EXPECT_EQ(desk->GetMouseState(), Object::MouseStateHighlighted);
    EXPECT_EQ(sounds.names.size(), 1u);
}

TEST_F(ObjectHighlightTest, ASelectedObjectFollowsTheLevelsBlinkAndIgnoresTheMouse) {
    level->CreateBlinkModifier();
    Object* desk = Add("{ class = 'Object', name = 'desk', clickable = true }");
    ASSERT_NE(desk, nullptr);
    world.Run("desk.selected = true");
    desk->SetMouseState(Object::MouseStateHighlighted);
    for (int ms : {100, 150, 200}) {
        world.Tick(ms);
        const float blink = level->GetBlinkModifier()->GetCurrentAlpha();
        EXPECT_GT(blink, 0.0f);
        EXPECT_FLOAT_EQ(desk->GetHighlightTargetAlpha(), blink) << ms;
    }
    world.Run("desk.selected = false; desk.blinkLikeProduct = true");
    world.Tick(50);
    EXPECT_FLOAT_EQ(desk->GetHighlightTargetAlpha(), level->GetBlinkModifier()->GetCurrentAlpha());
}

TEST_F(ObjectHighlightTest, AStoryFadesTheGlowOutUnlessInputStaysEnabled) {
    Object* desk = Add("{ class = 'Object', name = 'desk', clickable = true }");
    ASSERT_NE(desk, nullptr);
    desk->SetMouseState(Object::MouseStateHighlighted);
    level->StartStory(false, false, false);
    desk->Tick(50);
    EXPECT_FLOAT_EQ(desk->GetHighlightTargetAlpha(), 0.0f);
    world.Run("level.inputAlwaysEnabled = true");
    desk->Tick(50);
    EXPECT_FLOAT_EQ(desk->GetHighlightTargetAlpha(), 0.5f);
}

TEST_F(ObjectHighlightTest, AnAdditionalHighlightGlowsWithTheObject) {
    Object* desk = Add("{ class = 'Object', name = 'desk', clickable = true }");
    Object* lamp = Add("{ class = 'Object', name = 'lamp' }");
    ASSERT_NE(lamp, nullptr);
    world.Run("desk.additionalHighlight = lamp");
    desk->SetMouseState(Object::MouseStateHighlighted);
    desk->Tick(50);
    EXPECT_FLOAT_EQ(lamp->GetHighlightCurrentAlpha(), 0.25f);
}

TEST_F(ObjectHighlightTest, ALargeClickAreaReachesEightUnitsBeyondTheImage) {
    Object* desk = Add("{ class = 'Object', name = 'desk', x = 100, y = 100, width = 40, height = 30 }");
    ASSERT_NE(desk, nullptr);
    desk->SetSize(40.0f, 30.0f);
    EXPECT_FALSE(desk->DefaultIsInside(93.0f, 110.0f));
    world.Run("desk.useLargeClickArea = true");
    EXPECT_TRUE(desk->DefaultIsInside(93.0f, 110.0f));
    EXPECT_FALSE(desk->DefaultIsInside(91.0f, 110.0f));
    EXPECT_TRUE(desk->DefaultIsInside(147.0f, 137.0f));
    EXPECT_FALSE(desk->DefaultIsInside(148.0f, 110.0f));
}

TEST_F(ObjectHighlightTest, TheIdleTimerWaitsBetweenTheLevelsTimeoutBounds) {
    world.Run("level.values = { idleAnimTimeoutMin = 4000, idleAnimTimeoutMax = 4000 }");
    Object* fixed = Add("{ class = 'Object', name = 'fixed' }");
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->GetIdleTimer().GetDuration(), 4000);
    world.Run("level.values = { idleAnimTimeoutMin = 1000, idleAnimTimeoutMax = 3000 }");
    for (int i = 0; i < 20; ++i) {
        fixed->ResetIdleAnimTimer();
        EXPECT_GE(fixed->GetIdleTimer().GetDuration(), 1000);
        EXPECT_LT(fixed->GetIdleTimer().GetDuration(), 3000);
        EXPECT_EQ(fixed->GetIdleTimer().GetTime(), 0);
    }
}

class ObjectGroupHighlightTest : public ObjectFixture {
protected:
    ObjectGroupHighlightTest() : ObjectFixture("MazLevel") {}
};

TEST_F(ObjectGroupHighlightTest, HoveringOneMemberOfAnUpgradeGroupBeforeTheShiftLightsTheOthers) {
    auto* controller = dynamic_cast<MazLevel*>(level);
    ASSERT_NE(controller, nullptr);
    controller->SetShiftState(1);
    Object* bed = Add("{ class = 'Object', name = 'bed', clickable = true, upgradeGroup = 'bed' }");
    Object* bed2 = Add("{ class = 'Object', name = 'bed2', upgradeGroup = 'bed' }");
    Object* sofa = Add("{ class = 'Object', name = 'sofa', upgradeGroup = 'sofa' }");
    ASSERT_TRUE(bed && bed2 && sofa);

    bed->SetMouseState(Object::MouseStateHighlighted);
    world.Tick(50);
    EXPECT_TRUE(bed2->IsGroupHighlighted());
    EXPECT_FLOAT_EQ(bed->GetHighlightCurrentAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(bed2->GetHighlightCurrentAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(sofa->GetHighlightCurrentAlpha(), 0.0f);
    world.Tick(50);
    EXPECT_FLOAT_EQ(bed2->GetHighlightCurrentAlpha(), 0.5f);

    // The hover ends: the group lets go and every member fades out.
    bed->SetMouseState(Object::MouseStateNone);
    world.Tick(50);
    EXPECT_FALSE(bed2->IsGroupHighlighted());
    world.Tick(200);
    EXPECT_FLOAT_EQ(bed->GetHighlightCurrentAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(bed2->GetHighlightCurrentAlpha(), 0.0f);

    // Once the shift runs, hovering lights only the object itself.
    controller->SetShiftState(2);
    bed->SetMouseState(Object::MouseStateHighlighted);
    world.Tick(50);
    EXPECT_FLOAT_EQ(bed2->GetHighlightCurrentAlpha(), 0.0f);
}

}  // namespace
