#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/framework/MouseMessageData.h"
#include "engine/math/PolygonF.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/Label.h"
#include "source/cm/level/GameWindowSize.h"
#include "source/cm/level/LevelLayer.h"
#include "source/game/metagame/Moment.h"
#include "tests/source/cm/objects/SpriteExtAnimationSupport.h"
#include "tests/source/game/shift/ShiftTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// A moment of a 1 s fly-in, a 2 s circle, a 1 s fly-out and a 4 s click
// window, circling a point of the game layer at a radius of 100.
constexpr const char* kMomentLevel = R"(
    levelDesc = { class = "MazLevel", objects = {
        { class = "Moment", name = "moment", momentType = "PlainMoment",
          startDuration = 1000, circleDuration = 2000, endDuration = 1000, momentDuration = %d,
          circleTarget = { x = 600, y = 400 }, circleRadius = 100,
          initFloatingThing = function(moment, thing) log("init") end, %s },
    } }
)";

class MomentTest : public ShiftTest::ShiftFixture {
protected:
    void SetUp() override {
        ShiftFixture::SetUp();
        for (const char* image : {"floater_bar:moments", "floater_bar_fill:moments"}) images.Add(image);
    }

    // `more` adds keys to the moment's description (a later key wins).
    Moment* Show(int windowMs, const char* more = "") {
        player->SetCurrentLevel(1, 2, 1);
        char script[1024];
        std::snprintf(script, sizeof script, kMomentLevel, windowMs, more);
        if (!Open(std::string(script) + "episodeLevels[1].shifts[2][1].skipChooser = true\n")) return nullptr;
        moment = KX::SmartPtr<Moment>(dynamic_cast<Moment*>(level->GetObject(KX::utf8string("moment"))));
        return moment.Get();
    }
    // Ticks of 16 ms (the last one shorter) until the moment's time is `t`.
    void RunTo(int t) {
        while (moment->GetElapsed() < t) moment->Tick(std::min(ShiftTest::kFrameMs, t - moment->GetElapsed()));
    }
    float ClipShown() {
        const auto& clip = moment->GetBarFill()->GetClipShape();
        return clip && clip->whole ? clip->whole->width : -1.0f;
    }

    SpriteAnimationTest::FakeResources images;
    KX::SmartPtr<Moment> moment;
};

TEST_F(MomentTest, TheWindowOpensAfterTheLeadInEmptiesTheBarTurnsPerfectBlinksLateAndEndsUnclicked) {
    ASSERT_NE(Show(4000), nullptr);
    RunTo(2999);
    EXPECT_EQ(moment->GetFloatingThingNode(), nullptr);
    EXPECT_FALSE(moment->active);
    RunTo(3000);
    ASSERT_NE(moment->GetFloatingThingNode(), nullptr);
    EXPECT_TRUE(moment->active);
    EXPECT_EQ(Count("init"), 1);
    ASSERT_NE(moment->GetBarFill(), nullptr);
    ASSERT_NE(moment->GetHintLabel(), nullptr);
    EXPECT_TRUE(moment->GetHintLabel()->GetSkipScreenshot());
    EXPECT_TRUE(moment->GetFloatingThing()->GetSkipScreenshot());

    RunTo(5000);
    EXPECT_FLOAT_EQ(ClipShown(), 5.0f);
    const KX::Color green = moment->GetBarFill()->GetColor();
    EXPECT_FLOAT_EQ(green.red, 0.0f);
    EXPECT_FLOAT_EQ(green.green, 0.9f);
    EXPECT_FLOAT_EQ(green.blue, 0.0f);

    // Exactly three quarters does not blink yet; the next tick does, once.
    RunTo(6000);
    EXPECT_EQ(moment->GetBarFill()->GetTag(), 0);
    const KX::Color late = moment->GetBarFill()->GetColor();
    EXPECT_FLOAT_EQ(late.red, 1.0f);
    EXPECT_FLOAT_EQ(late.green, 0.6f);
    RunTo(6016);
    EXPECT_EQ(moment->GetBarFill()->GetTag(), 1);

    RunTo(7008);
    EXPECT_FALSE(moment->active);
    RunTo(9999);
    EXPECT_FALSE(moment->IsObsolete());
    RunTo(10000);
    EXPECT_TRUE(moment->IsObsolete());
    EXPECT_TRUE(moment->GetTable().Get("finished").ToBoolean());
}

TEST_F(MomentTest, AMomentWithoutAWindowIsLoggedAndOverOnceItShows) {
    KX::TestSupport::LogCapture log;
    ASSERT_NE(Show(0), nullptr);
    EXPECT_TRUE(log.Contains("no click window"));
    // The tick that builds the furniture finds the window used up: the bar
    // empty and blinking, the moment inactive.
    RunTo(3000);
    EXPECT_FALSE(moment->active);
    EXPECT_FALSE(std::isnan(ClipShown()));
    EXPECT_FLOAT_EQ(ClipShown(), 0.0f);
    EXPECT_EQ(moment->GetBarFill()->GetTag(), 1);
    RunTo(6000);
    EXPECT_TRUE(moment->IsObsolete());
}

TEST_F(MomentTest, APressIsTakenEverywhereAndOnlyOneWithinTheCircleClicks) {
    ASSERT_NE(Show(4000), nullptr);
    LevelLayer* game = level->GetGameLayer();
    const auto screen = [game](float x, float y) {
        const KX::Pointf at = game->LocalToGlobal(x, y, true);
        return KX::MouseMessageData(at.x, at.y, 0);
    };
    // Before the window nothing is clicked, yet the press is taken.
    EXPECT_TRUE(moment->OnMouseLeftDown(screen(600.0f, 400.0f)));
    EXPECT_FALSE(moment->hasBeenClicked);
    RunTo(3008);
    // Just outside the radius, then exactly on it.
    EXPECT_TRUE(moment->OnMouseLeftDown(screen(700.5f, 400.0f)));
    EXPECT_FALSE(moment->hasBeenClicked);
    EXPECT_TRUE(moment->OnMouseLeftDown(screen(600.0f, 500.0f)));
    EXPECT_TRUE(moment->hasBeenClicked);
    EXPECT_FALSE(moment->active);
    EXPECT_TRUE(moment->GetFloatingThing()->GetTable().Get("stopFlashing").ToBoolean());
    // Not a screenshot moment: it stays, and never says it finished.
    RunTo(12000);
    EXPECT_FALSE(moment->IsObsolete());
    EXPECT_FALSE(moment->GetTable().Get("finished").ToBoolean());
}

// The stars of a 3-star moment circling (600, 400) at 100: where the tick
// leaves an emitter and how strong it shows.
struct StarAt {
    KX::Pointf at;
    float alpha;
    bool emitting;
};

class MomentStarTest : public MomentTest {
protected:
    KX::ParticleEffect* Trail(size_t k) {
        const auto& stars = moment->GetStars();
        return k < stars.size() ? dynamic_cast<KX::ParticleEffect*>(stars[k]->GetFirstChild()) : nullptr;
    }
    StarAt Star(size_t k) {
        KX::ParticleEffect* trail = Trail(k);
        if (!trail) return {KX::Pointf(NAN, NAN), NAN, false};
        return {trail->GetEmitterPosition(), trail->GetColor().alpha, trail->IsEmitterEnabled()};
    }
    // The game layer's point at the screen's point.
    KX::Pointf Seen(float x, float y) { return level->GetGameLayer()->GlobalToLocal(x, y); }
};

TEST_F(MomentStarTest, StarsStartApartFlyInToTheCircleGoRoundItAndFlyOutToTheLeft) {
    ASSERT_NE(Show(4000, "numStars = 3"), nullptr);
    ASSERT_EQ(moment->GetStars().size(), 0u) << "made on the first tick";
    // 16 ms steps: each star shows on the first tick that reaches its delay
    // (the first star on the first tick).
    const int delays[] = {0, 666, 1333};
    int shown[3] = {-1, -1, -1};
    while (moment->GetElapsed() < 1400) {
        moment->Tick(ShiftTest::kFrameMs);
        ASSERT_EQ(moment->GetStars().size(), 3u);
        for (int k = 0; k < 3; ++k) {
            const bool visible = moment->GetStars()[k]->IsVisible();
            if (visible && shown[k] < 0) shown[k] = moment->GetElapsed();
            if (!visible) {
                EXPECT_LT(moment->GetElapsed(), delays[k]) << "star " << k;
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(shown[k], delays[k]) << "star " << k;
        EXPECT_LE(shown[k], delays[k] + ShiftTest::kFrameMs) << "star " << k;
        EXPECT_TRUE(moment->GetStars()[k]->GetSkipScreenshot());
        EXPECT_FLOAT_EQ(moment->GetStars()[k]->GetFloor(), 40.0f);
    }
}

TEST_F(MomentStarTest, AStarsPathMeetsTheCircleAtItsLowestPointWithoutAJump) {
    ASSERT_NE(Show(4000, "numStars = 3"), nullptr);
    const float width = GameWindowUnitSize().x;
    // On the way in: from beyond the right edge, fading in.
    RunTo(16);
    const StarAt first = Star(0);
    EXPECT_GT(first.at.x, Seen(width, 0.0f).x);
    EXPECT_NEAR(first.alpha, 0.016f, 1e-6);
    RunTo(999);
    EXPECT_NEAR(Star(0).at.x, 600.0f, 1.0f);
    EXPECT_NEAR(Star(0).at.y, 500.0f, 1.0f);
    // The end of the fly-in is the circle's lowest point; then left, top,
    // right, in quarters of the 2 s turn.
    const struct {
        int t;
        float x, y;
    } circle[] = {{1000, 600.0f, 500.0f}, {1500, 500.0f, 400.0f}, {2000, 600.0f, 300.0f},
                  {2500, 700.0f, 400.0f}, {3000, 600.0f, 500.0f}, {6999, 600.0f, 500.0f}};
    for (const auto& c : circle) {
        RunTo(c.t);
        EXPECT_NEAR(Star(0).at.x, c.x, c.t == 6999 ? 0.5f : 1e-3f) << "at " << c.t;
        EXPECT_NEAR(Star(0).at.y, c.y, c.t == 6999 ? 0.5f : 1e-3f) << "at " << c.t;
        EXPECT_FLOAT_EQ(Star(0).alpha, 1.0f);
    }
    // Whole turns over the 4 s window: out from the lowest point at 7 s,
    // halfway faded at 7.5 s, gone at 8 s.
    RunTo(7000);
    EXPECT_NEAR(Star(0).at.x, 600.0f, 1e-3);
    EXPECT_NEAR(Star(0).at.y, 500.0f, 1e-3);
    RunTo(7500);
    EXPECT_LT(Star(0).at.x, 600.0f);
    EXPECT_FLOAT_EQ(Star(0).alpha, 0.5f);
    RunTo(7984);
    EXPECT_LT(Star(0).at.x, Seen(0.0f, 0.0f).x);
    EXPECT_TRUE(Star(0).emitting);
    RunTo(8000);
    EXPECT_FALSE(Star(0).emitting);
    EXPECT_FLOAT_EQ(Star(0).alpha, 0.0f);
    // The last star leaves at 9333, before the moment's end at 10000.
    RunTo(9344);
    EXPECT_FALSE(Star(2).emitting);
}

TEST_F(MomentStarTest, WhileADialogIsShownAStarFlyingOutCirclesAgain) {
    ASSERT_NE(Show(4000, "numStars = 1"), nullptr);
    RunTo(7500);
    ASSERT_LT(Star(0).at.x, 600.0f);
    KX::SmartPtr<KX::Dialog> dialog(new KX::Dialog());
    dialog->SetName(KX::utf8string("hint"));
    scene->ShowDialog(dialog);
    RunTo(7504);
    // u = 7504 - 3000 = 4504: 504 ms into a turn.
    const float theta = 504.0f / 2000.0f * 6.2831853f;
    EXPECT_NEAR(Star(0).at.x, 600.0f - std::sin(theta) * 100.0f, 1e-2);
    EXPECT_NEAR(Star(0).at.y, 400.0f + std::cos(theta) * 100.0f, 1e-2);
    EXPECT_FLOAT_EQ(Star(0).alpha, 1.0f);
    scene->RemoveDialog(dialog);
    RunTo(7600);
    EXPECT_FLOAT_EQ(Star(0).alpha, 0.4f);
}

TEST_F(MomentStarTest, WithoutACircleTimeTheStarsAreLoggedAndNeverMade) {
    KX::TestSupport::LogCapture log;
    ASSERT_NE(Show(4000, "numStars = 3, circleDuration = 0"), nullptr);
    EXPECT_TRUE(log.Contains("no circle"));
    RunTo(6000);
    EXPECT_TRUE(moment->GetStars().empty());
    for (KX::GameNode* child = moment->GetFirstChild(); child; child = child->GetNextSibling())
        EXPECT_EQ(dynamic_cast<KX::ParticleEffect*>(child->GetFirstChild()), nullptr);
    EXPECT_FALSE(std::isnan(ClipShown()));
    EXPECT_EQ(log.Count("no circle"), 1);
}

TEST_F(MomentStarTest, RemovingTheMomentTakesItsStarsAlong) {
    ASSERT_NE(Show(4000, "numStars = 2"), nullptr);
    RunTo(3008);
    KX::SmartPtr<SpriteExt> star = moment->GetStars()[0];
    moment->Remove();
    EXPECT_TRUE(star->IsObsolete());
    EXPECT_TRUE(moment->GetStars().empty());
}

// A walk along an open path by the fraction of its length.
TEST(MomentPathTest, APointAlongThePathIsTheFractionOfItsLengthWithoutTheClosingEdge) {
    KX::PolygonF path;
    path.SetClosed(false);
    EXPECT_EQ(Moment::PointAlongPath(path, 0.5f), KX::Pointf(0.0f, 0.0f));
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 300.0f}})
        path.AddPoint(x, y);
    const struct {
        float fraction;
        float x, y;
    } cases[] = {{0.0f, 0.0f, 0.0f},     {0.125f, 50.0f, 0.0f},  {0.25f, 100.0f, 0.0f}, {0.5f, 100.0f, 100.0f},
                 {1.0f, 100.0f, 300.0f}, {1.5f, 100.0f, 300.0f}, {-1.0f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        const KX::Pointf at = Moment::PointAlongPath(path, c.fraction);
        EXPECT_NEAR(at.x, c.x, 1e-3) << c.fraction;
        EXPECT_NEAR(at.y, c.y, 1e-3) << c.fraction;
    }
    // Smoothed into 51 points, a long path still ends on its last point.
    KX::PolygonF wavy;
    wavy.SetClosed(false);
    for (int i = 0; i <= 5; ++i) wavy.AddPoint(2100.0f - 300.0f * float(i), i % 2 ? 900.0f : 300.0f);
    KX::SubdividePath(wavy, 10, true);
    ASSERT_EQ(wavy.GetPointCount(), 51);
    const KX::Pointf end = Moment::PointAlongPath(wavy, 1.0f);
    EXPECT_NEAR(end.x, 600.0f, 1e-3);
    EXPECT_NEAR(end.y, 900.0f, 1e-3);
}

}  // namespace
