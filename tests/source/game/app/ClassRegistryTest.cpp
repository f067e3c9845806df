#include "source/game/app/ClassRegistry.h"

#include <cstdio>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/GameNode.h"
#include "engine/script/LuaState.h"
#include "engine/widgets/BorderSprite.h"
#include "tests/source/game/app/GameTestSupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

constexpr ClassRegistrationKind kPlain = ClassRegistrationKind::Plain;
constexpr ClassRegistrationKind kShared = ClassRegistrationKind::Shared;

struct ExpectedRow {
    int position;
    const char* name;
    ClassRegistrationKind kind;
    int subsystem;  // the subsystem that builds the class
};

// The registration table as the game's design fixes it: 246 registrations of
// 244 classes, node classes at 1-55 and 175-246, shared classes at 56-174.
const ExpectedRow kExpected[] = {
    {1, "TrophyScene", kPlain, 21},
    {2, "MetagameScene", kPlain, 21},
    {3, "VTMetagameScene", kPlain, 21},
    {4, "LoadingScene", kPlain, 21},
    {5, "SplashScene", kPlain, 21},
    {6, "MapOverlay", kPlain, 23},
    {7, "GameScene", kPlain, 21},
    {8, "ShopScene", kPlain, 21},
    {9, "MapScene", kPlain, 21},
    {10, "DaySprite", kPlain, 21},
    {11, "SurpriseBoxSprite", kPlain, 21},
    {12, "MazScene", kPlain, 21},
    {13, "MazDialog", kPlain, 22},
    {14, "CreditsDialog", kPlain, 23},
    {15, "EndGameDialog", kPlain, 23},
    {16, "LoadingDialog", kPlain, 22},
    {17, "MenuDialog", kPlain, 22},
    {18, "SettingsDialog", kPlain, 23},
    {19, "YesNoDialog", kPlain, 22},
    {20, "ShiftClosedDialog", kPlain, 22},
    {21, "EpisodeDialog", kPlain, 23},
    {22, "HintDialog", kPlain, 22},
    {23, "BalloonDialog", kPlain, 19},
    {24, "HowToPlayDialog", kPlain, 23},
    {25, "CastDialog", kPlain, 23},
    {26, "ShopItemDialog", kPlain, 23},
    {27, "NoDiamondsDialog", kPlain, 23},
    {28, "LevelStartDialog", kPlain, 22},
    {29, "ProductChooser", kPlain, 22},
    {30, "LevelDoneDialog", kPlain, 22},
    {31, "ScreenshotPreviewDialog", kPlain, 23},
    {32, "SurpriseBoxDialog", kPlain, 23},
    {33, "TypeLabel", kPlain, 21},
    {34, "SwipeSprite", kPlain, 21},
    {35, "SwipeSpriteLight", kPlain, 21},
    {36, "Button", kPlain, 5},
    {37, "OptionChooseDialog", kPlain, 24},
    {38, "MazCharacter", kPlain, 12},
    {39, "OnRailsObject", kPlain, 16},
    {40, "OnRailsObjectSelector", kPlain, 16},
    {41, "OnRailsWaypoint", kPlain, 16},
    {42, "OnRailsTransition", kPlain, 16},
    {43, "FollowCharacter", kPlain, 15},
    {44, "DailyDialog", kPlain, 23},
    {45, "NameInputDialog", kPlain, 23},
    {46, "PlayerSelectDialog", kPlain, 23},
    {47, "ProductUnlockedDialog", kPlain, 22},
    {48, "WaitSpot", kPlain, 15},
    {49, "InteractableObject", kPlain, 16},
    {50, "AnimatedObject", kPlain, 14},
    {51, "SenzorDoor", kPlain, 16},
    {52, "MetagameBuyDialog", kPlain, 24},
    {53, "LanguageDialog", kPlain, 23},
    {54, "CrossPromotionDialog", kPlain, 23},
    {55, "AbilitiesDialog", kPlain, 23},
    {56, "EpisodesConfig", kShared, 20},
    {57, "MazPlayer", kShared, 20},
    {58, "Task", kShared, 12},
    {59, "CallTask", kShared, 12},
    {60, "ComplexTask", kShared, 12},
    {61, "ParentingTask", kShared, 12},
    {62, "LuaTask", kShared, 12},
    {63, "TasksAnimation", kShared, 12},
    {64, "WalkToTask", kShared, 12},
    {65, "FlyToTask", kShared, 12},
    {66, "NavigateToTask", kShared, 12},
    {67, "DirectionTask", kShared, 12},
    {68, "PlayAnimationTask", kShared, 12},
    {69, "WorkTask", kShared, 12},
    {70, "QueueTask", kShared, 12},
    {71, "ExitTask", kShared, 15},
    {72, "EntertainTask", kShared, 15},
    {73, "ExitAllCharactersTask", kShared, 15},
    {74, "ZoomTask", kShared, 12},
    {75, "PlayCinematicTask", kShared, 12},
    {76, "SetZoomTask", kShared, 12},
    {77, "RemoveZoomTask", kShared, 12},
    {78, "RecordingFXTask", kShared, 12},
    {79, "Queue", kShared, 11},
    {80, "QueuePosition", kShared, 11},
    {81, "Order", kShared, 14},
    {82, "Step", kShared, 14},
    {83, "Timer", kShared, 12},
    {84, "Animation", kShared, 12},
    {85, "Event", kShared, 10},
    {86, "MazTrophyManager", kShared, 20},
    {87, "MazDailyChallengesManager", kShared, 20},
    {88, "GameStatistics", kShared, 20},
    {89, "ChallengeManager", kShared, 18},
    {90, "Challenge", kShared, 18},
    {91, "BonusManager", kShared, 18},
    {92, "NrOfCategoryOnTrayChallenge", kShared, 18},
    {93, "DontMakeXSameProductsInARow", kShared, 18},
    {94, "MakeXSameProductsInARowChallenge", kShared, 18},
    {95, "ServeFullTraysChallenge", kShared, 18},
    {96, "ServeTwoTablesFromSingleTrayChallenge", kShared, 18},
    {97, "CleanXTablesInARowChallenge", kShared, 18},
    {98, "TravelDistanceChallenge", kShared, 18},
    {99, "DontTravelDistanceChallenge", kShared, 18},
    {100, "NeedMoodToPayChallenge", kShared, 18},
    {101, "EventChallenge", kShared, 18},
    {102, "ScoreChallenge", kShared, 18},
    {103, "OnlyTablesGiveScore", kShared, 18},
    {104, "FirstMouseFoundChallenge", kShared, 18},
    {105, "LimitedTrayChallenge", kShared, 18},
    {106, "ServeAngryTotalChallenge", kShared, 18},
    {107, "KeepAllCustomersHappyChallenge", kShared, 18},
    {108, "ServeCustomersInAMinuteChallenge", kShared, 18},
    {109, "ServeFullOrderOnlyChallenge", kShared, 18},
    {110, "DontServeForSecondsChallenge", kShared, 18},
    {111, "DontDoAnythingForSecondsChallenge", kShared, 18},
    {112, "DontStandStill", kShared, 18},
    {113, "GetFirstStarInFirstHalfOfTheDayChallenge", kShared, 18},
    {114, "RestockProductsChallenge", kShared, 18},
    {115, "RestockWithinTime", kShared, 18},
    {116, "FullOrderOnTrayBeforeOrderChallenge", kShared, 18},
    {117, "QuickBonusesChallenge", kShared, 18},
    {118, "QuickBonusesInaRowChallenge", kShared, 18},
    {119, "CombosChainsBonusesChallenge", kShared, 18},
    {120, "TripleCombosChallenge", kShared, 18},
    {121, "ServeCustomerOfTypeChallenge", kShared, 18},
    {122, "ServeCustomerOfTypeInaRowChallenge", kShared, 18},
    {123, "ServeEcstaticTotalChallenge", kShared, 18},
    {124, "ServeEcstaticTablesChallenge", kShared, 18},
    {125, "ServeEcstaticEachTypeChallenge", kShared, 18},
    {126, "ServeProductOfCategoryChallenge", kShared, 18},
    {127, "CreateProductOfCategoryChallenge", kShared, 18},
    {128, "MaxCustomersAtCounterChallenge", kShared, 18},
    {129, "DontServeCategoryToCustomerTypeChallenge", kShared, 18},
    {130, "GetTipsChallenge", kShared, 18},
    {131, "MinimumStockChallenge", kShared, 18},
    {132, "FullyStockedChallenge", kShared, 18},
    {133, "NoDecayOfCategoryChallenge", kShared, 18},
    {134, "EntertainTotalChallenge", kShared, 18},
    {135, "MakeNumProductsOfCategoryChallenge", kShared, 18},
    {136, "MakeAllProductsChallenge", kShared, 18},
    {137, "StartMoodChallenge", kShared, 18},
    {138, "OrderOnlyProductCategoriesChallenge", kShared, 18},
    {139, "CatchMiceChallenge", kShared, 18},
    {140, "VIPChallenge", kShared, 18},
    {141, "BrokenTrayChallenge", kShared, 18},
    {142, "ProductsFallFromTrayChallenge", kShared, 18},
    {143, "EntertainerFrenzyChallenge", kShared, 18},
    {144, "AllYouCanEatPartyChallenge", kShared, 18},
    {145, "FirstComeFirstServeChallenge", kShared, 18},
    {146, "BreakingTablesChallenge", kShared, 18},
    {147, "BreakingAppliancesChallenge", kShared, 18},
    {148, "CustomerWavesChallenge", kShared, 18},
    {149, "TiredHeroWalkingChallenge", kShared, 18},
    {150, "ComboOnlyScoresChallenge", kShared, 18},
    {151, "OrderOnlyStockProductsChallenge", kShared, 18},
    {152, "NoMistakesChallenge", kShared, 18},
    {153, "HeroWalkSpeedChallenge", kShared, 18},
    {154, "LimitedQueueLinesChallenge", kShared, 18},
    {155, "FreshProductsChallenge", kShared, 18},
    {156, "AlternateTableAndCounterChallenge", kShared, 18},
    {157, "KeepTablesCleanChallenge", kShared, 18},
    {158, "MinimumMoodForScoreChallenge", kShared, 18},
    {159, "EarlyStarScoreChallenge", kShared, 18},
    {160, "ServeNextCustomerWithinSeconds", kShared, 18},
    {161, "DontLetProductsMelt", kShared, 18},
    {162, "OnlyOnePrepareOfIngredients", kShared, 18},
    {163, "AlwaysUseTool", kShared, 18},
    {164, "TipOnlyScoresChallenge", kShared, 18},
    {165, "MakeXCheckoutCombosChallenge", kShared, 18},
    {166, "DontCheckoutOnlyOneChallenge", kShared, 18},
    {167, "NoOneShouldLeaveAngry", kShared, 18},
    {168, "MakeXChainCombosChallenge", kShared, 18},
    {169, "BlockedTraySlotsChallenge", kShared, 18},
    {170, "MysteryTrayChallenge", kShared, 18},
    {171, "CustomersChangeOrdersChallenge", kShared, 18},
    {172, "DeliverXProductsAlreadyOnTrayChallenge", kShared, 18},
    {173, "CheckoutInTheEdgeChallenge", kShared, 18},
    {174, "AssistDifferentCustomersChallenge", kShared, 18},
    {175, "SpriteExt", kPlain, 11},
    {176, "Object", kPlain, 11},
    {177, "Character", kPlain, 12},
    {178, "Customer", kPlain, 13},
    {179, "StationaryCharacter", kPlain, 15},
    {180, "CustomerGroup", kPlain, 13},
    {181, "Station", kPlain, 11},
    {182, "QueueStation", kPlain, 11},
    {183, "Counter", kPlain, 14},
    {184, "OrderingQueue", kPlain, 15},
    {185, "TableQueue", kPlain, 15},
    {186, "EventObject", kPlain, 15},
    {187, "Table", kPlain, 15},
    {188, "Chair", kPlain, 14},
    {189, "IngredientButton", kPlain, 14},
    {190, "Hero", kPlain, 15},
    {191, "Judge", kPlain, 15},
    {192, "ZQ", kPlain, 15},
    {193, "Grid", kPlain, 10},
    {194, "Level", kPlain, 10},
    {195, "MazLevel", kPlain, 17},
    {196, "FishingBoat", kPlain, 15},
    {197, "Area", kPlain, 10},
    {198, "Room", kPlain, 16},
    {199, "TaskSystem", kPlain, 12},
    {200, "TriggerSystem", kPlain, 11},
    {201, "ChallengeBar", kPlain, 18},
    {202, "ThresholdSprite", kPlain, 11},
    {203, "IngredientButton", kPlain, 14},
    {204, "Hints", kPlain, 19},
    {205, "Tray", kPlain, 14},
    {206, "OrderBalloon", kPlain, 14},
    {207, "Object", kPlain, 11},
    {208, "ParallaxObject", kPlain, 16},
    {209, "ParallaxLayer", kPlain, 16},
    {210, "Moment", kPlain, 24},
    {211, "Minigame", kPlain, 25},
    {212, "Focus9Slice", kPlain, 15},
    {213, "BorderSprite", kPlain, 5},
    {214, "BedCustomerGroup", kPlain, 13},
    {215, "BedQueue", kPlain, 14},
    {216, "Bed", kPlain, 14},
    {217, "SpecialStationTable", kPlain, 15},
    {218, "SpecialStationWait", kPlain, 15},
    {219, "CrimeSceneMarker", kPlain, 14},
    {220, "CrimeSceneMarkerCustomerGroup", kPlain, 13},
    {221, "CrimeSceneMarkerQueue", kPlain, 14},
    {222, "CarerCustomerGroup", kPlain, 13},
    {223, "GestureCustomerGroup", kPlain, 15},
    {224, "UntidyCustomerGroup", kPlain, 15},
    {225, "DropperObject", kPlain, 15},
    {226, "CinematicManager", kPlain, 26},
    {227, "CinematicWindow", kPlain, 26},
    {228, "CinematicObject", kPlain, 26},
    {229, "MinigameDialog", kPlain, 22},
    {230, "SoreSpot", kPlain, 25},
    {231, "BloodPressure", kPlain, 25},
    {232, "XRay", kPlain, 25},
    {233, "GermMatch", kPlain, 25},
    {234, "Bandaid", kPlain, 25},
    {235, "Removal", kPlain, 25},
    {236, "SerumMatch", kPlain, 25},
    {237, "Ultrasound", kPlain, 25},
    {238, "Vitamin", kPlain, 25},
    {239, "Lung", kPlain, 25},
    {240, "Yoga", kPlain, 25},
    {241, "Laser", kPlain, 25},
    {242, "MetagameMenu", kPlain, 24},
    {243, "UpgradeMenu", kPlain, 24},
    {244, "UpgradeBuyDialog", kPlain, 24},
    {245, "MoodModifier", kPlain, 15},
    {246, "FetchObject", kPlain, 15},
};

const char* KindName(ClassRegistrationKind kind) { return kind == kPlain ? "plain" : "shared"; }

TEST(ClassRegistry, HoldsEveryRegistrationWithItsNameKindAndPlace) {
    static_assert(sizeof(kExpected) / sizeof(kExpected[0]) == kClassRegistrationCount);
    for (size_t i = 0; i < kClassRegistrationCount; ++i) {
        const ExpectedRow& expected = kExpected[i];
        const ClassRegistration& row = kClassRegistry[i];
        SCOPED_TRACE(expected.position);
        ASSERT_EQ(expected.position, static_cast<int>(i) + 1);
        ASSERT_NE(row.name, nullptr);
        EXPECT_STREQ(row.name, expected.name);
        EXPECT_EQ(row.kind, expected.kind);
    }
}

// Every subsystem up to this one is built: its rows must all be wired. Each
// issue that builds a later subsystem raises it.
constexpr int kLastBuiltSubsystem = 17;

TEST(ClassRegistry, ListsTheRowsStillToWireBySubsystem) {
    std::map<int, std::string> waiting;
    int wired = 0;
    for (size_t i = 0; i < kClassRegistrationCount; ++i) {
        if (kClassRegistry[i].registerFactory) {
            ++wired;
            EXPECT_TRUE(GameTest::kWiredLuaBases.count(kExpected[i].name))
                << kExpected[i].name << " is wired without its Lua base in the test support";
            continue;
        }
        EXPECT_GT(kExpected[i].subsystem, kLastBuiltSubsystem)
            << kExpected[i].position << " " << kExpected[i].name << " belongs to a built subsystem but is not wired";
        std::string& line = waiting[kExpected[i].subsystem];
        line += (line.empty() ? "" : ", ") + std::to_string(kExpected[i].position) + " " + kExpected[i].name;
    }
    std::printf("Game classes wired: %d of %zu registrations.\n", wired, kClassRegistrationCount);
    for (const auto& [subsystem, names] : waiting)
        std::printf("Still to wire, subsystem %d: %s\n", subsystem, names.c_str());
    EXPECT_GE(wired, 5);
}

class RegisteredClasses : public ::testing::Test {
protected:
    RegisteredClasses() : objects(lua.State()) {
        // The engine's sprite, which the border sprite builds on, comes with
        // the engine's own registrations.
        KX::Sprite::RegisterLuaClass(lua.State());
        RegisterGameClasses(objects);
    }
    KX::Test::ScriptTestState lua;
    KX::ObjectFactory objects;
};

TEST_F(RegisteredClasses, EveryWiredClassIsInTheMapOfItsKindAndInLuaWithItsBase) {
    for (const ExpectedRow& expected : kExpected) {
        if (!kClassRegistry[expected.position - 1].registerFactory) continue;
        SCOPED_TRACE(expected.name);
        const KX::utf8string name(expected.name);
        EXPECT_EQ(objects.HasFactory(name), expected.kind == kPlain) << KindName(expected.kind);
        EXPECT_EQ(objects.HasSharedFactory(name), expected.kind == kShared) << KindName(expected.kind);
        const KX::LuaVar cls = lua.State()->GetClass(name);
        ASSERT_TRUE(cls.IsTable());
        EXPECT_TRUE(cls.Get("__className").EqualsString(expected.name));
        const auto base = GameTest::kWiredLuaBases.find(expected.name);
        ASSERT_NE(base, GameTest::kWiredLuaBases.end());
        const KX::LuaVar baseClass = cls.Get("__base");
        if (base->second.empty())
            EXPECT_TRUE(baseClass.IsNil());
        else
            EXPECT_TRUE(baseClass.Get("__className").EqualsString(base->second.c_str()));
    }
}

TEST_F(RegisteredClasses, ANodeComesWithOneReferenceAndEachKindIsMadeOnlyThroughItsOwnMap) {
    KX::SmartPtr<KX::RefCount> node = objects.CreateObject(KX::utf8string("BorderSprite"), lua.State()->NewTable());
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetRefCount(), 1);

    EXPECT_TRUE(objects.CreateSharedObject(KX::utf8string("MazPlayer")));
    EXPECT_FALSE(objects.CreateObject(KX::utf8string("MazPlayer"), lua.State()->NewTable()));
    EXPECT_FALSE(objects.CreateSharedObject(KX::utf8string("BorderSprite")));
}

TEST_F(RegisteredClasses, ASharedObjectRunsItsLayoutOnceAfterItsSetup) {
    const KX::LuaVar description = lua.Run(
        "layouts = 0\n"
        "return { _name = 'Ada', layout = function(self) layouts = layouts + 1; end }");
    auto made = objects.CreateSharedObject(KX::utf8string("MazPlayer"), description);
    ASSERT_TRUE(made);
    EXPECT_EQ(lua.Run("return layouts").ToNumber(), 1);
}

TEST_F(RegisteredClasses, TheManagersHaveLuaClassesWithoutABase) {
    for (const char* name : {"MazTrophyManager", "MazDailyChallengesManager"}) {
        SCOPED_TRACE(name);
        const KX::LuaVar cls = lua.State()->GetClass(KX::utf8string(name));
        ASSERT_TRUE(cls.IsTable());
        EXPECT_TRUE(cls.Get("__base").IsNil());
    }
}

}  // namespace
