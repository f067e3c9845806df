// The zoom tasks: where they take the level node and its four zoomed layers
// on 4:3 and wide windows, how their easing shapes the way, and the way back
// to the laid-out view.

#include "source/game/story/ZoomTask.h"

#include <gtest/gtest.h>

#include "source/cm/level/LevelLayer.h"
#include "tests/source/game/story/ViewTaskFixture.h"

namespace {

class ZoomTaskTest : public ViewTaskTest::ViewTaskFixture {
protected:
    ZoomTaskTest() { ZoomTask::PreZoomStore() = ZoomTask::PreZoom(); }

    LevelLayer* Layer(int index) { return level->GetLayer(index); }
    // Every zoomed layer is at (x, y) with that scale.
    void ExpectLayersAt(float x, float y, float scale) {
        for (int index : {0, 7, 8, 4}) {
            SCOPED_TRACE(index);
            EXPECT_NEAR(Layer(index)->GetX(), x, 1e-3f);
            EXPECT_NEAR(Layer(index)->GetY(), y, 1e-3f);
            EXPECT_NEAR(Layer(index)->GetScaleX(), scale, 1e-5f);
            EXPECT_NEAR(Layer(index)->GetScaleY(), scale, 1e-5f);
        }
    }
};

TEST_F(ZoomTaskTest, OnAFourByThreeWindowTheZoomedPointComesToTheCentre) {
    ASSERT_NE(Window(), nullptr);
    SetWindow(1024, 768);
    auto zoom = Make<SetZoomTask>("SetZoomTask",
                                  "{ duration = 1000, zoomAmount = 2, zoomAt = { 300, 200 }, "
                                  "widescreenVerticalOffset = 1 }");
    ASSERT_TRUE(zoom);
    Run(0);
    // The layout placed the level; the zoom keeps that place for the way back.
    const KX::Pointf laidOut = level->GetLocation();
    const float laidOutScale = level->GetScaleX();
    ASSERT_TRUE(laidOut.x != 0.0f || laidOut.y != 0.0f || laidOutScale != 1.0f);
    EXPECT_EQ(ZoomTask::PreZoomStore().location, laidOut);
    EXPECT_FLOAT_EQ(ZoomTask::PreZoomStore().scale.x, laidOutScale);
    EXPECT_TRUE(shift->GetKeepPosition());
    EXPECT_TRUE(shift->GetKeepScale());
    EXPECT_FLOAT_EQ(zoom->GetZoomAmount(), 2.0f);

    Run(500);
    ExpectLayersAt(-44.0f, -8.0f, 1.5f);
    EXPECT_FALSE(zoom->IsDoneFlag());
    Run(500);
    ExpectLayersAt(-88.0f, -16.0f, 2.0f);
    EXPECT_EQ(level->GetLocation(), KX::Pointf(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(level->GetScaleX(), 1.0f);
    // Layers outside the four stay where they were.
    EXPECT_EQ(Layer(1)->GetLocation(), KX::Pointf(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(Layer(9)->GetScaleX(), 1.0f);
    // A later layout leaves the zoomed level alone.
    shift->Layout();
    EXPECT_EQ(level->GetLocation(), KX::Pointf(0.0f, 0.0f));

    auto back = Make<RemoveZoomTask>("RemoveZoomTask", "{ duration = 400, ease = 'easeInOut' }");
    Run(1, 2);
    Run(400);
    ExpectLayersAt(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(level->GetLocation(), laidOut);
    EXPECT_FLOAT_EQ(level->GetScaleX(), laidOutScale);
    Run(16);
    EXPECT_TRUE(back->IsFinishedBit());
    EXPECT_FALSE(shift->GetKeepPosition());
    EXPECT_FALSE(shift->GetKeepScale());
}

TEST_F(ZoomTaskTest, AWideWindowWidensTheZoomAndShiftsItByTheVerticalOffset) {
    ASSERT_NE(Window(), nullptr);
    SetWindow(1366, 768);
    // No zoomAmount counts as 1; a duration of 0 lands at once.
    auto zoom = Make<SetZoomTask>("SetZoomTask", "{ widescreenVerticalOffset = 1, zoomAt = { x = 100, y = 'high' } }");
    Run(0);
    EXPECT_FLOAT_EQ(zoom->GetZoomAmount(), 1.333984375f);
    EXPECT_EQ(zoom->GetZoomAt(), KX::Pointf(100.0f, 0.0f));
    Run(16);
    ExpectLayersAt(683.0f - 133.3984375f, 384.0f - 128.25f, 1.333984375f);
}

TEST_F(ZoomTaskTest, TheEasingShapesHowFarEveryNodeIsHalfWay) {
    ASSERT_NE(Window(), nullptr);
    SetWindow(1024, 768);
    struct Case {
        const char* ease;
        float share;
    };
    for (const Case& c :
         {Case{"easeIn", 0.25f}, Case{"easeOut", 0.75f}, Case{"easeInOut", 0.5f}, Case{"bounce", 0.5f}}) {
        SCOPED_TRACE(c.ease);
        for (int index : {0, 4, 7, 8}) {
            Layer(index)->SetLocation(0.0f, 0.0f);
            Layer(index)->SetUniformScale(1.0f);
        }
        // zoomAt (0, 0) with zoom 1: the layers go to the centre of the window.
        auto zoom = Make<SetZoomTask>("SetZoomTask", std::string("{ duration = 800, ease = '") + c.ease + "' }");
        Run(0);
        Run(400);
        ExpectLayersAt(512.0f * c.share, 384.0f * c.share, 1.0f);
        Run(400);
        ExpectLayersAt(512.0f, 384.0f, 1.0f);
        Run(16);
    }
}

TEST_F(ZoomTaskTest, ALevelAtTheOriginAndUnscaledLeavesTheStoreAsItWas) {
    ASSERT_NE(Window(), nullptr);
    SetWindow(1024, 768);
    // Held where it is, so that the zoom's layout step finds it at the origin.
    shift->SetKeepPosition(true);
    shift->SetKeepScale(true);
    level->SetLocation(0.0f, 0.0f);
    level->SetUniformScale(1.0f);
    ZoomTask::PreZoomStore().location = KX::Pointf(-7.0f, 3.0f);
    ZoomTask::PreZoomStore().scale = KX::Pointf(0.5f, 0.5f);
    Make<SetZoomTask>("SetZoomTask", "{ zoomAmount = 2 }");
    Run(0);
    Run(16);
    EXPECT_EQ(ZoomTask::PreZoomStore().location, KX::Pointf(-7.0f, 3.0f));
    EXPECT_FLOAT_EQ(ZoomTask::PreZoomStore().scale.x, 0.5f);
    ExpectLayersAt(512.0f, 384.0f, 2.0f);
}

TEST_F(ZoomTaskTest, ALevelScaledInPlaceComesBackAtItsScale) {
    ASSERT_NE(Window(), nullptr);
    SetWindow(1024, 768);
    // Held where it is, so that the zoom's layout step leaves it scaled at the origin.
    shift->SetKeepPosition(true);
    shift->SetKeepScale(true);
    level->SetLocation(0.0f, 0.0f);
    level->SetUniformScale(0.8f);
    Make<SetZoomTask>("SetZoomTask", "{ zoomAmount = 2 }");
    Run(0);
    Run(16);
    EXPECT_EQ(ZoomTask::PreZoomStore().location, KX::Pointf(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(ZoomTask::PreZoomStore().scale.x, 0.8f);
    EXPECT_FLOAT_EQ(level->GetScaleX(), 1.0f) << "zoomed through the layers";

    Make<RemoveZoomTask>("RemoveZoomTask", "{}");
    Run(0);
    Run(16);
    EXPECT_EQ(level->GetLocation(), KX::Pointf(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(level->GetScaleX(), 0.8f);
    ExpectLayersAt(0.0f, 0.0f, 1.0f);
}

TEST_F(ZoomTaskTest, APlainZoomTaskOnlyWaitsForItsDuration) {
    ASSERT_NE(Window(), nullptr);
    Layer(0)->SetLocation(5.0f, 6.0f);
    auto wait = Make<ZoomTask>("ZoomTask", "{ duration = 100 }");
    Run(0);
    Run(60);
    EXPECT_FALSE(wait->IsFinishedBit());
    Run(60);
    EXPECT_EQ(Layer(0)->GetLocation(), KX::Pointf(5.0f, 6.0f));
    EXPECT_FALSE(shift->GetKeepPosition());
}

}  // namespace
