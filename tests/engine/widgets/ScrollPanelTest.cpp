// Scroll panels and their scroll node: bars and content in step, the clip
// rectangle, growing the area, drags with their threshold, the glide after a
// quick release, damping and spring beyond the ends, and the wheel.

#include "engine/widgets/ScrollPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/framework/InputHandler.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/platform/Time.h"
#include "engine/widgets/ScrollNode.h"
#include "tests/engine/widgets/WidgetTestSupport.h"

using namespace KX;

namespace {

// A panel 300 x 200 at (0, 0) with a vertical bar 20 wide (knob 20 x 40), an
// area 280 x 500 and a vertical scroll node; the clock is the test's.
class ScrollPanelTest : public ::testing::Test {
protected:
    // The bar gets its size, direction and knob before the panel takes it: the first test finds
    // the knob's range fitted although nothing here calls FitRangeToKnob. The area and node
    // pointers are fetched last, once the scroll node has been created.
    ScrollPanelTest() {
        // The lambda holds this and reads now at every call, so a test lets time pass just by
        // adding to now.
        SetTimeSource([this] { return now; });
        panel = world.MakeAs<ScrollPanel>("{ class = 'ScrollPanel', width = 300, height = 200 }");
        bar = new Slider();
        bar->SetAutoSize(false);
        bar->SetSize(20, 200);
        bar->SetVertical(true);
        SmartPtr<Button> knob(new Button());
        knob->SetAutoSize(false);
        knob->SetSize(20, 40);
        bar->SetButton(knob->GetTable());
        panel->SetVerticalScroll(bar);
        panel->SetScrollAreaHeight(500);
        panel->SetWidth(300);
        panel->CreateScrollNode(false);
        area = panel->GetScrollArea();
        node = panel->GetScrollNode();
    }
    // Without the reset the time source would keep a lambda that points into a destroyed fixture.
    ~ScrollPanelTest() override { SetTimeSource(nullptr); }

    // Delivers one mouse message and runs one update of the input handler. The 16 ms given to the
    // update do not touch now, so a whole gesture takes no time on the test's clock unless the
    // test moves it.
    void Send(int type, float x, float y, int flags = 0) {
        handler.OnMessage(Message(type, std::make_shared<MouseMessageData>(x, y, flags)));
        handler.Update(16);
    }
    void Press(float x, float y) { Send(eMsgMouseLeftDown, x, y, MouseMessageData::kLeft); }
    void Drag(float x, float y) { Send(eMsgMouseMove, x, y, MouseMessageData::kLeft); }
    void Release(float x, float y) { Send(eMsgMouseLeftUp, x, y); }
    // Frames until the content rests; returns the time they took.
    int RunUntilAtRest(int frameMs = 16, int limitMs = 5000) {
        int ms = 0;
        float before = 0.0f;
        // Glide speed alone cannot tell that the content rests, because the spring also moves it
        // while that speed is 0. So the loop ends only after a tick that left y unchanged with no
        // glide, and that still tick counts in the result. The limit keeps content that never
        // settles from hanging the test.
        do {
            before = area->GetY();
            node->Tick(frameMs);
            ms += frameMs;
        } while ((node->GetGlideSpeed() != 0.0f || area->GetY() != before) && ms < limitMs);
        return ms;
    }

    uint64_t now = 1000;
    KXTest::WidgetWorld world;
    // Built from the root node of world, so it has to be declared after world; it is then also
    // destroyed first.
    InputHandler handler{nullptr, world.root.Get()};
    ScrollPanel* panel = nullptr;
    SmartPtr<Slider> bar;
    Sprite* area = nullptr;
    ScrollNode* node = nullptr;
};

}  // namespace

// The knob's range ends half a knob before the end of the bar: 200 - 40 / 2 = 180. The content can
// move by 500 - 200 = 300 units, so the value 0.5 puts it at -150. The fraction 2 is held at 1,
// which gives -300, and the bar follows to 1.
TEST_F(ScrollPanelTest, TheBarMovesTheContentAndTheFractionReadsItBack) {
    ASSERT_TRUE(panel && node);
    EXPECT_FLOAT_EQ(bar->GetX(), 280.0f);
    EXPECT_FLOAT_EQ(panel->GetVisibleWidth(), 280.0f);
    EXPECT_FLOAT_EQ(panel->GetVisibleHeight(), 200.0f);
    // The bar's range was fitted to its knob.
    EXPECT_EQ(bar->GetMaxPos(), Pointf(10, 180));
    bar->SetValue(0.5f);
    EXPECT_FLOAT_EQ(area->GetY(), -150.0f);
    EXPECT_FLOAT_EQ(panel->GetScrollFractionY(), 0.5f);
    panel->SetScrollFractionY(2.0f);
    EXPECT_FLOAT_EQ(area->GetY(), -300.0f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
}

// The area reaches to the far corner of the picture, 250 + 100 = 350 by 450 + 100 = 550, and
// growing it does not shift the content.
TEST_F(ScrollPanelTest, ContentGrowsTheAreaAndSmallContentIsGrownToTheWindow) {
    SmartPtr<Sprite> picture(new Sprite(250, 450, 100, 100));
    panel->AddContent(picture);
    EXPECT_FLOAT_EQ(area->GetWidth(), 350.0f);
    EXPECT_FLOAT_EQ(area->GetHeight(), 550.0f);
    EXPECT_FLOAT_EQ(area->GetY(), 0.0f);

    auto* small = world.MakeAs<ScrollPanel>(
        "{ class = 'ScrollPanel', width = 300, height = 200,"
        "  components = { { class = 'Sprite', x = 10, y = 10, width = 50, height = 50 } } }");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->GetScrollArea()->GetSize(), Pointf(300, 200));
    // The area is exactly as high as the window, so there are 200 - 200 = 0 units to scroll and
    // any fraction leaves y at 0.
    small->SetScrollFractionY(0.5f);
    EXPECT_FLOAT_EQ(small->GetScrollArea()->GetY(), 0.0f);
}

// A side that is not clipped stays in the rectangle but is stretched far out: it starts at -99999
// and gains twice that, 199998, in length. With both flags off there is no clip shape at all. The
// clipped width is 280 because the bar takes 20 of the 300.
TEST_F(ScrollPanelTest, EachPairOfClippingFlagsGivesItsClipRectangle) {
    const struct {
        bool leftRight;
        bool topBottom;
        bool clipped;
        Rectf rect;
    } cases[] = {
        {true, true, true, Rectf(0, 0, 280, 200)},
        {true, false, true, Rectf(0, -99999, 280, 200 + 199998)},
        {false, true, true, Rectf(-99999, 0, 280 + 199998, 200)},
        {false, false, false, Rectf()},
    };
    // The cases share one panel, so each sets both flags and also shows that the clip left by the
    // case before is replaced.
    for (const auto& c : cases) {
        panel->SetContentClippingLeftRight(c.leftRight);
        panel->SetContentClippingTopBottom(c.topBottom);
        const auto& clip = area->GetClipShape();
        ASSERT_EQ(clip != nullptr, c.clipped) << c.leftRight << c.topBottom;
        if (clip) {
            EXPECT_EQ(clip->GetBounds(), c.rect) << c.leftRight << c.topBottom;
        }
    }
}

TEST_F(ScrollPanelTest, AQuickDragGlidesOnAndSlowsDownWhileASlowOneStops) {
    // Leaves 2800 units of travel, so the glide ends near -1240, well short of the end where the
    // spring would interfere.
    panel->SetScrollAreaHeight(3000);
    Press(100, 190);
    Drag(100, 160);  // beyond the threshold: the drag starts here
    now += 100;
    Drag(100, -110);
    Release(100, -110);
    // The content has moved by the whole way from the press, 190 to -110, including the 30 units
    // that only got the drag past its threshold.
    EXPECT_FLOAT_EQ(area->GetY(), -300.0f);
    EXPECT_NEAR(node->GetGlideSpeed(), -std::pow(300.0f, 0.7f) * 80.0f, 1.0f);
    // In frames of 1 ms, so that the steps stay close to the motion.
    const int ms = RunUntilAtRest(1);
    // Both figures fit a steady slowing of 10 units a second per millisecond: a start at about
    // 4336 lasts some 433 ms and covers 4336 * 0.433 / 2, about 940 units.
    EXPECT_NEAR(area->GetY() + 300.0f, -940.0f, 10.0f);
    EXPECT_NEAR(ms, 433, 20);

    // 100 units in 100 ms: about 2009 units a second, below the glide's minimum.
    const float rest = area->GetY();
    Press(100, 190);
    Drag(100, 160);
    now += 100;
    Drag(100, 90);
    Release(100, 90);
    EXPECT_FLOAT_EQ(node->GetGlideSpeed(), 0.0f);
    RunUntilAtRest();
    EXPECT_FLOAT_EQ(area->GetY(), rest - 100.0f);
}

// The clock stands still between press and release. A speed worked out over 0 ms would be infinite
// or NaN and would spoil the content's position, so such a release must give no glide.
TEST_F(ScrollPanelTest, AReleaseInThePressMillisecondDoesNotGlide) {
    Press(100, 190);
    Drag(100, 100);
    Release(100, 100);
    EXPECT_FLOAT_EQ(node->GetGlideSpeed(), 0.0f);
    EXPECT_FALSE(std::isnan(area->GetY()));
}

TEST_F(ScrollPanelTest, BeyondTheStartTheDragIsHalvedAndSpringsBack) {
    Press(100, 50);
    // A full second for 40 units keeps the release slow, so that only the spring moves the content
    // afterwards.
    now += 1000;
    Drag(100, 90);
    // The pointer goes 40 units past the start and the content follows by half of that, 20.
    EXPECT_FLOAT_EQ(area->GetY(), 20.0f);
    Release(100, 90);
    RunUntilAtRest();
    EXPECT_NEAR(area->GetY(), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.0f);
}

// The threshold is 25 units, and a move of exactly 25 still counts as a click. Both releases, at y
// 65 and 66, lie inside the button, which spans 20 to 70, so the missing second click comes from
// the drag and not from leaving the button.
TEST_F(ScrollPanelTest, APressThatMovesNoFurtherThanTheThresholdClicksTheContent) {
    world.Run("clicked = 0");
    SmartPtr<GameNode> made = SmartPtrCast<GameNode>(world.factory.CreateObjectFromDescription(
        world.Run("return { class = 'Button', x = 20, y = 20, width = 100, height = 50,"
                  " onClick = function() clicked = clicked + 1 end }")));
    panel->AddContent(made);
    Press(60, 40);
    Drag(60, 65);
    Release(60, 65);
    EXPECT_EQ(world.Run("return clicked").ToNumber(), 1.0);
    EXPECT_FLOAT_EQ(area->GetY(), 0.0f);
    // Beyond the threshold the drag takes the press from the button.
    Press(60, 40);
    Drag(60, 66);
    Release(60, 66);
    EXPECT_EQ(world.Run("return clicked").ToNumber(), 1.0);
}

// The handler is called directly and the content moves at once, without a tick: -150 + 64 = -86,
// and the opposite step returns it.
TEST_F(ScrollPanelTest, AWheelTickMovesTheContentBySixtyFourUnits) {
    panel->SetScrollFractionY(0.5f);  // y -150
    EXPECT_TRUE(node->OnScroll(ScrollMessageData(0, 1, 1)));
    EXPECT_FLOAT_EQ(area->GetY(), -86.0f);
    EXPECT_TRUE(node->OnScroll(ScrollMessageData(0, -1, 1)));
    EXPECT_FLOAT_EQ(area->GetY(), -150.0f);
    // Disabled: consumed without effect, and no glide either.
    panel->SetEnabled(false);
    EXPECT_TRUE(node->OnScroll(ScrollMessageData(0, 1, 1)));
    EXPECT_FLOAT_EQ(area->GetY(), -150.0f);
    EXPECT_FALSE(bar->IsEnabled());
}

TEST_F(ScrollPanelTest, ScriptsMakeItByNameWithBarsAndHooks) {
    world.Run(
        "p = root:newChild{ class = 'ScrollPanel', width = 200, height = 100, contentClipping = false,"
        " verticalScroll = { class = 'Slider', width = 10, height = 100, vertical = true,"
        "   button = { class = 'Button', width = 10, height = 20 } } }");
    EXPECT_TRUE(world
                    .Run("return p.className == 'ScrollPanel' and classes.ScrollPanel.__base == classes.Sprite"
                         " and p.verticalScroll ~= nil and p.scrollArea ~= nil and p.horizontalScroll == nil")
                    .ToBoolean())
        << world.script.DebugText();
    auto* made = dynamic_cast<ScrollPanel*>(world.Run("return p").ToLuaObject());
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->GetScrollArea()->GetClipShape());
    EXPECT_EQ(made->GetVerticalScroll()->GetMaxPos(), Pointf(5, 90));
    // The scroll node calls the panel's hook with the axis.
    made->SetScrollAreaHeight(400);
    made->CreateScrollNode(false);
    // The vertical axis passes false, so moved starts as nil: in Lua nil == false does not hold,
    // and a hook that was not called fails the check.
    world.Run("moved = nil; p.valueChanged = function(panel, horizontal) moved = horizontal end");
    made->GetScrollNode()->Scroll(0, -30);
    EXPECT_TRUE(world.Run("return moved == false").ToBoolean());
    EXPECT_FLOAT_EQ(made->GetScrollArea()->GetY(), -30.0f);
}
