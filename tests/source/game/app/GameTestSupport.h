/*
 * Gives tests two ways to a process-wide application. GameContentFolder writes the files and
 * StartedGame then runs the real start-up on them, so the folder has to exist first, and a file
 * that start-up should read differently has to be rewritten between the two. ProfileWorld leaves
 * start-up out and builds by hand what the profile classes ask for: the core script, the episode
 * list, the configuration and the task manager. StartedGame and ProfileWorld both announce their
 * application through SetApp and clear it when they end, so two of them alive at once would
 * displace each other.
 */
#pragma once
// What the game's tests share: a content folder the game can start from (the
// engine's own core script, a branding script, an episode list, a splash and
// a map scene, an empty resource list and a command script), with the save
// and runtime folders below a temporary folder; and an application that is
// only constructed, for the profile classes that reach the application's
// episode configuration, Lua state and task manager.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/framework/Application.h"
#include "engine/framework/TaskManagerTimed.h"
#include "engine/script/LuaState.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/EpisodesConfig.h"
#include "tests/support/ContentFolderBase.h"

namespace GameTest {

using KX::Test::ReadWholeFile;
using KX::Test::WriteWholeFile;

// The Lua base class of every registry row wired so far ("" for none). A
// class gets its line here when its row is wired.
inline const std::map<std::string, std::string> kWiredLuaBases = {
    {"Button", "BorderSprite"},
    {"BorderSprite", "Sprite"},
    {"Focus9Slice", "Sprite"},
    {"EpisodesConfig", "AbstractEpisodesConfig"},
    {"MazPlayer", "Player"},
    {"MazTrophyManager", ""},
    {"MazDailyChallengesManager", ""},
    {"GameStatistics", "LuaObject"},
    {"ChallengeManager", "LuaObject"},
    {"Challenge", "LuaObject"},
    {"AssistDifferentCustomersChallenge", "Challenge"},
    {"OnlyTablesGiveScore", "Challenge"},
    {"ServeAngryTotalChallenge", "Challenge"},
    {"ServeCustomerOfTypeChallenge", "Challenge"},
    {"ServeCustomerOfTypeInaRowChallenge", "Challenge"},
    {"ServeEcstaticEachTypeChallenge", "Challenge"},
    {"ServeEcstaticTablesChallenge", "Challenge"},
    {"ServeEcstaticTotalChallenge", "Challenge"},
    {"ServeFullOrderOnlyChallenge", "Challenge"},
    {"ServeProductOfCategoryChallenge", "Challenge"},
    {"ServeTwoTablesFromSingleTrayChallenge", "Challenge"},
    {"AlternateTableAndCounterChallenge", "Challenge"},
    {"DontServeCategoryToCustomerTypeChallenge", "Challenge"},
    {"FirstComeFirstServeChallenge", "Challenge"},
    {"VIPChallenge", "Challenge"},
    {"AllYouCanEatPartyChallenge", "Challenge"},
    {"CustomersChangeOrdersChallenge", "Challenge"},
    {"DeliverXProductsAlreadyOnTrayChallenge", "Challenge"},
    {"DontServeForSecondsChallenge", "Challenge"},
    {"FullOrderOnTrayBeforeOrderChallenge", "Challenge"},
    {"ServeCustomersInAMinuteChallenge", "Challenge"},
    {"ServeNextCustomerWithinSeconds", "Challenge"},
    {"CreateProductOfCategoryChallenge", "Challenge"},
    {"MakeNumProductsOfCategoryChallenge", "Challenge"},
    {"MakeAllProductsChallenge", "Challenge"},
    {"MakeXSameProductsInARowChallenge", "Challenge"},
    {"DontMakeXSameProductsInARow", "Challenge"},
    {"FreshProductsChallenge", "Challenge"},
    {"DontLetProductsMelt", "Challenge"},
    {"NoDecayOfCategoryChallenge", "Challenge"},
    {"OnlyOnePrepareOfIngredients", "Challenge"},
    {"AlwaysUseTool", "Challenge"},
    {"OrderOnlyProductCategoriesChallenge", "Challenge"},
    {"NoMistakesChallenge", "OrderOnlyProductCategoriesChallenge"},
    {"OrderOnlyStockProductsChallenge", "OrderOnlyProductCategoriesChallenge"},
    {"FullyStockedChallenge", "Challenge"},
    {"MinimumStockChallenge", "Challenge"},
    {"RestockProductsChallenge", "Challenge"},
    {"RestockWithinTime", "Challenge"},
    {"EventChallenge", "Challenge"},
    {"BreakingTablesChallenge", "EventChallenge"},
    {"BreakingAppliancesChallenge", "EventChallenge"},
    {"TravelDistanceChallenge", "Challenge"},
    {"DontTravelDistanceChallenge", "Challenge"},
    {"HeroWalkSpeedChallenge", "Challenge"},
    {"TiredHeroWalkingChallenge", "Challenge"},
    {"DontStandStill", "Challenge"},
    {"DontDoAnythingForSecondsChallenge", "Challenge"},
    {"GetFirstStarInFirstHalfOfTheDayChallenge", "Challenge"},
    {"EarlyStarScoreChallenge", "Challenge"},
    {"StartMoodChallenge", "Challenge"},
    {"KeepAllCustomersHappyChallenge", "Challenge"},
    {"NoOneShouldLeaveAngry", "Challenge"},
    {"MaxCustomersAtCounterChallenge", "Challenge"},
    {"CustomerWavesChallenge", "Challenge"},
    {"LimitedQueueLinesChallenge", "Challenge"},
    {"EntertainTotalChallenge", "Challenge"},
    {"EntertainerFrenzyChallenge", "Challenge"},
    {"CatchMiceChallenge", "Challenge"},
    {"FirstMouseFoundChallenge", "Challenge"},
    {"KeepTablesCleanChallenge", "Challenge"},
    {"CleanXTablesInARowChallenge", "Challenge"},
    {"BonusManager", "LuaObject"},
    {"ChallengeBar", "Sprite"},
    {"CheckoutInTheEdgeChallenge", "Challenge"},
    {"ComboOnlyScoresChallenge", "Challenge"},
    {"CombosChainsBonusesChallenge", "Challenge"},
    {"DontCheckoutOnlyOneChallenge", "Challenge"},
    {"GetTipsChallenge", "Challenge"},
    {"MakeXChainCombosChallenge", "Challenge"},
    {"MakeXCheckoutCombosChallenge", "Challenge"},
    {"MinimumMoodForScoreChallenge", "Challenge"},
    {"NeedMoodToPayChallenge", "Challenge"},
    {"QuickBonusesChallenge", "Challenge"},
    {"QuickBonusesInaRowChallenge", "Challenge"},
    {"ScoreChallenge", "Challenge"},
    {"TipOnlyScoresChallenge", "Challenge"},
    {"TripleCombosChallenge", "Challenge"},
    {"BlockedTraySlotsChallenge", "Challenge"},
    {"BrokenTrayChallenge", "Challenge"},
    {"LimitedTrayChallenge", "Challenge"},
    {"MysteryTrayChallenge", "Challenge"},
    {"ProductsFallFromTrayChallenge", "Challenge"},
    {"ServeFullTraysChallenge", "Challenge"},
    {"NrOfCategoryOnTrayChallenge", "Challenge"},
    {"SpriteExt", "BorderSprite"},
    {"Object", "SpriteExt"},
    {"MetagameMenu", "Object"},
    {"MetagameBuyDialog", "MazDialog"},
    {"Character", "Object"},
    {"Station", "Object"},
    {"QueueStation", "Station"},
    {"TableQueue", "QueueStation"},
    {"WaitSpot", "QueueStation"},
    {"OrderingQueue", "QueueStation"},
    {"Counter", "QueueStation"},
    {"MazCharacter", "Character"},
    {"Hero", "MazCharacter"},
    {"Customer", "MazCharacter"},
    {"StationaryCharacter", "MazCharacter"},
    {"FollowCharacter", "StationaryCharacter"},
    {"Judge", "MazCharacter"},
    {"ZQ", "MazCharacter"},
    {"CustomerGroup", "GameNode"},
    {"BedCustomerGroup", "CustomerGroup"},
    {"GestureCustomerGroup", "CustomerGroup"},
    {"UntidyCustomerGroup", "CustomerGroup"},
    {"DropperObject", "MazCharacter"},
    {"AnimatedObject", "Object"},
    {"OnRailsObject", "MazCharacter"},
    {"OnRailsWaypoint", "Object"},
    {"OnRailsTransition", "Object"},
    {"OnRailsObjectSelector", "Object"},
    {"InteractableObject", "Object"},
    {"Grid", "Sprite"},
    {"Level", "Sprite"},
    {"MazLevel", "Level"},
    {"Area", "Sprite"},
    {"Room", "Area"},
    {"MazScene", "Scene"},
    {"SplashScene", "MazScene"},
    {"LoadingScene", "MazScene"},
    {"MazDialog", "Dialog"},
    {"YesNoDialog", "MazDialog"},
    {"HintDialog", "MazDialog"},
    {"Hints", "GameNode"},
    {"LevelDoneDialog", "MazDialog"},
    {"LevelStartDialog", "MazDialog"},
    {"DailyDialog", "MazDialog"},
    {"SwipeSpriteLight", "Sprite"},
    {"SwipeSprite", "Sprite"},
    {"TypeLabel", "Label"},
    {"DaySprite", "Switch"},
    {"SurpriseBoxSprite", "Button"},
    {"MapScene", "MazScene"},
    {"TrophyScene", "MazScene"},
    {"ShopScene", "MazScene"},
    {"MetagameScene", "MazScene"},
    {"VTMetagameScene", "MazScene"},
    {"MinigameDialog", "MazDialog"},
    {"Minigame", "MazDialog"},
    {"Bandaid", "Minigame"},
    {"Laser", "Minigame"},
    {"Removal", "Minigame"},
    {"SerumMatch", "Minigame"},
    {"SoreSpot", "Minigame"},
    {"XRay", "Minigame"},
    {"Yoga", "Minigame"},
    {"BloodPressure", "Minigame"},
    {"Lung", "Minigame"},
    {"GermMatch", "Minigame"},
    {"Ultrasound", "Minigame"},
    {"Vitamin", "Minigame"},
    {"AbilitiesDialog", "MazDialog"},
    {"ShiftClosedDialog", "MazDialog"},
    {"EpisodeDialog", "MazDialog"},
    {"ShopItemDialog", "MazDialog"},
    {"ProductChooser", "MazDialog"},
    {"ProductUnlockedDialog", "MazDialog"},
    {"ScreenshotPreviewDialog", "MazDialog"},
    {"SurpriseBoxDialog", "Dialog"},
    {"NoDiamondsDialog", "MazDialog"},
    {"CrossPromotionDialog", "MazDialog"},
    {"Moment", "Object"},
    {"OptionChooseDialog", "SpriteExt"},
    {"EndGameDialog", "MazDialog"},
    {"CreditsDialog", "MazDialog"},
    {"LoadingDialog", "MazDialog"},
    {"LanguageDialog", "MazDialog"},
    {"MapOverlay", "MazDialog"},
    {"MenuDialog", "MazDialog"},
    {"PlayerSelectDialog", "MazDialog"},
    {"NameInputDialog", "MazDialog"},
    {"SettingsDialog", "MazDialog"},
    {"HowToPlayDialog", "MazDialog"},
    {"CastDialog", "MazDialog"},
    {"CinematicManager", "Object"},
    {"CinematicWindow", "MazDialog"},
    {"CinematicObject", "Object"},
    {"Task", "Modifier"},
    {"LuaTask", "Task"},
    {"PlayAnimationTask", "Task"},
    {"WorkTask", "Task"},
    {"QueueTask", "WorkTask"},
    {"ExitTask", "WorkTask"},
    {"EntertainTask", "WorkTask"},
    {"ExitAllCharactersTask", "Task"},
    {"WalkToTask", "Task"},
    {"CallTask", "Task"},
    {"ComplexTask", "Task"},
    {"ParentingTask", "Task"},
    {"DirectionTask", "Task"},
    {"FlyToTask", "Task"},
    {"NavigateToTask", "Task"},
    {"ZoomTask", "Task"},
    {"SetZoomTask", "ZoomTask"},
    {"RemoveZoomTask", "ZoomTask"},
    {"PlayCinematicTask", "Task"},
    {"RecordingFXTask", "Task"},
    {"Queue", "LuaObject"},
    {"QueuePosition", "LuaObject"},
    {"Timer", "LuaObject"},
    {"Animation", "LuaObject"},
    {"TaskSystem", "GameNode"},
    {"TasksAnimation", "ModifierGroup"},
    {"Event", "LuaObject"},
    {"GameScene", "MazScene"},
    {"TriggerSystem", "SpriteExt"},
    {"Order", "LuaObject"},
    {"Step", "LuaObject"},
    {"Tray", "Object"},
    {"OrderBalloon", "SpriteExt"},
    {"BalloonDialog", "SpriteExt"},
    {"Table", "Object"},
    {"SpecialStationTable", "Table"},
    {"SpecialStationWait", "SpecialStationTable"},
    {"Chair", "Station"},
    {"Bed", "Table"},
    {"BedQueue", "TableQueue"},
    {"CrimeSceneMarker", "SpecialStationTable"},
    {"CrimeSceneMarkerQueue", "TableQueue"},
    {"CrimeSceneMarkerCustomerGroup", "CustomerGroup"},
    {"CarerCustomerGroup", "CustomerGroup"},
    {"IngredientButton", "Object"},
    {"MoodModifier", "Object"},
    {"ThresholdSprite", "Sprite"},
    {"EventObject", "Object"},
    {"FetchObject", "Object"},
    {"UpgradeMenu", "Object"},
    {"UpgradeBuyDialog", "MazDialog"},
    {"FishingBoat", "Table"},
    {"ParallaxObject", "Object"},
    {"ParallaxLayer", "Sprite"},
    {"SenzorDoor", "Object"},
};

// Two episodes. Episode 1: a shift with a story part before its play part,
// a plain shift, a challenge shift and another plain shift; episode 2: two
// plain shifts. With them, the game's eighteen trophies.
inline const char* const kEpisodesScript = R"(
totalTrophyCount = 18
episodeLevels = {
    { room = "ward", shifts = {
        { { "e1s1_story.lua", story = true }, { "e1s1.lua" } },
        { { "e1s2.lua" } },
        { { "e1_challenge_1.lua" } },
        { { "e1s4.lua" } },
    } },
    { room = "lab", shifts = {
        { { "e2s1.lua" } },
        { { "e2s2.lua" } },
    } },
}
)";

// The command script of the game's start-up without a window.
inline const char* const kHeadlessScript = R"(
    { name = "Application", gameId = "MazTest" },
    { name = "GameTree" }, { name = "AnimTree" },
    { name = "TaskManager" },
    { name = "SettingsManager" },
    { name = "Lua", files = { { file = "script/Episodes.lua" }, { file = "script/Scenes.lua" } } },
    { name = "ResourceManager", gameResources = "script/Resources.lua" },
    { name = "SceneManager" },
    { name = "PlayerManager" },
)";

// The constructor writes the whole set of files, so the folder is ready once the object exists. A
// test changes a file by calling Write again with the same path, and has to do so before the game
// starts if start-up reads that file.
class GameContentFolder : public KX::Test::ContentFolderBase {
public:
    GameContentFolder() : ContentFolderBase("maz_game") {
        // Records which game classes scripts can see when the engine's sprite
        // script runs.
        Write("engine/sprites.lua",
              "spritesSawMazPlayer = getClass('MazPlayer') ~= nil\n"
              "spritesSawEpisodesConfig = getClass('EpisodesConfig') ~= nil\n");
        // Leaves a global behind from which a test can tell that this script ran.
        Write("engine/modifiers.lua", "modifiersRan = true\n");
        // The same list that ProfileWorld reads, so a started game and a profile test agree on
        // episodes, shifts and trophies.
        Write("script/Episodes.lua", kEpisodesScript);
        // Adds to a scenes table that is already there and does not drop what another script put
        // into it. Both entries use the plain Scene class; a test that needs the game's own scene
        // classes writes its own file over this one.
        Write("script/Scenes.lua",
              "scenes = scenes or {}\n"
              "scenes.splash = { class = 'Scene', name = 'splash' }\n"
              "scenes.map = { class = 'Scene', name = 'map' }\n");
        // The ResourceManager command names this file, so it is present although it lists nothing
        // to load.
        Write("script/Resources.lua", "resourceList = {}\n");
        // The commands name the Lua files and the resource file written above, so a path changed
        // here has to change in kHeadlessScript too.
        WriteScript(kHeadlessScript);
        // Comes after the writes, so that the folder is complete when it is entered.
        EnterContent();
    }

    // The save folder of the game "MazTest" without branding settings.
    std::string SaveFolder() const { return SaveHome() + "/Quillfern/Games/MazTest"; }
    // With a save home of /tmp/x the file lies below /tmp/x, in the folder that ends in MazTest.
    // That last part is the gameId of kHeadlessScript, put together here as plain text: a test
    // that starts with another id or with branding settings has to build its own path.
    std::string ProfilesPath() const { return SaveFolder() + "/players.dtt"; }
};

// A game started as the program starts it, up to the end of its start-up:
// the process's application, deleted (with its tear-down) at the end.
class StartedGame {
public:
    // Takes the script by a relative path, so a GameContentFolder has to be set up before this
    // object is made.
    StartedGame() : app(std::make_unique<MazApp>(KX::utf8string("script/Application.lua"))) {
        // Set before Init, so that whatever start-up creates can already reach the process's
        // application.
        SetApp(app.get());
        // The result is kept and not asserted, because a fatal gtest assertion cannot be used in a
        // constructor. A test that depends on a complete start-up checks started first.
        started = app->Init();
    }
    ~StartedGame() {
        // The application is deleted while it is still the process's, so its tear-down can reach
        // it through the process-wide pointer. With the two lines swapped, code that runs during
        // the tear-down would find no application.
        app.reset();
        // Keeps the process-wide pointer from outliving the object it points to, for the tests
        // that follow in the same process.
        SetApp(nullptr);
    }
    // The owner of the game; SetApp got only the bare pointer. Resetting this from a test would
    // leave the process-wide pointer on a deleted application until the destructor clears it.
    std::unique_ptr<MazApp> app;
    // Stays false when Init reports failure; the application is there in either case.
    bool started = false;
};

// A constructed, never-run application that is the process's: its Lua state
// knows the episode list of kEpisodesScript, its configuration is read from
// it, and it has a task manager.
class ProfileWorld {
public:
    // The script path is only handed over. Init is not called, so no start-up command runs, and
    // the steps below supply the parts that are needed.
    ProfileWorld() : m_Application(std::make_unique<KX::Application>(KX::utf8string("script/Application.lua"))) {
        // Comes before the scripts and the configuration, so that code which looks for the
        // process's application finds this one from the start.
        SetApp(m_Application.get());
        // The engine's real core script from the source tree, not a test copy. It runs ahead of
        // the episode list, so its definitions are there for everything that follows. The file is
        // found only if KX_SOURCE_DIR, or else the working directory, is the root of the sources.
        State()->DoString(KX::utf8string(ReadWholeFile(Source("content/engine/core.lua"))));
        ReadEpisodes(kEpisodesScript);
        // Made from an empty description, as there is no command script to take one from. Profiles
        // put their managers into this task manager when they become the current one.
        m_Application->CreateTaskManager(KX::LuaVar());
    }
    // Only clears the pointer. The application goes afterwards, when the member is destroyed, so
    // unlike in StartedGame its tear-down runs with no process-wide application set.
    ~ProfileWorld() { SetApp(nullptr); }

    // Runs the script, then makes a configuration read from the episode list
    // it leaves the application's.
    void ReadEpisodes(const std::string& script) {
        // The script works by assigning globals. A second call overwrites the ones its script
        // assigns and leaves the others as they were, so a list without totalTrophyCount keeps the
        // count of the list before it.
        State()->DoString(KX::utf8string(script));
        // A new object for each call, so nothing read from an earlier list can linger in it.
        auto config = std::make_shared<EpisodesConfig>();
        // The globals table itself serves as the description, because the episode script leaves
        // its fields at the top level and returns no table.
        config->Setup(State()->GetGlobals());
        // Handed over only after Setup, so the application does not hold a half-read
        // configuration.
        m_Application->SetEpisodesConfig(config);
    }

    KX::Application& App() { return *m_Application; }
    // Borrowed from the application: usable while this world lives, and not to be deleted by the
    // caller.
    KX::LuaState* State() { return m_Application->GetLuaState().get(); }
    // The cast goes from the type the application holds to the game's own, and gives null if
    // another kind of configuration is set. The pointer is borrowed, so ask again after
    // ReadEpisodes, which puts a new object in its place.
    EpisodesConfig* Config() { return dynamic_cast<EpisodesConfig*>(m_Application->GetEpisodesConfig().get()); }
    // Borrowed as well; it is the manager made at the end of the constructor.
    KX::TaskManagerTimed* Tasks() { return m_Application->GetTaskManager().get(); }

    // Turns a path within the source tree into one that can be opened. With KX_SOURCE_DIR set to
    // /src, content/engine/core.lua becomes /src/content/engine/core.lua; without the variable it
    // becomes ./content/engine/core.lua, which fits only a run from the source root. Being static,
    // it also serves tests that have no world.
    static std::string Source(const std::string& relative) {
        const char* source = std::getenv("KX_SOURCE_DIR");
        return std::string(source ? source : ".") + "/" + relative;
    }

private:
    // Everything the accessors return belongs to this application or is the application, so none
    // of it may be kept beyond the world.
    std::unique_ptr<KX::Application> m_Application;
};

}  // namespace GameTest
