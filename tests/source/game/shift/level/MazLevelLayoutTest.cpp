// The level fitted to the window: its scale, position and visible part for
// ordinary, narrow and wide windows, with the expected values worked out by
// hand from the design width of 2427 units.

#include <gtest/gtest.h>

#include "source/game/shift/level/MazLevelLayoutFit.h"

namespace {

TEST(FitLevelToWindow, ScaleOffsetAndVisiblePartForEachKindOfWindow) {
    struct Case {
        float width, height;
        float scale, inverseScale, offsetX, offsetY, visibleWidth, visibleHeight;
    };
    const Case cases[] = {
        // Exactly 4:3, at two sizes: unscaled, the window's own width shown.
        {2048, 1536, 1, 1, -189.5f, 0, 2048, 1536},
        {1600, 1200, 1, 1, -413.5f, 0, 1600, 1200},
        // Narrower than 4:3: 2048 units at -189.5 whatever the width.
        {1800, 1536, 1, 1, -189.5f, 0, 2048, 1536},
        {1000, 1536, 1, 1, -189.5f, 0, 2048, 1536},
        // Exactly the widest unscaled aspect, 1.580078125.
        {2427, 1536, 1, 1, 0, 0, 2427, 1536},
        {1618, 1024, 1, 1, -404.5f, 0, 1618, 1024},
        // Wide, the design width fills the window and 67 units of the
        // bottom band stay: y = -(1536 * 304 - 67 * 2731) / 2427.
        {2731, 1536, 2731.0f / 2427, 2427.0f / 2731, 0, -283967.0f / 2427, 2427, 1469},
        // Barely wide: the width fills the window, nothing is cut.
        {2500, 1536, 2500.0f / 2427, 2427.0f / 2500, 0, 0, 2427, 1536.0f * 2427 / 2500},
        // Very wide: the whole bottom band is cut and the level centred.
        {3584, 1536, 1536.0f / 1300, 1300.0f / 1536, (3584 - 2427 * 1536.0f / 1300) * 0.5f, -169 * 1536.0f / 1300, 2427,
         1469},
    };
    for (const Case& c : cases) {
        const std::optional<LevelLayoutFit> fit = FitLevelToWindow(c.width, c.height);
        ASSERT_TRUE(fit.has_value()) << c.width << "x" << c.height;
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_NEAR(fit->scale, c.scale, 1e-5f);
        EXPECT_NEAR(fit->inverseScale, c.inverseScale, 1e-5f);
        EXPECT_NEAR(fit->offset.x, c.offsetX, 0.01f);
        EXPECT_NEAR(fit->offset.y, c.offsetY, 0.01f);
        EXPECT_NEAR(fit->visibleSize.x, c.visibleWidth, 0.01f);
        EXPECT_NEAR(fit->visibleSize.y, c.visibleHeight, 0.01f);
    }
}

TEST(FitLevelToWindow, AWindowWithoutAPositiveUnitSizeHasNoFit) {
    EXPECT_FALSE(FitLevelToWindow(2048, 0).has_value());
    EXPECT_FALSE(FitLevelToWindow(0, 1536).has_value());
    EXPECT_FALSE(FitLevelToWindow(-2048, 1536).has_value());
}

}  // namespace
