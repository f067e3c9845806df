// The cinematic window's fit to the screen (scale and bars by the pixel
// aspect ratio) and the layers and bars it builds on a narrow screen.

#include <gtest/gtest.h>

#include "source/cm/level/LevelLayer.h"
#include "tests/source/cm/cinematics/CinematicTestSupport.h"

namespace {

TEST(CinematicWindowFit, NarrowScreensAreScaledBetweenBarsAndVeryWideOnesGetSideBars) {
    struct Case {
        int width, height;
        bool wide, letterbox, sideBars;
        float scale;
        int border;
    };
    // The border is 200 even where no bars show. On the widest screen it is half the width times
    // the excess over 1.77: 2560 * 0.60037 * 0.5 = 768.47, cut to 768.
    const Case cases[] = {
        {1024, 768, false, true, false, 0.75f, 200},   // 4:3
        {1280, 1024, false, true, false, 0.75f, 200},  // 5:4
        {1280, 800, true, false, false, 1.0f, 200},    // 16:10
        {1920, 1080, true, false, false, 1.0f, 200},   // 16:9
        {2560, 1080, true, false, true, 1.0f, static_cast<int>(2560.0f * (2560.0f / 1080.0f - 1.77f) * 0.5f)},
    };
    for (const Case& c : cases) {
        const float ratio = static_cast<float>(c.width) / static_cast<float>(c.height);
        const CinematicWindow::Fit fit = CinematicWindow::FitScreen(ratio, static_cast<float>(c.width));
        EXPECT_EQ(fit.wide, c.wide) << c.width << "x" << c.height;
        EXPECT_EQ(fit.letterbox, c.letterbox) << c.width << "x" << c.height;
        EXPECT_EQ(fit.sideBars, c.sideBars) << c.width << "x" << c.height;
        EXPECT_EQ(fit.scale, c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(fit.border, c.border) << c.width << "x" << c.height;
    }
    // Between 1.77 and 1.78 no bars yet.
    EXPECT_FALSE(CinematicWindow::FitScreen(1.775f, 1920.0f).sideBars);
    EXPECT_TRUE(CinematicWindow::FitScreen(1.785f, 1920.0f).sideBars);
}

class CinematicWindowLayers : public CinematicTest::CinematicFixture {};

TEST_F(CinematicWindowLayers, ANarrowScreenShowsTheSceneAtThreeQuartersBetweenTwoBars) {
    world.Run("empty = {}");
    Play("empty");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetRootLayer(), nullptr);
    // The layers are built on the first AddObject, and a null object is enough to trigger it.
    window->AddObject(nullptr);
    ASSERT_NE(window->GetRootLayer(), nullptr);
    EXPECT_EQ(window->GetRootLayer()->GetParent(), window.Get());
    EXPECT_EQ(window->GetObjectsLayer()->GetParent(), window->GetRootLayer());
    EXPECT_EQ(window->GetBarsLayer()->GetParent(), window->GetRootLayer());
    EXPECT_EQ(window->GetObjectsLayer()->GetTag(), 1);
    EXPECT_EQ(window->GetBarsLayer()->GetTag(), 3);
    EXPECT_FALSE(window->IsWide());
    EXPECT_EQ(window->GetScaleX(), 0.75f);
    // The window is drawn at 0.75, so 200 units on screen are 266.67 of its own.
    const float border = 200.0f / 0.75f;
    EXPECT_FLOAT_EQ(window->GetRootLayer()->GetY(), border);
    // The bars layer sits inside the root layer, so the negative offset cancels the root's shift.
    EXPECT_FLOAT_EQ(window->GetBarsLayer()->GetY(), -border);
    std::vector<CinematicObject*> bars;
    for (KX::GameNode::ChildIterator it(window->GetBarsLayer()); it; ++it)
        bars.push_back(dynamic_cast<CinematicObject*>(*it));
    ASSERT_EQ(bars.size(), 2u);
    for (CinematicObject* bar : bars) {
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->GetWidth(), 1024.0f / 0.75f);
        EXPECT_FLOAT_EQ(bar->GetHeight(), border);
        EXPECT_EQ(bar->GetFloor(), 2000.0f);
        EXPECT_EQ(bar->GetImageName(), "for_movie:room1");
    }
    // The lower bar comes first: 1024 - 266.67 = 757.33, which is 568 on screen, 200 above the
    // bottom.
    EXPECT_FLOAT_EQ(bars[0]->GetY(), 768.0f / 0.75f - border);
    EXPECT_FLOAT_EQ(bars[1]->GetY(), border);
    // Built once.
    window->AddObject(nullptr);
    // Counts direct children that are layers, so a second root would show up here.
    int count = 0;
    for (KX::GameNode::ChildIterator it(window.Get()); it; ++it) count += dynamic_cast<LevelLayer*>(*it) ? 1 : 0;
    EXPECT_EQ(count, 1);
}

}  // namespace
