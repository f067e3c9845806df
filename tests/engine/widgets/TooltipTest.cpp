// Tooltips: the node under the resting pointer, the show and remove delays,
// where the label goes near the screen's edges, dialogs drawn later, the
// label's box drawn for real, and tooltips made by name.

#include "engine/widgets/Tooltip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/framework/Application.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/TaskRender.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/ImageData.h"
#include "engine/widgets/ToolTipLabel.h"
#include "tests/engine/widgets/WidgetTestSupport.h"
#include "tests/support/GLWindow.h"
#include "tests/support/TestFont.h"
#include "tests/support/WindowRenderer.h"

using namespace KX;

namespace {

// A sprite 50 x 50 at (100, 100) with tooltip text under the root, a
// tooltip with the factory's delays and a text label (no font: 0 x 0, so its
// box is 3 x 3), and a screen of 800 x 600 units.
class TooltipTest : public ::testing::Test {
protected:
    TooltipTest() {
        target->SetTooltip("Help");
        world.root->AddChild(target.Get());
        tooltip->SetUnitSizeSource([] { return Pointf(800, 600); });
        tooltip->Start();
    }

    void MoveTo(float x, float y) {
        tooltip->OnMessage(Message(eMsgMouseMove, std::make_shared<MouseMessageData>(x, y, 0)));
    }
    bool Shown() const { return label->IsVisible(); }

    KXTest::WidgetWorld world;
    SmartPtr<Sprite> target{new Sprite(100, 100, 50, 50)};
    SmartPtr<ToolTipLabel> label{new ToolTipLabel()};
    std::shared_ptr<Tooltip> tooltip{std::make_shared<Tooltip>(
        WeakPtr<GameNode>(world.root), Tooltip::kDefaultShowDelayMs, Tooltip::kDefaultRemoveDelayMs, label)};
};

}  // namespace

TEST_F(TooltipTest, ShownASecondAfterThePointerSettlesBelowItAndGoneTenSecondsLater) {
    EXPECT_EQ(label->GetParent(), world.root.Get());
    EXPECT_FALSE(Shown());
    MoveTo(120, 130);
    tooltip->Update(16);
    EXPECT_EQ(label->GetText(), utf8string("Help"));
    tooltip->Update(999);
    EXPECT_FALSE(Shown());
    tooltip->Update(1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(label->GetLocation(), Pointf(120, 154));
    tooltip->Update(9999);
    EXPECT_TRUE(Shown());
    tooltip->Update(16);
    EXPECT_FALSE(Shown());
    // Leaving the node and coming back starts the delays again.
    MoveTo(10, 10);
    tooltip->Update(16);
    MoveTo(120, 130);
    tooltip->Update(16);
    tooltip->Update(500);
    EXPECT_FALSE(Shown());
    tooltip->Update(500);
    EXPECT_TRUE(Shown());
}

TEST_F(TooltipTest, NearTheBottomItGoesBesideThePointerAndInTheCornerToItsLeft) {
    target->SetLocation(0, 500);
    target->SetSize(800, 100);
    const struct {
        Pointf pointer;
        Pointf placed;
    } cases[] = {
        {Pointf(120, 590), Pointf(136, 590)},  // level with the pointer, 16 to its right
        {Pointf(120, 599), Pointf(136, 597)},  // and kept on the screen
        {Pointf(798, 590), Pointf(793, 590)},  // the corner: to the left, 2 units away
        {Pointf(799, 560), Pointf(797, 584)},  // the right edge alone: against it
    };
    for (const auto& c : cases) {
        MoveTo(10, 10);
        tooltip->Update(16);
        MoveTo(c.pointer.x, c.pointer.y);
        tooltip->Update(16);
        tooltip->Update(1000);
        EXPECT_EQ(label->GetLocation(), c.placed) << c.pointer.x << ", " << c.pointer.y;
    }
}

TEST_F(TooltipTest, ADialogDrawnLaterHidesTheTooltipEvenWhereItDoesNotCover) {
    SmartPtr<Dialog> dialog(new Dialog());
    dialog->SetLocation(400, 400);
    world.root->AddChild(dialog.Get());
    MoveTo(120, 130);
    tooltip->Update(16);
    tooltip->Update(1000);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(tooltip->FindTooltipNode(world.root.Get()), nullptr);
    // So does a dialog with a tooltip of its own away from the pointer.
    dialog->SetTooltip("Dialog");
    EXPECT_EQ(tooltip->FindTooltipNode(world.root.Get()), nullptr);
    // A node of the dialog itself still has its tooltip.
    SmartPtr<Sprite> inside(new Sprite(0, 0, 40, 40));
    inside->SetTooltip("Inside");
    dialog->AddChild(inside.Get());
    EXPECT_EQ(tooltip->FindTooltipNode(world.root.Get()), nullptr);
    MoveTo(410, 410);
    EXPECT_EQ(tooltip->FindTooltipNode(world.root.Get()), inside.Get());
}

TEST_F(TooltipTest, MadeByNameItWatchesTheTreeAndJoinsTheApplication) {
    Application application("script/Application.lua");
    world.factory.RegisterSharedFactory("Tooltip",
                                        std::make_shared<Tooltip::TooltipFactory>(WeakPtr<GameNode>(world.root)));
    auto made = std::dynamic_pointer_cast<Tooltip>(world.factory.CreateSharedObject(
        "Tooltip", world.Run("return { renderer = { class = 'ToolTipLabel', padding = 5 }, showDelay = 250.7 }")));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetShowDelay(), 250);
    EXPECT_EQ(made->GetRemoveDelay(), Tooltip::kDefaultRemoveDelayMs);
    auto* shown = dynamic_cast<ToolTipLabel*>(made->GetLabel());
    ASSERT_TRUE(shown);
    EXPECT_FLOAT_EQ(shown->GetPadding(), 5.0f);
    EXPECT_EQ(shown->GetParent(), world.root.Get());
    EXPECT_FALSE(shown->IsVisible());
    EXPECT_TRUE(application.HasListener(made.get()));
    EXPECT_TRUE(
        world.Run("return classes.Tooltip ~= nil and classes.ToolTipLabel.__base == classes.Label").ToBoolean());
    // Its mouse moves come from the application's messages.
    application.SendMessage(Message(eMsgMouseMove, std::make_shared<MouseMessageData>(33, 44, 0)), nullptr);
    EXPECT_EQ(made->GetMousePosition(), Pointf(33, 44));
}

TEST(ToolTipLabelRender, TheDefaultBoxIsPaleYellowWithABlackFrame) {
    TestSupport::GLWindow window(256, 256);
    if (!window.IsOpen()) FAIL() << "no OpenGL window: " << window.GetError();
    if (!TestSupport::HasDejaVuSans()) FAIL() << "DejaVu Sans is not installed";
    TestSupport::WindowRenderer renderer(window);
    renderer.SetPixelMetrics(256, 256);
    ASSERT_EQ(renderer.Initialize(), 0);
    ASSERT_EQ(renderer.Reset(), 0);
    SmartPtr<GameNode> root(new GameNode("root"));
    SmartPtr<ToolTipLabel> label(new ToolTipLabel());
    label->SetFont(TestSupport::MakeDejaVuSans(20.0f));
    label->SetTooltip("Tip");
    label->SetLocation(100, 100);
    root->AddChild(label.Get());
    const float w = label->GetWidth();
    const float h = label->GetHeight();
    ASSERT_GT(w, 10.0f);

    TaskRender task(root, &renderer);
    renderer.BeginFrame();
    task.RenderOneFrame(renderer.GetBackBufferGraphics());
    std::shared_ptr<ImageData> shot = renderer.Screenshot();
    ASSERT_TRUE(shot);
    ASSERT_TRUE(shot->Lock(Lockable::kRead));
    auto pixel = [&](float fx, float fy) {
        const uint8_t* p = shot->GetPixels() + size_t(std::floor(fy)) * shot->GetStride() + size_t(std::floor(fx)) * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    auto near = [](const std::vector<int>& got, std::vector<int> want) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > 2) return false;
        return true;
    };
    const std::vector<int> black{0, 0, 0}, paleYellow{255, 255, 225}, clear = pixel(250, 250);
    // The frame, one unit wide, 3 units outside the text on every side.
    EXPECT_TRUE(near(pixel(97.5f, 150.0f - 50.0f + h / 2), black));
    EXPECT_TRUE(near(pixel(100 + w / 2, 97.5f), black));
    EXPECT_TRUE(near(pixel(100 + w + 2.5f, 100 + h / 2), black));
    EXPECT_TRUE(near(pixel(100 + w / 2, 100 + h + 2.5f), black));
    // Inside it: the background, up to the frame.
    EXPECT_TRUE(near(pixel(98.5f, 98.5f), paleYellow));
    EXPECT_TRUE(near(pixel(100 + w + 1.5f, 100 + h + 1.5f), paleYellow));
    // Outside: nothing drawn.
    EXPECT_TRUE(near(pixel(95.5f, 95.5f), clear));
    shot->Unlock();
    renderer.EndFrame();
}
