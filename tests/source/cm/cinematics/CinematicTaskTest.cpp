// Tutorial steps of cinematic tasks: a pointer clicked a number of times,
// and a handle dragged along a path, put back on a release, with paths that
// start on the handle or lead nowhere.

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/InputHandler.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/widgets/Button.h"
#include "tests/source/cm/cinematics/CinematicTestSupport.h"

namespace {

// Drives one step of a scripted cinematic and checks when it hands over to the task behind it.
// PlayStep writes the step into a Lua table, plays it through a fresh manager and runs frames
// until that manager is loaded, so it comes before the other helpers. Clicks and releases act at
// once, while MouseAt only stores a position for a later click or frame to read.
class CinematicTutorial : public CinematicTest::CinematicFixture {
protected:
    void PlayStep(const std::string& step) {
        // The step is pasted into the Lua source as it is, so it must be a complete table with the
        // id 'step', under which Handle and the tests look it up.
        world.Run("tutorial = { animTask = { " + step +
                  ", { id = 'after', type = 'moveScene', duration = -1, waitToFinish = true } } }");
        Play("tutorial");
        LoadFully();
    }
    bool Runs(const char* id) const {
        for (CinematicTask* task : Manager()->GetRunning())
            if (task->GetId() == id) return true;
        return false;
    }
    // The pointer's position as the input handler saw it this frame.
    void MouseAt(float x, float y) { world.App().GetInputHandler()->lastMousePosition = KX::Pointf(x, y); }
    KX::Button* Handle() { return Task("step")->GetHandle(); }
    void Release() {
        KX::MouseMessageData mouse{};
        window->OnMouseLeftUp(mouse);
    }
};

const char* const kPointer =
    "{ class = 'CinematicObject', name = 'pointer', children = { { class = 'Button', name = 'button', width = 50, "
    "height = 50 } } }";

TEST_F(CinematicTutorial, AClickStepWaitsForItsClicksThenGoesOn) {
    PlayStep(std::string("{ id = 'step', type = 'moveScene', clickType = 'click', clicks = 3, clickAnimSpeed = 80, "
                         "clickPos = { x = 300, y = 200 }, nextTask = 'after', clickButton = ") +
             kPointer + " }");
    CinematicObject* pointer = Find("pointer");
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->GetLocation(), KX::Pointf(300.0f, 200.0f));
    auto* button = pointer->FindChild<KX::Button>(KX::utf8string("button"), true);
    ASSERT_NE(button, nullptr);
    // The step names no duration, and time alone must not end it.
    EXPECT_EQ(Task("step")->GetDuration(), CinematicTask::kEndless);
    for (int click = 1; click <= 2; ++click) {
        button->Click();
        Frames(20);
        EXPECT_FALSE(pointer->IsObsolete()) << click;
        EXPECT_TRUE(Runs("step")) << click;
    }
    button->Click();
    // The third click gives up the pointer at once; the change of task is checked a frame later.
    EXPECT_TRUE(pointer->IsObsolete());
    Frame();
    EXPECT_FALSE(Runs("step"));
    EXPECT_TRUE(Runs("after"));
}

TEST_F(CinematicTutorial, AClickStepWithoutAPointerWaitsForASkip) {
    PlayStep(
        "{ id = 'step', type = 'moveScene', clickType = 'click', clicks = 1, canSkip = true, "
        "nextTask = 'after' }");
    Frames(30);
    EXPECT_TRUE(Runs("step"));
    KX::MouseMessageData mouse{};
    window->OnMouseLeftDown(mouse);
    Frame();
    EXPECT_TRUE(Runs("after"));
}

const char* const kDragStep =
    "{ id = 'step', type = 'moveScene', clickType = 'drag', clickPos = { x = 100, y = 100 }, nextTask = 'after', "
    "clickButton = { dragTarget = { class = 'CinematicObject', name = 'holder' }, "
    "  dragButton = { class = 'Button', name = 'handle', width = 40, height = 40 }, "
    "  animatedObjects = { { class = 'CinematicObject', name = 'trail', x = 5, y = 6 } }, "
    "  dragPositions = %s } }";

std::string DragStep(const char* path) {
    std::string step(kDragStep);
    // A plain swap of the two marker characters for the path's Lua table, with no formatting
    // involved.
    step.replace(step.find("%s"), 2, path);
    return step;
}

TEST_F(CinematicTutorial, TheHandleFollowsThePathOneAxisASegmentAndAReleaseTakesItBack) {
    PlayStep(DragStep("{ { x = 0, y = 0 }, { x = 0, y = 200 }, { x = 150, y = 200 } }"));
    ASSERT_NE(Handle(), nullptr);
    // Held weakly, so that the test does not keep the holder alive once the step is done with it.
    const KX::WeakPtr<CinematicObject> holder(Find("holder"));
    ASSERT_TRUE(holder.Lock());
    EXPECT_NE(holder.Lock()->FindChild(KX::utf8string("trail"), false), nullptr);
    MouseAt(100, 100);
    Handle()->Click();
    EXPECT_FALSE(Handle()->IsEnabled());
    MouseAt(130, 200);
    Frame();
    // The first segment runs straight down, so only y counts: 200 - 100 (clickPos) = 100, and the
    // 30 units sideways are dropped.
    EXPECT_EQ(Handle()->GetLocation(), KX::Pointf(0.0f, 100.0f));
    Release();
    EXPECT_EQ(Handle()->GetLocation(), KX::Pointf(0.0f, 0.0f));
    EXPECT_TRUE(Handle()->IsEnabled());
    // The pointer still stands at (130, 200); this frame shows that a released handle no longer
    // follows it.
    Frame();
    EXPECT_EQ(Handle()->GetLocation(), KX::Pointf(0.0f, 0.0f));

    Handle()->Click();
    MouseAt(100, 400);
    Frame();
    // Past the end of the segment: held at its end, then on to the next.
    EXPECT_EQ(Handle()->GetLocation(), KX::Pointf(0.0f, 200.0f));
    MouseAt(220, 390);
    Frame();
    // x is 220 - 100 = 120, measured from clickPos and not from x = 130, where the pointer was at
    // the second grab.
    EXPECT_EQ(Handle()->GetLocation(), KX::Pointf(120.0f, 200.0f));
    Release();
    // A release goes back to the start of the current segment, not of the whole path.
    EXPECT_EQ(Handle()->GetLocation(), KX::Pointf(0.0f, 200.0f));
    Handle()->Click();
    // 400 - 100 = 300 lies past the last point at 150, which completes the path.
    MouseAt(400, 390);
    Frame();
    EXPECT_TRUE(!holder.Lock() || holder.Lock()->IsObsolete());
    Frame();
    EXPECT_TRUE(Runs("after"));
    EXPECT_FALSE(Runs("step"));
}

TEST_F(CinematicTutorial, APointIsReachedJustInsideTenUnits) {
    PlayStep(DragStep("{ { x = 0, y = 100 } }"));
    MouseAt(100, 100);
    Handle()->Click();
    MouseAt(100, 190);
    Frame();
    // The handle is at y = 90, exactly 10 short of the point, which is not enough; 190.5 leaves
    // 9.5.
    EXPECT_TRUE(Runs("step"));
    MouseAt(100, 190.5f);
    Frame();
    EXPECT_FALSE(Runs("step"));
}

TEST_F(CinematicTutorial, AnEmptyPathOrOneThatStaysOnTheHandleFinishesAtOnce) {
    // The point (3, 4) is 5 units from the handle, already within reach.
    for (const char* path : {"{}", "{ { x = 0, y = 0 }, { x = 3, y = 4 } }"}) {
        PlayStep(DragStep(path));
        EXPECT_FALSE(Runs("step")) << path;
        Frame();
        EXPECT_TRUE(Runs("after")) << path;
        Manager()->EndCinematic();
    }
}

}  // namespace
