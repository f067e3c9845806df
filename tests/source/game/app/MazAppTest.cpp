/*
 * Starts the whole game without a window on a content folder built for each test, then checks what
 * starting, commanding and tearing it down leave in the profiles, the scene manager and the Lua
 * state. The folder object is declared before the game, so the game finds its scripts there and is
 * destroyed while the folder object still exists. Commands are built as string pairs and mostly
 * sent as messages, though the level choice is also called directly. What one game saves reaches
 * the next only through the profiles file in that folder.
 */
#include "source/game/app/MazApp.h"

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/StringPairMessage.h"
#include "engine/io/GameSettings.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/SaveDataFile.h"
#include "engine/script/LuaState.h"
#include "source/game/app/ClassRegistry.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/MazTrophyManager.h"
#include "tests/source/game/app/GameTestSupport.h"

namespace {

using GameTest::StartedGame;

// Numbers travel as text, as in {"episode", "2"}, so the app has to parse and limit them itself.
std::shared_ptr<KX::StringPairMessage> Command(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    auto command = std::make_shared<KX::StringPairMessage>();
    for (const auto& [key, value] : pairs) command->Set(KX::utf8string(key), KX::utf8string(value));
    return command;
}

// Wraps the pairs in a command message, so the app picks the handler from the "action" value, and
// actions it does not handle itself can reach the engine.
void Send(MazApp& app, const std::shared_ptr<KX::StringPairMessage>& command) {
    app.SendMessage(KX::Message(KX::eMsgCommand, command), nullptr);
}

// Checks the new profile twice: first as the live object, then as the record on disk, so a field
// that is set but not saved would show.
TEST(MazApp, AFirstStartMakesVelmiraOnTheFirstLevelSavesHerAndAsksForTheSplash) {
    GameTest::GameContentFolder content;
    StartedGame game;
    ASSERT_TRUE(game.started);
    MazApp& app = *game.app;

    const auto& players = app.GetPlayerManager();
    ASSERT_TRUE(players);
    ASSERT_EQ(players->GetPlayers().Count(), 1);
    MazPlayer* velmira = app.GetCurrentMazPlayer();
    ASSERT_NE(velmira, nullptr);
    EXPECT_EQ(velmira->GetName(), "Velmira");
    EXPECT_EQ(velmira->GetUnlockedEpisode(), 1);
    EXPECT_EQ(velmira->GetUnlockedShift(), 1);
    EXPECT_EQ(velmira->GetEpisode(), 1);
    EXPECT_EQ(velmira->GetShift(), 1);
    EXPECT_EQ(velmira->GetLevel(), 1);
    EXPECT_EQ(velmira->GetLevelFile(), "script/levels/e1s1_story.lua");
    EXPECT_TRUE(app.GetTaskManager()->HasTask(velmira->GetTrophyManager()));
    EXPECT_FALSE(players->GetUniqueDeviceId().IsEmpty());

    // The profiles file as the next start will read it.
    KX::LuaVar root;
    // The file is read while the game is still running, so it proves that the start itself saves
    // the new profile and does not leave that to the teardown.
    ASSERT_EQ(KX::SaveDataFile::Read(app.GetLuaState().get(), KX::utf8string(content.ProfilesPath()),
                                     KX::utf8string("playerManager"), root),
              KX::SaveDataFile::Status::Loaded);
    EXPECT_TRUE(root.Get("currentPlayer").EqualsString("Velmira"));
    const KX::LuaVar records = root.Get("players");
    ASSERT_EQ(records.GetLength(), 1);
    // Lua arrays count from 1, so this is the first and only record.
    const KX::LuaVar record = records.Get(1);
    EXPECT_TRUE(record.Get("_name").EqualsString("Velmira"));
    EXPECT_TRUE(record.Get("class").EqualsString("MazPlayer"));
    EXPECT_EQ(record.Get("_unlockedEpisode").ToNumber(), 1);
    EXPECT_EQ(record.Get("_unlockedShift").ToNumber(), 1);
    EXPECT_EQ(record.Get("_episodeId").ToNumber(), 1);
    EXPECT_EQ(record.Get("_shiftId").ToNumber(), 1);

    EXPECT_EQ(app.GetFirstSceneName(), "splash");
    ASSERT_TRUE(app.GetSceneManager());
    // At this point the scene is only asked for; it becomes the active one during a later update.
    EXPECT_EQ(app.GetSceneManager()->GetRequestedName(), "splash");
    // The switch happens on the frames that follow.
    for (int frame = 0; frame < 3 && !app.GetSceneManager()->GetActiveScene(); ++frame)
        app.GetSceneManager()->Update(16);
    // The loop gives up after three updates, so a switch that never comes fails here instead of
    // hanging the test.
    ASSERT_TRUE(app.GetSceneManager()->GetActiveScene());
    EXPECT_EQ(app.GetSceneManager()->GetActiveScene()->GetName(), "splash");

    const KX::LuaVar globals = app.GetLuaState()->GetGlobals();
    EXPECT_TRUE(globals.Get("isWindows").ToBoolean());
    EXPECT_TRUE(globals.Get("isWin32").ToBoolean());
    EXPECT_EQ(app.GetSettings()->GetMusicVolume(), 1.0);
    EXPECT_EQ(app.GetSettings()->GetSoundVolume(), 1.0);
}

TEST(MazApp, ASecondStartKeepsTheProfileWhicheverComesFirstOfTasksAndPlayers) {
    GameTest::GameContentFolder content;
    {
        // The inner scope destroys the first game before any later start reads the profiles file.
        StartedGame first;
        ASSERT_TRUE(first.started);
        Send(*first.app, Command({{"action", "add_money"}}));
        // Moves the progress off its starting value of episode 1, so a profile created anew by the
        // next start could not pass for the saved one.
        Send(*first.app, Command({{"action", "unlock_level"}, {"episode", "2"}, {"level", "1"}}));
    }
    const char* const scripts[] = {
        GameTest::kHeadlessScript,
        // The task manager after the players: the current profile's managers
        // join the frame tasks when it comes.
        R"(
        { name = "Application", gameId = "MazTest" },
        { name = "GameTree" }, { name = "AnimTree" },
        { name = "SettingsManager" },
        { name = "Lua", files = { { file = "script/Episodes.lua" }, { file = "script/Scenes.lua" } } },
        { name = "ResourceManager", gameResources = "script/Resources.lua" },
        { name = "SceneManager" },
        { name = "PlayerManager" },
        { name = "TaskManager" },
        )",
    };
    for (const char* script : scripts) {
        // No game is alive at this moment, as the one from the previous pass ended with the loop
        // body. Only the start script is replaced; the saved profile stays in the folder for both
        // passes.
        content.WriteScript(script);
        StartedGame again;
        ASSERT_TRUE(again.started);
        // Still one profile: the start found the saved one and added no second Velmira.
        ASSERT_EQ(again.app->GetPlayerManager()->GetPlayers().Count(), 1);
        MazPlayer* velmira = again.app->GetCurrentMazPlayer();
        ASSERT_NE(velmira, nullptr);
        EXPECT_EQ(velmira->GetName(), "Velmira");
        // One add_money is worth 300. The second pass expects 300 as well, so loading and saving
        // again must neither repeat the payment nor lose it.
        EXPECT_EQ(velmira->GetCurrency(KX::utf8string()), 300);
        EXPECT_EQ(velmira->GetUnlockedEpisode(), 2);
        EXPECT_TRUE(again.app->GetTaskManager()->HasTask(velmira->GetTrophyManager()));
        EXPECT_TRUE(again.app->GetTaskManager()->HasTask(velmira->GetDailyChallengesManager()));
    }
}

// A profile saved before the first profile's name was settled, or named by
// the player, comes back under its own name with its progress, and no first
// profile is added beside it.
TEST(MazApp, AProfileThePlayerHasKeepsLoadingUnderItsOwnName) {
    // The same two records are loaded twice and only the current name changes, so the choice has
    // to follow currentPlayer and not the order of the records.
    for (const char* current : {"Velmirra", "Ann"}) {
        GameTest::GameContentFolder content;
        // No game has run in this folder yet, so the save folder is made by hand before the file
        // is written into it.
        std::filesystem::create_directories(content.SaveFolder());
        // The file is Lua source that assigns one table to playerManager, the same root name under
        // which the first test reads the profiles back.
        GameTest::WriteWholeFile(content.ProfilesPath(),
                                 std::string("playerManager = { currentPlayer = '") + current +
                                     "', players = {\n"
                                     "  { class = 'MazPlayer', _name = 'Velmirra', _unlockedEpisode = 2, "
                                     "_unlockedShift = 3 },\n"
                                     "  { class = 'MazPlayer', _name = 'Ann', _unlockedEpisode = 1, "
                                     "_unlockedShift = 2 } } }\n");
        StartedGame game;
        ASSERT_TRUE(game.started);
        const auto& players = game.app->GetPlayerManager()->GetPlayers();
        ASSERT_EQ(players.Count(), 2) << current;
        EXPECT_EQ(players[0]->GetName(), "Velmirra");
        EXPECT_EQ(players[1]->GetName(), "Ann");
        MazPlayer* player = game.app->GetCurrentMazPlayer();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->GetName(), current);
        // The two records differ in their unlocked shift, 2 for Ann and 3 for Velmirra, so a right
        // name with the other player's progress would fail.
        EXPECT_EQ(player->GetUnlockedShift(), std::string(current) == "Ann" ? 2 : 3);
    }
}

TEST(MazApp, CommandsChooseTheLevelWithinTheEpisodesAndTheirShifts) {
    GameTest::GameContentFolder content;
    StartedGame game;
    ASSERT_TRUE(game.started);
    MazPlayer* player = game.app->GetCurrentMazPlayer();
    ASSERT_NE(player, nullptr);
    // Each row holds the texts put into the command and the numbers the player must have
    // afterwards.
    struct Case {
        const char* episode;
        const char* shift;
        const char* sublevel;
        int wantEpisode, wantShift, wantSublevel;
    };
    // Two episodes: four shifts, then two.
    const Case cases[] = {
        {"", "", "", 1, 1, 1},    {"0", "2", "1", 1, 2, 1},   {"-4", "2", "2", 1, 2, 2}, {"3", "1", "1", 2, 1, 1},
        {"1", "9", "1", 1, 4, 1}, {"2", "2", "25", 2, 2, 10}, {"x", "0", "-1", 1, 1, 1},
    };
    // All rows act on the same player, so each starts from the level the row before it chose. The
    // last row starts at episode 2, shift 2, sublevel 10 and must end at 1, 1, 1, which shows that
    // "x", "0" and "-1" fall to the first value and do not keep the current one. At the upper end,
    // episode 3 becomes 2, shift 9 of episode 1 becomes 4 and sublevel 25 becomes 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.episode) + "/" + c.shift + "/" + c.sublevel);
        auto command = Command({{"sublevel", c.sublevel}});
        if (*c.episode) command->Set(KX::utf8string("episode"), KX::utf8string(c.episode));
        // Mind the names: the command's "level" is the player's shift, while its "sublevel" is
        // what GetLevel returns.
        if (*c.shift) command->Set(KX::utf8string("level"), KX::utf8string(c.shift));
        game.app->SetCurrentLevel(nullptr, *command);
        EXPECT_EQ(player->GetEpisode(), c.wantEpisode);
        EXPECT_EQ(player->GetShift(), c.wantShift);
        EXPECT_EQ(player->GetLevel(), c.wantSublevel);
    }
}

TEST(MazApp, MoneyUnlocksAndTheMinigameActionOnlyActOnTheCurrentProfile) {
    GameTest::GameContentFolder content;
    StartedGame game;
    ASSERT_TRUE(game.started);
    MazApp& app = *game.app;
    MazPlayer* player = app.GetCurrentMazPlayer();
    ASSERT_NE(player, nullptr);

    // A dialog named with the money goes nowhere: the command ends with the money.
    Send(app, Command({{"action", "add_money"}, {"dialog", "yes_no"}}));
    Send(app, Command({{"action", "add_money"}}));
    // Two commands of 300 each: the one that also names a dialog pays like the plain one.
    EXPECT_EQ(player->GetCurrency(KX::utf8string()), 600);

    // The minigame action names an episode and a level just as an unlock does, yet it must change
    // neither the progress nor the money.
    Send(app, Command({{"action", "minigame"}, {"episode", "2"}, {"level", "2"}}));
    EXPECT_EQ(player->GetUnlockedEpisode(), 1);
    EXPECT_EQ(player->GetCurrency(KX::utf8string()), 600);

    Send(app, Command({{"action", "unlock_level"}, {"episode", "1"}, {"level", "3"}}));
    EXPECT_EQ(player->GetUnlockedShift(), 4);  // never rests on the challenge shift
    // Both numbers are past the end, so they come down to the last episode, 2, and to the last of
    // its two shifts.
    Send(app, Command({{"action", "unlock_level"}, {"episode", "7"}, {"level", "7"}}));
    EXPECT_EQ(player->GetUnlockedEpisode(), 2);
    EXPECT_EQ(player->GetUnlockedShift(), 2);
    // The current level is left alone by all of them.
    EXPECT_EQ(player->GetEpisode(), 1);
    EXPECT_EQ(player->GetShift(), 1);

    // Any other action is the engine's.
    EXPECT_TRUE(app.IsRunning());
    Send(app, Command({{"action", "quit"}}));
    EXPECT_FALSE(app.IsRunning());
}

TEST(MazApp, AfterStartUpEveryGameClassBuiltSoFarIsKnownToTheFactoryAndToScripts) {
    GameTest::GameContentFolder content;
    StartedGame game;
    ASSERT_TRUE(game.started);
    KX::ObjectFactory& objects = *game.app->GetObjectFactory();
    KX::LuaState* state = game.app->GetLuaState().get();
    int wired = 0;
    for (const ClassRegistration& row : kClassRegistry) {
        // Rows without a register function have no factory to look for, so they are passed over
        // and not counted.
        if (!row.registerFactory) continue;
        ++wired;
        SCOPED_TRACE(row.name);
        const KX::utf8string name(row.name);
        const bool plain = row.kind == ClassRegistrationKind::Plain;
        // A class has exactly one sort of factory: a plain one for the Plain kind, a shared one
        // for any other kind.
        EXPECT_EQ(objects.HasFactory(name), plain);
        EXPECT_EQ(objects.HasSharedFactory(name), !plain);
        const KX::LuaVar cls = state->GetClass(name);
        ASSERT_TRUE(cls.IsTable());
        EXPECT_TRUE(cls.Get("__className").EqualsString(row.name));
        const auto base = GameTest::kWiredLuaBases.find(row.name);
        // The expected Lua base comes from a table in the test support, so a newly wired class
        // fails here until it has an entry there.
        ASSERT_NE(base, GameTest::kWiredLuaBases.end());
        if (base->second.empty()) {
            // An empty entry stands for a class at the root of its Lua hierarchy.
            EXPECT_TRUE(cls.Get("__base").IsNil());
        } else {
            EXPECT_TRUE(cls.Get("__base").Get("__className").EqualsString(base->second.c_str()));
        }
    }
    // Without a lower bound the test would pass even if every row had been skipped.
    EXPECT_GE(wired, 5);
    // The engine's sprite script already saw them.
    EXPECT_TRUE(state->GetGlobals().Get("spritesSawMazPlayer").ToBoolean());
    EXPECT_TRUE(state->GetGlobals().Get("spritesSawEpisodesConfig").ToBoolean());
}

TEST(MazApp, TheEpisodesAreReadBeforeTheProfilesAndTheTearDownSavesThemWithoutAMainLoop) {
    GameTest::GameContentFolder content;
    StartedGame game;
    ASSERT_TRUE(game.started);
    EpisodesConfig* config = game.app->GetGameEpisodesConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetEpisodeCount(), 2);
    EXPECT_EQ(config->GetShiftCount(1), 4);

    // The start has already written this file. Deleting it first means that its presence after
    // Terminate can only come from the teardown's own save.
    std::filesystem::remove(content.ProfilesPath());
    game.app->Terminate();
    EXPECT_TRUE(std::filesystem::exists(content.ProfilesPath()));
}

TEST(MazApp, WithoutPlayersOrScenesTheStartCreatesNoProfileAndAsksForNoScene) {
    GameTest::GameContentFolder content;
    // This start list leaves out the player and scene managers, so the app has to come up with
    // both pointers empty.
    content.WriteScript(R"(
        { name = "Application", gameId = "MazTest" },
        { name = "GameTree" }, { name = "AnimTree" }, { name = "TaskManager" },
    )");
    StartedGame game;
    ASSERT_TRUE(game.started);
    EXPECT_FALSE(game.app->GetPlayerManager());
    EXPECT_EQ(game.app->GetCurrentMazPlayer(), nullptr);
    // The app can name its first scene even with no scene manager there to be asked for it.
    EXPECT_EQ(game.app->GetFirstSceneName(), "splash");
    // Commands that need a profile do nothing without one.
    Send(*game.app, Command({{"action", "add_money"}}));
    // The command is a temporary that lives until the call returns, so the reference passed here
    // stays valid throughout it.
    game.app->SetCurrentLevel(nullptr, *Command({{"episode", "2"}}));
    EXPECT_FALSE(std::filesystem::exists(content.ProfilesPath()));
}

}  // namespace
