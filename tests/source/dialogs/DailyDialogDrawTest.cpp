// The demo's daily challenge card drawn in a real window with its own
// pictures and read back: the countdown's dial shows the part of the window
// gone by clockwise from twelve o'clock and nothing of the rest, and the
// day's hero stands inside her frame.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/framework/Scene.h"
#include "source/cm/objects/ThresholdSprite.h"
#include "source/dialogs/DailyDialog.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

// The dial's face (art/daily/daily_clock_face.svg), the time gone by
// (daily_clock_passed.svg, three quarters opaque over the face) and
// Velmira's scrubs (daily_hero_velmirra.svg).
constexpr DemoDraw::Rgb kDialFace = 0xF7F3E8;
constexpr DemoDraw::Rgb kDialPassed = 0xF4B271;
constexpr DemoDraw::Rgb kVelmiraScrubs = 0x2A9D8F;
constexpr int kDayMs = 86400000;

class DailyDialogDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        RunCheckoutFile("content/script/Dialogs.lua");
        world.Run("dialogs.daily_dialog.doShowAnimation = false");
        GameTest::WriteWholeFile("script/DailyChallenges.lua", Checkout("content/script/DailyChallenges.lua"));
        MazPlayer* player = GetCurrentMazPlayer();
        ASSERT_NE(player, nullptr);
        MazDailyChallengesManager* daily = player->GetDailyChallengesManager();
        daily->Start();
        daily->Update(16);
        ASSERT_TRUE(daily->GetChallenge());
        ASSERT_TRUE(daily->GetHero());
        ASSERT_EQ(daily->GetHero()->heroId, "velmirra");
    }
    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }
};

TEST_F(DailyDialogDrawTest, TheDialShowsTheTimeGoneByClockwiseFromTwelveAndTheHeroStandsInHerFrame) {
    KX::SmartPtr<DailyDialog> card = CreateDialogOf<DailyDialog>(Scene(), KX::utf8string("daily_dialog"));
    ASSERT_TRUE(card);
    Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
    auto* ring = card->FindChild<ThresholdSprite>(KX::utf8string("clock_frame_passed"), true);
    ASSERT_NE(ring, nullptr);
    const DemoDraw::ScreenRect dial = DemoDraw::ScreenPlaceOf(ring);
    // Half way out, between the hands: at 1:30, 4:30, 7:30 and 10:30.
    const auto at = [&](float clockHours) {
        const float angle = clockHours / 12.0f * 2.0f * 3.14159265f;
        return At(dial.MiddleX() + 40.0f * std::sin(angle), dial.MiddleY() - 40.0f * std::cos(angle));
    };
    struct Case {
        int passedQuarters;
        bool shown[4];
    } const cases[] = {
        {0, {false, false, false, false}}, {1, {true, false, false, false}}, {3, {true, true, true, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passedQuarters);
        // Whole minutes left: the seconds hand points up, clear of the spots.
        card->ShowTime(kDayMs, kDayMs / 4 * (4 - c.passedQuarters));
        Draw(Scene());
        for (int spot = 0; spot < 4; ++spot)
            EXPECT_TRUE(Near(at(1.5f + 3.0f * spot), c.shown[spot] ? kDialPassed : kDialFace, 16))
                << "at " << 1.5f + 3.0f * spot << " o'clock: " << std::hex << at(1.5f + 3.0f * spot);
    }

    auto* hero = card->FindChild<KX::Sprite>(KX::utf8string("hero_img"), true);
    ASSERT_NE(hero, nullptr);
    const DemoDraw::ScreenRect portrait = DemoDraw::ScreenPlaceOf(hero);
    auto* box = card->FindChild<KX::Sprite>(KX::utf8string("hero_frame"), true);
    ASSERT_NE(box, nullptr);
    const DemoDraw::ScreenRect frame = DemoDraw::ScreenPlaceOf(box);
    EXPECT_GE(portrait.left, frame.left);
    EXPECT_LE(portrait.right, frame.right);
    EXPECT_GE(portrait.top, frame.top);
    EXPECT_LE(portrait.bottom, frame.bottom);
    EXPECT_TRUE(Near(At(portrait.MiddleX() + 50.0f, portrait.bottom - 20.0f), kVelmiraScrubs, 16)) << "her scrubs";
}

}  // namespace
