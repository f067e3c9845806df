/*
 * Builds a complete level from a Lua description and checks what its setup leaves behind: the
 * order of the script hooks, star thresholds, hero speed, camera, kitchen, minigames, controllers,
 * stocks and layers. The fixture only defines the description as a global, so a test can still
 * change the player or the script before it calls Build. Build adds the description to the root,
 * which creates and initialises the level in one go. The hooks append their names to a shared Lua
 * list that Calls reads back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/PlayerManager.h"
#include "source/cm/Character.h"
#include "source/cm/LevelLayer.h"
#include "source/cm/Object.h"
#include "source/cm/ObjectController.h"
#include "source/cm/View.h"
#include "source/game/MazPlayer.h"
#include "source/game/mazlevel/MazLevel.h"
#include "tests/source/cm/LevelTestSupport.h"

namespace {

using LevelTest::LevelWorld;

// A gameplay level whose hooks write their names into the global `calls`,
// with a hero of the holbrin cast, two objects sharing a controller and a
// stocked cabinet.
constexpr const char* kLevelScript = R"(
    calls = {}
    local function logs(name) return function() table.insert(calls, name) end end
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

class MazLevelSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        player = dynamic_cast<MazPlayer*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
        ASSERT_NE(player, nullptr);
        world.Run(kLevelScript);
    }

    // Everything the level takes from the player or from globals must be in place before this
    // call, since the level is initialised by the time it returns. The result is null when the
    // current level is not a MazLevel.
    MazLevel* Build() {
        world.Run("root:addChild(levelDesc)");
        return dynamic_cast<MazLevel*>(GetCurrentLevel());
    }

    // Joins the logged hook names in the order they ran; the text is empty when none ran.
    std::string Calls() {
        return world.Run("return table.concat(calls, ', ')").ToString().c_str();
    }

    LevelWorld world;
    MazPlayer* player = nullptr;
};

TEST_F(MazLevelSetupTest, SetupAndInitialisationRunTheHooksInOrderAndFixStarsAndTheHerosSpeed) {
    // The fifth number, 4, is the ability step that the speed check below relies on.
    player->GetTable()["holbrin"] = world.Run("return { 1, 0, 0, 0, 4 }");
    player->GetTable()["room1"] = world.Run("return { 'plant', 'hamster', 'floorlights' }");
    // Set beforehand so that the later check proves the setup clears it.
    player->SetFoundMouse(true);
    MazLevel* level = Build();
    ASSERT_NE(level, nullptr);

    // The level's own hook comes before the event's hook of the same stage, both for the
    // initialisation and for the products.
    EXPECT_EQ(Calls(),
              "preInitializeLevel, defaultOnPreInitialized, defaultOnInitialized, initializeLevel, "
              "initializeMultipliersAndAdders, onLevelInitialized, event onInitialized, onProductsInitialized, "
              "event onProductsInitialized");
    // Both decorations count, but the first star is lowered once.
    EXPECT_EQ(level->star1Score, 900);
    EXPECT_EQ(level->star2Score, 2000);
    EXPECT_EQ(level->star3Score, 3000);
    // The bar ends a tenth above the third star: 3000 + 300.
    EXPECT_EQ(level->GetScoreBarMax(), 3300);
    // 300 + 2 %, then the fifth ability's step of 16 % replaces it.
    ASSERT_NE(level->GetHero(), nullptr);
    // 300 * 1.16 = 348. Were the two bonuses added together, the speed would be 354.
    EXPECT_DOUBLE_EQ(level->GetHero()->GetTable().Get("walkSpeed").ToNumber(), 348.0);
    EXPECT_EQ(level->GetLevelDuration(), 5000);
    EXPECT_FALSE(player->HasFoundMouse());
    EXPECT_FALSE(level->hasSkipStory);
}

TEST_F(MazLevelSetupTest, TheDescriptionPlacesTheCameraKitchenMinigamesControllersAndStocks) {
    MazLevel* level = Build();
    ASSERT_NE(level, nullptr);

    View* view = level->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->GetScreenRect().width, 2048.0f);
    EXPECT_FLOAT_EQ(view->GetScreenRect().height, 1536.0f);
    // The view holds its layers in this order, not by index. Layers 2 and 3 (the HUD) and 5 and 6
    // (the choices) are not among them.
    const int order[] = {0, 1, 7, 8, 9, 10, 4};
    ASSERT_EQ(view->GetLayers().Count(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(view->GetLayers()[i], level->GetLayer(order[i])) << i;
    EXPECT_FALSE(view->GetClampToPlayArea());
    EXPECT_FLOAT_EQ(view->GetZoom(), 0.5f);
    EXPECT_FLOAT_EQ(view->GetPosition().x, 1213.0f);
    // 40 grid columns of 100 each.
    EXPECT_FLOAT_EQ(level->GetPlayArea().width, 4000.0f);

    // The description gives two corners and the level keeps a position and a size: 110 - 10 = 100
    // wide and 70 - 20 = 50 high.
    const KX::Rectf& kitchen = level->GetKitchenArea();
    EXPECT_FLOAT_EQ(kitchen.x, 10.0f);
    EXPECT_FLOAT_EQ(kitchen.y, 20.0f);
    EXPECT_FLOAT_EQ(kitchen.width, 100.0f);
    EXPECT_FLOAT_EQ(kitchen.height, 50.0f);

    ASSERT_EQ(level->GetMinigames().Count(), 2);
    EXPECT_EQ(level->GetMinigames()[1], "lab");
    // Start times share their index with the minigames and come from the name with "_start" added.
    // For xray 3000.9 is cut to 3000, and lab, which has no such entry, gets 0.
    ASSERT_EQ(level->GetMinigameStartTimes().Count(), 2);
    EXPECT_EQ(level->GetMinigameStartTimes()[0], 3000);
    EXPECT_EQ(level->GetMinigameStartTimes()[1], 0);

    // The first existing name gives the group's controller.
    Object* lamp = level->GetObject("lamp");
    Object* shade = level->GetObject("lamp_shade");
    ASSERT_TRUE(lamp && shade);
    EXPECT_EQ(lamp->GetController(), shade->GetController());
    // The stock of 2.7 is cut to 2. The entry for "nobody" names no object and does not disturb
    // the setup.
    EXPECT_EQ(level->GetObject("cabinet")->GetStock().GetValue(), 2);
}

TEST_F(MazLevelSetupTest, WithoutAStarTableTheThresholdsAreOneTwoThreeAndAnInitialisationOnceStartedChangesNothing) {
    world.Run("storyStarScores = nil");
    MazLevel* level = Build();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->star1Score, 1);
    EXPECT_EQ(level->star3Score, 3);
    // A tenth above 3 would be 3.3, and the bar ends at the next whole number.
    EXPECT_EQ(level->GetScoreBarMax(), 4);

    // A new star table and an emptied log would both show if the second initialisation did its
    // work again: the third star would become 300 and hook names would appear.
    world.Run("storyStarScores = { { { 100, 200, 300 } } }; calls = {}");
    level->Initialize();
    EXPECT_EQ(level->star3Score, 3);
    EXPECT_EQ(Calls(), "");
}

TEST_F(MazLevelSetupTest, ALevelOutsideGameplayDropsItsChoiceLayersAndHidesItsHud) {
    // Changed before Build, because the flag decides what the setup creates and reads.
    world.Run("levelDesc.isGamePlayLevel = false");
    MazLevel* level = Build();
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->IsChooserOpen());
    // The choice layers can still be fetched by index here, but they are already marked obsolete.
    for (int index : {5, 6}) EXPECT_TRUE(level->GetLayer(index)->IsObsolete()) << index;
    // The initialisation shows the HUD only where the level does not hide it.
    for (int index : {2, 3}) EXPECT_FALSE(level->GetLayer(index)->IsVisible()) << index;
    // Thresholds are only read in gameplay.
    EXPECT_EQ(level->star1Score, 0);
}

}  // namespace
