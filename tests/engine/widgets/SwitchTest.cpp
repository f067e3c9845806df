// Switches: check boxes and radio groups across a whole tree, their events
// and sounds, the checked frames, the extra sprite's hit area and the
// description round trip.

#include "engine/widgets/Switch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/widgets/WidgetTestSupport.h"

using namespace KX;
using KXTest::Mouse;

namespace {

// Notes the kind of each sound in a list instead of playing it. The switches of one test share the
// list, so it shows the order of sounds across all of them. The list is borrowed and must exist
// whenever a switch can sound.
class RecordingSwitch : public Switch {
public:
    explicit RecordingSwitch(std::vector<std::string>* sounds) : m_Sounds(sounds) {}
    void PlaySound(const utf8string& kind) override { m_Sounds->push_back(kind.c_str()); }

private:
    std::vector<std::string>* m_Sounds;
};

// A scene node with two dialogs; switches 50 x 20 each, whose events append
// "<name>:<event>" to the Lua list `log`.
class SwitchTest : public ::testing::Test {
protected:
    // The handlers made by logger look up the global log each time they run, so a test can start
    // afresh with "log = {}" and the handlers already attached write to the new list. The dialogs
    // hang side by side under one scene, which makes switches in different dialogs neither
    // siblings nor parent and child.
    SwitchTest() {
        world.Run(
            "log = {}\n"
            "function logger(name, event) return function() log[#log + 1] = name .. ':' .. event end end");
        world.root->AddChild(scene.Get());
        scene->AddChild(first.Get());
        scene->AddChild(second.Get());
    }

    // Auto-size goes off before the size is set, so that the 50 x 20 is not up to an image. The
    // parent keeps the switch alive; the returned pointer is borrowed and holds only while the
    // switch stays in the tree.
    RecordingSwitch* Add(GameNode* parent, const char* name, float x, float y, int group) {
        auto* made = new RecordingSwitch(&sounds);
        made->SetName(name);
        made->SetAutoSize(false);
        made->SetSize(50, 20);
        made->SetLocation(x, y);
        made->SetGroup(group);
        LuaVar table = made->GetTable();
        table["checkedChanged"] = world.Run(std::string("return logger('") + name + "', 'changed')");
        table["onClick"] = world.Run(std::string("return logger('") + name + "', 'click')");
        parent->AddChild(made);
        return made;
    }

    // Calls the mouse handlers directly, with no routing through the tree, so the target gets the
    // press and release even when the point is outside it. The switch itself has to judge the
    // position.
    static void Click(Switch* target, float x, float y) {
        target->OnMouseLeftDown(Mouse(x, y, MouseMessageData::kLeft));
        target->OnMouseLeftUp(Mouse(x, y));
    }

    std::string Log() { return world.Run("return table.concat(log, ' ')").ToString().c_str(); }

    KXTest::WidgetWorld world;
    std::vector<std::string> sounds;
    SmartPtr<GameNode> scene{new GameNode("scene")};
    SmartPtr<Dialog> first{new Dialog()};
    SmartPtr<Dialog> second{new Dialog()};
};

}  // namespace

TEST_F(SwitchTest, AGroupAcrossDialogsKeepsOneCheckedAndTheUncheckedHearFirst) {
    RecordingSwitch* a = Add(first.Get(), "a", 0, 0, 2);
    RecordingSwitch* b = Add(first.Get(), "b", 0, 30, 2);
    RecordingSwitch* c = Add(second.Get(), "c", 0, 0, 2);
    Click(a, 10, 10);
    EXPECT_TRUE(a->IsChecked());
    // The change is reported before the click, so a click handler already sees the new state.
    // Switch b was unchecked and stays so, and hears nothing.
    EXPECT_EQ(Log(), "a:changed a:click");
    EXPECT_EQ(sounds, std::vector<std::string>{"on"});

    world.Run("log = {}");
    sounds.clear();
    Click(c, 10, 10);
    EXPECT_FALSE(a->IsChecked());
    EXPECT_FALSE(b->IsChecked());
    EXPECT_TRUE(c->IsChecked());
    // Checking c in the second dialog unchecks a in the first, so the group is looked for beyond
    // the parent. By the time c reports its change, a has already reported its own.
    EXPECT_EQ(Log(), "a:changed c:changed c:click");

    // Clicking the checked one: its click, no change, no sound.
    world.Run("log = {}");
    sounds.clear();
    Click(c, 10, 10);
    EXPECT_TRUE(c->IsChecked());
    EXPECT_EQ(Log(), "c:click");
    EXPECT_TRUE(sounds.empty());
}

TEST_F(SwitchTest, UngroupedSwitchesToggleWithTheirSoundsAndAreLeftAloneByGroups) {
    RecordingSwitch* box = Add(first.Get(), "box", 0, 0, Switch::kUngrouped);
    RecordingSwitch* radio = Add(first.Get(), "radio", 0, 30, 2);
    // Setting the state from code fires the change event, hence the cleared log, but makes no
    // sound: the list below holds just the two clicks, checked to "off" and back to "on".
    box->SetChecked(true);
    world.Run("log = {}");
    radio->SetChecked(true);
    // An ungrouped switch is not a group of its own kind: checking a radio switch beside it leaves
    // it checked.
    EXPECT_TRUE(box->IsChecked());
    Click(box, 10, 10);
    Click(box, 10, 10);
    EXPECT_EQ(sounds, (std::vector<std::string>{"off", "on"}));
    // Setting the same state again fires nothing.
    world.Run("log = {}");
    box->SetChecked(true);
    EXPECT_EQ(Log(), "");
    // A release without a press only lights it; a disabled one sounds so.
    box->OnMouseLeftUp(Mouse(10, 10));
    EXPECT_TRUE(box->IsChecked());
    box->SetEnabled(false);
    box->OnMouseLeftUp(Mouse(10, 10));
    EXPECT_EQ(sounds.back(), "disabled");
}

TEST_F(SwitchTest, CheckedFramesComeFromTheImagesSecondHalf) {
    RecordingSwitch* s = Add(first.Get(), "s", 0, 0, Switch::kUngrouped);
    s->SetImage(KXTest::SizedImage(8, 10, 10));
    s->SetAutoSize(false);
    s->SetSize(50, 20);
    // The eight frames split into two halves of four: plain, highlighted, pressed and disabled,
    // with 4 added when checked. Pressed wins over highlighted, so both flags give 2. A checked
    // switch in a group shows its plain checked frame 4 under the same flags, unless it is set to
    // react, which gives 2 + 4 = 6.
    const struct {
        int group;
        bool react;
        bool checked;
        int flags;
        int frame;
    } cases[] = {
        {Switch::kUngrouped, false, false, 0, 0},
        {Switch::kUngrouped, false, false, Button::kHighlight, 1},
        {Switch::kUngrouped, false, false, Button::kHighlight | Button::kPressed, 2},
        {Switch::kUngrouped, false, false, Button::kDisabled, 3},
        {Switch::kUngrouped, false, true, 0, 4},
        {Switch::kUngrouped, false, true, Button::kHighlight, 5},
        {Switch::kUngrouped, false, true, Button::kDisabled, 7},
        {2, false, true, Button::kHighlight | Button::kPressed, 4},
        {2, true, true, Button::kHighlight | Button::kPressed, 6},
    };
    for (const auto& c : cases) {
        s->SetGroup(c.group);
        s->SetReactWhenChecked(c.react);
        s->SetChecked(c.checked);
        // Each flag is written in both directions, on or off, so that nothing is carried over from
        // the row before.
        for (int flag : {Button::kHighlight, Button::kPressed, Button::kDisabled})
            s->SetStateFlag(flag, (c.flags & flag) != 0);
        s->UpdateFrameToInputState();
        EXPECT_EQ(s->GetFrame(), c.frame) << c.group << " " << c.checked << " " << c.flags;
    }
    EXPECT_TRUE(s->HasFrameForState(6));
    EXPECT_FALSE(s->HasFrameForState(7));
    EXPECT_TRUE(s->HasFrameForState(9));
}

TEST_F(SwitchTest, TheExtraSpriteNamedFromTheTreeTogglesItToo) {
    RecordingSwitch* s = Add(first.Get(), "s", 0, 0, Switch::kUngrouped);
    SmartPtr<Sprite> caption(new Sprite(100, 0, 80, 20));
    caption->SetName("caption");
    second->AddChild(caption.Get());
    s->SetExtraLabel(world.Run("return 'caption'"));
    // The caption is in the other dialog, so the name is searched for in the whole tree and not
    // just around the switch.
    ASSERT_EQ(s->GetExtraSprite(), caption.Get());
    // The point 150 is outside the switch, which ends at 50, and inside the caption, which spans
    // 100 to 180.
    Click(s, 150, 10);
    EXPECT_TRUE(s->IsChecked());
    // Released outside both: no change.
    s->OnMouseLeftDown(Mouse(150, 10, MouseMessageData::kLeft));
    // The press alone must not toggle: the switch was checked, so a toggle here would show as
    // unchecked.
    s->OnMouseLeftUp(Mouse(400, 10));
    EXPECT_TRUE(s->IsChecked());
    // A name found nowhere changes nothing; a null object clears it.
    s->SetExtraLabel(world.Run("return 'nowhere'"));
    EXPECT_EQ(s->GetExtraSprite(), caption.Get());
}

TEST_F(SwitchTest, DescribeKeepsEveryGroupButNone) {
    // Zero is a real group, distinct from kUngrouped, so a plain test for a nonzero number would
    // lose it.
    world.Run("s = root:newChild{ class = 'Switch', group = 0, checked = true, onSound = 'tick' }");
    auto* made = dynamic_cast<Switch*>(world.Run("return s").ToLuaObject());
    ASSERT_TRUE(made);
    EXPECT_TRUE(world
                    .Run("return s.className == 'Switch' and classes.Switch.__base == classes.Button"
                         " and s.checked and s.grouped and s.group == 0")
                    .ToBoolean())
        << world.script.DebugText();
    LuaVar description = LuaVar::NewTableOn(world.script.State());
    made->Describe(description);
    EXPECT_EQ(description.Get("group").ToNumber(), 0.0);
    EXPECT_TRUE(description.Get("checked").ToBoolean());
    made->SetGroup(Switch::kUngrouped);
    LuaVar ungrouped = LuaVar::NewTableOn(world.script.State());
    made->Describe(ungrouped);
    // A missing key is how a description says ungrouped; no number is written for it.
    EXPECT_FALSE(ungrouped.Get("group").HasValue());
    // The key onSound is stored under "on", the same kind that PlaySound is given when a switch
    // becomes checked.
    EXPECT_EQ(made->GetSounds().Get("on").ToString(), utf8string("tick"));
}
