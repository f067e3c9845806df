// The event object reads its custom cursor from the level event, hovers only
// while the level plays, nothing works at it and no hint dialog is open, and
// stops hovering for good once the event is completed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/framework/MouseMessageData.h"
#include "engine/framework/Scene.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/level/Event.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/hints/Hints.h"
#include "source/game/scenery/EventObject.h"
#include "source/game/shift/ShiftState.h"
#include "tests/source/game/products/ProductTestSupport.h"

namespace {

// Fixture for an event object in a running shift. Tests set up the event first, then send mouse
// moves by hand and read the hover back through Hovered.
class EventObjectTest : public ProductTest::ProductFixture {
protected:
    // The shift must be Running before a test moves the mouse, since hovering needs play. The top
    // layer is set here because the object's cursor sprite becomes a child of it, as its last
    // child. The picture has three frames, which the frame timing test counts on.
    EventObjectTest() {
        shift->SetTopLayer(shift->GetLayer(8));
        shift->SetShiftState(ShiftState::Running);
        Picture("pointer", 20, 20, 3);
    }
    // The level's event with that script table text, and an event object at
    // 100, 100 whose hit area is 100 units square.
    EventObject* MakeEventObject(const std::string& event = "{}") {
        shift->CreateEvent(world.Run("return { class = 'Event' }"), false);
        // The argument is Lua source for a table, copied key by key into the event. This has to
        // happen before onLevelInitialized below, which is when the object reads customCursor; a
        // key set later would not give it a sprite.
        world.Run("for k, v in pairs(" + event + ") do event[k] = v end");
        auto* made = dynamic_cast<EventObject*>(Add("{ class = 'EventObject', name = 'ev', x = 100, y = 100 }"));
        // The script's isInside replaces the hit test, so no image is needed for the object to
        // have an area. The bounds are half open: x = 100 is inside, x = 200 is not.
        if (made)
            world.Run(
                "function ev:isInside(x, y) return x >= 100 and x < 200 and y >= 100 and y < 200 end "
                "ev:onLevelInitialized()");
        return made;
    }
    static bool Move(EventObject* object, float x, float y) {
        return object->OnMouseMove(KX::MouseMessageData(x, y, 0));
    }
    // Mouse state, cursor request and cursor sprite say the same.
    static bool Hovered(EventObject* object) {
        // Usable only while the three are meant to agree. Once useCustomCursor is off or the event
        // is completed they part, and tests then check each one separately. The sprite is optional
        // because an event without a customCursor table gives none.
        const bool state = object->GetMouseState() == Object::MouseStateHighlighted;
        EXPECT_EQ(object->GetCursorRequest().IsActive(), state);
        if (object->GetCursorSprite()) {
            EXPECT_EQ(object->GetCursorSprite()->IsVisible(), state);
        }
        return state;
    }
};

TEST_F(EventObjectTest, ItStartsWithTheHandCursorUnclickableAndItsScriptValues) {
    EventObject* ev = MakeEventObject();
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(ev->GetCursorRequest().GetCursorId(), 1);
    EXPECT_FALSE(ev->IsClickable());
    EXPECT_EQ(ev->GetCursorSprite(), nullptr) << "no custom cursor asked for";
    EXPECT_TRUE(world
                    .Run("return ev.doRender == true and ev.useCustomCursor == true "
                         "and ev.numSteps == 1 and ev.stepsDone == 0")
                    .ToBoolean());
    // Script values are converted as they are set: nil turns a flag off, 0 turns one on as Lua
    // truth has it, and 3.7 steps become 3.
    world.Run(
        "ev.doRender = nil ev.useCustomCursor = 0 ev.numSteps = 3.7 ev.stepsDone = 2 "
        "ev.selfInputActive = false");
    EXPECT_FALSE(ev->GetDoRender());
    EXPECT_TRUE(ev->GetUseCustomCursor()) << "any value but nil and false is true";
    EXPECT_EQ(ev->GetNumSteps(), 3);
    EXPECT_EQ(ev->GetStepsDone(), 2);
    EXPECT_FALSE(ev->IsSelfInputActive());

    // These two keys go in with the description rather than through a later script assignment, so
    // this covers the other way in. No name and no event set-up are needed for it.
    auto* quiet =
        dynamic_cast<EventObject*>(Add("{ class = 'EventObject', childrenInputActive = false, modal = true }"));
    ASSERT_NE(quiet, nullptr);
    EXPECT_FALSE(quiet->IsChildrenInputActive()) << "the listener's keys are read with the description";
    EXPECT_TRUE(quiet->IsModal());
}

TEST_F(EventObjectTest, TheEventsCustomCursorGivesTheSpriteItsImageAnchorAndSystemCursor) {
    struct Case {
        const char* event;
        bool sprite;
        bool image;
        KX::Pointf anchor;
        int cursorId;
    };
    // Any table yields a sprite, even one without an image, while a plain string yields none. An
    // anchor part that is not a number stays 0, so y = 'top' gives {5, 0}, and an unknown
    // mousePointer such as 'sideways' leaves the cursor id at its starting 1.
    const Case cases[] = {
        {"{ customCursor = { image = 'pointer', x = 3, y = 4, mousePointer = 'none' } }", true, true, {3, 4}, 8},
        {"{ customCursor = { image = 'pointer', mousePointer = 'help' } }", true, true, {0, 0}, 6},
        {"{ customCursor = { x = 5, y = 'top', mousePointer = 'arrow' } }", true, false, {5, 0}, 1},
        {"{ customCursor = { mousePointer = 'sideways' } }", true, false, {0, 0}, 1},
        {"{ customCursor = 'pointer' }", false, false, {0, 0}, 1},
        {"{}", false, false, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Each case makes its own event and object, so no customCursor is left over from the case
        // before; the last case relies on that to find no sprite.
        EventObject* ev = MakeEventObject(c.event);
        ASSERT_NE(ev, nullptr);
        EXPECT_EQ(ev->GetCursorRequest().GetCursorId(), c.cursorId);
        KX::Sprite* cursor = ev->GetCursorSprite();
        ASSERT_EQ(cursor != nullptr, c.sprite);
        if (!cursor) continue;
        EXPECT_EQ(cursor->GetImage() == pictures["pointer"], c.image);
        EXPECT_EQ(cursor->GetImage() != nullptr, c.image);
        EXPECT_EQ(cursor->GetAnchor().GetPoint(), c.anchor);
        EXPECT_EQ(cursor->GetParent(), shift->GetTopLayer());
        EXPECT_EQ(shift->GetTopLayer()->GetLastChild(), cursor);
        // Visibility is checked only for the cases with an image; for a sprite without one the
        // condition is false whatever its visibility.
        EXPECT_FALSE(c.image && cursor->IsVisible()) << "hidden until hovered";
    }
}

TEST_F(EventObjectTest, TheCursorSpriteRunsItsFramesEvery150MsAndWithoutAnEventNothingIsRead) {
    EventObject* ev = MakeEventObject("{ customCursor = { image = 'pointer' } }");
    ASSERT_NE(ev, nullptr);
    KX::Sprite* cursor = ev->GetCursorSprite();
    ASSERT_NE(cursor, nullptr);
    // The times count from the start, not from the last call. With 150 ms a frame, 140 is still in
    // frame 0 and 160 in frame 1; 460 is past three whole frames (450 ms), so the three-frame
    // picture is back at frame 0.
    AdvanceTo(140);
    EXPECT_EQ(cursor->GetFrame(), 0);
    AdvanceTo(160);
    EXPECT_EQ(cursor->GetFrame(), 1);
    AdvanceTo(460);
    EXPECT_EQ(cursor->GetFrame(), 0) << "round again, without end";

    auto* other = dynamic_cast<EventObject*>(Add("{ class = 'EventObject', name = 'other' }"));
    ASSERT_NE(other, nullptr);
    // An unknown class leaves the shift with no event at all, so onLevelInitialized runs here with
    // nothing to read and must cope with that.
    shift->CreateEvent(world.Run("return { class = 'NoSuchEvent' }"), false);
    ASSERT_EQ(shift->GetEvent(), nullptr);
    world.Run("other:onLevelInitialized()");
    EXPECT_EQ(other->GetCursorSprite(), nullptr);
}

// Each condition is broken in turn, with a move sent after every change because the hover is
// worked out again on a move. The point stays at 150, 160 inside the area, so only the condition
// under test can keep the hover off.
TEST_F(EventObjectTest, HoverNeedsPlayNoWorkVisibilityThePointInsideAndNoHintDialog) {
    EventObject* ev = MakeEventObject("{ customCursor = { image = 'pointer', mousePointer = 'none' } }");
    ASSERT_NE(ev, nullptr);
    EXPECT_FALSE(Move(ev, 150, 160)) << "a move is never taken";
    EXPECT_TRUE(Hovered(ev));
    EXPECT_EQ(ev->GetCursorSprite()->GetLocation(), KX::Pointf(150, 160));
    EXPECT_FALSE(Move(ev, 250, 160));
    EXPECT_FALSE(Hovered(ev));

    // The object is not hovered at this point, so the move must fail to switch the hover on,
    // rather than switch it off.
    shift->StartStory(false, false, false);
    Move(ev, 150, 160);
    EXPECT_FALSE(Hovered(ev)) << "in a story";
    shift->EndStory(false, false);

    ev->SetVisible(false);
    Move(ev, 150, 160);
    EXPECT_FALSE(Hovered(ev)) << "hidden";
    ev->SetVisible(true);

    if (!shift->GetTaskSystem()) shift->CreateTaskSystem();
    Character* worker = dynamic_cast<Character*>(Add("{ class = 'Character', name = 'worker' }"));
    ASSERT_NE(worker, nullptr);
    // A queued task is enough to block the hover: the worker never has to reach the object or
    // start. The count is asserted first, so that a task which was not registered at the object
    // cannot pass for a failed hover check.
    auto work = std::make_shared<WorkTask>();
    work->SetActor(worker);
    work->SetWorkObject(ev);
    ASSERT_TRUE(shift->GetTaskSystem()->AddTask(work));
    ASSERT_EQ(ev->GetWorkTaskCount(), 1);
    Move(ev, 150, 160);
    EXPECT_FALSE(Hovered(ev)) << "work waits at it";
    // Cancelling takes the work away from the object, and the next move hovers again. The dialog
    // step below needs this hovered state to show that an open hint takes the hover away.
    shift->GetTaskSystem()->CancelTask(work.get(), worker);
    Move(ev, 150, 160);
    ASSERT_TRUE(Hovered(ev));

    KX::Scene* scene = world.ShowProbeScene();
    ASSERT_NE(scene, nullptr);
    // The hint dialog is built from a script table entry, so dialogs.hint must exist before
    // ShowHintDialog is called with that name. The scene has to be showing too, as the dialog is
    // later removed from it.
    world.Run("dialogs = dialogs or {}; dialogs.hint = { class = 'HintDialog' }");
    auto description = std::make_shared<HintDialogDescription>();
    description->hintId = "EVENT_HINT";
    description->inDialogLayer = true;
    const KX::SmartPtr<HintDialog> hint = Hints::ShowHintDialog(description, KX::utf8string("hint"));
    ASSERT_FALSE(hint.IsNull());
    Move(ev, 150, 160);
    EXPECT_FALSE(Hovered(ev)) << "a hint dialog is open";
    EXPECT_EQ(ev->GetCursorSprite()->GetLocation(), KX::Pointf(150, 160)) << "the sprite still follows, hidden";
    scene->RemoveDialog(KX::SmartPtr<KX::Dialog>(hint.Get()));
    Move(ev, 150, 160);
    EXPECT_TRUE(Hovered(ev));

    // Switching the custom cursor off affects only the cursor request and the sprite; the
    // highlight is a separate state and stays. Hovered would fail here, as it expects all three to
    // be equal.
    world.Run("ev.useCustomCursor = false");
    Move(ev, 150, 160);
    EXPECT_EQ(ev->GetMouseState(), Object::MouseStateHighlighted) << "still highlighted";
    EXPECT_FALSE(ev->GetCursorRequest().IsActive());
    EXPECT_FALSE(ev->GetCursorSprite()->IsVisible());
}

TEST_F(EventObjectTest, OnceTheEventIsCompletedOnlyTheCursorSpriteChanges) {
    EventObject* ev = MakeEventObject("{ customCursor = { image = 'pointer' } }");
    ASSERT_NE(ev, nullptr);
    Move(ev, 150, 160);
    ASSERT_TRUE(Hovered(ev));
    // In Lua 0 counts as true, so this completes the event. The move to 250, 160 is outside the
    // area, yet only the sprite is hidden: the highlight and the cursor request keep their last
    // values.
    world.Run("event.completed = 0");
    Move(ev, 250, 160);
    EXPECT_FALSE(ev->GetCursorSprite()->IsVisible());
    EXPECT_EQ(ev->GetMouseState(), Object::MouseStateHighlighted) << "left as it was";
    EXPECT_TRUE(ev->GetCursorRequest().IsActive()) << "left as it was";
    // With the event no longer completed, a move outside is handled in full again and clears the
    // state that was left over.
    world.Run("event.completed = false");
    Move(ev, 250, 160);
    EXPECT_FALSE(Hovered(ev));
}

TEST_F(EventObjectTest, DestroyingTheObjectLetsItsCursorSpriteGo) {
    shift->CreateEvent(world.Run("return { class = 'Event' }"), false);
    world.Run("event.customCursor = {}");
    // This reference is held outside the inner block so the sprite can still be examined after its
    // owner is gone.
    KX::SmartPtr<KX::Sprite> cursor;
    {
        // The object is never added to the level, so this pointer is its only lasting owner and
        // the end of the block destroys it. An empty customCursor table is enough to get a sprite.
        KX::SmartPtr<EventObject> ev(new EventObject());
        ev->OnLevelInitialized();
        cursor = ev->GetCursorSprite();
        ASSERT_TRUE(cursor);
        EXPECT_FALSE(cursor->IsObsolete());
    }
    // The sprite is marked obsolete, not deleted, since the test still holds it; the mark is what
    // tells that the owner let it go.
    EXPECT_TRUE(cursor->IsObsolete());
}

}  // namespace
