// A day's progress on the map: its look from the shift's record, and what
// is new (the unlock, each star) played once, in turn, after the chain the
// map hands in, with its sounds and particles; the record marks it at once.

#include "source/scenes/DaySprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/scenes/SwipeSpriteLight.h"
#include "tests/source/scenes/MapCelebrationSupport.h"

namespace {

using MapCelebration::Event;
using MapCelebration::kStepMs;

class DayProgressTest : public MapCelebration::MapWorld {
protected:
    static int ShownStars(DaySprite& day) {
        int shown = 0;
        for (const KX::SmartPtr<KX::Sprite>& star : day.GetStars())
            shown += star->IsVisible() && star->GetColor().alpha == 1.0f ? 1 : 0;
        return shown;
    }
};

// The table of a day just unlocked and finished with three stars: the pop
// and the ring from the chain's end, the stars 400 ms apart once the ring
// is in, each with sparkles at the star and its own coin, then fireworks.
TEST_F(DayProgressTest, ANewDayWithThreeStarsPopsThenCelebratesEachStarInTurnAndEndsInFireworks) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(player->UnlockLevel(1, 2));
    DaySprite* day = map->GetEpisode(1)->GetDay(2);
    ASSERT_NE(day, nullptr);
    ShiftStatistics record;
    record.cplv = 3;
    const std::shared_ptr<KX::Modifier> chain = Chain();
    EXPECT_NE(day->UpdateProgress(record, false, chain), chain);
    EXPECT_EQ(record.hssa, 3);
    EXPECT_TRUE(record.sua);
    EXPECT_FALSE(day->GetLockButton()->IsVisible());
    EXPECT_TRUE(day->IsEnabled());
    EXPECT_EQ(ShownStars(*day), 0);
    EXPECT_EQ(day->GetAvailableOverlay()->GetColor().alpha, 0.0f);

    StepTo(kLead + 200 + 200);
    EXPECT_NEAR(day->GetScaleX(), 0.7f, 1e-4f);
    StepTo(kLead + 300);
    EXPECT_EQ(day->GetAvailableOverlay()->GetColor().alpha, 1.0f);
    StepTo(kLead + 600);
    EXPECT_NEAR(day->GetScaleX(), 1.6f, 1e-4f);
    StepTo(kLead + 3000);
    EXPECT_NEAR(day->GetScaleX(), 1.0f, 1e-4f);
    EXPECT_EQ(ShownStars(*day), 3);

    const std::vector<Event> expected = {
        {kLead, "sound 3star_score_reached"},        {kLead + 300, "sound coin1"},
        {kLead + 300, "particles map_star_unlock"},  {kLead + 700, "sound coin2"},
        {kLead + 700, "particles map_star_unlock"},  {kLead + 1100, "sound coin3"},
        {kLead + 1100, "particles map_star_unlock"}, {kLead + 1500, "sound 3star_score_reached"},
        {kLead + 1500, "particles 3_star_fireworks"}};
    EXPECT_EQ(events, expected);
    // The sparkles stand at each star beside the day; the fireworks at the
    // day, twice as big.
    ASSERT_EQ(started.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const KX::Sprite& star = *day->GetStars()[i];
        EXPECT_EQ(started[i]->GetParent(), day->GetParent());
        EXPECT_FLOAT_EQ(started[i]->GetX(), day->GetX() + star.GetX());
        EXPECT_FLOAT_EQ(started[i]->GetY(), day->GetY() + star.GetY());
    }
    EXPECT_FLOAT_EQ(started[3]->GetX(), day->GetX());
    EXPECT_FLOAT_EQ(started[3]->GetScaleX(), 2.0f);
}

// What the record says was celebrated shows at once and plays nothing; a
// shift never finished shows no star.
TEST_F(DayProgressTest, WhatWasCelebratedShowsAtOnceAndPlaysNothing) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(player->UnlockLevel(1, 3));
    DaySprite* day = map->GetEpisode(1)->GetDay(3);
    ASSERT_NE(day, nullptr);
    struct Case {
        int cplv;
        int hssa;
        int shown;
    } const cases[] = {{-2, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {2, 2, 2}, {3, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cplv);
        ShiftStatistics record;
        record.cplv = c.cplv;
        record.hssa = c.hssa;
        record.sua = true;
        const std::shared_ptr<KX::Modifier> chain = Chain();
        EXPECT_EQ(day->UpdateProgress(record, false, chain), chain);
        EXPECT_EQ(ShownStars(*day), c.shown);
        EXPECT_EQ(record.hssa, c.hssa);
        Step(2500);
        EXPECT_TRUE(events.empty()) << events.front();
        EXPECT_EQ(ShownStars(*day), c.shown);
    }
}

// Raised from one star to three: only the second and third are played, the
// second at once after the chain.
TEST_F(DayProgressTest, ARaisedResultCelebratesOnlyTheNewStars) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    DaySprite* day = map->GetEpisode(1)->GetDay(1);
    ASSERT_NE(day, nullptr);
    ShiftStatistics record;
    record.cplv = 3;
    record.hssa = 1;
    record.sua = true;
    day->UpdateProgress(record, false, Chain());
    EXPECT_EQ(ShownStars(*day), 1);
    EXPECT_EQ(record.hssa, 3);
    Step(2500);
    EXPECT_EQ(Events("sound"),
              (std::vector<Event>{
                  {kLead, "sound coin2"}, {kLead + 400, "sound coin3"}, {kLead + 800, "sound 3star_score_reached"}}));
    EXPECT_EQ(ShownStars(*day), 3);
}

// A locked day has no ring, takes no clicks and plays nothing; forced, it
// pops but neither chimes nor counts as celebrated.
TEST_F(DayProgressTest, ALockedDayPlaysNothingUnlessForcedAndThenOnlyItsPop) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    DaySprite* day = map->GetEpisode(1)->GetDay(4);
    ASSERT_NE(day, nullptr);
    ShiftStatistics record;
    std::shared_ptr<KX::Modifier> chain = Chain();
    EXPECT_EQ(day->UpdateProgress(record, false, chain), chain);
    EXPECT_FALSE(day->GetAvailableOverlay()->IsVisible());
    EXPECT_FALSE(day->IsEnabled());
    EXPECT_FALSE(day->GetLockButton()->IsVisible());
    Step(1500);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(day->GetScaleX(), 1.0f);

    chain = Chain();
    EXPECT_NE(day->UpdateProgress(record, true, chain), chain);
    StepTo(kLead + 400);
    EXPECT_NEAR(day->GetScaleX(), 0.7f, 1e-4f);
    Step(1500);
    EXPECT_TRUE(events.empty()) << events.front();
    EXPECT_FALSE(record.sua);
}

// A day unlocked on a later page than the player's episode turns the map
// to that page when its celebration starts, gliding (the 60 it asks for is
// below the scroller's floor of 70 a frame).
TEST_F(DayProgressTest, ADayUnlockedOnALaterPageTurnsTheMapToItsPage) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(player->UnlockLevel(2, 1));
    player->SetCurrentLevel(1, 1, 1);
    SwipeSpriteLight* scroll = map->GetScroll();
    ASSERT_EQ(scroll->GetTargetStop(), 0.0f);
    ShiftStatistics record;
    map->GetEpisode(2)->GetDay(1)->UpdateProgress(record, false, Chain());
    StepTo(kLead - kStepMs);
    EXPECT_EQ(scroll->GetTargetStop(), 0.0f);
    StepTo(kLead);
    EXPECT_EQ(scroll->GetTargetStop(), 1.0f);
    const float before = scroll->GetX();
    scroll->Tick(16);
    EXPECT_FLOAT_EQ(scroll->GetX() - before, -70.0f);
}

}  // namespace
