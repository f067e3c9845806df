// The level's mouse and key handling: who hears a press and a release over
// an object and in which order, the running tasks' first word on a click,
// the object under the mouse, the story click key and the selection.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/framework/KeyboardMessageData.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/LuaTask.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Event.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/ObjectButton.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

using CmTest::ObjectFixture;

// Every hook writes one entry to `trace`; `answers[hook]` is what it says.
const char* kHooks = R"(
    trace = {}
    answers = {}
    function note(text) trace[#trace + 1] = text end
    local function nameOf(o) return o and o.name or "nil" end
    function hookObject(o)
        for _, hook in ipairs({ "onMouseDown", "onMouseUp", "onClick", "onMouseOver", "onMouseOut" }) do
            o[hook] = function(self)
                note(self.name .. " " .. hook)
                return answers[self.name .. " " .. hook]
            end
        end
    end
    for _, hook in ipairs({ "onMouseDown", "onMouseUp", "onClick" }) do
        level[hook] = function(self, o)
            note("level " .. hook .. " " .. nameOf(o))
            return answers["level " .. hook]
        end
    end
    function event:onClick(o) note("event onClick " .. nameOf(o)); return answers["event onClick"] end
    function event:onMouseUp(x, y) note("event onMouseUp " .. x .. "," .. y); return answers["event onMouseUp"] end
    function take() local text = table.concat(trace, ", "); trace = {}; return text end
)";

// The fixture ties the C++ input calls to the Lua trace in kHooks. A test sends a press, release
// or move straight to the level, the hooks and tasks append what they hear to `trace`, and Take()
// hands that text back and empties it. An expectation therefore covers exactly what happened since
// the last Take().
class LevelInputTest : public ObjectFixture {
protected:
    // The order matters: kHooks defines functions on the Lua globals `level` and `event`, so the
    // event has to exist before the script runs, or indexing a nil `event` would raise an error.
    // The task system is made here for AddClickTask, which starts its tasks in it.
    LevelInputTest() {
        level->CreateTaskSystem();
        level->CreateEvent(world.Run("return { class = 'Event' }"), false);
        world.Run(kHooks);
    }

    // A clickable object hit inside its rectangle, its hooks traced; it
    // stands on the rectangle's bottom edge, which orders the drawing.
    Object* AddBox(const std::string& name, int x, int y, int width, int height) {
        // The name is also used below as a Lua global, so it must be a valid Lua identifier, and
        // two boxes alive at once need different names.
        Object* object = Add("{ class = 'Object', name = '" + name +
                             "', clickable = true, y = " + std::to_string(y + height) + " }");
        object->SetSize(static_cast<float>(width), static_cast<float>(height));
        // The rectangle includes its left and top edges and leaves out its right and bottom ones.
        // Boxes at x 0 and x 100, both 100 wide, thus share no point: 99 belongs to the first, 100
        // to the second. The hit test is the object's own Lua function, so the size set above does
        // not decide it; the size still counts for the priority of small objects.
        world.Run(name + ".isInside = function(self, px, py) return px >= " + std::to_string(x) + " and px < " +
                  std::to_string(x + width) + " and py >= " + std::to_string(y) + " and py < " +
                  std::to_string(y + height) + " end; hookObject(" + name + ")");
        return object;
    }

    // A running task whose click hook is traced and answers `answer`.
    void AddClickTask(const std::string& name, bool answer) {
        auto task = std::make_shared<LuaTask>();
        task->Setup(world.Run("return { click = function(self, x, y) note('" + name + " click ' .. x .. ',' .. y); " +
                              "return " + (answer ? "true" : "false") + " end }"));
        // ASSERT_TRUE returns from this helper only, which is why it returns void; a failure is
        // recorded, but the calling test carries on.
        ASSERT_TRUE(level->GetTaskSystem()->StartTask(task, nullptr));
    }

    // A press carries the left button in its button argument, while a release carries 0, since by
    // then no button is held.
    bool Down(float x, float y) {
        return level->OnMouseLeftDown(KX::MouseMessageData(x, y, KX::MouseMessageData::kLeft));
    }
    bool Up(float x, float y) { return level->OnMouseLeftUp(KX::MouseMessageData(x, y, 0)); }
    void Move(float x, float y) { level->OnMouseMove(KX::MouseMessageData(x, y, 0)); }
    std::string Take() { return world.Run("return take()").ToString().c_str(); }
};

// Each row lets one hook answer true and lists who was asked up to that point. With "level
// onClick", for example, the release asks the event, then the level, and stops, so neither the
// desk's click nor any onMouseUp hook runs.
TEST_F(LevelInputTest, PressAndReleaseOverAnObjectAskInOrderUntilOneAnswersTrue) {
    struct Case {
        const char* answering;  // the hook that answers true, "" for none
        bool pressTaken;
        const char* press;
        bool releaseTaken;
        const char* release;
    };
    const Case cases[] = {
        {"", false, "level onMouseDown desk, desk onMouseDown", false,
         "event onClick desk, level onClick desk, desk onClick, level onMouseUp desk, desk onMouseUp, "
         "event onMouseUp 50,50"},
        {"level onMouseDown", true, "level onMouseDown desk", false,
         "event onClick desk, level onClick desk, desk onClick, level onMouseUp desk, desk onMouseUp, "
         "event onMouseUp 50,50"},
        {"desk onMouseDown", true, "level onMouseDown desk, desk onMouseDown", false,
         "event onClick desk, level onClick desk, desk onClick, level onMouseUp desk, desk onMouseUp, "
         "event onMouseUp 50,50"},
        {"event onClick", false, "level onMouseDown desk, desk onMouseDown", true, "event onClick desk"},
        {"level onClick", false, "level onMouseDown desk, desk onMouseDown", true,
         "event onClick desk, level onClick desk"},
        {"desk onClick", false, "level onMouseDown desk, desk onMouseDown", true,
         "event onClick desk, level onClick desk, desk onClick"},
        {"level onMouseUp", false, "level onMouseDown desk, desk onMouseDown", true,
         "event onClick desk, level onClick desk, desk onClick, level onMouseUp desk"},
        {"desk onMouseUp", false, "level onMouseDown desk, desk onMouseDown", true,
         "event onClick desk, level onClick desk, desk onClick, level onMouseUp desk, desk onMouseUp"},
        {"event onMouseUp", false, "level onMouseDown desk, desk onMouseDown", true,
         "event onClick desk, level onClick desk, desk onClick, level onMouseUp desk, desk onMouseUp, "
         "event onMouseUp 50,50"},
    };
    // One desk serves every row, so a row has to end with the mouse away from it and nothing
    // pressed, or the next row's trace would start with leftovers.
    Object* desk = AddBox("desk", 0, 0, 100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answering);
        // The whole table is replaced, not added to, so the answer set by the row before is gone.
        world.Run(std::string("answers = { ['") + c.answering + "'] = true }");
        // Starting outside the desk makes the second move a real entry, which yields exactly one
        // onMouseOver. Without it a row would depend on where the mouse was left.
        Move(300, 300);
        Move(50, 50);
        EXPECT_EQ(Take(), "desk onMouseOver");
        EXPECT_EQ(Down(50, 50), c.pressTaken);
        EXPECT_EQ(Take(), c.press);
        // The desk is pressed only if the level's hook lets the press through. When the level
        // answers true the desk stays merely highlighted; when the desk itself answers true it is
        // still pressed.
        EXPECT_EQ(desk->GetMouseState(), std::string(c.answering) == "level onMouseDown" ? Object::MouseStateHighlighted
                                                                                         : Object::MouseStatePressed);
        EXPECT_EQ(Up(50, 50), c.releaseTaken);
        EXPECT_EQ(Take(), c.release);
        EXPECT_EQ(desk->GetMouseState(), Object::MouseStateHighlighted);
        // The press ends whichever hook took the release, even where the chain stopped at its
        // first step.
        EXPECT_EQ(level->GetPressedObject(), nullptr);
        Move(300, 300);
        EXPECT_EQ(Take(), "desk onMouseOut");
    }
}

TEST_F(LevelInputTest, ReleasesAwayFromObjectsAndOnUnclickableObjects) {
    Object* desk = AddBox("desk", 0, 0, 100, 100);
    // Over empty ground the level's hooks still run, with nil for the object, but no onClick hook
    // does, because nothing was pressed.
    EXPECT_FALSE(Down(300, 300));
    EXPECT_FALSE(Up(300, 300));
    EXPECT_EQ(Take(), "level onMouseDown nil, level onMouseUp nil, event onMouseUp 300,300");

    // Pressed over the desk, released elsewhere: the desk is still clicked,
    // and ends neither pressed nor highlighted.
    Down(50, 50);
    // Drops what the press wrote, so the text checked next belongs to the release alone. No Move
    // came before the press: the press itself finds the desk under the mouse.
    Take();
    Up(300, 300);
    // The release speaks of the object under the mouse before it moved on.
    EXPECT_EQ(Take(),
              "event onClick desk, level onClick desk, desk onClick, level onMouseUp desk, "
              "desk onMouseUp, event onMouseUp 300,300, desk onMouseOut");
    EXPECT_EQ(desk->GetMouseState(), Object::MouseStateNone);

    // An object made unclickable while pressed gets no click.
    Down(50, 50);
    Take();
    // Only the click part of the release depends on the desk still being clickable. The onMouseUp
    // hooks are told of it as before, and onMouseOut follows at the end because the desk no longer
    // counts as under the mouse.
    desk->SetClickable(false);
    Up(50, 50);
    EXPECT_EQ(Take(), "level onMouseUp desk, desk onMouseUp, event onMouseUp 50,50, desk onMouseOut");
}

TEST_F(LevelInputTest, ATaskTakingTheClickStopsTheRestButEveryRunningTaskHearsIt) {
    AddBox("desk", 0, 0, 100, 100);
    // The first task answers true and the second false, so the true result shows that one taker is
    // enough and that a later refusal does not undo it. The event, the level and the desk are then
    // not asked at all.
    AddClickTask("first", true);
    AddClickTask("second", false);
    Move(50, 50);
    Down(50, 50);
    Take();
    EXPECT_TRUE(Up(50, 50));
    EXPECT_EQ(Take(), "first click 50,50, second click 50,50");
}

TEST_F(LevelInputTest, TasksThatDeclineLetTheClickGoOn) {
    AddBox("desk", 0, 0, 100, 100);
    AddClickTask("first", false);
    Move(50, 50);
    Down(50, 50);
    Take();
    EXPECT_FALSE(Up(50, 50));
    EXPECT_EQ(Take(),
              "first click 50,50, event onClick desk, level onClick desk, desk onClick, "
              "level onMouseUp desk, desk onMouseUp, event onMouseUp 50,50");
}

TEST_F(LevelInputTest, HooksThatRemoveTheClickedObjectLeaveNothingDangling) {
    // Purging from inside a hook takes the removed desk out of the tree while the level is still
    // handling the mouse. A handler that kept only a raw pointer across the hook call could then
    // be left with a deleted object. The function captures the fixture, so it may be called only
    // while the test runs.
    world.State()->GetGlobals()["purge"].BindFunction([this]() { KX::GameNode::PurgeObsolete(level->GetGameLayer()); });
    for (const char* hook :
         {"desk.onClick", "desk.onMouseDown", "level.onClick", "event.onMouseUp", "desk.onMouseOver"}) {
        SCOPED_TRACE(hook);
        AddBox("desk", 0, 0, 100, 100);
        // The hook replaces the tracing one and returns false on purpose: the level then goes on
        // to the later steps of the chain after the object is gone, which is the harder case.
        world.Run(std::string("function ") + hook + "(self) desk:remove(); purge(); return false end");
        Move(50, 50);
        Down(50, 50);
        Up(50, 50);
        Move(60, 60);
        EXPECT_EQ(level->GetMouseOverObject(), nullptr);
        EXPECT_EQ(level->GetPressedObject(), nullptr);
        EXPECT_EQ(level->GetGameLayer()->GetFirstChild(), nullptr);
        // Puts back the tracing hooks on the level and the event, one of which this round may have
        // overwritten; otherwise that hook would remove the next round's desk too early.
        world.Run(kHooks);
    }
}

TEST_F(LevelInputTest, TheMouseIsOverTheHitSpriteOfHighestPriorityThenTheTopmost) {
    struct Case {
        int smallSize;
        const char* setup;
        const char* expected;
    };
    // All three boxes contain the point 50,50. The small one covers 40 x 40 = 1600, under the
    // limit, while at 50 x 50 = 2500 it is just too large for the bonus. The big one ends lowest,
    // at y = 500, and so is drawn over the others, which end at 80 or 90.
    const Case cases[] = {
        {40, "", "small"},  // below 2500 square units: +100 beats the big one on top
        {50, "", "big"},    // 2500 gets no bonus: the one drawn on top wins
        {40, "big.isInsidePriority = 101", "big"},
        {40, "small.visible = false", "big"},
        {40, "small.alpha = 0", "big"},
        {40, "small.clickable = false", "big"},
        {40, "other.isInsidePriority = 100", "other"},  // as small with its bonus, drawn later
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        AddBox("small", 40, 40, c.smallSize, c.smallSize);
        AddBox("other", 40, 40, 40, 40);
        AddBox("big", 0, 0, 500, 500);
        world.Run("other.clickable = false");
        // A row takes `other` into the contest only if its setup text starts with that name; rfind
        // with position 0 is a starts-with test. In the remaining rows it stays unclickable and
        // cannot win.
        if (std::string(c.setup).rfind("other", 0) == 0) world.Run("other.clickable = true");
        world.Run(c.setup);
        level->UpdateMouseOver(50, 50);
        Object* over = level->GetMouseOverObject();
        ASSERT_NE(over, nullptr);
        EXPECT_EQ(over->GetName(), KX::utf8string(c.expected));
        // The level lets go of its object before the boxes are purged, so the next row starts with
        // nothing under the mouse.
        level->SetMouseOverObject(KX::SmartPtr<Object>());
        // The loop only marks the children, which leaves the sibling links whole while they are
        // walked; the purge after it does the removing.
        for (KX::GameNode* child = level->GetGameLayer()->GetFirstChild(); child; child = child->GetNextSibling())
            child->SetObsolete(true);
        KX::GameNode::PurgeObsolete(level->GetGameLayer());
    }
}

// The object that was hit and the one that answers differ here. At x = 150 the mouse is over
// `right`, yet the hooks run on `left`, which was in the group first.
TEST_F(LevelInputTest, ObjectsOfOneGroupShareTheMouseAndAnswerThroughTheFirst) {
    Object* left = AddBox("left", 0, 0, 100, 100);
    Object* right = AddBox("right", 100, 0, 100, 100);
    world.Run("left:addObjectToController(right)");
    ASSERT_EQ(left->GetController(), right->GetController());
    Move(150, 50);
    EXPECT_EQ(Take(), "left onMouseOver");
    EXPECT_EQ(left->GetMouseState(), Object::MouseStateHighlighted);
    Move(50, 50);  // same group: nothing changes
    EXPECT_EQ(Take(), "");
    // The point 50,50 lies in the left box, but a move within the group does not replace the
    // object stored on entering it, so `right` stays.
    EXPECT_EQ(level->GetMouseOverObject(), right);
    Down(50, 50);
    EXPECT_EQ(Take(), "level onMouseDown left, left onMouseDown");
    // The state is shared: the highlight was read from `left` with the mouse over `right`, and the
    // press is now read from `right` with the mouse over `left`.
    EXPECT_EQ(right->GetMouseState(), Object::MouseStatePressed);
}

TEST_F(LevelInputTest, SpaceOrEnterDuringAStoryClicksOffScreenAndNeverTakesTheKey) {
    AddClickTask("story", true);
    const KX::KeyCode space = 17;
    const KX::KeyCode enter = 5;
    const KX::KeyCode other = 3;
    // The task is already running, so the silence shows that space does nothing until a story has
    // started.
    EXPECT_FALSE(level->OnKeyDown(KX::KeyboardMessageData(' ', KX::utf8string(" "), space, false)));
    EXPECT_EQ(Take(), "");
    level->StartStory(false, false, false);
    // The keys here carry character 0, so the level has to go by the key code. The click lands at
    // -10000,-10000, far from any object, and reaches the task; although the task answers true,
    // OnKeyDown still returns false.
    for (KX::KeyCode key : {space, enter}) {
        EXPECT_FALSE(level->OnKeyDown(KX::KeyboardMessageData(0, KX::utf8string(), key, false)));
        EXPECT_EQ(Take(), "story click -10000,-10000");
    }
    EXPECT_FALSE(level->OnKeyDown(KX::KeyboardMessageData(0, KX::utf8string(), other, false)));
    EXPECT_EQ(Take(), "");
}

// Not even the level's own hooks run, unlike a press over empty ground, where they are called with
// nil.
TEST_F(LevelInputTest, AHiddenGameLayerTakesNoMouseAndChangesNothing) {
    AddBox("desk", 0, 0, 100, 100);
    level->GetGameLayer()->SetVisible(false);
    Move(50, 50);
    EXPECT_FALSE(Down(50, 50));
    EXPECT_FALSE(Up(50, 50));
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(level->GetMouseOverObject(), nullptr);
}

TEST_F(LevelInputTest, SelectionIsSetFromLuaAndResetOrCancelledThroughTheGroup) {
    Object* desk = AddBox("desk", 0, 0, 100, 100);
    // The level's selection and the object's `selected` flag are set separately, so a reset has to
    // clear both.
    world.Run("level.selectedObject = desk; desk.selected = true");
    EXPECT_EQ(level->GetSelectedObject(), desk);
    EXPECT_TRUE(world.Run("return level.selectedObject == desk").ToBoolean());
    world.Run("level:resetSelectedObject()");
    EXPECT_EQ(level->GetSelectedObject(), nullptr);
    EXPECT_FALSE(desk->IsSelected());

    // Cancelling does more than resetting: it also makes the object clickable again, which is why
    // the desk is made unclickable first.
    world.Run(
        "level.selectedObject = desk; desk.selected = true; desk.clickable = false; level:cancelSelectedObject()");
    EXPECT_EQ(level->GetSelectedObject(), nullptr);
    EXPECT_FALSE(desk->IsSelected());
    EXPECT_TRUE(desk->IsClickable());

    // Assigning a table that is no object clears the selection instead of keeping the old one.
    world.Run("level.selectedObject = desk; level.selectedObject = {}");
    EXPECT_EQ(level->GetSelectedObject(), nullptr);
}

TEST_F(LevelInputTest, AnObjectButtonShowsItsHoverAndPressOnTheObject) {
    Object* desk = AddBox("desk", 0, 0, 100, 100);
    KX::SmartPtr<ObjectButton> button(new ObjectButton(desk));
    struct Step {
        int flag;
        bool on;
        int32_t expected;
    };
    // The steps build on each other, as each changes one flag and leaves the other alone. Pressed
    // shows only while both flags are on; either one alone gives Highlighted, and none gives None.
    const Step steps[] = {
        {KX::Button::kHighlight, true, Object::MouseStateHighlighted},
        {KX::Button::kPressed, true, Object::MouseStatePressed},
        {KX::Button::kHighlight, false, Object::MouseStateHighlighted},  // pressed alone still lights it
        {KX::Button::kPressed, false, Object::MouseStateNone},
    };
    for (const Step& step : steps) {
        button->SetStateFlag(step.flag, step.on);
        EXPECT_EQ(desk->GetMouseState(), step.expected) << step.flag << " " << step.on;
    }
    button->SetStateFlag(KX::Button::kHighlight, true);
    button->ResetInputState();
    EXPECT_EQ(desk->GetMouseState(), Object::MouseStateNone);
}

}  // namespace
