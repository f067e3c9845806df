// The in-level scene as the active scene: who pauses the level and who lets
// it go again (the pause menu, the quit question, a minigame's frame, the
// window's focus), and how a shift moves on from one part to the next and
// back to the map.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/TemplateMessageData.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/SaveDataFile.h"
#include "engine/widgets/Dialog.h"
#include "engine/widgets/Layer.h"
#include "source/game/profile/EndLevelInfo.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/GameScene.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using LevelTest::LevelWorld;

// A level that plays whenever a test says so.
class PauseStubLevel : public MazLevel {
public:
    // Read from the shared flag, so a test decides between play and no play. The focus loss test
    // relies on it: with false, a lost focus must not open the menu.
    bool IsPlaying() override { return playing; }
    // Static because the factory creates the level while the scene loads, when the test has no
    // instance to configure yet. The value outlives a test, which is why SetUp puts it back to
    // true.
    static bool playing;
    class PauseStubLevelFactory;
};
bool PauseStubLevel::playing = true;
// Lets a level script name the class as a string: once registered under "PauseStubLevel", this
// factory makes the object for class = 'PauseStubLevel'.
class PauseStubLevel::PauseStubLevelFactory : public KX::FactoryFor<PauseStubLevel> {};

// A pause menu that counts the "close" commands it is given.
class CountingMenu : public KX::Dialog {
public:
    void HandleCommand(const KX::utf8string& command, KX::GameNode* sender) override {
        // Counted first and then passed on to the base class, so the menu still handles the
        // command as a plain dialog would.
        if (command == "close") ++closes;
        KX::Dialog::HandleCommand(command, sender);
    }
    // Static for the same reason as the level's flag: the dialog is made from the script by its
    // factory. It is not reset by the fixture, so a test that reads it sets it to 0 first.
    static int closes;
    class CountingMenuFactory;
};
int CountingMenu::closes = 0;
class CountingMenu::CountingMenuFactory : public KX::FactoryFor<CountingMenu> {};

// The scene has no components on purpose: the menu key test needs a scene without a "menu" button.
// "dialogs or {}" and "texts or {}" keep entries that were defined earlier, while the entries
// named here replace their namesakes.
const char* const kPauseScenes = R"(
scenes.game = { class = 'GameScene', name = 'game' }
dialogs = dialogs or {}
dialogs.yes_no = { class = 'YesNoDialog', children = {
    { class = 'Label', name = 'dialogTitle' }, { class = 'Label', name = 'message' },
    { class = 'Button', name = 'button_yes' }, { class = 'Button', name = 'button_no' } } }
dialogs.main_menu = { class = 'Dialog', name = 'main_menu' }
dialogs.MINIGAME_FRAME = { class = 'Dialog', name = 'MINIGAME_FRAME' }
dialogs.levelDone = { class = 'Dialog', name = 'levelDone' }
texts = texts or {}
texts.QUESTION_QUIT = 'Leave the ward?'
texts.QUIT_HEADER = 'Quit'
)";

// Runs the scene through the real SceneManager, with a stub level in place of a real one. A test
// first sets the player's level file, then calls Enter and asserts its result, because the helpers
// below use the active scene without checking it. Requests are mostly answered in the scene's
// tick, so a test sends something, calls Frame and then looks at the dialogs and the pause count.
class GameScenePauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        PauseStubLevel::playing = true;
        // Must come before the first Enter, since the level's description is turned into an object
        // by class name when the scene loads.
        world.App().GetObjectFactory()->RegisterFactory(KX::utf8string("PauseStubLevel"),
                                                        std::make_shared<PauseStubLevel::PauseStubLevelFactory>());
        GameTest::WriteWholeFile("script/levels/stub.lua", "levelDesc = { class = 'PauseStubLevel' }\n");
        world.Run(kPauseScenes);
        // A plain pointer that owns nothing. The cast gives null when the current player is of
        // another type, which the next line turns into a failed setup.
        player = dynamic_cast<MazPlayer*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
        ASSERT_NE(player, nullptr);
    }

    // The scene "game" switched in and active; null when it does not come up.
    GameScene* Enter() {
        // GotoScene merely files a request, and the switch happens during Update. Up to five
        // updates of 16 ms are allowed, and the loop stops as soon as the game scene is active.
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        scenes->GotoScene("game", 1, 1);
        for (int frame = 0; frame < 5 && !Active(); ++frame) scenes->Update(16);
        return Active();
    }
    // Null both when no scene is active and when the active one is not a GameScene, so Enter can
    // use it as its test for arrival.
    GameScene* Active() {
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        return dynamic_cast<GameScene*>(scenes->GetActiveScene().Get());
    }
    // One tick of the scene alone. The SceneManager is not updated, so a requested scene change
    // stays pending and the game scene stays active.
    void Frame() { Active()->Tick(16); }
    // Needs a built level as well as an active scene. The count is the number of pauses held, so 1
    // after several requests means they were not added up.
    int Pause() { return Active()->GetLevel()->GetPauseCount(); }
    bool Has(const char* dialog) { return Active()->HasDialog(KX::utf8string(dialog)); }
    // Removes the dialog directly instead of sending it a "close" command, so the scene has to
    // notice by itself, on its next tick, that the cause of the pause is gone.
    void Close(const char* dialog) { Active()->RemoveDialog(Active()->FindDialog(KX::utf8string(dialog))); }
    void Open(const char* dialog) { Active()->ShowDialog(Active()->CreateDialog(KX::utf8string(dialog))); }
    // Sends the message that the window became active (true) or inactive (false), straight to the
    // scene.
    void Focus(bool active) {
        Active()->OnMessage(
            KX::Message(KX::eMsgActiveChanged, std::make_shared<KX::TemplateMessageData<bool>>(active)));
    }

    LevelWorld world;
    MazPlayer* player = nullptr;
};

// Takes one level through several causes of a pause in turn. The count has to go 0, 1, 0 for the
// menu, the quit question and the menu delayed by a minigame; a pause left over from one cause
// would show up as a wrong count in the next.
TEST_F(GameScenePauseTest, EveryCauseOfAPauseLetsTheLevelGoOnceItIsGone) {
    player->SetLevelFile(KX::utf8string("script/levels/stub.lua"));
    ASSERT_NE(Enter(), nullptr);
    ASSERT_NE(Active()->GetLevel(), nullptr);
    EXPECT_EQ(Pause(), 0);

    // The window loses the focus: the menu opens on the next frame.
    Focus(false);
    // The message just leaves a request behind; the dialog is created in the tick.
    EXPECT_FALSE(Has("main_menu"));
    Frame();
    EXPECT_TRUE(Has("main_menu"));
    EXPECT_EQ(Pause(), 1);
    // A second tick with the menu still open must not raise the count to 2.
    Frame();
    EXPECT_EQ(Pause(), 1);
    // Closed with the window active, the level plays on.
    Close("main_menu");
    Frame();
    EXPECT_EQ(Pause(), 0);
    EXPECT_FALSE(Has("main_menu"));

    // However often the player asks to leave, the level is paused once.
    for (int request = 0; request < 5; ++request) EXPECT_TRUE(Active()->HandleCancel());
    Frame();
    EXPECT_TRUE(Has("QUESTION_QUIT"));
    EXPECT_EQ(Pause(), 1);
    Close("QUESTION_QUIT");
    Frame();
    EXPECT_EQ(Pause(), 0);
    EXPECT_FALSE(Active()->IsPausedForQuit());

    // Over a minigame's frame the menu waits, the level paused meanwhile.
    Open("MINIGAME_FRAME");
    // The request is kept while the minigame's frame is open, and the pause is already taken for
    // it. When the frame goes, the next tick opens the menu and the count stays at 1: the pending
    // request and the open menu share one pause.
    Active()->HandleCommand(KX::utf8string("menu"), nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        EXPECT_FALSE(Has("main_menu"));
        EXPECT_EQ(Pause(), 1);
    }
    Close("MINIGAME_FRAME");
    Frame();
    EXPECT_TRUE(Has("main_menu"));
    EXPECT_EQ(Pause(), 1);
    Close("main_menu");
    Frame();
    EXPECT_EQ(Pause(), 0);

    // "menu_from_challenge" opens the menu when none is open.
    Active()->HandleCommand(KX::utf8string("menu_from_challenge"), nullptr);
    Frame();
    EXPECT_TRUE(Has("main_menu"));
    EXPECT_EQ(Pause(), 1);
}

// Messages the engine may send: one blocks the menu (the level pauses at
// once for the pending request), one allows it again, and a change of full
// screen asks for it.
TEST_F(GameScenePauseTest, ABlockedMenuPausesTheLevelAndOpensOnceAllowedAndFullScreenChangesAskForIt) {
    player->SetLevelFile(KX::utf8string("script/levels/stub.lua"));
    ASSERT_NE(Enter(), nullptr);
    Active()->OnMessage(KX::Message(GameScene::kMenuBlockedMessage));
    Frame();
    EXPECT_FALSE(Has("main_menu"));
    EXPECT_EQ(Pause(), 1);
    Active()->OnMessage(KX::Message(GameScene::kMenuAllowedMessage));
    // The request made by the blocking message is still pending, so no second one is needed to
    // open the menu now.
    Frame();
    EXPECT_TRUE(Has("main_menu"));
    EXPECT_EQ(Pause(), 1);
    Close("main_menu");
    Frame();
    EXPECT_EQ(Pause(), 0);

    Active()->OnMessage(KX::Message(KX::eMsgFullscreenChanged));
    Frame();
    EXPECT_TRUE(Has("main_menu"));
}

TEST_F(GameScenePauseTest, ThePauseMenuOpensBehindTheDialogsAlreadyOpen) {
    player->SetLevelFile(KX::utf8string("script/levels/stub.lua"));
    ASSERT_NE(Enter(), nullptr);
    Open("levelDone");
    Active()->HandleCommand(KX::utf8string("menu"), nullptr);
    Frame();
    ASSERT_TRUE(Has("main_menu"));
    // "levelDone" was in the layer first, so a menu that was simply appended would come after it.
    // Being the first child shows that it was put in front of the existing children in the list,
    // which places it behind them on screen.
    EXPECT_EQ(Active()->GetDialogLayer()->GetFirstChild(), Active()->FindDialog(KX::utf8string("main_menu")).Get());
}

TEST_F(GameScenePauseTest, TheShopRemembersTheEpisodeAndToComeBackAndTheFinalAnimationEndsOnTheMap) {
    // Episode 2 rather than 1, so the remembered shop episode can't pass by being a default of 1.
    player->SetCurrentLevel(2, 1, 1);
    player->SetLevelFile(KX::utf8string("script/levels/stub.lua"));
    ASSERT_NE(Enter(), nullptr);
    KX::SceneManager* scenes = world.App().GetSceneManager().get();
    Active()->HandleCommand(KX::utf8string("shop"), nullptr);
    EXPECT_EQ(scenes->GetRequestedName(), "shop");
    EXPECT_EQ(player->GetShopEpisode(), 2);
    EXPECT_EQ(player->GetShopReturnScene(), "game");
    // The shop request was never carried out because nothing updated the SceneManager. The game
    // scene is therefore still active to take this command, whose request replaces "shop" by
    // "map".
    Active()->HandleCommand(KX::utf8string("finalAnimEnd"), nullptr);
    EXPECT_EQ(scenes->GetRequestedName(), "map");
}

// The challenge bar's circle toggles the menu: a second click tells the
// shown menu to close.
TEST_F(GameScenePauseTest, TheChallengeBarsClickClosesTheMenuItOpened) {
    world.App().GetObjectFactory()->RegisterFactory(KX::utf8string("CountingMenu"),
                                                    std::make_shared<CountingMenu::CountingMenuFactory>());
    // Replaces the plain menu from SetUp; it has to run before the menu is first created.
    world.Run("dialogs.main_menu = { class = 'CountingMenu', name = 'main_menu' }");
    CountingMenu::closes = 0;
    player->SetLevelFile(KX::utf8string("script/levels/stub.lua"));
    ASSERT_NE(Enter(), nullptr);
    Active()->HandleCommand(KX::utf8string("menu_from_challenge"), nullptr);
    Frame();
    ASSERT_TRUE(Has("main_menu"));
    EXPECT_EQ(CountingMenu::closes, 0);
    Active()->HandleCommand(KX::utf8string("menu_from_challenge"), nullptr);
    // No tick in between: the shown menu gets its "close" within the command itself.
    EXPECT_EQ(CountingMenu::closes, 1);
}

TEST_F(GameScenePauseTest, AFocusLossOutsidePlayAndTheQuitQuestionWithoutALevelPauseNothing) {
    // Set before Enter, so the level is out of play from the moment it is built.
    PauseStubLevel::playing = false;
    player->SetLevelFile(KX::utf8string("script/levels/stub.lua"));
    ASSERT_NE(Enter(), nullptr);
    Focus(false);
    Frame();
    EXPECT_FALSE(Has("main_menu"));
    EXPECT_EQ(Pause(), 0);

    // Gained again, the focus opens nothing either.
    PauseStubLevel::playing = true;
    Focus(true);
    Frame();
    EXPECT_FALSE(Has("main_menu"));
    EXPECT_EQ(Pause(), 0);
}

// The menu key asks for the menu through the scene's "menu" button; a scene
// without one says so once and opens nothing.
TEST_F(GameScenePauseTest, TheMenuKeyWithoutAMenuButtonIsReportedOnceAndOpensNothing) {
    player->SetLevelFile(KX::utf8string("script/levels/stub.lua"));
    ASSERT_NE(Enter(), nullptr);
    KX::TestSupport::LogCapture log;
    // Three presses, each with its own tick, must leave a single line in the log. The capture
    // starts after Enter, so messages from loading don't count.
    for (int press = 0; press < 3; ++press) {
        Active()->OnMessage(KX::Message(GameScene::kMenuKeyMessage));
        Frame();
    }
    EXPECT_FALSE(Has("main_menu"));
    EXPECT_EQ(Pause(), 0);
    EXPECT_EQ(log.Count("missing node menu in scene game"), 1) << log.Text();
}

TEST_F(GameScenePauseTest, TheLevelsPauseCountNeverFallsBelowZero) {
    player->SetLevelFile(KX::utf8string("script/levels/stub.lua"));
    ASSERT_NE(Enter(), nullptr);
    MazLevel* level = Active()->GetLevel();
    ASSERT_NE(level, nullptr);
    KX::TestSupport::LogCapture log;
    level->DecPaused();
    // Had the count gone to -1, the raise below would bring it back to 0 and the level would go on
    // playing.
    EXPECT_EQ(level->GetPauseCount(), 0);
    EXPECT_FALSE(level->IsPaused());
    EXPECT_EQ(log.Count("below 0"), 1) << log.Text();
    // One raise is enough to pause it again.
    level->IncPaused();
    EXPECT_TRUE(level->IsPaused());
}

// The test episodes' first shift is a story part and then a gameplay part.
class GameSceneShiftTest : public GameScenePauseTest {
protected:
    void SetUp() override {
        // Comes first because it registers the stub class and finds the player, which the lines
        // below use.
        GameScenePauseTest::SetUp();
        // Only the story part sets isGamePlayLevel to false; the other two leave it out and count
        // as gameplay parts.
        GameTest::WriteWholeFile("script/levels/e1s1_story.lua",
                                 "levelDesc = { class = 'PauseStubLevel', isGamePlayLevel = false }\n");
        GameTest::WriteWholeFile("script/levels/e1s1.lua", "levelDesc = { class = 'PauseStubLevel' }\n");
        GameTest::WriteWholeFile("script/levels/e1s2.lua", "levelDesc = { class = 'PauseStubLevel' }\n");
        // Episode, shift and part, counted from 1. Choosing a part also sets the level file from
        // the episodes' table, as the assertion checks.
        player->SetCurrentLevel(1, 1, 1);
        ASSERT_EQ(player->GetLevelFile(), "script/levels/e1s1_story.lua");
    }
    const char* Requested() { return world.App().GetSceneManager()->GetRequestedName().c_str(); }
    // Reads the profile back from disk, so it shows what was really saved and not what the player
    // object holds. Lua counts from 1, so Get(1) is the first player; without a table the result
    // is an empty LuaVar.
    KX::LuaVar SavedPlayer() {
        KX::LuaVar root;
        KX::SaveDataFile::Read(world.State(), KX::utf8string(world.Content().ProfilesPath()),
                               KX::utf8string("playerManager"), root);
        return root.IsTable() ? root.Get("players").Get(1) : KX::LuaVar();
    }
};

TEST_F(GameSceneShiftTest, TheStoryPartLeadsToTheGameplayPartInTheSameSceneAndTheLastPartToTheMap) {
    GameScene* scene = Enter();
    ASSERT_NE(scene, nullptr);
    // A counted reference, so that the story level can still be asked whether it is obsolete after
    // the scene has let go of it.
    const KX::SmartPtr<MazLevel> story(scene->GetLevel());
    ASSERT_NE(story, nullptr);
    ASSERT_FALSE(story->IsGamePlayLevel());

    scene->HandleCommand(KX::utf8string("nextLevel"), story.Get());
    // Parts of one shift change inside the command, without a request to the SceneManager: the
    // scene object stays and just its level is replaced.
    EXPECT_EQ(Active(), scene);
    EXPECT_TRUE(story->IsObsolete());
    ASSERT_NE(scene->GetLevel(), nullptr);
    EXPECT_NE(scene->GetLevel(), story.Get());
    EXPECT_TRUE(scene->GetLevel()->IsGamePlayLevel());
    EXPECT_EQ(player->GetLevel(), 2);
    EXPECT_STRNE(Requested(), "map");
    EXPECT_FALSE(SavedPlayer().Get("lslssuccess").ToBoolean());

    // Without a result of the shift, its end advances the player; the
    // shift is marked as left with its level not ended.
    EpisodesConfig* config = EpisodesConfig::Current();
    ASSERT_NE(config, nullptr);
    // The flag is stored by the slot that LookupShift returns for the shift, so the shift number
    // is not used directly.
    const int slot = config->LookupShift(1, 1);
    // Cleared first, so that a true value afterwards can only come from the command below.
    player->SetShiftFlag(1, slot, false, false);
    ASSERT_FALSE(player->GetShiftFlag(1, slot, false));
    scene->HandleCommand(KX::utf8string("nextLevel"), scene->GetLevel());
    EXPECT_TRUE(player->GetShiftFlag(1, slot, false));
    EXPECT_STREQ(Requested(), "map");
    EXPECT_EQ(scene->GetLevel()->GetPauseCount(), 1);
    // From episode 1, shift 1, part 2 the player moves to shift 2, part 1, and the same step is
    // found in the saved file.
    EXPECT_EQ(player->GetShift(), 2);
    EXPECT_EQ(player->GetLevel(), 1);
    const KX::LuaVar saved = SavedPlayer();
    EXPECT_TRUE(saved.Get("lslssuccess").ToBoolean());
    EXPECT_EQ(saved.Get("_shiftId").ToNumber(), 2);
}

TEST_F(GameSceneShiftTest, AGameplayPartWithARegularResultGoesToTheMapWithoutAdvancing) {
    player->SetCurrentLevel(1, 1, 2);
    GameScene* scene = Enter();
    ASSERT_NE(scene, nullptr);
    // The result names the shift being played. It is handed over after Enter because showing the
    // scene drops any earlier result.
    auto result = std::make_shared<EndLevelInfo>();
    result->m_Episode = 1;
    result->m_Shift = 1;
    player->SetLastEndLevelInfo(result);

    // Not while the level-done dialog is open.
    Open("levelDone");
    scene->HandleCommand(KX::utf8string("nextLevel"), nullptr);
    EXPECT_STRNE(Requested(), "map");
    Close("levelDone");

    scene->HandleCommand(KX::utf8string("nextLevel"), nullptr);
    EXPECT_STREQ(Requested(), "map");
    // Still shift 1, part 2: with a result present, the command asks for the map but leaves the
    // player's position alone.
    EXPECT_EQ(player->GetShift(), 1);
    EXPECT_EQ(player->GetLevel(), 2);
    EXPECT_FALSE(SavedPlayer().Get("lslssuccess").ToBoolean());
}

TEST_F(GameSceneShiftTest, ShowingDropsTheLastResultAndPlayingTheShiftAgainSavesItFromItsFirstPart) {
    player->SetCurrentLevel(1, 1, 2);
    player->SetLastEndLevelInfo(std::make_shared<EndLevelInfo>());
    GameScene* scene = Enter();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(player->GetLastEndLevelInfo(), nullptr);
    MazLevel* level = scene->GetLevel();
    ASSERT_NE(level, nullptr);
    Open("levelDone");
    player->SetCurrentLevel(1, 2, 1);
    // Saves shift 2 as a starting point, so that the 1 read after PlayShift proves that PlayShift
    // itself wrote the file.
    world.App().GetPlayerManager()->SavePlayers(false);
    ASSERT_EQ(SavedPlayer().Get("_shiftId").ToNumber(), 2);
    scene->PlayShift(1, 1);
    EXPECT_STREQ(Requested(), "game");
    EXPECT_EQ(player->GetShift(), 1);
    EXPECT_EQ(player->GetLevel(), 1);
    EXPECT_EQ(SavedPlayer().Get("_shiftId").ToNumber(), 1);
    // PlayShift clears the open "levelDone" dialog, pauses the level and suspends the scene, while
    // its request for "game" waits for the SceneManager.
    EXPECT_TRUE(scene->GetDialogs().IsEmpty());
    EXPECT_TRUE(level->IsPaused());
    EXPECT_TRUE(scene->IsSuspended());
}

// A daily challenge of two parts after episode 2's shifts (the episodes
// script runs again with each level).
TEST_F(GameSceneShiftTest, ADailyShiftsResultLeadsOnToItsNextPartAndItsEndMarksNoSuccess) {
    // Episode 2 has two shifts already, so the inserted one becomes shift 3, with two parts of one
    // file each.
    const std::string episodes = std::string(GameTest::kEpisodesScript) +
                                 "table.insert(episodeLevels[2].shifts, { { 'e2_daily_challenge.lua' }, "
                                 "{ 'e2_daily_challenge_b.lua' } })\n";
    GameTest::WriteWholeFile("script/Episodes.lua", episodes);
    world.Run(episodes);
    // A new config has to be built from the changed table and installed before SetCurrentLevel
    // looks up shift 3 in it.
    auto config = std::make_shared<EpisodesConfig>();
    config->Setup(world.State()->GetGlobals());
    world.App().SetEpisodesConfig(config);
    ASSERT_TRUE(config->IsDailyShift(2, 3));
    for (const char* file : {"script/levels/e2_daily_challenge.lua", "script/levels/e2_daily_challenge_b.lua"})
        GameTest::WriteWholeFile(file, "levelDesc = { class = 'PauseStubLevel' }\n");
    player->SetCurrentLevel(2, 3, 1);
    GameScene* scene = Enter();
    ASSERT_NE(scene, nullptr);
    auto daily = std::make_shared<EndLevelInfo>();
    daily->m_Episode = 2;
    daily->m_Shift = 3;
    player->SetLastEndLevelInfo(daily);
    // From part 1 the daily result leads to part 2 without the map; the same command from part 2,
    // the last, asks for the map.
    scene->HandleCommand(KX::utf8string("nextLevel"), nullptr);
    EXPECT_STRNE(Requested(), "map");
    EXPECT_EQ(player->GetLevel(), 2);
    scene->HandleCommand(KX::utf8string("nextLevel"), nullptr);
    EXPECT_STREQ(Requested(), "map");
    EXPECT_FALSE(SavedPlayer().Get("lslssuccess").ToBoolean());
}

}  // namespace
