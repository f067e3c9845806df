/*
 * Levels are built from Lua descriptions, and what their construction leaves behind is checked:
 * hook order, star thresholds, hero speed, camera, layers, stocks and the hero's look. The fixture
 * opens a shared script through Build, which appends each test's changes so that they win over the
 * base description. Whatever the level reads during setup, such as profile entries, the current
 * shift or a running daily challenge, has to be in place before Build. The side bar tests skip
 * Build and call Initialize on a subclass that fills in its own widgets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/PlayerManager.h"
#include "engine/widgets/Label.h"
#include "source/cm/actors/Character.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/View.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/ObjectController.h"
#include "source/game/profile/EndLevelInfo.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/game/shift/ShiftTestSupport.h"

namespace {

// A gameplay level whose hooks log their names, with a hero of the holbrin
// cast, two objects sharing a controller and a stocked cabinet.
constexpr const char* kLevelScript = R"(
    local function logs(name) return function() log(name) end end
    storyStarScores = { { { 1000, 2000, 3000 } } }
    levelDesc = {
        class = "MazLevel",
        values = { heroWalkSpeed = 300, closeDelay = 5000 },
        grid = { class = "Grid", gridWidth = 40, gridHeight = 30, cellWidth = 100, cellHeight = 100 },
        objects = {
            { class = "Character", name = "nurse_holbrin" },
            { class = "Object", name = "lamp" },
            { class = "Object", name = "lamp_shade" },
            { class = "Object", name = "cabinet", initialMaxStock = 4 },
        },
        heroId = "nurse_holbrin",
        lockToPlayArea = false,
        viewPos = { 1213, 768 },
        viewZoom = 0.5,
        kitchenAreaTopLeft = { x = 10, y = 20 },
        kitchenAreaBottomRight = { x = 110, y = 70 },
        minigames = { "xray", "lab" },
        xray_start = 3000.9,
        controllers = { { "missing", "lamp", "lamp_shade" } },
        initialStocks = { cabinet = 2.7, nobody = 5 },
        eventDesc = { class = "Event", onInitialized = logs("event onInitialized"),
                      onProductsInitialized = logs("event onProductsInitialized") },
        preInitializeLevel = logs("preInitializeLevel"),
        defaultOnPreInitialized = logs("defaultOnPreInitialized"),
        defaultOnInitialized = logs("defaultOnInitialized"),
        initializeLevel = logs("initializeLevel"),
        initializeMultipliersAndAdders = logs("initializeMultipliersAndAdders"),
        onLevelInitialized = logs("onLevelInitialized"),
        onProductsInitialized = logs("onProductsInitialized"),
    }
)";

// Adds the game's own player type to the shift fixture, since the abilities, decorations and daily
// challenges used here are reached through it.
class MazLevelSetupTest : public ShiftTest::ShiftFixture {
protected:
    // The base set-up goes first because the cast below reads the player it provides. A failed
    // cast is fatal here, so googletest skips the test body and no test meets a null profile.
    void SetUp() override {
        ShiftFixture::SetUp();
        profile = dynamic_cast<MazPlayer*>(player);
        ASSERT_NE(profile, nullptr);
    }

    // The level of kLevelScript, with `changes` run after it.
    MazLevel* Build(const std::string& changes = std::string()) { return Open(std::string(kLevelScript) + changes); }

    // The same object as the fixture's player, seen as a MazPlayer; not owned here.
    MazPlayer* profile = nullptr;
};

// The profile is filled before Build, because the hero's speed and the first star are fixed while
// the level is set up.
TEST_F(MazLevelSetupTest, SetupAndInitialisationRunTheHooksInOrderAndFixStarsAndTheHerosSpeed) {
    // Abilities one and five are both set so that the test can tell replacing from adding up: the
    // result is 300 * 1.16 = 348, while 306 * 1.16 would give about 355.
    profile->GetTable()["holbrin"] = world.Run("return { 1, 0, 0, 0, 4 }");
    profile->GetTable()["room1"] = world.Run("return { 'plant', 'hamster', 'floorlights' }");
    // Set so that the check below can see the set-up clear it.
    profile->SetFoundMouse(true);
    MazLevel* level = Build();
    ASSERT_NE(level, nullptr);

    // The whole log is compared, so a hook that runs twice or is left out fails as well as one out
    // of order. Where the level and its event have a hook for the same step, the level's comes
    // first.
    const std::vector<std::string> expected = {
        "preInitializeLevel",  "defaultOnPreInitialized",        "defaultOnInitialized",
        "initializeLevel",     "initializeMultipliersAndAdders", "onLevelInitialized",
        "event onInitialized", "onProductsInitialized",          "event onProductsInitialized"};
    EXPECT_EQ(Log(), expected);
    // Both decorations count, but the first star is lowered once.
    EXPECT_EQ(level->star1Score, 900);
    // Only the first threshold gets the decorations' discount; the other two stay as the script
    // gives them.
    EXPECT_EQ(level->star2Score, 2000);
    EXPECT_EQ(level->star3Score, 3000);
    // The bar ends a tenth above the third star: 3000 + 300.
    EXPECT_EQ(level->GetScoreBarMax(), 3300);
    // 300 + 2 %, then the fifth ability's step of 16 % replaces it.
    ASSERT_NE(level->GetHero(), nullptr);
    EXPECT_DOUBLE_EQ(level->GetHero()->GetTable().Get("walkSpeed").ToNumber(), 348.0);
    // The duration is the description's closeDelay, in milliseconds.
    EXPECT_EQ(level->GetLevelDuration(), 5000);
    EXPECT_FALSE(profile->HasFoundMouse());
    EXPECT_FALSE(level->hasSkipStory);
}

// Each value in the script is picked to show one conversion: corners to a rectangle, fractions to
// whole numbers, and names that match nothing being passed over.
TEST_F(MazLevelSetupTest, TheDescriptionPlacesTheCameraKitchenMinigamesControllersAndStocks) {
    MazLevel* level = Build();
    ASSERT_NE(level, nullptr);

    View* view = level->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->GetScreenRect().width, 2048.0f);
    EXPECT_FLOAT_EQ(view->GetScreenRect().height, 1536.0f);
    // The view has its own layer order, with layer 4 last. Layers 2, 3, 5 and 6 are not in it; the
    // test outside gameplay treats them as the HUD and the choice layers.
    const int order[] = {0, 1, 7, 8, 9, 10, 4};
    // Fatal, so that the loop below cannot index past the end of the list.
    ASSERT_EQ(view->GetLayers().Count(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(view->GetLayers()[i], level->GetLayer(order[i])) << i;
    EXPECT_FALSE(view->GetClampToPlayArea());
    EXPECT_FLOAT_EQ(view->GetZoom(), 0.5f);
    EXPECT_FLOAT_EQ(view->GetPosition().x, 1213.0f);
    // The play area comes from the grid: 40 cells of 100.
    EXPECT_FLOAT_EQ(level->GetPlayArea().width, 4000.0f);

    // The script gives two corners, the level keeps position and size: 110 - 10 = 100 wide and 70
    // - 20 = 50 high.
    const KX::Rectf& kitchen = level->GetKitchenArea();
    EXPECT_FLOAT_EQ(kitchen.x, 10.0f);
    EXPECT_FLOAT_EQ(kitchen.y, 20.0f);
    EXPECT_FLOAT_EQ(kitchen.width, 100.0f);
    EXPECT_FLOAT_EQ(kitchen.height, 50.0f);

    ASSERT_EQ(level->GetMinigames().Count(), 2);
    EXPECT_EQ(level->GetMinigames()[1], "lab");
    // Start times run parallel to the minigame names, so both lists must have the same length.
    ASSERT_EQ(level->GetMinigameStartTimes().Count(), 2);
    // 3000.9 is cut to 3000; rounding would give 3001.
    EXPECT_EQ(level->GetMinigameStartTimes()[0], 3000);
    // The script has no lab_start, and a minigame without a start time gets 0.
    EXPECT_EQ(level->GetMinigameStartTimes()[1], 0);

    // The first existing name gives the group's controller.
    Object* lamp = level->GetObject("lamp");
    Object* shade = level->GetObject("lamp_shade");
    ASSERT_TRUE(lamp && shade);
    EXPECT_EQ(lamp->GetController(), shade->GetController());
    // 2.7 is cut to 2, below the cabinet's maximum of 4. The entry for "nobody" matches no object
    // and must not stop the set-up.
    EXPECT_EQ(level->GetObject("cabinet")->GetStock().GetValue(), 2);
}

TEST_F(MazLevelSetupTest, WithoutAStarTableTheThresholdsAreOneTwoThreeAndAnInitialisationOnceStartedChangesNothing) {
    // The change runs after the base script, so it removes the table before the level looks for
    // it.
    MazLevel* level = Build("storyStarScores = nil");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->star1Score, 1);
    EXPECT_EQ(level->star3Score, 3);
    // The bar still ends above the third star with such small numbers: a tenth of 3 is only 0.3,
    // yet the end is a whole point higher.
    EXPECT_EQ(level->GetScoreBarMax(), 4);

    // A table that would give 300 for the third star, so a second reading could not go unnoticed.
    world.Run("storyStarScores = { { { 100, 200, 300 } } }");
    const size_t hooks = Log().size();
    level->Initialize();
    EXPECT_EQ(level->star3Score, 3);
    EXPECT_EQ(Log().size(), hooks);
}

TEST_F(MazLevelSetupTest, ALevelOutsideGameplayDropsItsChoiceLayersAndHidesItsHud) {
    // The flag is part of the description, so it holds from the start of the set-up.
    MazLevel* level = Build("levelDesc.isGamePlayLevel = false");
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->IsChooserOpen());
    for (int index : {5, 6}) EXPECT_TRUE(level->GetLayer(index)->IsObsolete()) << index;
    // The initialisation shows the HUD only where the level does not hide it.
    for (int index : {2, 3}) EXPECT_FALSE(level->GetLayer(index)->IsVisible()) << index;
    // Thresholds are only read in gameplay.
    EXPECT_EQ(level->star1Score, 0);
}

// A level whose side bar widgets a test hands in (the HUD's dressing does
// not find them yet).
class SideBarLevel : public MazLevel {
public:
    // The widgets must exist before Initialize, which writes the thresholds and the fill into
    // them. The smart pointer members take over each new widget, so they live as long as the
    // level.
    SideBarLevel() {
        m_IsGamePlayLevel = false;
        isGuiAtSide = true;
        // A bar 400 high with its bottom at 400 and the stars a quarter, half
        // and three quarters up.
        m_ScoreBar = new KX::Sprite();
        m_ScoreBar->SetSize(20.0f, 400.0f);
        for (int i = 0; i < 3; ++i) {
            m_StarIndicators[i] = new KX::Sprite();
            // Gives y = 300, 200 and 100, which is 100, 200 and 300 above the bar's bottom at 400.
            m_StarIndicators[i]->SetLocation(0.0f, 300.0f - 100.0f * static_cast<float>(i));
            m_StarScoreLabels[i] = new KX::Label();
        }
        m_ScoreValue = new KX::Label();
    }
    KX::Sprite* Bar() const { return m_ScoreBar.Get(); }
    KX::Sprite* Indicator(int i) const { return m_StarIndicators[i].Get(); }
    // The member holds a more general widget type; the cast gets back the label made in the
    // constructor so that its text can be read.
    KX::Label* Threshold(int i) const { return dynamic_cast<KX::Label*>(m_StarScoreLabels[i].Get()); }
    KX::Label* ScoreValue() const { return dynamic_cast<KX::Label*>(m_ScoreValue.Get()); }
};

TEST_F(MazLevelSetupTest, OutsideGameplayASideBarShowsTheThresholdsAndTheLastShiftsScore) {
    // Run before either level is initialised, as the labels take their numbers from this table.
    world.Run("storyStarScores = { { { 100, 200, 300 } } }");
    KX::SmartPtr<SideBarLevel> level(new SideBarLevel());
    level->Initialize();
    EXPECT_EQ(level->Threshold(1)->GetText(), "200");
    // Without a last result nothing is filled.
    EXPECT_FLOAT_EQ(level->Bar()->GetClipShape()->GetBounds().height, 0.0f);

    auto last = std::make_shared<EndLevelInfo>();
    last->m_Score = 150;
    // Has to be set before the next level initialises, since the score and the fill are worked out
    // there.
    profile->SetLastEndLevelInfo(last);
    // A second level is needed because an initialisation once started is not repeated on the
    // first.
    KX::SmartPtr<SideBarLevel> next(new SideBarLevel());
    next->Initialize();
    EXPECT_EQ(next->ScoreValue()->GetText(), "150");
    // A score of 150 passes the first star at 100 but not the second at 200, so only the first
    // indicator changes frame and carries tag 1.
    EXPECT_EQ(next->Indicator(0)->GetFrame(), 2);
    EXPECT_EQ(next->Indicator(0)->GetTag(), 1);
    EXPECT_EQ(next->Indicator(1)->GetTag(), 0);
    // Half way from the first star (a quarter up) to the second (half way up).
    const KX::Rectf fill = next->Bar()->GetClipShape()->GetBounds();
    // The fill follows the indicators, not the score's share of the whole bar: 100 + (150 - 100) /
    // (200 - 100) * 100 = 150. It grows from the bottom, so its top is at 400 - 150 = 250.
    EXPECT_FLOAT_EQ(fill.height, 150.0f);
    EXPECT_FLOAT_EQ(fill.y, 250.0f);
}

TEST_F(MazLevelSetupTest, OnADailyShiftTheHeroWearsTheRunningDailyChallengesHero) {
    // Episode 1 gets two shifts, and the second holds the daily level; the challenge below points
    // at that same pair.
    world.Run(R"(episodeLevels = { { room = "ward", shifts = { { { "e1s1.lua" } }, { { "e1_daily_1.lua" } } } } })");
    auto config = std::make_shared<EpisodesConfig>();
    config->Setup(world.State()->GetGlobals());
    world.App().SetEpisodesConfig(config);
    // Written before the manager is fetched and started, so that the challenge and its hero are
    // there to be found.
    GameTest::WriteWholeFile("script/DailyChallenges.lua", R"(
        forceHour = true
        availabilityTime = 0
        timeForNewHour = 10
        timeForNewMinute = 0
        localNotificationScheduleDays = 0
        dailychallenges = { { chId = "ward_daily", episodeId = 1, shiftId = 2 } }
        heroes = { { heroId = "cleaner", baseAnimation = "cleaner", sectionAnimation = "ward" } }
    )");
    MazDailyChallengesManager* daily = profile->GetDailyChallengesManager();
    daily->Start();
    daily->StartChallenge(KX::utf8string("ward_daily"), KX::utf8string("cleaner"));
    ASSERT_NE(daily->GetHero(), nullptr);

    // The same challenge runs on both; only the daily shift takes its look.
    for (const int shift : {1, 2}) {
        SCOPED_TRACE(shift);
        // The shift must be chosen before Build, as the hero's look is settled during set-up.
        profile->SetCurrentLevel(1, shift, 1);
        MazLevel* level = Build();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->GetHero(), nullptr);
        // Only the look is borrowed: the hero keeps the name by which the level knows it.
        EXPECT_EQ(level->GetHero()->GetName(), "nurse_holbrin");
        // Comparing two truth values checks both ways: shift 2 must have the look and shift 1 must
        // not.
        EXPECT_EQ(level->GetHero()->GetBaseAnimation() == "cleaner", shift == 2);
        EXPECT_EQ(level->GetHero()->GetDefaultSection() == "ward", shift == 2);
    }
}

}  // namespace
