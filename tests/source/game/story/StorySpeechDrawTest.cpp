// The balloon in which the heroine speaks during a story, drawn from the
// demo's own picture and font in a real window and read back: it stands
// whole in the window however the view is zoomed or scrolled, its tail at
// her head.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

bool IsBalloonWhite(DemoDraw::Rgb p) { return (p >> 16 & 0xFF) >= 240 && (p >> 8 & 0xFF) >= 240 && (p & 0xFF) >= 240; }

class StorySpeechDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        level = world.MakeLevel();
        ASSERT_NE(level, nullptr);
        world.Run("level = root:firstChild()");
        RunCheckoutFile("content/script/StoryAnimations.lua");
    }

    Level* level = nullptr;
};

TEST_F(StorySpeechDrawTest, TheBalloonStandsWholeInTheWindowWithItsTailAtTheSpeakersHead) {
    // The view as a story's zoom leaves it (the top layer scaled and moved
    // with the level's others), and where she stands in the level.
    const struct {
        const char* view;
        float zoom, viewX, viewY;
        float actorX, actorY;
    } cases[] = {
        {"zoomed in, she stands right of the middle", 1.4f, -700.0f, -400.0f, 1500.0f, 1000.0f},
        {"not zoomed, room to her right", 1.0f, 0.0f, 0.0f, 600.0f, 1000.0f},
        {"not zoomed, she stands near the top", 1.0f, 0.0f, 0.0f, 600.0f, 250.0f},
        {"not zoomed, she stands at the right edge", 1.0f, 0.0f, 0.0f, 2000.0f, 1000.0f},
    };
    LevelLayer* top = level->GetLayer(8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        top->SetUniformScale(c.zoom);
        top->SetLocation(c.viewX, c.viewY);
        world.Run("actor = { x = " + std::to_string(c.actorX) + ", y = " + std::to_string(c.actorY) +
                  " } balloon = newStoryBalloon(actor, 'STORY_WARD_MORNING')");
        ASSERT_TRUE(world.Run("return balloon ~= nil").ToBoolean());
        Draw(world.Root());
        world.Run("balloon:remove()");

        // Nothing of it is cut by the window's edges, and it is drawn.
        const float right = float(Width()) / Scale();
        const float bottom = float(Height()) / Scale();
        const float pixel = 1.0f / Scale();
        EXPECT_GT(Count(0.0f, 0.0f, right, bottom, IsBalloonWhite), 20000);
        EXPECT_EQ(Count(right - pixel, 0.0f, right, bottom, IsBalloonWhite), 0) << "cut at the right edge";
        EXPECT_EQ(Count(0.0f, 0.0f, pixel, bottom, IsBalloonWhite), 0) << "cut at the left edge";
        EXPECT_EQ(Count(0.0f, 0.0f, right, pixel, IsBalloonWhite), 0) << "cut at the top edge";

        // Its tail: the white of the lowest rows it fills points down within
        // reach of her, on the screen.
        int lowest = -1;
        for (int y = Height() - 1; y >= 0 && lowest < 0; --y)
            for (int x = 0; x < Width() && lowest < 0; ++x)
                if (IsBalloonWhite(Pixel(x, y))) lowest = y;
        ASSERT_GE(lowest, 0);
        double sum = 0.0;
        int count = 0;
        for (int y = lowest - 3; y <= lowest; ++y)
            for (int x = 0; x < Width(); ++x)
                if (IsBalloonWhite(Pixel(x, y))) sum += x, ++count;
        ASSERT_GT(count, 0);
        const float tailX = float(sum / count) / Scale();
        const float actorScreenX = c.actorX * c.zoom + c.viewX;
        EXPECT_LT(std::fabs(tailX - actorScreenX), 80.0f) << "the tail at " << tailX << ", she at " << actorScreenX;
    }
}

}  // namespace
