// The scroller with stops: drags, throws, coasting, settling, the stop
// callbacks and the scripts' notices, clicks handed to its children, and
// stops and limits that keep every stop in reach.

#include "source/scenes/SwipeSpriteLight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/framework/Message.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/math/Rectangle_t.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

constexpr int kSwipeFrameMs = 16;

class SwipeSpriteLightTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        world.Run("starts = 0; stops = 0; clicks = 0");
    }

    // A scroller from the description's inner text, under the root, with a
    // button "b" at (100, 100), 200 x 100, that counts its clicks.
    SwipeSpriteLight* Make(const std::string& keys) {
        world.Run("root:addChild({ class = 'SwipeSpriteLight', name = 'scroll', " + keys +
                  ", children = { { class = 'Button', name = 'b', x = 100, y = 100, width = 200, height = 100, "
                  "onClick = function() clicks = clicks + 1 end } }, "
                  "scrollStart = function(self, stop) starts = starts + 1 end, "
                  "scrollStop = function(self, stop) stops = stops + 1 end })");
        auto* scroll = world.Root()->FindChild<SwipeSpriteLight>(KX::utf8string("scroll"), false);
        if (scroll) {
            scroll->SetStopChangedCallback([this](int stop, bool started) { changes.emplace_back(stop, started); });
        }
        return scroll;
    }
    static KX::MouseMessageData At(float x, float y) { return KX::MouseMessageData(x, y, KX::MouseMessageData::kLeft); }
    // Presses at `from`, moves through the points (a frame after each) and
    // lets go at the last.
    void Drag(SwipeSpriteLight& scroll, float from, const std::vector<float>& moves) {
        scroll.OnMouseLeftDown(At(from, 150.0f));
        scroll.Tick(kSwipeFrameMs);
        for (float x : moves) {
            scroll.OnMouseMove(At(x, 150.0f));
            scroll.Tick(kSwipeFrameMs);
        }
        scroll.OnMouseLeftUp(At(moves.empty() ? from : moves.back(), 150.0f));
    }
    // Frames until the scroller rests; false when it never does.
    bool RunToRest(SwipeSpriteLight& scroll, int maxFrames = 2000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            scroll.Tick(kSwipeFrameMs);
            if (scroll.IsStopped() && !scroll.IsDragging() && frame > 60) return true;
        }
        return false;
    }
    int Number(const char* name) { return static_cast<int>(world.Run(std::string("return ") + name).ToNumber()); }

    LevelTest::LevelWorld world;
    std::vector<std::pair<int, bool>> changes;
};

// Stops 1000 apart under a needle at 1024: at rest x = 1024 - stop.
const char* const kNearStops =
    "stops = { 1024, 2024, 3024 }, scrollLimitMin = -2000, scrollLimitMax = 0, "
    "needlePosition = 1024";

TEST_F(SwipeSpriteLightTest, ASlowThrowCoastsThenSettlesExactlyOnTheNearestStopWithOneStartAndOneStop) {
    SwipeSpriteLight* scroll = Make(kNearStops);
    ASSERT_NE(scroll, nullptr);
    SwipeSpriteLight::SetDragThreshold(13.0f);
    // 200 units to the left, the last move 39.
    Drag(*scroll, 1000.0f, {980.0f, 900.0f, 839.0f, 800.0f});
    EXPECT_FLOAT_EQ(scroll->GetX(), -200.0f);
    changes.clear();
    scroll->Tick(kSwipeFrameMs);
    // Coasting: moved by the throw, no glide yet.
    EXPECT_FLOAT_EQ(scroll->GetX(), -239.0f);
    // Each frame's coast is nine tenths of the one before.
    scroll->Tick(kSwipeFrameMs);
    EXPECT_NEAR(scroll->GetX(), -239.0f - 35.1f, 1e-3f);
    EXPECT_TRUE(changes.empty());
    ASSERT_TRUE(RunToRest(*scroll));
    EXPECT_FLOAT_EQ(scroll->GetX(), -1000.0f);
    EXPECT_EQ(scroll->GetTargetStop(), 1.0f);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], std::make_pair(1, true));
    EXPECT_EQ(changes[1], std::make_pair(0, false));
    EXPECT_EQ(Number("starts"), 1);
    EXPECT_EQ(Number("stops"), 1);
}

TEST_F(SwipeSpriteLightTest, AThrowOfFortySettlesAtOnceOneStopFurther) {
    SwipeSpriteLight* scroll = Make(kNearStops);
    ASSERT_NE(scroll, nullptr);
    SwipeSpriteLight::SetDragThreshold(13.0f);
    Drag(*scroll, 1000.0f, {980.0f, 900.0f, 840.0f, 800.0f});
    changes.clear();
    scroll->Tick(kSwipeFrameMs);
    // The glide starts on this frame; nothing coasts.
    EXPECT_FLOAT_EQ(scroll->GetX(), -200.0f);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(1, true));
    ASSERT_TRUE(RunToRest(*scroll));
    EXPECT_FLOAT_EQ(scroll->GetX(), -1000.0f);
}

TEST_F(SwipeSpriteLightTest, AShortPressClicksTheChildAndADragDoesNot) {
    SwipeSpriteLight* scroll = Make(kNearStops);
    ASSERT_NE(scroll, nullptr);
    SwipeSpriteLight::SetDragThreshold(13.0f);
    struct Case {
        std::vector<float> moves;
        int clicks;
    } const cases[] = {{{}, 1}, {{160.0f, 163.0f}, 1}, {{160.0f, 170.0f}, 0}, {{200.0f, 150.0f}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves.size());
        world.Run("clicks = 0");
        scroll->ScrollToStop(0);
        Drag(*scroll, 150.0f, c.moves);
        EXPECT_EQ(Number("clicks"), c.clicks);
        RunToRest(*scroll);
    }
}

TEST_F(SwipeSpriteLightTest, AnyStartAndThrowComesToRestOnAStopInsideTheLimits) {
    // No limits given: they come from the stops, at two scales.
    for (float scale : {1.0f, 0.625f}) {
        SwipeSpriteLight* scroll = Make("stops = { 1024, 3072, 5120, 7168, 9216, 11264 }, needlePosition = 640");
        ASSERT_NE(scroll, nullptr);
        scroll->SetName(KX::utf8string("used"));
        scroll->SetUniformScale(scale);
        scroll->SetNeedlePosition(640.0f);
        SwipeSpriteLight::SetDragThreshold(13.0f);
        std::mt19937 random(7);
        for (int run = 0; run < 60; ++run) {
            scroll->ScrollToStop(static_cast<int>(random() % 6));
            std::vector<float> moves;
            float x = 500.0f;
            const int count = 2 + static_cast<int>(random() % 8);
            for (int i = 0; i < count; ++i) moves.push_back(x += static_cast<float>(random() % 301) - 150.0f);
            Drag(*scroll, 500.0f, moves);
            ASSERT_TRUE(RunToRest(*scroll)) << run;
            const float stop = scroll->GetTargetStop();
            ASSERT_GE(stop, 0.0f);
            ASSERT_LE(stop, 5.0f);
            EXPECT_NEAR(scroll->GetX(), 640.0f - scroll->GetStops()[static_cast<size_t>(stop)] * scale, 0.01f) << run;
            EXPECT_GE(scroll->GetX(), scroll->GetScrollLimitMin() * scale - 0.01f);
            EXPECT_LE(scroll->GetX(), scroll->GetScrollLimitMax() * scale + 0.01f);
        }
        scroll->SetObsolete(true);
    }
}

TEST_F(SwipeSpriteLightTest, StopsOutsideTheListAreClampedAndDerivedLimitsReachEveryStop) {
    SwipeSpriteLight* scroll = Make("stops = { 1024, 3072, 5120, 7168, 9216, 11264 }, needlePosition = 1024");
    ASSERT_NE(scroll, nullptr);
    for (int stop = 0; stop < 6; ++stop) {
        scroll->ScrollToStop(stop);
        EXPECT_FLOAT_EQ(scroll->GetX(), 1024.0f - scroll->GetStops()[static_cast<size_t>(stop)]) << stop;
    }
    scroll->ScrollToStop(12);
    EXPECT_EQ(scroll->GetTargetStop(), 5.0f);
    EXPECT_FLOAT_EQ(scroll->GetX(), 1024.0f - 11264.0f);
    scroll->ScrollToStop(-3);
    EXPECT_EQ(scroll->GetTargetStop(), 0.0f);
    scroll->ScrollToStop(2);
    scroll->ScrollToStop(SwipeSpriteLight::kKeepStop);
    EXPECT_EQ(scroll->GetTargetStop(), 2.0f);
    scroll->GlideToStop(40, 100.0f);
    EXPECT_EQ(scroll->GetTargetStop(), 5.0f);
    EXPECT_TRUE(scroll->IsAtLastStop());
    // A scroller that never had stops stays where it is.
    KX::SmartPtr<SwipeSpriteLight> bare(new SwipeSpriteLight());
    bare->ScrollToStop(3);
    bare->GlideToStop(3, 100.0f);
    bare->Tick(kSwipeFrameMs);
    EXPECT_EQ(bare->GetX(), 0.0f);
}

TEST_F(SwipeSpriteLightTest, GivenLimitsAndTheDefaultStopsStayAsWritten) {
    SwipeSpriteLight* given = Make("stops = { 1024, 3072 }, scrollLimitMin = -500, scrollLimitMax = 20");
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->GetScrollLimitMin(), -500.0f);
    EXPECT_EQ(given->GetScrollLimitMax(), 20.0f);
    given->SetName(KX::utf8string("given"));
    SwipeSpriteLight* plain = Make("x = 0");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetStops().size(), 6u);
    EXPECT_EQ(plain->GetScrollLimitMin(), -10240.0f);
    EXPECT_EQ(plain->GetScrollLimitMax(), 0.0f);
}

TEST_F(SwipeSpriteLightTest, PreviousAndNextStopGlideWithinTheStops) {
    SwipeSpriteLight* scroll = Make(kNearStops);
    ASSERT_NE(scroll, nullptr);
    scroll->ScrollToStop(0);
    changes.clear();
    scroll->ScrollToPreviousStop(100.0f);
    EXPECT_TRUE(changes.empty());
    scroll->ScrollToStop(2);
    changes.clear();
    scroll->ScrollToNextStop(100.0f);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(2, true));
    ASSERT_TRUE(RunToRest(*scroll));
    EXPECT_FLOAT_EQ(scroll->GetX(), -2000.0f);
}

// A settle never glides slower than 70 units a frame until the last 1000
// units, then slows at every frame and ends exactly on the stop; a glide
// that one step would carry past the stop ends there at once.
TEST_F(SwipeSpriteLightTest, AGlideKeepsItsPaceThenSlowsOverTheLastThousandUnitsToRestOnTheStop) {
    SwipeSpriteLight* scroll = Make(
        "stops = { 1024, 5024 }, scrollLimitMin = -4000, scrollLimitMax = 0, "
        "needlePosition = 1024");
    ASSERT_NE(scroll, nullptr);
    scroll->ScrollToStop(0);
    scroll->GlideToStop(1, 30.0f);
    std::vector<float> steps;
    for (int frame = 0; frame < 400 && !scroll->IsStopped(); ++frame) {
        const float before = scroll->GetX();
        scroll->Tick(kSwipeFrameMs);
        steps.push_back(before - scroll->GetX());
    }
    ASSERT_TRUE(scroll->IsStopped());
    EXPECT_FLOAT_EQ(scroll->GetX(), -4000.0f);
    size_t fullPace = 0;
    while (fullPace < steps.size() && steps[fullPace] == 70.0f) ++fullPace;
    // 3000 units at 70 a frame reach the last thousand after 43 frames.
    EXPECT_EQ(fullPace, 43u);
    ASSERT_GT(steps.size(), fullPace + 10);
    for (size_t i = fullPace + 1; i + 1 < steps.size(); ++i) {
        EXPECT_GT(steps[i], 0.0f) << i;
        EXPECT_LT(steps[i], steps[i - 1]) << i;
    }
    EXPECT_LT(steps[steps.size() - 1], 1.0f);

    scroll->ScrollToStop(1);
    scroll->SetX(scroll->GetX() + 50.0f);
    scroll->GlideToStop(1, 70.0f);
    scroll->Tick(kSwipeFrameMs);
    EXPECT_TRUE(scroll->IsStopped());
    EXPECT_FLOAT_EQ(scroll->GetX(), -4000.0f);
}

// After the window is restored the scroller is put back on its stop at the
// next frame.
TEST_F(SwipeSpriteLightTest, TheWindowRestoredPutsItBackOnItsStop) {
    SwipeSpriteLight* scroll = Make(kNearStops);
    ASSERT_NE(scroll, nullptr);
    scroll->ScrollToStop(1);
    scroll->SetX(-1300.0f);
    scroll->OnMessage(KX::Message(SwipeSpriteLight::kWindowRestoredMessage));
    EXPECT_FLOAT_EQ(scroll->GetX(), -1300.0f);
    scroll->Tick(kSwipeFrameMs);
    EXPECT_FLOAT_EQ(scroll->GetX(), -1000.0f);
    EXPECT_EQ(scroll->GetTargetStop(), 1.0f);
}

// Clipped, a press outside the clip is nobody's; with swiping off a drag
// moves nothing and the press still reaches the child.
TEST_F(SwipeSpriteLightTest, APressOutsideTheClipIsIgnoredAndWithSwipingOffTheChildStillTakesIt) {
    SwipeSpriteLight* scroll = Make(kNearStops);
    ASSERT_NE(scroll, nullptr);
    SwipeSpriteLight::SetDragThreshold(13.0f);
    scroll->SetClipRect(KX::Rectf(0.0f, 0.0f, 200.0f, 1000.0f));
    Drag(*scroll, 250.0f, {});
    EXPECT_EQ(Number("clicks"), 0);
    Drag(*scroll, 150.0f, {});
    EXPECT_EQ(Number("clicks"), 1);
    Drag(*scroll, 250.0f, {150.0f, 100.0f});
    EXPECT_FLOAT_EQ(scroll->GetX(), 0.0f);

    scroll->SetClipRect(KX::Rectf(0.0f, 0.0f, 2048.0f, 1000.0f));
    scroll->SetSwipeEnabled(false);
    Drag(*scroll, 150.0f, {200.0f, 250.0f});
    EXPECT_FLOAT_EQ(scroll->GetX(), 0.0f);
    EXPECT_EQ(Number("clicks"), 2);
}

// Stops named by nodes lie at their middles in the order written; magic
// stops come from the named children, in the order of their x.
TEST_F(SwipeSpriteLightTest, StopsComeFromNamedNodesAsWrittenOrFromTheChildrenByTheirPlace) {
    world.Run(
        "root:addChild({ class = 'SwipeSpriteLight', name = 'named', stops = { 'p2', 500, 'p1' }, "
        "children = { { class = 'Sprite', name = 'p1', x = 100, width = 200 }, "
        "{ class = 'Sprite', name = 'p2', x = 1000, width = 400 } } })\n"
        "root:addChild({ class = 'SwipeSpriteLight', name = 'magic', stopsByMagic = true, "
        "children = { { class = 'Sprite', name = 'b', x = 3000, width = 200 }, "
        "{ class = 'Sprite', x = 2000, width = 200 }, { class = 'Sprite', name = 'a', x = 0, width = 200 }, "
        "{ class = 'Sprite', name = 'c', x = 1000, width = 200 } } })");
    auto* named = world.Root()->FindChild<SwipeSpriteLight>(KX::utf8string("named"), false);
    auto* magic = world.Root()->FindChild<SwipeSpriteLight>(KX::utf8string("magic"), false);
    ASSERT_NE(magic, nullptr);
    ASSERT_TRUE(named && magic);
    EXPECT_EQ(named->GetStops(), (std::vector<float>{1200.0f, 500.0f, 200.0f}));
    EXPECT_EQ(magic->GetStops(), (std::vector<float>{100.0f, 1100.0f, 3100.0f}));
    for (int stop = 0; stop < 3; ++stop) {
        magic->ScrollToStop(stop);
        EXPECT_FLOAT_EQ(magic->GetX(), magic->GetNeedlePosition() - magic->GetStops()[static_cast<size_t>(stop)]);
    }
}

}  // namespace
