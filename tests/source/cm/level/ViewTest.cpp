/*
 * Checks the level's camera: how a point and a zoom are bounded and turned into the position and
 * scale of the layers registered with it. The view's position is the point of the play area shown
 * at the screen's centre, so a layer is placed at the screen's centre minus the point times the
 * zoom. The fixture sets the play area and screen before the layers are added, and the last test
 * does without layers.
 */
#include "source/cm/level/View.h"

#include <gtest/gtest.h>

#include <cmath>

#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

using LevelTest::LevelWorld;

// The level controller's camera: a 2048 x 1536 screen over a 4096 x 3072
// play area, the game layer registered first.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        level = world.MakeLevel();
        ASSERT_NE(level, nullptr);
        level->SetPlayArea(KX::Rectf(0, 0, 4096, 3072));
        // The test keeps a bare pointer, so the level has to go on holding the view.
        view = level->CreateView().Get();
        view->SetScreenRect(KX::Rectf(0, 0, 2048, 1536));
        // Layer 3 is left out on purpose: the zoom test reads it as one that must not change.
        for (int index : {0, 1, 7, 8, 9, 10, 4}) view->AddLayer(level->GetLayer(index));
    }

    void ExpectLayersAt(float x, float y, const char* what) {
        for (KX::Sprite* layer : view->GetLayers()) {
            EXPECT_FLOAT_EQ(layer->GetX(), x) << what;
            EXPECT_FLOAT_EQ(layer->GetY(), y) << what;
        }
    }

    LevelWorld world;
    Level* level = nullptr;
    View* view = nullptr;
};

TEST_F(ViewTest, ZoomStaysBetweenItsBoundsOnEveryLayer) {
    struct Case {
        // Requests outside 0.01 to 2 end at the nearer bound. NaN compares false with everything,
        // so it needs a case of its own; it ends at 2 and does not spread into the layers' scales.
        float asked, stored;
    } const cases[] = {{0.0f, 0.01f}, {5.0f, 2.0f}, {0.01f, 0.01f}, {1.5f, 1.5f}, {-3.0f, 0.01f}, {NAN, 2.0f}};
    for (const Case& c : cases) {
        view->SetZoom(c.asked);
        EXPECT_FLOAT_EQ(view->GetZoom(), c.stored) << c.asked;
        for (KX::Sprite* layer : view->GetLayers()) {
            EXPECT_FLOAT_EQ(layer->GetScaleX(), c.stored) << c.asked;
            EXPECT_FLOAT_EQ(layer->GetScaleY(), c.stored) << c.asked;
        }
    }
    // Layers the view does not move keep their scale.
    EXPECT_FLOAT_EQ(level->GetLayer(3)->GetScaleX(), 1.0f);
}

TEST_F(ViewTest, ClampingKeepsThePlayAreaOverTheWholeScreen) {
    struct Case {
        float x, y;
        float storedX, storedY;
        float layerX, layerY;
    } const cases[] = {
        {0, 0, 1024, 768, 0, 0},
        {4000, 3000, 3072, 2304, -2048, -1536},
        {2048, 1536, 2048, 1536, -1024, -768},
    };
    for (const Case& c : cases) {
        view->SetViewPosition(c.x, c.y);
        EXPECT_FLOAT_EQ(view->GetPosition().x, c.storedX) << c.x;
        EXPECT_FLOAT_EQ(view->GetPosition().y, c.storedY) << c.y;
        ExpectLayersAt(c.layerX, c.layerY, "clamped");
    }
    // Without clamping the point (0, 0) is kept, and the play area's corner lies in the middle of
    // the screen at (1024, 768).
    view->SetClampToPlayArea(false);
    view->SetPosition(KX::Pointf(0, 0));
    EXPECT_FLOAT_EQ(view->GetPosition().x, 0.0f);
    ExpectLayersAt(1024, 768, "free");
}

TEST_F(ViewTest, ZoomingInNarrowsWhereTheCentreMayGoAndKeepsThePointCentred) {
    view->SetViewPosition(2048, 1536);
    view->SetZoom(2.0f);
    EXPECT_FLOAT_EQ(view->GetPosition().x, 2048.0f);
    ExpectLayersAt(1024 - 2 * 2048, 768 - 2 * 1536, "centred");
    view->SetViewPosition(0, 0);
    // At zoom 2 the screen covers half as much of the play area, so the margin is 1024 / 2 = 512
    // across and 768 / 2 = 384 down. The far limits are 4096 - 512 = 3584 and 3072 - 384 = 2688.
    EXPECT_FLOAT_EQ(view->GetPosition().x, 512.0f);
    EXPECT_FLOAT_EQ(view->GetPosition().y, 384.0f);
    view->SetViewPosition(4096, 3072);
    EXPECT_FLOAT_EQ(view->GetPosition().x, 3584.0f);
    EXPECT_FLOAT_EQ(view->GetPosition().y, 2688.0f);
}

TEST(View, AViewWithoutLayersOnlyKeepsItsPointAndZoom) {
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    View* view = level->CreateView().Get();
    view->SetScreenRect(KX::Rectf(0, 0, 2048, 1536));
    // With no layers the point is stored as given, while the zoom of 9 is still held to 2.
    view->SetViewPosition(5, 6);
    view->SetZoom(9);
    EXPECT_FLOAT_EQ(view->GetPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(view->GetPosition().y, 6.0f);
    EXPECT_FLOAT_EQ(view->GetZoom(), 2.0f);
    // The level's setup moves an existing view home.
    level->Setup(world.Run("return {}"));
    EXPECT_FLOAT_EQ(view->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(level->GetGameLayer()->GetX(), 0.0f);
}

}  // namespace
