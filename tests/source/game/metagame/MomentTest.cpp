#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/framework/MouseMessageData.h"
#include "engine/widgets/Label.h"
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
          initFloatingThing = function(moment, thing) log("init") end },
    } }
)";

class MomentTest : public ShiftTest::ShiftFixture {
protected:
    void SetUp() override {
        ShiftFixture::SetUp();
        for (const char* image : {"floater_bar:moments", "floater_bar_fill:moments"}) images.Add(image);
    }

    Moment* Show(int windowMs) {
        player->SetCurrentLevel(1, 2, 1);
        char script[1024];
        std::snprintf(script, sizeof script, kMomentLevel, windowMs);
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

}  // namespace
