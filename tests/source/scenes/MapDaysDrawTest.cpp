// The demo's map drawn in a real window with its own pictures, pages and
// episodes, and read back: each day on the first page shows the player's
// progress as the map opens: no day carries a padlock, a playable day its
// ring, and a day only the gold stars of its best result; the daily
// challenge's time left reads as hours, minutes and seconds between colons;
// the page's lawn reaches the window's bottom edge, also on a screen
// narrower than 4:3. In both windows players have, a locked day is greyed
// and an open one wears its colours, a challenge's number stands on a pale
// spot, the counters show at the top, the second page offers the way back
// to the first, and a spent surprise box shows itself opened.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/SurpriseBoxState.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/DaySprite.h"
#include "source/scenes/EpisodeSprite.h"
#include "source/scenes/MapScene.h"
#include "source/scenes/SurpriseBoxSprite.h"
#include "source/scenes/SwipeSpriteLight.h"
#include "tests/source/dialogs/DemoDrawSupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

// The diamonds' sky blue (content/tools/make_map.py).
constexpr DemoDraw::Rgb kDiamondSky = 0x8ECAE6;

constexpr DemoDraw::Rgb kGold = 0xF6C945;
constexpr DemoDraw::Rgb kRing = 0xF7F3E8;
constexpr DemoDraw::Rgb kChallengeRing = 0xCAF0F8;
// Where a day's stars stand around its middle, in units.
constexpr float kStarAt[3][2] = {{-45.0f, -45.0f}, {1.0f, -60.0f}, {46.0f, -45.0f}};

class MapDaysDrawTest : public DemoDraw::DemoWorld {
protected:
    MapDaysDrawTest() = default;
    explicit MapDaysDrawTest(const std::string& script) : DemoDraw::DemoWorld(script) {}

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

    void Frames(int count) {
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        for (int frame = 0; frame < count; ++frame) {
            scenes->Update(16);
            world.App().GetAnimTree()->Advance(16);
        }
    }

    MapScene* OpenMap() {
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        scenes->GotoScene(KX::utf8string("map"), 0, 0);
        // Long enough for the map's arrival and its celebrations to play out.
        Frames(250);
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

// A click on a locked day is answered: the days' shared setup names the
// sound a disabled day plays, one the demo lists and ships.
TEST(LockedDayClick, KnocksWithASoundTheDemoShips) {
    KX::Test::ScriptTestState lua;
    for (const char* script :
         {"content/engine/sprites.lua", "content/script/Resources.lua", "content/script/GameScenes.lua"})
        lua.Run("dofile('" + KX::Test::ScriptTestState::SourcePath(script) + "')");
    const KX::LuaVar sound = lua.State()->GetGlobals().Get("setups").Get("day_button").Get("disabledSound");
    ASSERT_TRUE(sound.IsString()) << "a locked day says nothing";
    const std::string name = sound.ToString().Bytes();
    const std::string id = name.substr(0, name.find(':'));
    const std::string section = name.substr(name.find(':') + 1);
    const KX::LuaVar list = lua.State()->GetGlobals().Get("resourceList");
    std::string file;
    for (int i = 1; i <= list.GetLength(); ++i) {
        const KX::LuaVar entry = list.Get(i);
        if (entry.Get("class").EqualsString("Sound") && entry.Get("id").EqualsString(id.c_str()) &&
            entry.Get("sections").ToString().Bytes().find(section) != std::string::npos)
            file = entry.Get("file").ToString().Bytes();
    }
    ASSERT_FALSE(file.empty()) << name;
    EXPECT_TRUE(std::filesystem::exists(KX::Test::ScriptTestState::SourcePath(("content/" + file).c_str()))) << file;
}

// The two windows players have: 1024 x 768 and a 1280 x 1024 screen.
struct MapWindow {
    int width, height;
};
std::string MapWindowGame(const MapWindow& window) {
    return std::string(GameTest::kHeadlessScript) + "{ name = 'GameWindow', width = " + std::to_string(window.width) +
           ", height = " + std::to_string(window.height) +
           ", unitWidth = 2048, unitHeight = 1536 },\n{ name = 'Renderer' },\n";
}

class MapWindowDrawTest : public MapDaysDrawTest, public ::testing::WithParamInterface<MapWindow> {
protected:
    MapWindowDrawTest() : MapDaysDrawTest(MapWindowGame(GetParam())) {}

    // Of a day's face: left of its number, below its stars, clear of the
    // challenge's diamonds and of the padlock.
    DemoDraw::Rgb FaceOf(DaySprite& day) const { return At(day.GetScreenX() - 45.0f, day.GetScreenY() + 25.0f); }
    static int Saturation(DemoDraw::Rgb p) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        return std::max({r, g, b}) - std::min({r, g, b});
    }
    KX::Sprite* Node(MapScene& map, const char* name) const {
        return map.FindChild<KX::Sprite>(KX::utf8string(name), true);
    }
};

TEST_P(MapWindowDrawTest, ALockedDayIsGreyedAndAnOpenOneWearsItsColoursItsChallengeNumberOnAPaleSpot) {
    // The first day won: the challenge (day 2) and day 3 are open, days 4
    // and 5 locked.
    ShiftStatistics& first = player->GetShiftStatisticsFor(1, 1);
    first.cplv = 1;
    first.ntsf = 1;
    ASSERT_TRUE(player->UnlockLevel(1, 3));
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EpisodeSprite* page = map->GetEpisode(1);
    ASSERT_NE(page, nullptr);
    Draw(map);
    for (int number = 1; number <= 5; ++number) {
        SCOPED_TRACE(number);
        DaySprite* day = page->GetDay(number);
        ASSERT_NE(day, nullptr);
        // The checked day's glow plays over its face.
        if (day->IsChecked()) continue;
        const DemoDraw::Rgb face = FaceOf(*day);
        if (number <= 3)
            EXPECT_GT(Saturation(face), 60) << "an open day looks locked: " << std::hex << face;
        else
            EXPECT_LT(Saturation(face), 30) << "a locked day looks open: " << std::hex << face;
    }
    // The challenge's dark number on its pale spot, 10 units above the middle.
    DaySprite* challenge = page->GetDay(2);
    ASSERT_TRUE(challenge->IsChallengeDay());
    const float x = challenge->GetScreenX();
    const float y = challenge->GetScreenY() - 10.0f;
    EXPECT_GT(Count(x - 20.0f, y - 20.0f, x + 20.0f, y + 20.0f, Is(0xF7F3E8, 16)), 100) << "no pale spot";
    EXPECT_GT(Count(x - 20.0f, y - 20.0f, x + 20.0f, y + 20.0f, Is(0x1D4D8A, 60)), 10) << "no number";
}

TEST_P(MapWindowDrawTest, TheCountersShowTheDiamondsAndCoinsAtTheTopOfTheWindow) {
    player->AddCurrency(KX::utf8string(MazPlayer::kDiamonds), 3 - player->GetDiamonds());
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    KX::Sprite* counters = Node(*map, "hud_counter_group");
    ASSERT_NE(counters, nullptr);
    EXPECT_TRUE(counters->IsVisible());
    Draw(map);
    for (const char* name : {"hud_diamond", "hud_coins"}) {
        SCOPED_TRACE(name);
        KX::Sprite* box = Node(*map, name);
        ASSERT_NE(box, nullptr);
        const DemoDraw::ScreenRect at = DemoDraw::ScreenPlaceOf(box);
        EXPECT_GE(at.top, 0.0f);
        // The box's paper, left of the number it holds.
        EXPECT_TRUE(Near(At(at.left + 12.0f, at.MiddleY()), 0xFEFAE0, 16))
            << std::hex << At(at.left + 12.0f, at.MiddleY());
    }
    auto* diamonds = Node(*map, "hud_diamond")->FindChild<KX::Label>(KX::utf8string("label"), true);
    ASSERT_NE(diamonds, nullptr);
    EXPECT_EQ(diamonds->GetText(), "3");
    // One diamond to the counter, as the coins have one coin: the button to
    // more diamonds at its other end is a green plus, not a second diamond.
    const DemoDraw::ScreenRect plus = DemoDraw::ScreenPlaceOf(Node(*map, "diamond_plus"));
    EXPECT_EQ(Count(plus.left, plus.top, plus.right, plus.bottom, Is(kDiamondSky, 20)), 0) << "a second diamond";
    EXPECT_GT(Count(plus.left, plus.top, plus.right, plus.bottom, Is(0x4CAF50, 20)), 20) << "no plus";
    const DemoDraw::ScreenRect icon = DemoDraw::ScreenPlaceOf(Node(*map, "icon"));
    EXPECT_GT(Count(icon.left, icon.top, icon.right, icon.bottom, Is(kDiamondSky, 20)), 5) << "no diamond";
}

TEST_P(MapWindowDrawTest, TheSecondPageShowsTheArrowBackToTheFirstInsideTheWindow) {
    ASSERT_TRUE(player->UnlockLevel(2, 1));
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->GetScroll(), nullptr);
    map->GetScroll()->ScrollToStop(1);
    Frames(10);
    KX::Sprite* back = Node(*map, "scrollLeft");
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->IsVisible());
    EXPECT_FALSE(Node(*map, "scrollRight")->IsVisible()) << "the last page";
    Draw(map);
    // The arrow's pale body and its teal rim, within the window's left edge.
    const float middle = back->GetScreenY();
    EXPECT_GT(Count(0.0f, middle - 80.0f, 120.0f, middle + 80.0f, Is(0xF7F3E8, 12)), 200) << "no arrow";
    EXPECT_GT(Count(0.0f, middle - 80.0f, 120.0f, middle + 80.0f, Is(0x1D6F65, 24)), 50) << "no rim";
}

TEST_P(MapWindowDrawTest, ASpentSurpriseBoxShowsItselfOpenedAndAClosedOneShut) {
    KX::PlayerManager* players = KX::PlayerManager::GetMain();
    ASSERT_NE(players, nullptr);
    players->GetSurpriseBoxState()->SetState(1, 1, KX::utf8string("spent"));
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    const auto& boxes = map->GetEpisode(1)->GetSurpriseBoxes();
    ASSERT_EQ(boxes.Count(), 2);
    ASSERT_EQ(boxes[0]->GetState(), "spent");
    ASSERT_EQ(boxes[1]->GetState(), "closed");
    Draw(map);
    // The opened box's dark inside, where a shut box has its lid.
    const auto inside = [&](SurpriseBoxSprite& box) {
        const DemoDraw::ScreenRect at = DemoDraw::ScreenPlaceOf(&box);
        return Count(at.left, at.top, at.right, at.MiddleY(), Is(0x5C2418, 20));
    };
    EXPECT_GT(inside(*boxes[0]), 100) << "the spent box looks shut";
    EXPECT_EQ(inside(*boxes[1]), 0) << "the closed box looks opened";
}

INSTANTIATE_TEST_SUITE_P(Windows, MapWindowDrawTest, ::testing::Values(MapWindow{1024, 768}, MapWindow{1280, 1024}),
                         [](const ::testing::TestParamInfo<MapWindow>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
