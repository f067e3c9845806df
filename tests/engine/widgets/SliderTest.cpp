// Sliders: the knob's range fitted to the track, value and knob position both
// ways, the value event, presses and drags, the end buttons and the ranges
// that have no fraction.

#include "engine/widgets/Slider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/widgets/WidgetTestSupport.h"

using namespace KX;
using KXTest::Mouse;

namespace {

// A horizontal slider 200 x 20 at (100, 100) with a centred knob 20 x 20 and the
// knob's range fitted: minPos (10, 10), maxPos (190, 10).
class SliderTest : public ::testing::Test {
protected:
    // The knob is centred on its position before the range is fitted, so the range begins and ends
    // half a knob, 10 units, inside the track.
    SliderTest() {
        slider = world.MakeAs<Slider>(
            "{ class = 'Slider', x = 100, y = 100, width = 200, height = 20, valueChanged = counter('value') }");
        knob = MakeButton(20, 20);
        knob->SetAnchorKind(AnchorPoint::Center);
        slider->SetButton(knob->GetTable());
        slider->FitRangeToKnob();
    }

    // Auto-size is turned off before the size is set, so that the knob measures what the arguments
    // say and the expected positions can be exact.
    static SmartPtr<Button> MakeButton(float w, float h) {
        SmartPtr<Button> button(new Button());
        button->SetAutoSize(false);
        button->SetSize(w, h);
        return button;
    }

    // The slider moves a holder that has the knob as its child, so the position is read from the
    // holder, in the slider's own coordinates.
    float KnobX() const { return slider->GetKnobHolder()->GetX(); }

    KXTest::WidgetWorld world;
    Slider* slider = nullptr;
    SmartPtr<Button> knob;
};

}  // namespace

TEST_F(SliderTest, TheKnobRangeFitsTheTrackAndTheValuePlacesTheKnob) {
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->GetMinPos(), Pointf(10, 10));
    EXPECT_EQ(slider->GetMaxPos(), Pointf(190, 10));
    EXPECT_EQ(slider->GetKnobHolder()->GetParent(), slider);
    EXPECT_EQ(knob->GetParent(), slider->GetKnobHolder());
    // Values outside the range are kept; below the minimum they mirror.
    const struct {
        float value;
        float x;
    } cases[] = {{0.5f, 100.0f}, {1.0f, 190.0f}, {1.5f, 280.0f}, {-0.5f, 100.0f}};
    for (const auto& c : cases) {
        slider->SetValue(c.value);
        EXPECT_FLOAT_EQ(slider->GetValue(), c.value);
        EXPECT_FLOAT_EQ(KnobX(), c.x) << c.value;
    }
}

// SetValue fires only on a change, but DragTo fires on every call, even when the second one lands
// on the same spot: 1 + 3 = 4.
TEST_F(SliderTest, SettingTheSameValueFiresNothingWhileEveryDragStepFires) {
    slider->SetValue(0.25f);
    EXPECT_EQ(world.Count("value"), 1);
    slider->SetValue(0.25f);
    EXPECT_EQ(world.Count("value"), 1);
    // Three drag steps, two of them on the same spot.
    slider->DragTo(200, 110);
    slider->DragTo(200, 110);
    slider->DragTo(210, 110);
    EXPECT_EQ(world.Count("value"), 4);
}

TEST_F(SliderTest, APressOnTheTrackJumpsTheKnobThereAndDragsIt) {
    // On screen the range starts at 100 + 10, so this press lies 50 units into its 180, and the
    // knob moves to 60 in the slider's coordinates.
    EXPECT_TRUE(slider->OnMouseLeftDown(Mouse(100 + 10 + 50, 110, MouseMessageData::kLeft)));
    EXPECT_FLOAT_EQ(slider->GetValue(), 50.0f / 180.0f);
    EXPECT_FLOAT_EQ(KnobX(), 60.0f);
    EXPECT_EQ(knob->GetState() & (Button::kPressed | Button::kHighlight), Button::kPressed | Button::kHighlight);
    // The knob follows the mouse and stops at the end of the track.
    slider->OnMouseMove(Mouse(400, 130, MouseMessageData::kLeft));
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(KnobX(), 190.0f);
    EXPECT_TRUE(slider->OnMouseLeftUp(Mouse(290, 110)));
    EXPECT_EQ(knob->GetState() & Button::kPressed, 0);
    // Later moves without a press only light the knob.
    slider->OnMouseMove(Mouse(150, 110));
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
}

// The press is 5 units right of the knob's centre and this offset is kept for the whole drag. So
// the press does not shift the knob to 105, and the move to 223 puts it at 223 - 100 - 5 = 118.
TEST_F(SliderTest, APressOnTheKnobKeepsItUnderThePointer) {
    slider->SetValue(0.5f);  // the knob from (190, 100) to (210, 120) on screen
    ASSERT_TRUE(slider->OnMouseLeftDown(Mouse(205, 105, MouseMessageData::kLeft)));
    EXPECT_FLOAT_EQ(KnobX(), 100.0f);
    slider->OnMouseMove(Mouse(223, 105, MouseMessageData::kLeft));
    EXPECT_FLOAT_EQ(KnobX(), 118.0f);
}

// Disabling reaches the knob as well and makes the slider decline the press, but it does not block
// the value property.
TEST_F(SliderTest, ADisabledSliderIgnoresPressesButScriptsStillSetIt) {
    slider->SetEnabled(false);
    EXPECT_FALSE(knob->IsEnabled());
    EXPECT_FALSE(slider->OnMouseLeftDown(Mouse(160, 110, MouseMessageData::kLeft)));
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);
    world.Run("local s = root:getChild(1); s.value = 0.75");
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
}

// The total width counts both buttons: 16 + 200 + 16 = 232. SetValue keeps 1.5, and it is the next
// click that brings the value back into the range, to 1.0 even though it was a step up.
TEST_F(SliderTest, EndButtonsStepByATenthAndClampAtTheEnds) {
    slider->SetIncreaseButton(MakeButton(16, 20)->GetTable());
    slider->SetDecreaseButton(MakeButton(16, 20)->GetTable());
    Button* up = slider->GetIncreaseButton();
    Button* down = slider->GetDecreaseButton();
    ASSERT_TRUE(up && down);
    // Laid out just beside the track.
    EXPECT_EQ(up->GetLocation(), Pointf(200, 10));
    EXPECT_EQ(down->GetLocation(), Pointf(0, 10));
    EXPECT_FLOAT_EQ(slider->GetTotalWidth(), 232.0f);
    up->Click();
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.1f);
    slider->SetValue(1.5f);
    up->Click();
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    down->Click();
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.9f);
}

// Both halves would divide by zero: first the value range 2 to 2, then the track from 50 to 50. In
// the first the knob rests at its minimum position, in the second the drag yields the minimum
// value 2 instead of NaN.
TEST_F(SliderTest, ARangeOrTrackWithoutLengthRestsAtTheMinimum) {
    slider->SetMinValue(2.0f);
    slider->SetMaxValue(2.0f);
    slider->SetValue(5.0f);
    EXPECT_FLOAT_EQ(KnobX(), 10.0f);

    slider->SetMaxValue(3.0f);
    slider->SetMinPos(50, 10);
    slider->SetMaxPos(50, 10);
    slider->DragTo(180, 110);
    EXPECT_FALSE(std::isnan(slider->GetValue()));
    EXPECT_FLOAT_EQ(slider->GetValue(), 2.0f);
    EXPECT_FLOAT_EQ(KnobX(), 50.0f);
}

TEST_F(SliderTest, ScriptsMakeItByNameAndReachItsProperties) {
    world.Run(
        "s = root:newChild{ class = 'Slider', width = 100, height = 10, minValue = 1, maxValue = 3,"
        " value = 2, minX = 5, maxX = 95, button = { class = 'Button' } }");
    EXPECT_TRUE(world.Run("return s.className == 'Slider' and classes.Slider.__base == classes.Sprite").ToBoolean())
        << world.script.DebugText();
    EXPECT_EQ(world.Run("return s.value").ToNumber(), 2.0);
    EXPECT_EQ(world.Run("return s.maxPos.x").ToNumber(), 95.0);
    EXPECT_TRUE(world.Run("return s.button ~= nil and s.increaseButton == nil").ToBoolean());
    EXPECT_EQ(world.Run("s:setMinPos(7, 8); return s:getMinPos().y").ToNumber(), 8.0);
    // The name incButton sets the button that increaseButton reads, and a plain string is enough
    // to make one.
    world.Run("s.incButton = 'missing image'");
    EXPECT_TRUE(world.Run("return s.increaseButton ~= nil").ToBoolean());
    // The table has to live in the same Lua state as the script that made the slider.
    LuaVar description = LuaVar::NewTableOn(world.script.State());
    auto* made = dynamic_cast<Slider*>(world.Run("return s").ToLuaObject());
    ASSERT_TRUE(made);
    made->Describe(description);
    EXPECT_EQ(description.Get("value").ToNumber(), 2.0);
    EXPECT_EQ(description.Get("minValue").ToNumber(), 1.0);
    EXPECT_EQ(description.Get("minY").ToNumber(), 8.0);
    // The script gave maxX but no maxY, and the description leaves it out, whereas minY, set
    // through setMinPos, is written.
    EXPECT_FALSE(description.Get("maxY").HasValue());
}
