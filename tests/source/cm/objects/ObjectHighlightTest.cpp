// An object's click state, cursor, hit test, fading highlight and idle timer.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/framework/CursorRequest.h"
#include "engine/modifiers/ModifierBlink.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/ObjectController.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/staff/StationaryCharacter.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

using CmTest::ObjectFixture;
using CmTest::SoundRecorder;

// Drives an object's mouse state, script properties and clock, then reads back the glow, the
// cursor request, the hit test and the idle timer. The glow has two values: a target, chosen from
// hover, selection, story and work, and a current alpha that each tick moves towards it. Some
// tests tick the object alone and others tick the whole world, depending on whether the level or
// other objects must advance too. A second fixture runs the group and cleaner cases on a MazLevel,
// and a recording subclass captures the idle animations.
class ObjectHighlightTest : public ObjectFixture {};

// The hover target is 0.5 and a tick of 50 ms covers 0.25 of the way, so the full fade takes 100
// ms.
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
    // A third tick shows that the alpha stops at its target: another 0.25 would have taken it to
    // 0.75.
    desk->Tick(50);
    EXPECT_FLOAT_EQ(desk->GetHighlightCurrentAlpha(), 0.5f);

    desk->GetController()->SetMouseState(Object::MouseStateNone);
    EXPECT_FALSE(desk->GetCursorRequest().IsActive());
    desk->Tick(100);
    EXPECT_FLOAT_EQ(desk->GetHighlightCurrentAlpha(), 0.0f);

    // Pressing the object from a script raises the cursor request as hovering does, and resetting
    // the input state withdraws it.
    world.Run("desk.isDown = true");
    EXPECT_TRUE(desk->GetCursorRequest().IsActive());
    desk->ResetInputState();
    EXPECT_FALSE(desk->GetCursorRequest().IsActive());
}

TEST_F(ObjectHighlightTest, AnObjectThatIsNotInputActiveGlowsButNeverAsksForItsCursor) {
    SoundRecorder sounds;
    Object* desk = Add("{ class = 'Object', name = 'desk', clickable = true, highlightSound = 'hum:sound' }");
    ASSERT_NE(desk, nullptr);
    // Inactive input blocks the cursor request alone: the glow still reaches 0.25 after 50 ms and
    // the highlight sound is still asked for once.
    desk->SetInputActive(false);
    desk->SetMouseState(Object::MouseStateHighlighted);
    desk->Tick(50);
    EXPECT_FALSE(desk->GetCursorRequest().IsActive());
    EXPECT_FLOAT_EQ(desk->GetHighlightCurrentAlpha(), 0.25f);
    EXPECT_EQ(sounds.asked.size(), 1u);

    // Setting the highlight from a script plays nothing.
    desk->SetMouseState(Object::MouseStateNone);
    world.Run("desk.highlighted = true");
    EXPECT_EQ(desk->GetMouseState(), Object::MouseStateHighlighted);
    EXPECT_EQ(sounds.asked.size(), 1u);
}

TEST_F(ObjectHighlightTest, ASelectedObjectFollowsTheLevelsBlinkAndIgnoresTheMouse) {
    level->CreateBlinkModifier();
    Object* desk = Add("{ class = 'Object', name = 'desk', clickable = true }");
    ASSERT_NE(desk, nullptr);
    world.Run("desk.selected = true");
    desk->SetMouseState(Object::MouseStateHighlighted);
    for (int ms : {100, 150, 200}) {
        world.Tick(ms);
        // The blink is read after the world's tick, so it is compared with the target the object
        // took in that same tick. An ordinary hover would give a fixed 0.5 instead.
        const float blink = level->GetBlinkModifier()->GetCurrentAlpha();
        EXPECT_GT(blink, 0.0f);
        EXPECT_FLOAT_EQ(desk->GetHighlightTargetAlpha(), blink) << ms;
    }
    // The mouse state is still highlighted here, so blinkLikeProduct must override the hover's
    // target without any selection.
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
    // The mouse state has not changed since the story began, so this flag alone brings the target
    // back from 0 to 0.5.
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
    // Ticking the desk is enough: the lamp gets no mouse state and no tick of its own, yet reaches
    // the same 0.25.
    desk->Tick(50);
    EXPECT_FLOAT_EQ(lamp->GetHighlightCurrentAlpha(), 0.25f);
}

TEST_F(ObjectHighlightTest, ALargeClickAreaReachesEightUnitsBeyondTheImage) {
    Object* desk = Add("{ class = 'Object', name = 'desk', x = 100, y = 100, width = 40, height = 30 }");
    ASSERT_NE(desk, nullptr);
    desk->SetSize(40.0f, 30.0f);
    // The plain area starts at x = 100, so 93 lies 7 units outside it.
    EXPECT_FALSE(desk->DefaultIsInside(93.0f, 110.0f));
    world.Run("desk.useLargeClickArea = true");
    // With 8 units added on each side the area runs from 92 to 148 across and from 92 to 138 down.
    // That takes in 93 and the corner point (147, 137) but leaves out 91. The right edge itself is
    // outside, so 148 misses.
    EXPECT_TRUE(desk->DefaultIsInside(93.0f, 110.0f));
    EXPECT_FALSE(desk->DefaultIsInside(91.0f, 110.0f));
    EXPECT_TRUE(desk->DefaultIsInside(147.0f, 137.0f));
    EXPECT_FALSE(desk->DefaultIsInside(148.0f, 110.0f));
}

TEST_F(ObjectHighlightTest, TheIdleTimerWaitsBetweenTheLevelsTimeoutBounds) {
    // Equal bounds leave a single possible wait, which makes the duration exact. The values must
    // be set before the object is added, because its first wait is checked without a reset.
    world.Run("level.values = { idleAnimTimeoutMin = 4000, idleAnimTimeoutMax = 4000 }");
    Object* fixed = Add("{ class = 'Object', name = 'fixed' }");
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->GetIdleTimer().GetDuration(), 4000);
    world.Run("level.values = { idleAnimTimeoutMin = 1000, idleAnimTimeoutMax = 3000 }");
    for (int i = 0; i < 20; ++i) {
        // Each reset draws a new wait from the level's present values and restarts the elapsed
        // time at 0. The lower bound can be drawn and the upper one cannot, hence the checks
        // against 1000 and 3000; twenty rounds sample the range.
        fixed->ResetIdleAnimTimer();
        EXPECT_GE(fixed->GetIdleTimer().GetDuration(), 1000);
        EXPECT_LT(fixed->GetIdleTimer().GetDuration(), 3000);
        EXPECT_EQ(fixed->GetIdleTimer().GetTime(), 0);
    }
}

class ObjectGroupHighlightTest : public ObjectFixture {
protected:
    // The level's class name goes to the fixture so that the casts to MazLevel in these tests
    // succeed; on another level class they would give null and the tests would stop.
    ObjectGroupHighlightTest() : ObjectFixture("MazLevel") {}
};

TEST_F(ObjectGroupHighlightTest, HoveringOneMemberOfAnUpgradeGroupBeforeTheShiftLightsTheOthers) {
    auto* controller = dynamic_cast<MazLevel*>(level);
    ASSERT_NE(controller, nullptr);
    controller->SetShiftState(ShiftState::Chooser);
    Object* bed = Add("{ class = 'Object', name = 'bed', clickable = true, upgradeGroup = 'bed' }");
    Object* bed2 = Add("{ class = 'Object', name = 'bed2', upgradeGroup = 'bed' }");
    Object* sofa = Add("{ class = 'Object', name = 'sofa', upgradeGroup = 'sofa' }");
    ASSERT_TRUE(bed && bed2 && sofa);

    bed->SetMouseState(Object::MouseStateHighlighted);
    // The whole world is ticked because bed2 and sofa have to advance as well. One tick of 50 ms
    // gives both beds 0.25, so the group's glow does not lag behind the hovered member.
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
    // These 200 ms are longer than the 100 ms a full fade needs, so this also shows that the alpha
    // stops at 0.
    world.Tick(200);
    EXPECT_FLOAT_EQ(bed->GetHighlightCurrentAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(bed2->GetHighlightCurrentAlpha(), 0.0f);

    // Once the shift runs, hovering lights only the object itself.
    controller->SetShiftState(ShiftState::PreShift);
    bed->SetMouseState(Object::MouseStateHighlighted);
    world.Tick(50);
    EXPECT_FLOAT_EQ(bed2->GetHighlightCurrentAlpha(), 0.0f);
}

TEST_F(ObjectGroupHighlightTest, WorkTheShiftsCleanerHasQueuedAtAnObjectMakesItBlink) {
    auto* controller = dynamic_cast<MazLevel*>(level);
    ASSERT_NE(controller, nullptr);
    level->CreateBlinkModifier();
    // The blink is advanced by hand to get a strength above 0, since a blink of 0 could not be
    // told from no highlight. No later step ticks the level, so the value stays comparable to the
    // end.
    level->GetBlinkModifier()->Tick(100);
    const float blink = level->GetBlinkModifier()->GetCurrentAlpha();
    ASSERT_GT(blink, 0.0f);
    Object* desk = Add("{ class = 'Object', name = 'desk' }");
    ASSERT_NE(desk, nullptr);
    KX::SmartPtr<StationaryCharacter> porter(new StationaryCharacter());
    level->GetGameLayer()->AddChild(porter.Get());
    auto work = std::make_shared<WorkTask>();
    work->SetWorkObject(desk);
    ASSERT_NE(porter->AddTask(work), nullptr);

    // Only the object's own tick runs, so the task keeps waiting.
    desk->Tick(10);
    EXPECT_FLOAT_EQ(desk->GetHighlightTargetAlpha(), 0.0f) << "the porter is nobody's cleaner yet";
    // Two things change between the ticks: the porter becomes the shift's cleaner, and a script
    // reports its work as active. The queued task is the same one that left the target at 0
    // before.
    controller->SetCleaner(porter.Get());
    world.Run("function cleaner:isWorkActive() return true end");
    desk->Tick(10);
    EXPECT_FLOAT_EQ(desk->GetHighlightTargetAlpha(), blink);
}

}  // namespace

namespace {

// An object that records what it is asked to play.
class IdleObject : public Object {
public:
    // Records the call in place of playing it, so no animation runs and the idle timer alone
    // decides when the next request comes.
    void PlayAnimationByName(const KX::utf8string& name, int32_t cycles, int32_t whenFinished, int32_t frameTime,
                             int32_t, bool, int32_t, int32_t, int32_t, const Animation::FrozenFrames&) override {
        played.push_back(name.c_str());
        timing[name.c_str()] = {cycles, frameTime};
        lastWhenFinished = whenFinished;
    }

    std::vector<std::string> played;
    // A later play of the same name overwrites its entry, so this holds the last timing, while the
    // list above keeps every play in order.
    std::map<std::string, std::pair<int, int>> timing;  // cycles and frame time by name
    int lastWhenFinished = 0;
};

TEST_F(ObjectHighlightTest, IdleAnimationsComeOnTimePlayOnlyWhatTheLookAllowsAndNeverRepeatAmongThree) {
    SoundRecorder sounds;
    world.Run("level.values = { idleAnimTimeoutMin = 400, idleAnimTimeoutMax = 400 }");
    SpriteAnimationTest::FakeResources resources;
    // An idle animation is allowed when an image exists for the look, its name and the section,
    // such as "cat_wave:ward". The look "cat" has three of them and "sleepy" has two.
    for (const char* image : {"cat_wave:ward", "cat_nod:ward", "cat_bow:ward", "sleepy_wave:ward", "sleepy_nod:ward"})
        resources.Add(image);
    KX::SmartPtr<IdleObject> cat(new IdleObject());
    // Two entries must drop out: "hop" has no image and 'junk' is not a table. That leaves wave,
    // nod and bow to choose from.
    cat->Setup(
        world.Run("return { defaultSection = 'ward', baseAnimation = 'cat', playIdleAnimations = true, "
                  "idleAnimations = { { a = 'wave', c = 2, f = 80, s = 'purr:sound' }, { a = 'nod' }, "
                  "{ a = 'hop' }, { a = 'bow' }, 'junk' } }"));
    level->GetGameLayer()->AddChild(cat.Get());

    // One millisecond short of the 400 ms wait, so nothing may play yet.
    cat->UpdateIdleAnimations(399);
    EXPECT_TRUE(cat->played.empty());
    // Each call covers a whole wait, so 60 calls give 60 plays.
    for (int i = 0; i < 60; ++i) cat->UpdateIdleAnimations(400);
    ASSERT_EQ(cat->played.size(), 60u);
    for (size_t i = 0; i < cat->played.size(); ++i) {
        EXPECT_NE(cat->played[i], "hop");
        if (i > 0) {
            EXPECT_NE(cat->played[i], cat->played[i - 1]) << i;
        }
    }
    const size_t waves = std::count(cat->played.begin(), cat->played.end(), "wave");
    EXPECT_GT(waves, 0u);
    // The sound belongs to the wave entry alone, so it must be asked for exactly as often as the
    // wave was played.
    EXPECT_EQ(std::count(sounds.asked.begin(), sounds.asked.end(), "purr:sound"), static_cast<long>(waves));
    EXPECT_EQ(cat->lastWhenFinished, 1);
    EXPECT_EQ(cat->timing["wave"], std::make_pair(2, 80));
    // The nod entry gives neither c nor f, so it falls back to one cycle and a frame time of -1.
    EXPECT_EQ(cat->timing["nod"], std::make_pair(1, -1));

    // With two to choose from, the same one may come twice running.
    cat->SetBaseAnimation("sleepy");
    bool repeated = false;
    cat->played.clear();
    // The 60 plays make 59 neighbouring pairs, and one equal pair is enough.
    for (int i = 0; i < 60; ++i) cat->UpdateIdleAnimations(400);
    for (size_t i = 1; i < cat->played.size(); ++i) repeated = repeated || cat->played[i] == cat->played[i - 1];
    EXPECT_TRUE(repeated);

    // Switched off, nothing plays.
    cat->played.clear();
    cat->SetPlayIdleAnimations(false);
    // This is ten times the wait, so silence here comes from the switch and not from a timer still
    // running.
    cat->UpdateIdleAnimations(4000);
    EXPECT_TRUE(cat->played.empty());
}

}  // namespace
