// The demo's map drawn in a real window with its own pictures, pages and
// episodes, and read back: each day on the first page shows the player's
// progress as the map opens: no day carries a padlock, a playable day its
// ring, and a day only the gold stars of its best result; the daily
// challenge's time left reads as hours, minutes and seconds between colons;
// the page's lawn reaches the window's bottom edge, also on a screen
// narrower than 4:3.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/SceneManager.h"
#include "engine/widgets/Label.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/DaySprite.h"
#include "source/scenes/EpisodeSprite.h"
#include "source/scenes/MapScene.h"
#include "source/scenes/SwipeSpriteLight.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

constexpr DemoDraw::Rgb kGold = 0xF6C945;
constexpr DemoDraw::Rgb kRing = 0xF7F3E8;
constexpr DemoDraw::Rgb kChallengeRing = 0xCAF0F8;
// Where a day's stars stand around its middle, in units.
constexpr float kStarAt[3][2] = {{-45.0f, -45.0f}, {1.0f, -60.0f}, {46.0f, -45.0f}};

class MapDaysDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        RunCheckoutFile("content/script/Episodes.lua");
        auto config = std::make_shared<EpisodesConfig>();
        config->Setup(world.State()->GetGlobals());
        world.App().SetEpisodesConfig(config);
        RunCheckoutFile("content/script/GameScenes.lua");
        // The pages of the map, read as the map reads them.
        const char* source = std::getenv("KX_SOURCE_DIR");
        std::filesystem::create_directory_symlink(std::filesystem::path(source ? source : ".") / "content/script/rooms",
                                                  "script/rooms");
        player = world.App().GetCurrentMazPlayer();
        ASSERT_NE(player, nullptr);
    }

    MapScene* OpenMap() {
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        scenes->GotoScene(KX::utf8string("map"), 0, 0);
        // Long enough for the map's arrival and its celebrations to play out.
        for (int frame = 0; frame < 250; ++frame) {
            scenes->Update(16);
            world.App().GetAnimTree()->Advance(16);
        }
        return dynamic_cast<MapScene*>(scenes->GetActiveScene().Get());
    }

    // Gold in the square of the given half size around the point of the
    // day, in units from its middle.
    int GoldAround(DaySprite& day, float dx, float dy, float half = 14.0f) const {
        const float x = day.GetScreenX() + dx;
        const float y = day.GetScreenY() + dy;
        return Count(x - half, y - half, x + half, y + half, Is(kGold, 30));
    }
    // The ring's colour in the band around the day where the ring lies.
    int RingAround(DaySprite& day, DemoDraw::Rgb colour) const {
        const float x = day.GetScreenX();
        const float y = day.GetScreenY();
        return Count(x - 90.0f, y - 90.0f, x + 90.0f, y - 75.0f, Is(colour, 20)) +
               Count(x - 90.0f, y + 75.0f, x + 90.0f, y + 90.0f, Is(colour, 20));
    }

    MazPlayer* player = nullptr;
};

struct DayCase {
    int day;
    int stars;  // gold stars shown, from the first
    bool ring;
};

TEST_F(MapDaysDrawTest, EachDayShowsNoLockItsRingWhenOpenAndOnlyTheStarsItWon) {
    // The first day won with two stars: the challenge (day 2) and day 3 are
    // open, days 4 and 5 locked.
    ShiftStatistics& first = player->GetShiftStatisticsFor(1, 1);
    first.cplv = 2;
    first.ntsf = 1;
    ASSERT_TRUE(player->UnlockLevel(1, 3));
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EpisodeSprite* page = map->GetEpisode(1);
    ASSERT_NE(page, nullptr);
    Draw(map);

    const DayCase cases[] = {{1, 2, true}, {2, 0, true}, {3, 0, true}, {4, 0, false}, {5, 0, false}};
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.day);
        DaySprite* day = page->GetDay(c.day);
        ASSERT_NE(day, nullptr);
        // The padlock's gold body would lie below and right of the middle.
        EXPECT_EQ(GoldAround(*day, 37.0f, 48.0f, 20.0f), 0) << "a padlock";
        const DemoDraw::Rgb ring = day->IsChallengeDay() ? kChallengeRing : kRing;
        if (c.ring) {
            EXPECT_GT(RingAround(*day, ring), 10) << "no ring on an open day";
        } else {
            EXPECT_EQ(RingAround(*day, ring), 0) << "a ring on a locked day";
        }
        if (day->IsChallengeDay()) continue;
        for (int star = 0; star < 3; ++star) {
            const int gold = GoldAround(*day, kStarAt[star][0], kStarAt[star][1]);
            if (star < c.stars) {
                EXPECT_GT(gold, 20) << "star " << star + 1 << " missing";
            } else {
                EXPECT_EQ(gold, 0) << "star " << star + 1 << " not won";
            }
        }
    }
}

TEST_F(MapDaysDrawTest, TheDailyClocksTimeLeftHasAColonBetweenHoursMinutesAndSeconds) {
    // The demo's daily challenges on offer, so that the map shows its clock;
    // their introductions seen.
    const char* source = std::getenv("KX_SOURCE_DIR");
    std::filesystem::copy_file(std::filesystem::path(source ? source : ".") / "content/script/DailyChallenges.lua",
                               "script/DailyChallenges.lua");
    player->GetDailyChallengesManager()->Start();
    player->GetDailyChallengesManager()->Update();
    for (const char* seen : {"DAILY_INTRODUCTION1", "DAILY_INTRODUCTION2"})
        player->SetNeverShowHint(KX::utf8string(seen));
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    // 22 hours, 29 minutes and 33 seconds of a day's window left.
    map->ShowDailyTime(24LL * 3600000, (22LL * 3600 + 29 * 60 + 33) * 1000);
    Draw(map);
    const char* names[] = {"timeH", "timeM", "timeS"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        auto* before = map->FindChild<KX::Label>(KX::utf8string(names[i]), true);
        auto* after = map->FindChild<KX::Label>(KX::utf8string(names[i + 1]), true);
        ASSERT_NE(after, nullptr);
        ASSERT_TRUE(before && after);
        const KX::Pointf a = before->LocalToGlobal(before->GetWidth(), 0.0f, true);
        const KX::Pointf b = after->LocalToGlobal(0.0f, after->GetHeight(), true);
        ASSERT_GT(b.x - a.x, 6.0f) << "no room between the numbers";
        // The colon's two dots, dark on the map, in the gap.
        const auto ink = [](DemoDraw::Rgb p) { return ((p >> 16) & 0xFF) < 90 && ((p >> 8) & 0xFF) < 90; };
        const float middle = (a.y + b.y) / 2.0f;
        EXPECT_GT(Count(a.x + 1.0f, a.y, b.x - 1.0f, middle, ink), 2) << "the upper dot";
        EXPECT_GT(Count(a.x + 1.0f, middle, b.x - 1.0f, b.y, ink), 2) << "the lower dot";
    }
}

TEST_F(MapDaysDrawTest, ThePagesLawnReachesTheBottomEdgeOfTheWindow) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    Draw(map);
    // The first page's lawn (content/tools/make_map.py), along the bottom,
    // clear of the buttons in the corners.
    const float bottom = static_cast<float>(Height()) / Scale();
    EXPECT_TRUE(All(400.0f, bottom - 60.0f, 1600.0f, bottom - 1.0f, Is(0xB7E4C7)));
}

// The pages, drawn 2048 units wide, are scaled to the window's width and
// stand a little below the middle of the height they leave free: in the
// demo's 2048 x 1536 units they fill it, in a narrower one they shrink.
TEST_F(MapDaysDrawTest, ThePagesAreScaledToTheWindowsWidthAndStandBelowTheMiddle) {
    KX::GameWindowAbstract* window = world.App().GetGameWindow().get();
    ASSERT_NE(window, nullptr);
    for (const float w : {2048.0f, 1600.0f}) {
        SCOPED_TRACE(w);
        window->SetUnitSize(w, 1536.0f);
        MapScene* map = OpenMap();
        ASSERT_NE(map, nullptr);
        map->Layout();
        SwipeSpriteLight* scroll = map->GetScroll();
        ASSERT_NE(scroll, nullptr);
        const float h = window->GetUnitHeight();
        const float s = window->GetUnitWidth() / 2048.0f;
        EXPECT_FLOAT_EQ(scroll->GetScaleX(), s);
        EXPECT_FLOAT_EQ(scroll->GetScaleY(), s);
        EXPECT_FLOAT_EQ(scroll->GetY(), (h - h * s) * 0.5f * 1.2f);
        EXPECT_FLOAT_EQ(scroll->GetNeedlePosition(), window->GetUnitWidth() * 0.5f);
    }
}

}  // namespace
