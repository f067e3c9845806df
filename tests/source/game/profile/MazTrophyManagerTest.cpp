/*
 * Checks how a profile's trophies take progress, goal and awards from its Lua data, how awards
 * survive saving, and how they reach the Steam layer in its test mode. The first group builds
 * players from Lua descriptions over a small episode table and queries or updates them through the
 * trophy manager. The second starts a whole game on a content folder made for the test, saves,
 * then starts another game on the same folder. The last wraps such a game in the Steam test mode
 * and drives it frame by frame. Trophies are indexed from 0 but named from 1, so index 4 is
 * "trophy5" in the profile and "STEAM_TROPHY5" in the store.
 */
#include "source/game/profile/MazTrophyManager.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/framework/TaskManagerTimed.h"
#include "engine/io/PlayerManager.h"
#include "engine/script/LuaState.h"
#include "source/game/app/SteamAPI.h"
#include "source/game/profile/CSteamAchievements.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/game/app/GameTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// Episode 1: six regular shifts around a challenge shift (3, an event shift
// too) and a last daily shift; shift 4 is an event shift. Episode 2: a
// regular shift, a shift both challenge and daily, a regular shift.
constexpr const char* kTrophyEpisodes = R"(
challenges = { [1] = { [3] = { class = "ScoreChallenge" }, [4] = { class = "ServeChallenge" } } }
episodeLevels = {
    { shifts = { { { "e1s1.lua" } }, { { "e1s2.lua" } }, { { "e1_challenge_1.lua" } }, { { "e1s4.lua" } },
                 { { "e1s5.lua" } }, { { "e1s6.lua" } }, { { "e1s7.lua" } }, { { "e1_daily_1.lua" } } } },
    { shifts = { { { "e2s1.lua" } }, { { "e2_challenge_daily.lua" } }, { { "e2s3.lua" } } } },
}
)";

// A profile part of the way through: unlocked up to shift 5 of episode 1.
constexpr const char* kSomeProgress = R"(
return { _name = "Ada", _unlockedEpisode = 1, _unlockedShift = 5,
    _checkoutgoldheart = 5, _velmiraDistance = 1234.7,
    _trophyMinigames = { "stitches", "plaster" },
    _unlockedUpgrades = { metagame_page1 = { a = 1, b = 2, 3 }, room1 = { 1, 2 }, room6 = { k = 1 }, room7 = { 1, 2, 3 } },
    upgrades = { trophy3 = { s = "upgrade", status = { upgrade = 2 } }, trophy5 = { s = "upgrade", status = { upgrade = 3 } } },
    sh = {
        { { cplv = 4 }, { cplv = 1 }, { cplv = 3, fms = true, hce = true }, { cplv = 2, hce = true },
          { cplv = 0 }, { cplv = -1 }, { cplv = 1 }, { cplv = 3, fms = true } },
        { { cplv = 2 }, { fms = true }, { cplv = 3 } },
    } }
)";

// Every goal the profile can reach by itself reached.
constexpr const char* kEverything = R"(
local function list(n) local t = {} for i = 1, n do t[i] = i end return t end
local sh = {}
for e, count in ipairs({ 8, 3 }) do
    sh[e] = {}
    for s = 1, count do sh[e][s] = { cplv = 3, fms = true, hce = true } end
end
return { _name = "Ada", _unlockedEpisode = 2, _unlockedShift = 3, _checkoutgoldheart = 200, _velmiraDistance = 40000,
    _trophyMinigames = list(12), _unlockedUpgrades = { metagame_page1 = list(11), room1 = list(60), room2 = list(9) },
    sh = sh }
)";

// Gives each test a fresh world holding the small episode table. Players are locals of the test
// bodies, so they are destroyed before the world whose Lua state made their tables.
class MazTrophyManagerTest : public ::testing::Test {
protected:
    // The episode table has to be in place before a trophy is asked for its goal: trophy 1's goal
    // of 6, for instance, is the number of regular shifts in episode 1.
    void SetUp() override { world.ReadEpisodes(kTrophyEpisodes); }

    // The description is a Lua chunk, not just a table literal. Whatever it returns is handed to
    // Setup, which lets kEverything build its lists with loops first.
    std::unique_ptr<MazPlayer> Loaded(const char* description) {
        auto player = std::make_unique<MazPlayer>();
        player->Setup(world.State()->DoString(KX::utf8string(description)));
        return player;
    }
    // The index must be inside the list, 0 to 17 here. GetTrophy gives null for others, and the
    // result is dereferenced unchecked.
    static bool Achieved(MazPlayer& player, int index) {
        return player.GetTrophyManager()->GetTrophy(index)->IsAchieved(player);
    }

    GameTest::ProfileWorld world;
};

// The expected progress and goal for one trophy index. Two tests share the rows: one compares the
// numbers directly, the other derives from them which trophies a check should award. A change to
// kSomeProgress or kTrophyEpisodes therefore has to be worked through here too.
struct Row {
    int index, progress, goal;
};
// kSomeProgress on kTrophyEpisodes, trophy by trophy.
const Row kRows[] = {
    {0, 2, 13},  // trophies 3 and 5 are achieved (5 also seen); the wards 3 to 6 are not there to win
    {1, 4, 6},   // shifts 1, 2, 4 and 7 have a star; the challenge and the daily shift are not counted
    {2, 2, 2},   // the shift that is both challenge and daily counts for nothing
    {3, 0, 0},    {4, 0, 0},         {5, 0, 0},  {6, 0, 0},  // episodes that do not exist
    {7, 3, 11},                                              // every entry of the first metagame page, keyed or listed
    {8, 12, 24},                                             // 3 (of 4) + 1 + 2 + 0 + 0 + 1, then 2 + 3
    {9, 2, 12},   {10, 3, 8},                                // mice on every kind of shift
    {11, 1, 1},                 // three stars on the one challenge shift that is no daily shift
    {12, 0, 1},                 // shift 7 has its star but is still locked
    {13, 1, 1},                 // the challenge shift's event is not counted
    {14, 5, 200}, {15, 3, 69},  // rooms 1 to 6 only
    {16, 0, 1},   {17, 1234, 40000}, {18, 0, 0}, {-1, 0, 0},  // outside the list
};

TEST_F(MazTrophyManagerTest, EveryTrophyReadsItsProgressAndGoalFromTheProfile) {
    const std::unique_ptr<MazPlayer> player = Loaded(kSomeProgress);
    MazTrophyManager* trophies = player->GetTrophyManager();
    ASSERT_EQ(trophies->GetTrophyCount(), 18);
    // Two rows worked through: trophy 15 counts two entries in room1 and one in room6, giving 3,
    // while the three in room7 are left out. Trophy 0's goal is the 17 other trophies less the
    // four wards, giving 13, yet its progress of 2 includes the ward trophy at index 4, which the
    // profile already holds.
    for (const Row& row : kRows) {
        EXPECT_EQ(trophies->GetProgress(row.index), row.progress) << row.index;
        EXPECT_EQ(trophies->GetGoal(row.index), row.goal) << row.index;
    }
}

TEST_F(MazTrophyManagerTest, OneCheckAwardsEveryReachedGoalAndTheTrophyOfAllTrophiesWaitsForTheNext) {
    const std::unique_ptr<MazPlayer> player = Loaded(kSomeProgress);
    MazTrophyManager* trophies = player->GetTrophyManager();
    trophies->CheckAllTrophies();
    for (const Row& row : kRows) {
        // Skips trophy 0, which depends on the other trophies, and the rows at -1 and 18, for
        // which Achieved would dereference null.
        if (row.index < 1 || row.index >= trophies->GetTrophyCount()) continue;
        // Indices 2 and 4 are the "trophy3" and "trophy5" entries of the description. Index 4 has
        // a goal of 0, so only its earlier award can explain why it is achieved.
        const bool achievedBefore = row.index == 2 || row.index == 4;
        // A goal of 0 must not count as reached, or the ward trophies at 0 of 0 would be awarded.
        // From these rows the check newly awards 11 and 13, both at 1 of 1, while 4 of 6 at index
        // 1 is not enough.
        EXPECT_EQ(Achieved(*player, row.index), achievedBefore || (row.goal > 0 && row.progress >= row.goal))
            << row.index;
    }
    EXPECT_EQ(player->GetUpgradeStatus(KX::utf8string("trophy5")), 3) << "an award keeps a seen trophy seen";

    // With the big checkout (never awarded by a check) won, one pass awards
    // every other trophy after trophy 0 has been looked at.
    const std::unique_ptr<MazPlayer> done = Loaded(kEverything);
    trophies = done->GetTrophyManager();
    // Trophy 0 needs 13 others: 1, 2 and 7 to 17. Without this direct award the checks would stop
    // at 12 and the last expectation on trophy 0 would fail.
    trophies->AwardTrophy(16, true);
    trophies->CheckAllTrophies();
    for (int index = 1; index < 18; ++index)
        EXPECT_EQ(Achieved(*done, index), index < 3 || index > 6) << index << ": the wards 3 to 6 are not there to win";
    EXPECT_FALSE(Achieved(*done, 0)) << "trophy 0 sees the pass's awards only at the next check";
    // The second pass finds the 13 awards of the first already in place, so trophy 0 now reaches
    // its goal.
    trophies->CheckAllTrophies();
    EXPECT_TRUE(Achieved(*done, 0));

    const std::unique_ptr<MazPlayer> bigCheckoutMissing = Loaded(kEverything);
    bigCheckoutMissing->GetTrophyManager()->CheckAllTrophies();
    EXPECT_FALSE(Achieved(*bigCheckoutMissing, 16)) << "the big checkout is only ever awarded directly";
}

// The three cases separate the two conditions for an award: 39999.9 is cut down to 39999 and
// misses the goal even with awarding on, while exactly 40000 reaches it but is awarded only when
// the flag is true.
TEST_F(MazTrophyManagerTest, TheWalkingTrophyCountsWholeMetresAndAnUpdateWithoutAwardNeverAwards) {
    struct Case {
        float metres;
        bool award;
        int progress;
        bool achieved;
    };
    const Case cases[] = {
        {39999.9f, true, 39999, false}, {40000.0f, false, 40000, false}, {40000.0f, true, 40000, true}};
    for (const Case& c : cases) {
        // A new player for each case keeps the metres and any award from carrying over into the
        // next.
        MazPlayer player;
        player.AddWalkedMetres(c.metres);
        EXPECT_EQ(player.GetTrophyManager()->UpdateTrophy(17, c.award), c.progress) << c.metres;
        EXPECT_EQ(Achieved(player, 17), c.achieved) << c.metres << " " << c.award;
    }
}

TEST_F(MazTrophyManagerTest, ScriptsReachTheManagerAndAnIndexOutsideTheListIsLoggedAndDoesNothing) {
    MazTrophyManager::RegisterLuaClass(world.State());
    MazPlayer::RegisterLuaClass(world.State());
    MazPlayer player;
    // Publishes the player's own table as the global p, so the script calls below act on this same
    // C++ player and their effects can be checked from either side.
    world.State()->GetGlobals()["p"] = player.GetTable();
    const auto run = [this](const char* code) { return world.State()->DoString(KX::utf8string(code)); };
    // A fractional index is cut down, not rounded: 14.7 reads trophy 14 with its goal of 200,
    // whereas 15 would have given 69.
    EXPECT_EQ(run("return p.trophyManager:getGoal(14.7)").ToNumber(), 200);
    player.AddCheckoutGoldHeart();
    // The call returns the progress, not a yes or no: one gold heart out of 200 gives 1.
    EXPECT_EQ(run("return p.trophyManager:checkTrophyGoalReached(14)").ToNumber(), 1);
    // A direct award does not look at the goal. This player has unlocked nothing for trophy 15 and
    // still gets it.
    run("p.trophyManager:awardTrophy(15, false)");
    EXPECT_TRUE(Achieved(player, 15));

    // Capturing starts only here, so the messages looked for below come from the calls with an
    // index outside the list.
    KX::TestSupport::LogCapture log;
    run("p.trophyManager:awardTrophy(99, true)");
    EXPECT_EQ(run("return p.trophyManager:getGoal(18)").ToNumber(), 0);
    EXPECT_EQ(run("return p.trophyManager:checkTrophyGoalReached(-1)").ToNumber(), 0);
    EXPECT_EQ(player.GetTrophyManager()->GetTrophy(18), nullptr);
    EXPECT_TRUE(log.Contains("no trophy 99"));
    EXPECT_TRUE(log.Contains("no trophy 18"));
    EXPECT_TRUE(log.Contains("no trophy -1"));
    KX::LuaVar saved = world.State()->NewTable();
    player.Save(saved);
    // Index 99 would be stored as "trophy100". Its absence from the saved table, together with a
    // count of 1 for trophy 15 alone, shows that the rejected award left nothing behind.
    EXPECT_TRUE(saved.Get("upgrades").Get("trophy100").IsNil());
    EXPECT_EQ(player.CountTrophies(), 1);
}

TEST_F(MazTrophyManagerTest, TheDemoCountsEighteenTrophiesAndNamesAndDescribesEach) {
    for (const char* script : {"content/script/Scoring.lua", "content/script/Text.lua"})
        world.State()->DoString(KX::utf8string(GameTest::ReadWholeFile(GameTest::ProfileWorld::Source(script))));
    const KX::LuaVar globals = world.State()->GetGlobals();
    EXPECT_EQ(globals.Get("totalTrophyCount").ToNumber(), 18);
    const KX::LuaVar texts = globals.Get("texts");
    ASSERT_TRUE(texts.IsTable());
    EXPECT_TRUE(texts.Get("TROPHY_HEADER_DEFAULT").IsString());
    EXPECT_TRUE(texts.Get("TROPHY_TEXT_DEFAULT").IsString());
    for (int n = 1; n <= 18; ++n)
        for (const char* suffix : {"_TITLE", "_DESCRIPTION", "_DESCRIPTION_ACHIEVED"}) {
            // The text ids count from 1, so TROPHY1_TITLE belongs to index 0 and TROPHY18_TITLE to
            // index 17.
            const std::string id = "TROPHY" + std::to_string(n) + suffix;
            EXPECT_TRUE(texts.Get(id.c_str()).IsString()) << id;
        }
}

TEST(MazTrophyManagerSaved, AwardsComeBackFromTheProfilesFileAchievedAndNotYetSeen) {
    // Declared outside the inner block so that the folder outlives the first game. That game is
    // destroyed at the end of the block, and the second one can know the awards only from what was
    // saved.
    GameTest::GameContentFolder content;
    {
        GameTest::StartedGame game;
        ASSERT_TRUE(game.started);
        MazPlayer* velmira = game.app->GetCurrentMazPlayer();
        ASSERT_NE(velmira, nullptr);
        velmira->GetTrophyManager()->AwardTrophy(4, true);
        velmira->GetTrophyManager()->AwardTrophy(9, false);
        velmira->GetTrophyManager()->AwardTrophy(17, false);  // the last one, "trophy18"
        game.app->GetPlayerManager()->SavePlayers(true);
    }
    GameTest::StartedGame again;
    ASSERT_TRUE(again.started);
    MazPlayer* velmira = again.app->GetCurrentMazPlayer();
    ASSERT_NE(velmira, nullptr);
    // Status 2 means achieved but not yet seen, and 3 means seen as well. All three awards come
    // back as 2, whichever flag they were given with.
    EXPECT_EQ(velmira->GetUpgradeStatus(KX::utf8string("trophy5")), 2);
    EXPECT_EQ(velmira->GetUpgradeStatus(KX::utf8string("trophy10")), 2);
    EXPECT_EQ(velmira->GetUpgradeStatus(KX::utf8string("trophy18")), 2);
    EXPECT_EQ(velmira->CountTrophies(), 3);
    // Seen in the trophy room: still owned and counted, and a new award keeps it seen.
    const std::shared_ptr<Trophy> trophy = velmira->GetTrophyManager()->GetTrophy(4);
    // Moves the status from 2 to 3. The repeated award that follows must not set it back to 2, nor
    // raise the count of 3.
    trophy->SetSeen(*velmira, true);
    velmira->GetTrophyManager()->AwardTrophy(4, true);
    EXPECT_TRUE(trophy->IsSeen(*velmira));
    EXPECT_EQ(velmira->GetUpgradeStatus(KX::utf8string("trophy5")), 3);
    EXPECT_EQ(velmira->CountTrophies(), 3);
}

TEST(MazTrophyManagerSaved, EveryTrophysProgressComesBackFromTheProfilesFile) {
    GameTest::GameContentFolder content;
    std::vector<int> progress;
    {
        GameTest::StartedGame game;
        ASSERT_TRUE(game.started);
        MazPlayer* velmira = game.app->GetCurrentMazPlayer();
        ASSERT_NE(velmira, nullptr);
        // Each counter filled the way the game fills it.
        for (const char* minigame : {"stitches", "plaster", "stitches"})
            velmira->AddTrophyMinigame(KX::utf8string(minigame));
        for (int i = 0; i < 3; ++i) velmira->AddCheckoutGoldHeart();
        velmira->AddWalkedMetres(1234.7f);
        // This is a handle on the profile's own table, so the entries written through it are what
        // trophies 7, 8 and 15 could look up; of these, 7 reads metagame_page1 and 15 reads the
        // rooms.
        KX::LuaVar upgrades = velmira->GetUnlockedUpgrades();
        ASSERT_TRUE(upgrades.IsTable());
        // The lists are made in the game's own Lua state, because a Lua table cannot be used from
        // another independent state.
        upgrades["metagame_page1"] = game.app->GetLuaState()->DoString(KX::utf8string("return { 'chair', 'rug' }"));
        upgrades["room2"] = game.app->GetLuaState()->DoString(KX::utf8string("return { 'lamp' }"));
        // With the 2 stars given to shift 2 of episode 2, these 3 make trophy 8's progress of 5.
        // The 3 stars on the challenge shift are left out there and count for trophy 11 instead.
        velmira->GetShiftStatisticsFor(1, 1).RaiseToAtLeast(3);
        velmira->GetShiftStatisticsFor(1, 1).fms = true;
        velmira->GetShiftStatisticsFor(1, 3).RaiseToAtLeast(3);  // the challenge shift
        velmira->GetShiftStatisticsFor(2, 2).RaiseToAtLeast(2);
        velmira->GetTrophyManager()->AwardTrophy(5, false);
        MazTrophyManager* trophies = velmira->GetTrophyManager();
        for (int index = 0; index < trophies->GetTrophyCount(); ++index)
            progress.push_back(trophies->GetProgress(index));
        game.app->GetPlayerManager()->SavePlayers(true);
    }
    // The trophies whose counters were filled above, with their progress.
    const std::map<int, int> filled = {{0, 1},  {1, 1},  {2, 1},  {7, 2},  {8, 5},    {9, 2},
                                       {10, 1}, {11, 1}, {14, 3}, {15, 1}, {17, 1234}};
    // Pins the values before the reload, so that the later comparison cannot pass merely because
    // both sides are zero. Index 9 expects 2 from three calls, since "stitches" was added twice
    // and counts once.
    for (const auto& [index, value] : filled) EXPECT_EQ(progress[static_cast<size_t>(index)], value) << index;

    GameTest::StartedGame again;
    ASSERT_TRUE(again.started);
    MazPlayer* velmira = again.app->GetCurrentMazPlayer();
    ASSERT_NE(velmira, nullptr);
    MazTrophyManager* trophies = velmira->GetTrophyManager();
    // Stops the test if the counts differ, as the loop below uses the trophy index to read the
    // vector.
    ASSERT_EQ(trophies->GetTrophyCount(), static_cast<int>(progress.size()));
    for (int index = 0; index < trophies->GetTrophyCount(); ++index)
        EXPECT_EQ(trophies->GetProgress(index), progress[static_cast<size_t>(index)]) << index;
}

// The process's open descriptors, by number, with what each names.
std::map<int, std::string> OpenDescriptors() {
    std::map<int, std::string> open;
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder) return open;
    // Listing the folder opens a descriptor of its own. It is closed before the function returns,
    // so it is left out of the result.
    const int own = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        // The test for a leading dot has to come first: "." and ".." are not numbers, and
        // std::stoi would throw on them.
        if (entry->d_name[0] == '.' || std::stoi(entry->d_name) == own) continue;
        char target[4096];
        const ssize_t length =
            ::readlink((std::string("/proc/self/fd/") + entry->d_name).c_str(), target, sizeof target);
        // readlink does not end the text with a null, so the string is built from the returned
        // length. A failed read, with length -1, is kept as an empty name.
        open[std::stoi(entry->d_name)] = length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
    }
    ::closedir(folder);
    return open;
}

// A game started from a branding whose `useSteam` is the given Lua value,
// with the store layer in its test mode (a user logged on) from the start.
class SteamGame {
public:
    // The order matters: the old holder is dropped, test mode is entered and the branding is
    // written before the game starts, because starting it already reads the setting and may ask
    // for the stats. The value is pasted in as Lua source, so a string has to bring its own
    // quotes.
    explicit SteamGame(const char* useSteam, bool loggedOn = true) {
        CSteamAchievements::ForgetForTests();
        SteamTestMode::Enter(loggedOn);
        content.Write("branding/branding.lua", std::string("useSteam = ") + useSteam + "\n");
        game = std::make_unique<GameTest::StartedGame>();
    }
    // The game goes first, while the holder and the test mode it may still use exist. Members
    // would otherwise be destroyed only after this body, with test mode already left.
    ~SteamGame() {
        game.reset();
        CSteamAchievements::ForgetForTests();
        SteamTestMode::Leave();
    }
    // Needs a started game with a current player, since neither pointer is checked here. The tests
    // assert the start first.
    MazTrophyManager* Trophies() { return game->app->GetCurrentMazPlayer()->GetTrophyManager(); }
    // Runs the game's tasks on the calling thread. Store results are delivered during these ticks,
    // so a test decides exactly when the stats arrive.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) game->app->GetTaskManager()->TickTasks(16);
    }

    GameTest::GameContentFolder content;
    std::unique_ptr<GameTest::StartedGame> game;
};

TEST(MazTrophyManagerSteam, OnlyABooleanTrueUseSteamMakesAnyStoreCall) {
    // Lua treats "yes", 1 and "true" as true in a condition, so these values show that the setting
    // must be a real boolean and not merely truthy.
    for (const char* useSteam : {"false", "nil", "\"yes\"", "1", "\"true\""}) {
        SteamGame steam(useSteam);
        ASSERT_TRUE(steam.game->started) << useSteam;
        ASSERT_NE(steam.game->app->GetCurrentMazPlayer(), nullptr);
        steam.Trophies()->AwardTrophy(4, true);
        steam.Frames(3);
        EXPECT_TRUE(steam.Trophies()->GetTrophy(4)->IsAchieved(*steam.game->app->GetCurrentMazPlayer()));
        // The message is built only when the expectation fails, which means the list has an entry,
        // so front() is not called on an empty one.
        EXPECT_TRUE(SteamTestMode::Calls().empty()) << useSteam << ": " << SteamTestMode::Calls().front();

        // A store started all the same is left alone.
        ASSERT_TRUE(SteamAPI_Init());
        SteamTestMode::QueueUserStatsReceived(SteamTestMode::kAppId, kSteamResultOK);
        steam.Trophies()->AwardTrophy(5, true);
        steam.Frames(3);
        // The only call recorded is the one made by the test itself, and the queued result is
        // still waiting after three frames: the game neither sent the award nor fetched results.
        EXPECT_EQ(SteamTestMode::Calls(), std::vector<std::string>{"SteamAPI_Init"}) << useSteam;
        EXPECT_EQ(SteamTestMode::PendingResults(), 1) << useSteam;
    }
}

TEST(MazTrophyManagerSteam, AnAwardReachesTheStoresMemoryOnceTheStatsCameInAFrameAndNothingLeavesTheProcess) {
    // Taken before the game starts, so that whatever the game opens shows up as a difference at
    // the end.
    const std::map<int, std::string> before = OpenDescriptors();
    KX::TestSupport::LogCapture log;
    SteamGame steam("true");
    ASSERT_TRUE(steam.game->started);
    ASSERT_NE(CSteamAchievements::Get(), nullptr) << "the store was started and the profile's manager made the holder";
    EXPECT_EQ(SteamTestMode::PendingResults(), 1) << "the stats asked for";

    // The stats come with a frame, on this thread.
    struct ThreadOfResult : SteamCallbackReceiver {
        // A default thread id stands for no thread, so the later comparison also fails if Receive
        // was not called at all.
        std::thread::id thread;
        void Receive(const void*) override { thread = std::this_thread::get_id(); }
    } received;
    SteamAPI_RegisterCallback(&received, UserStatsReceived_t::kCallbackId);
    EXPECT_FALSE(CSteamAchievements::Get()->HasStats());
    steam.Frames(1);
    // The receiver is a local object registered by address, so it is taken out again as soon as
    // its one frame has run.
    SteamAPI_UnregisterCallback(&received);
    EXPECT_TRUE(CSteamAchievements::Get()->HasStats());
    EXPECT_EQ(received.thread, std::this_thread::get_id());

    steam.Trophies()->AwardTrophy(4, true);
    EXPECT_EQ(SteamTestMode::StoredAchievements(), (std::set<std::string>{"STEAM_TROPHY5"}));
    EXPECT_TRUE(log.Contains("keeps the achievement \"STEAM_TROPHY5\""));
    const size_t calls = SteamTestMode::Calls().size();
    steam.Trophies()->AwardTrophy(4, true);
    EXPECT_EQ(SteamTestMode::Calls().size(), calls) << "an achieved trophy sends nothing again";

    // A second profile shares the holder.
    CSteamAchievements* holder = CSteamAchievements::Get();
    MazPlayer other;
    EXPECT_EQ(CSteamAchievements::Get(), holder);

    steam.Frames(2);
    for (const auto& [descriptor, target] : OpenDescriptors()) {
        // Both number and target must match to be skipped. A number closed and reused for
        // something else is still checked.
        if (before.count(descriptor) && before.at(descriptor) == target) continue;
        // rfind with position 0 tests only the start of the text: 0 means the target begins with
        // the prefix and npos means it does not. New descriptors may not be sockets and must lie
        // under the parent of the content folder.
        EXPECT_EQ(target.rfind("socket:", 0), std::string::npos) << "descriptor " << descriptor << " is a socket";
        EXPECT_EQ(target.rfind(std::filesystem::path(steam.content.Content()).parent_path().string(), 0), 0u)
            << "descriptor " << descriptor << " is " << target;
    }
}

TEST(MazTrophyManagerSteam, AnAwardMadeBeforeTheStatsIsSentOnceTheyCome) {
    SteamGame steam("true");
    ASSERT_TRUE(steam.game->started);
    // No frame has run yet, so the stats are still pending. The two awards differ in their flag to
    // show that both kinds are caught up.
    steam.Trophies()->AwardTrophy(2, false);
    steam.Trophies()->AwardTrophy(6, true);
    EXPECT_TRUE(SteamTestMode::Achievements().empty()) << "nothing is sent before the stats";
    steam.Frames(1);
    EXPECT_EQ(SteamTestMode::StoredAchievements(), (std::set<std::string>{"STEAM_TROPHY3", "STEAM_TROPHY7"}));
    const auto stores = [] {
        int count = 0;
        // The comparison adds 1 for each recorded StoreStats call and 0 for the others.
        for (const std::string& call : SteamTestMode::Calls()) count += call == "StoreStats";
        return count;
    };
    EXPECT_EQ(stores(), 1) << "one store for the catch-up";
    steam.Frames(2);
    EXPECT_EQ(stores(), 1) << "the catch-up is done once";
}

TEST(MazTrophyManagerSteam, NoResultIsDeliveredWithoutALoggedOnUser) {
    {
        // The inner block ends this game, and with it the test mode, before the next one enters it
        // with a user logged on. The two would otherwise overlap on the same global state.
        SteamGame loggedOff("true", false);
        ASSERT_TRUE(loggedOff.game->started);
        SteamTestMode::QueueUserStatsReceived(SteamTestMode::kAppId, kSteamResultOK);
        loggedOff.Frames(2);
        // The one result is the one queued by hand, so starting without a logged-on user had asked
        // for no stats of its own.
        EXPECT_EQ(SteamTestMode::PendingResults(), 1);
    }
    SteamGame shutDown("true");
    ASSERT_TRUE(shutDown.game->started);
    SteamAPI_Shutdown();
    shutDown.Frames(2);
    EXPECT_EQ(SteamTestMode::PendingResults(), 1) << "the stats asked for stay with a store that is gone";
    EXPECT_FALSE(CSteamAchievements::Get()->HasStats());
}

}  // namespace
