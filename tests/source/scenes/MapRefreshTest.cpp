// The map's refresh: each day from an anchor of its own, 50 ms after the
// previous day still to be unlocked; a finished day's pins and box; the
// shop stalls; the day markers' countdown; the current day checked; the
// celebration saved, so that the next visit plays nothing.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/framework/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/scenes/ShopButton.h"
#include "source/scenes/SurpriseBoxSprite.h"
#include "tests/source/scenes/MapCelebrationSupport.h"

namespace {

using MapCelebration::Event;
using MapCelebration::kStepMs;

class MapRefreshTest : public MapCelebration::MapWorld {
protected:
    SpriteExt* Pin(MapScene& map, const char* name) {
        return map.GetEpisode(1)->FindChild<SpriteExt>(KX::utf8string(name), false);
    }
};

// Day 3 won with two stars and day 4 unlocked by it, neither seen on the
// map yet: day 3's ring comes in, then its two stars 400 ms apart; day 4,
// 50 ms later, pops with its chime and has no lock; day 3's pins grow from
// nothing 400 ms after its anchor and its box opens up. The file holds what
// was celebrated, and a visit with the profile read back plays nothing.
TEST_F(MapRefreshTest, ANewlyFinishedDayCelebratesOnceAndTheSavedProfileRemembersIt) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    Celebrated(1, 1, 3);
    Celebrated(1, 2, 3);
    ShiftStatistics& third = player->GetShiftStatisticsFor(1, 3);
    third = ShiftStatistics();
    third.cplv = 2;
    third.ntsf = 1;
    ASSERT_TRUE(player->UnlockLevel(1, 4));
    player->SetCurrentLevel(1, 4, 1);
    EpisodeSprite* page = map->GetEpisode(1);
    ASSERT_NE(page, nullptr);
    SurpriseBoxSprite* box3 = page->GetSurpriseBoxes()[0].Get();
    SurpriseBoxSprite* box2 = page->GetSurpriseBoxes()[1].Get();
    box2->SetState(KX::utf8string("spent"));
    ASSERT_EQ(box3->GetState(), "closed");
    DaySprite* day4 = page->GetDay(4);
    SpriteExt* pin = Pin(*map, "pin_3_a");
    ASSERT_TRUE(day4 && pin);

    Refresh(*map);
    EXPECT_FALSE(day4->GetLockButton()->IsVisible());
    EXPECT_TRUE(day4->IsEnabled());
    EXPECT_TRUE(day4->IsChecked());
    EXPECT_EQ(box3->GetState(), "available");
    EXPECT_TRUE(box3->GetQuestionMark()->IsVisible());
    EXPECT_EQ(box2->GetState(), "spent");
    EXPECT_TRUE(pin->IsVisible());
    EXPECT_EQ(pin->GetScaleX(), 0.0f);

    StepTo(kLead + 400);
    EXPECT_EQ(pin->GetScaleX(), 0.0f);
    StepTo(kLead + 450);
    EXPECT_GT(pin->GetScaleX(), 0.0f);
    StepTo(kLead + 50 + 200 + 200);
    EXPECT_NEAR(day4->GetScaleX(), 0.7f, 1e-4f);
    StepTo(kLead + 3000);
    EXPECT_FLOAT_EQ(pin->GetScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(Pin(*map, "pin_3_b")->GetScaleX(), 1.0f);
    const std::vector<Event> expected = {{kLead, "sound 3star_score_reached"},       {kLead, "particles click_fix"},
                                         {kLead + 50, "sound 3star_score_reached"},  {kLead + 300, "sound coin1"},
                                         {kLead + 300, "particles map_star_unlock"}, {kLead + 700, "sound coin2"},
                                         {kLead + 700, "particles map_star_unlock"}};
    EXPECT_EQ(events, expected);

    const KX::LuaVar saved = SavedRecord(1, 3);
    ASSERT_TRUE(saved.IsTable());
    EXPECT_EQ(saved.Get("hssa").ToNumber(), 2);
    EXPECT_TRUE(saved.Get("sua").ToBoolean());
    EXPECT_TRUE(SavedRecord(1, 4).Get("sua").ToBoolean());

    // The next visit, with the records as the file holds them.
    for (int shift : {3, 4}) {
        ShiftStatistics& record = player->GetShiftStatisticsFor(1, shift);
        record = ShiftStatistics();
        record.Setup(SavedRecord(1, shift));
    }
    Refresh(*map);
    EXPECT_EQ(pin->GetScaleX(), 1.0f);
    Step(3000);
    EXPECT_TRUE(events.empty()) << events.front();
    EXPECT_EQ(box3->GetState(), "available");
}

// The markers to a challenge day passed by wait 8 s after a refresh that
// saw a day finished, unless the challenge was won, the challenge hint is
// still to be shown, or nothing new was finished; they then point at both
// days, glowing and bobbing.
TEST_F(MapRefreshTest, APassedChallengeGetsItsMarkersEightSecondsOnlyWhenItsHintWasShown) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    for (int shift = 1; shift <= 3; ++shift) Celebrated(1, shift, 3);
    ASSERT_TRUE(player->UnlockLevel(1, 6));
    ASSERT_EQ(player->GetUnlockedShift(), 6);
    struct Case {
        const char* what;
        bool hintShown;
        bool challengeWon;
        bool newlyFinished;
        int countdown;
    } const cases[] = {{"due", true, false, true, 8000},
                       {"hint still to show", false, false, true, -1},
                       {"challenge won", true, true, true, -1},
                       {"nothing new", true, false, false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.hintShown)
            player->SetNeverShowHint(KX::utf8string("CHALLENGE_MAP"));
        else
            player->RemoveNeverShowHint(KX::utf8string("CHALLENGE_MAP"));
        player->GetShiftStatisticsFor(1, 5).ntsf = c.challengeWon ? 1 : 0;
        ShiftStatistics& fourth = player->GetShiftStatisticsFor(1, 4);
        fourth.cplv = 1;
        fourth.ntsf = 1;
        fourth.hssa = c.newlyFinished ? 0 : 1;
        map->SetDayMarkerCountdown(-1);
        Refresh(*map);
        EXPECT_EQ(map->GetDayMarkerCountdown(), c.countdown);
    }

    player->GetShiftStatisticsFor(1, 4).hssa = 0;
    player->SetNeverShowHint(KX::utf8string("CHALLENGE_MAP"));
    player->GetShiftStatisticsFor(1, 5).ntsf = 0;
    Refresh(*map);
    map->Tick(7990);
    EXPECT_EQ(map->FindChild(KX::utf8string("storyDay"), true), nullptr);
    map->Tick(10);
    EpisodeSprite* page = map->GetEpisode(1);
    ASSERT_NE(page, nullptr);
    auto* story = page->FindChild<SpriteExt>(KX::utf8string("storyDay"), false);
    auto* challenge = page->FindChild<SpriteExt>(KX::utf8string("challengeDay"), false);
    ASSERT_NE(challenge, nullptr);
    ASSERT_TRUE(story && challenge);
    // Beside their days in the page, so a day's pop does not carry them.
    EXPECT_FLOAT_EQ(challenge->GetX(), page->GetDay(5)->GetX() - 90.0f);
    EXPECT_FLOAT_EQ(story->GetY(), page->GetDay(6)->GetY() - 30.0f);
    auto* arrow = dynamic_cast<KX::Sprite*>(story->GetFirstChild());
    ASSERT_NE(arrow, nullptr);
    auto* glow = dynamic_cast<KX::Sprite*>(arrow->GetFirstChild());
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->GetBlendMode(), KX::eBlendAdditive);
    std::set<int> glowAlphas;
    std::set<int> heights;
    for (int frame = 0; frame < 60; ++frame) {
        Step(kStepMs);
        glowAlphas.insert(static_cast<int>(glow->GetColor().alpha * 10.0f));
        heights.insert(static_cast<int>(story->GetY()));
    }
    EXPECT_GE(glowAlphas.size(), 4u) << "the glow does not pulse";
    EXPECT_GE(heights.size(), 4u) << "the arrow does not bob";
}

// A page not reached yet has its stall closed; on the third day of an
// episode every reached stall pulses after each day's anchor and the
// reached one once more after the last; a playtest hides the pages past
// its episode.
TEST_F(MapRefreshTest, StallsOfPagesNotReachedCloseAndReachedOnesPulseOnTheThirdDay) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(player->UnlockLevel(1, 3));
    // Every unlock already celebrated: all days start together.
    for (int shift = 1; shift <= 3; ++shift) player->GetShiftStatisticsFor(1, shift).sua = true;
    ShopButton* first = map->GetEpisode(1)->GetShopButton();
    ShopButton* second = map->GetEpisode(2)->GetShopButton();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(first && second);
    world.Run("doPlaytest = true; PlaytestEpisode = 1");
    Refresh(*map);
    EXPECT_FALSE(second->IsEnabled());
    EXPECT_EQ(second->GetImage(), KX::GetImageResource(KX::utf8string("button_shop_unavailable:map_scene")));
    EXPECT_EQ(second->GetCoin()->GetColor().alpha, 0.0f);
    EXPECT_FALSE(second->IsVisible());
    EXPECT_FALSE(map->GetEpisode(2)->GetDay(1)->IsVisible());
    EXPECT_TRUE(map->GetEpisode(1)->GetDay(1)->IsVisible());
    EXPECT_TRUE(first->IsEnabled());
    StepTo(kLead + 600 + 200);
    EXPECT_NEAR(first->GetScaleX(), 0.7f, 1e-4f);
    StepTo(kLead + 600 + 400);
    EXPECT_NEAR(first->GetScaleX(), 1.6f, 1e-4f);
    StepTo(kLead + 3000);
    EXPECT_NEAR(first->GetScaleX(), 1.0f, 1e-4f);
}

}  // namespace
