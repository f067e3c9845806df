/*
 * Runs the daily-challenge manager inside a started game whose clock is a number the tests set,
 * and checks what it writes to the profile: challenge, hero, start and end of the window, and time
 * left. A test picks zone and time, StartGame writes the generated Lua script and starts the game,
 * and Frame then starts the manager's task once, updates it and delivers queued messages. The
 * content folder outlives each game, so a second start can load what the first one saved. Tests
 * that loop over several games detach the listener and drop the game at the end of each round.
 */
#include "source/game/profile/MazDailyChallengesManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/framework/Message.h"
#include "engine/framework/iMessageListener.h"
#include "engine/io/PlayerManager.h"
#include "engine/math/Random.h"
#include "engine/platform/Time.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/game/app/GameTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTimeZone.h"

namespace {

// Two episodes, each ending with its daily shift.
constexpr const char* kDailyEpisodes = R"(
episodeLevels = {
    { room = "ward", shifts = { { { "e1s1.lua" } }, { { "e1s2.lua" } }, { { "e1_daily_1.lua" } } } },
    { room = "lab", shifts = { { { "e2s1.lua" } }, { { "e2_daily_1.lua" } } } },
}
)";

// Central European time with its daylight saving rules written out, so that
// no zone database is needed: in 2026 the clocks go from 02:00 to 03:00 on
// 29 March.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// The settings of the daily script; the pool is one challenge per daily
// shift and two heroes, unless a test gives its own.
struct DailySettings {
    // Settings are text because DailyScript pastes them into Lua source unquoted: "true" becomes a
    // Lua boolean, and "3600.9" reaches the manager as a fractional number.
    std::string forceHour = "true";
    std::string startOnlyWithDialog = "false";
    // Seconds. It sets the window's length when the hour is not forced; under the forced hour the
    // tests read a whole day, 86400000 ms, in spite of the 3600 here.
    std::string availabilityTime = "3600";
    std::string pool = R"(
dailychallenges = {
    { chId = "ward_daily", episodeId = 1, shiftId = 3, availableWhenCompleteEpisodeId = 0,
      availableWhenCompleteShiftId = 0, unavailableWhenCompleteEpisodeId = 0, unavailableWhenCompleteShiftId = 0 },
    { chId = "lab_daily", episodeId = 2, shiftId = 2, availableWhenCompleteEpisodeId = 0,
      availableWhenCompleteShiftId = 0, unavailableWhenCompleteEpisodeId = 0, unavailableWhenCompleteShiftId = 0 },
}
heroes = {
    { heroId = "velmirra", baseAnimation = "heroine", sectionAnimation = "level", unavailableForChallenges = {} },
    { heroId = "cleaner", baseAnimation = "cleaner", sectionAnimation = "level", unavailableForChallenges = {} },
}
)";
};

// The pool goes last because it holds complete Lua statements, while each other setting is the
// right-hand side of an assignment. The change time of 10:00 is fixed here, and the expected
// starts, ends and times left in the forced-hour tests rest on it.
std::string DailyScript(const DailySettings& s) {
    return "forceHour = " + s.forceHour + "\nstartOnlyWithDialog = " + s.startOnlyWithDialog +
           "\navailabilityTime = " + s.availabilityTime +
           "\ntimeForNewHour = 10\ntimeForNewMinute = 0\nlocalNotificationScheduleDays = 3\n" + s.pool;
}

// Counts the daily challenge's change messages that reach the application.
class DailyChangeCounter : public KX::iMessageListener {
public:
    // Runs when Frame dispatches the queue. The count only rises here, so a test sets it to 0 just
    // before the step it wants to measure.
    void OnMessage(const KX::Message& message) override {
        if (message.type == MazDailyChallengesManager::kChangedMessage) ++count;
    }
    int count = 0;
};

// The game started on a content folder with the daily script, its clock
// replaced, in the time zone the test asks for.
class MazDailyChallengesManagerTest : public ::testing::Test {
protected:
    // The source reads the field on each call, so changing it moves the game's clock without
    // registering anything again. The fixed seed makes the random picks repeat from run to run.
    void SetUp() override {
        KX::SetSystemTimeSource([this] { return now; });
        KX::Random::Seed(7);
        content.Write("script/Episodes.lua", kDailyEpisodes);
    }
    void TearDown() override {
        // The listener has to come off while the application still exists. A test that already
        // dropped its game leaves a null pointer here, hence the check.
        if (game) game->app->RemoveListener(&changes);
        game.reset();
        // The time source captured this fixture; left in place, the next reading of the clock
        // would reach into a destroyed object.
        KX::SetSystemTimeSource(nullptr);
    }

    // Call this before SetNow: the clock's text is parsed as local time, so the same text names
    // another instant in another zone. In Berlin, 09:30 on 29 March 2026 is 07:30 UTC.
    void InZone(const char* name) { zone.Set(name); }
    // Sets the clock to a local time.
    void SetNow(const char* local) { now = KX::ParseDateTime(local); }

    // Starts the game, on a new profile unless the last one is to be
    // loaded; the manager's task start follows at the first frame.
    void StartGame(const DailySettings& settings = DailySettings(), bool loadSaved = false) {
        // Without its save folder the game begins on a new profile. With loadSaved the folder
        // stays, and the new game finds what the one before it saved.
        if (!loadSaved) std::filesystem::remove_all(content.SaveFolder());
        content.Write("script/DailyChallenges.lua", DailyScript(settings));
        game = std::make_unique<GameTest::StartedGame>();
        ASSERT_TRUE(game->started);
        game->app->AddListener(&changes);
        // Both pointers reach into the running game. They are fetched again for each start and
        // must not be used once the game is reset.
        player = game->app->GetCurrentMazPlayer();
        ASSERT_NE(player, nullptr);
        daily = player->GetDailyChallengesManager();
        started = false;
    }
    // One frame of the manager's task; the change messages delivered.
    void Frame() {
        // Start reads the pool that Update picks from, so it has to come first. The flag limits it
        // to one call per game; a test that calls Start itself sets the flag too.
        if (!started) daily->Start();
        started = true;
        daily->Update(16);
        game->app->DispatchQueued();
    }

    GameTest::GameContentFolder content;
    int64_t now = 0;
    std::unique_ptr<GameTest::StartedGame> game;
    // Declared after the game and so destroyed before it, which is why TearDown detaches it and
    // drops the game explicitly.
    DailyChangeCounter changes;
    MazPlayer* player = nullptr;
    MazDailyChallengesManager* daily = nullptr;
    bool started = false;
    KX::TestSupport::ScopedTimeZone zone{"UTC0"};
};

// With the change at 10:00, 09:30 still belongs to yesterday's window and leaves 30 minutes,
// 1800000 ms. At 10:30 today's window is open with 23.5 hours to go, 84600000 ms.
TEST_F(MazDailyChallengesManagerTest, TheForcedHourGivesTheWindowFromTheLastChangeToTheNextInEveryZone) {
    struct Case {
        const char* zone;
        const char* now;
        const char* start;
        const char* finish;
        int leftMs;
    };
    // In Berlin the night of 29 March loses an hour: the window before it
    // still runs from 10:00 to 10:00, 23 hours.
    const Case cases[] = {
        {"UTC0", "2026-03-29 09:30:00.0", "2026-03-28 10:00:00.0", "2026-03-29 10:00:00.0", 1800000},
        {"UTC0", "2026-03-29 10:30:00.0", "2026-03-29 10:00:00.0", "2026-03-30 10:00:00.0", 84600000},
        {kBerlin, "2026-03-29 09:30:00.0", "2026-03-28 10:00:00.0", "2026-03-29 10:00:00.0", 1800000},
        {kBerlin, "2026-03-29 10:30:00.0", "2026-03-29 10:00:00.0", "2026-03-30 10:00:00.0", 84600000},
        {kBerlin, "2026-03-28 10:00:00.0", "2026-03-28 10:00:00.0", "2026-03-29 10:00:00.0", 82800000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.now);
        InZone(c.zone);
        SetNow(c.now);
        StartGame();
        Frame();
        ASSERT_FALSE(player->GetDailyChallengeId().IsEmpty());
        EXPECT_EQ(player->GetDailyStart(), c.start);
        EXPECT_EQ(player->GetDailyFinish(), c.finish);
        // The nominal length stays 24 hours even for the Berlin window that really lasts 23; the
        // time left counts elapsed time, 82800000 ms at that window's start.
        EXPECT_EQ(daily->GetAvailabilityMs(), 86400000);
        EXPECT_EQ(daily->GetTimeLeftMs(), c.leftMs);
        game->app->RemoveListener(&changes);
        game.reset();
    }
}

// From 12:00 a window of 3600 seconds ends at 13:00, not at the 10:00 change. After 59 minutes 60
// seconds remain, 60000 ms.
TEST_F(MazDailyChallengesManagerTest, WithoutTheForcedHourAWindowLastsItsSecondsCountedIn64Bits) {
    InZone("UTC0");
    SetNow("2026-06-01 12:00:00.0");
    DailySettings settings;
    settings.forceHour = "false";
    settings.availabilityTime = "3600.9";  // leading digits: 3600
    StartGame(settings);
    Frame();
    EXPECT_EQ(player->GetDailyFinish(), "2026-06-01 13:00:00.0");
    EXPECT_EQ(daily->GetAvailabilityMs(), 3600000);
    EXPECT_EQ(daily->GetTimeLeftMs(), 3600000);
    now += 59 * 60 * KX::kTimeUnitsPerSecond;
    Frame();
    EXPECT_EQ(daily->GetTimeLeftMs(), 60000);
}

TEST_F(MazDailyChallengesManagerTest, PastItsEndTheNextFrameStartsTheOtherChallengeOnceAndOpensItsShiftAfresh) {
    InZone(kBerlin);
    // Various seeds let the first pick vary, so the switch is tried without fixing which challenge
    // comes first.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        SetNow("2026-03-29 09:30:00.0");
        KX::Random::Seed(seed);
        StartGame();
        Frame();
        const KX::utf8string first = player->GetDailyChallengeId();
        // The pool has two challenges, so the first one's id also tells the other's shift: episode
        // 1 shift 3 against episode 2 shift 2.
        const bool wardFirst = first == "ward_daily";
        ShiftStatistics& firstShift = player->GetShiftStatisticsFor(wardFirst ? 1 : 2, wardFirst ? 3 : 2);
        ShiftStatistics& otherShift = player->GetShiftStatisticsFor(wardFirst ? 2 : 1, wardFirst ? 2 : 3);
        // Both records get stars beforehand; otherwise the check for 0 after the switch could not
        // tell a reset from a record left alone.
        firstShift.SetStarLevel(2);
        otherShift.SetStarLevel(3);
        changes.count = 0;

        // One second before the end nothing may change, while the exact second of the end already
        // belongs to the next window.
        SetNow("2026-03-29 09:59:59.0");
        Frame();
        EXPECT_EQ(player->GetDailyChallengeId(), first);
        EXPECT_EQ(changes.count, 0);

        SetNow("2026-03-29 10:00:00.0");
        Frame();
        EXPECT_NE(player->GetDailyChallengeId(), first) << "the one started last is never picked again";
        EXPECT_FALSE(player->GetDailyChallengeId().IsEmpty());
        // The previous id is written when a challenge starts, not when it ends, so right after a
        // start it equals the current one.
        EXPECT_EQ(player->GetPreviousDailyChallengeId(), player->GetDailyChallengeId());
        EXPECT_EQ(changes.count, 1);
        EXPECT_EQ(otherShift.cplv, 0);
        EXPECT_EQ(firstShift.cplv, 0);
        EXPECT_EQ(player->GetDailyStart(), "2026-03-29 10:00:00.0");
        EXPECT_EQ(player->GetDailyFinish(), "2026-03-30 10:00:00.0");
        Frame();
        EXPECT_EQ(changes.count, 1);
        game->app->RemoveListener(&changes);
        game.reset();
    }
}

// The first window ends on 29 March at 10:00. Two days of elapsed time lead from 12:00 on 28 March
// to 13:00 on 30 March, as the clocks skip an hour between; the new window therefore starts on 30
// March.
TEST_F(MazDailyChallengesManagerTest, AWindowThatPassedWhileTheGameWasClosedIsReplacedAtTheFirstFrame) {
    InZone(kBerlin);
    SetNow("2026-03-28 12:00:00.0");
    StartGame();
    Frame();
    const KX::utf8string first = player->GetDailyChallengeId();
    ASSERT_FALSE(first.IsEmpty());
    game->app->GetPlayerManager()->SavePlayers(true);
    game->app->RemoveListener(&changes);
    game.reset();

    now += 2 * 86400LL * KX::kTimeUnitsPerSecond;
    StartGame(DailySettings(), true);
    // Asked before the task's start read the pool (a merge, the map), the
    // manager leaves the stored challenge alone.
    daily->Update();
    ASSERT_EQ(player->GetDailyChallengeId(), first);
    changes.count = 0;
    Frame();
    EXPECT_NE(player->GetDailyChallengeId(), first);
    EXPECT_FALSE(player->GetDailyChallengeId().IsEmpty());
    EXPECT_EQ(player->GetDailyStart(), "2026-03-30 10:00:00.0");
    EXPECT_EQ(changes.count, 1);
}

TEST_F(MazDailyChallengesManagerTest, AnEndThatDoesNotReadOrLiesFarAheadNeitherFailsNorEndsTheChallengeEarly) {
    InZone("UTC0");
    // Each case holds the two texts put into the profile, the two expected there after Start, and
    // the time left at 12:00.
    struct Case {
        const char* start;
        const char* finish;
        const char* storedStart;
        const char* storedFinish;
        int leftMs;
    };
    // A spoilt side is worked out from the other and stored sound again;
    // an empty one keeps what the manager knew, here nothing.
    const char* const kTen = "2026-06-01 10:00:00.0";
    const char* const kTomorrow = "2026-06-02 10:00:00.0";
    // The missing side lies one day from the sound one: an end on 2 June at 10:00 leaves 22 hours,
    // 79200000 ms. A date without a time reads as midnight, 12 hours ahead, and keeps its text. A
    // span too long for an int is held at INT_MAX.
    const Case cases[] = {
        {kTen, "garbage", kTen, kTomorrow, 79200000},
        {"garbage", kTomorrow, kTen, kTomorrow, 79200000},
        {"", "", "", "", INT_MIN},  // nothing stored: the window is over
        {kTen, "2026-06-02", kTen, "2026-06-02", 43200000},
        {kTen, "9999-12-31 23:59:59.0", kTen, "9999-12-31 23:59:59.0", INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " to " + c.finish);
        SetNow("2026-06-01 12:00:00.0");
        StartGame();
        player->SetDailyChallengeId(KX::utf8string("ward_daily"));
        // Naming it as the challenge started last rules it out for the next pick, so in the case
        // whose window is over the id is bound to change.
        player->SetPreviousDailyChallengeId(KX::utf8string("ward_daily"));
        player->SetDailyHeroId(KX::utf8string("velmirra"));
        player->SetDailyStart(KX::utf8string(c.start));
        player->SetDailyFinish(KX::utf8string(c.finish));
        changes.count = 0;
        KX::TestSupport::LogCapture log;
        // Called directly so that the stored texts can be checked before the first update gets a
        // chance to replace the challenge.
        daily->Start();
        started = true;
        EXPECT_EQ(player->GetDailyStart(), c.storedStart);
        EXPECT_EQ(player->GetDailyFinish(), c.storedFinish);
        EXPECT_EQ(daily->GetTimeLeftMs(), c.leftMs);
        Frame();
        EXPECT_EQ(player->GetDailyChallengeId() == "ward_daily", c.leftMs > 0);
        EXPECT_EQ(changes.count, c.leftMs > 0 ? 0 : 1);
        game->app->RemoveListener(&changes);
        game.reset();
    }
}

TEST_F(MazDailyChallengesManagerTest, AnEndSpoiltLaterKeepsTheOneReadBefore) {
    InZone("UTC0");
    SetNow("2026-06-01 12:00:00.0");
    StartGame();
    Frame();
    const int left = daily->GetTimeLeftMs();
    ASSERT_EQ(left, 22 * 3600000);
    KX::TestSupport::LogCapture log;
    // The hour holds a letter O in place of the zero, so the text no longer parses. Update reads
    // it again and falls back on the end it already had.
    player->SetDailyFinish(KX::utf8string("2026-06-01 1O:00:00.0"));
    daily->Update();
    EXPECT_EQ(daily->GetTimeLeftMs(), left);
    EXPECT_TRUE(log.Contains("no time")) << log.Text();
    EXPECT_EQ(player->GetDailyFinish(), "2026-06-01 1O:00:00.0") << "the stored text is the player's: left as it is";
}

// A challenge needs both its own conditions met and a hero who may play it. At first "later" waits
// for episode 1 shift 2, and "lonely" has nobody: velmirra is barred from it and quib is not yet
// available.
TEST_F(MazDailyChallengesManagerTest, OnOfferAreTheChallengesWhoseShiftsAreReachedAndThatSomeHeroMayPlay) {
    InZone("UTC0");
    SetNow("2026-06-01 12:00:00.0");
    DailySettings settings;
    settings.startOnlyWithDialog = "true";
    settings.pool = R"(
dailychallenges = {
    { chId = "open", episodeId = 1, shiftId = 3 },
    { chId = "later", episodeId = 2, shiftId = 2, availableWhenCompleteEpisodeId = 1, availableWhenCompleteShiftId = 2 },
    { chId = "withdrawn", episodeId = 1, shiftId = 3, unavailableWhenCompleteEpisodeId = 1,
      unavailableWhenCompleteShiftId = 1 },
    { chId = "lonely", episodeId = 2, shiftId = 2 },
}
heroes = {
    { heroId = "velmirra", unavailableForChallenges = { "lonely" } },
    { heroId = "quib", availableWhenCompleteEpisodeId = 2, availableWhenCompleteShiftId = 1 },
}
)";
    StartGame(settings);
    // Heroes carry a prefix so that a single set compares both lists, whatever their order.
    const auto offered = [this] {
        std::set<std::string> ids;
        for (const auto& c : daily->GetAvailableChallenges()) ids.insert(c->chId.c_str());
        for (const auto& h : daily->GetAvailableHeroes()) ids.insert(std::string("hero ") + h->heroId.c_str());
        return ids;
    };
    Frame();
    EXPECT_EQ(offered(), (std::set<std::string>{"open", "withdrawn", "hero velmirra"}));
    EXPECT_TRUE(player->GetDailyChallengeId().IsEmpty()) << "only the daily dialog starts one";
    EXPECT_EQ(daily->GetTimeLeftMs(), 22 * 3600000) << "until the next change";

    // Started while it is still on offer. The stars set next complete episode 1 shift 1, which
    // withdraws it, and also meet the conditions of "later" and of quib, who in turn makes
    // "lonely" playable.
    daily->StartChallenge(KX::utf8string("withdrawn"), KX::utf8string("velmirra"));
    for (const auto& [e, s] : {std::pair{1, 1}, {1, 2}, {2, 1}}) player->GetShiftStatisticsFor(e, s).SetStarLevel(1);
    daily->Update();
    EXPECT_EQ(offered(), (std::set<std::string>{"open", "later", "lonely", "hero velmirra", "hero quib"}));
    EXPECT_EQ(player->GetDailyChallengeId(), "withdrawn") << "a withdrawn challenge runs out its time";

    // Past its end it is cleared at once, and the next starts only when the
    // dialog asks.
    now += 86400LL * KX::kTimeUnitsPerSecond;
    changes.count = 0;
    Frame();
    EXPECT_TRUE(player->GetDailyChallengeId().IsEmpty());
    EXPECT_EQ(player->GetPreviousDailyChallengeId(), "withdrawn");
    EXPECT_EQ(changes.count, 1);
    // Mode 1 stands for the dialog here: it starts a challenge that the frame before had left
    // unstarted.
    daily->SetMode(1);
    EXPECT_FALSE(player->GetDailyChallengeId().IsEmpty());
    EXPECT_NE(player->GetDailyChallengeId(), "withdrawn");
}

// Three challenges on offer; the dialog starts each one.
DailySettings ThreeChallenges() {
    DailySettings settings;
    settings.startOnlyWithDialog = "true";
    settings.pool = R"(
dailychallenges = {
    { chId = "c1", episodeId = 1, shiftId = 3 },
    { chId = "c2", episodeId = 2, shiftId = 2 },
    { chId = "c3", episodeId = 1, shiftId = 3 },
}
heroes = { { heroId = "velmirra" } }
)";
    return settings;
}

// Of three challenges two remain after each start, so 300 picks should give about 150 each; the
// bounds accept 121 to 179. The seeds are fixed, so the outcome does not vary between runs.
TEST_F(MazDailyChallengesManagerTest, TheNextPickIsNeverTheChallengeStartedLastAndEitherOtherIsAsLikely) {
    InZone("UTC0");
    SetNow("2026-06-01 12:00:00.0");
    StartGame(ThreeChallenges());
    Frame();
    ASSERT_TRUE(player->GetDailyChallengeId().IsEmpty());
    constexpr int kPicks = 300;
    for (const char* last : {"c1", "c2", "c3"}) {
        SCOPED_TRACE(last);
        std::map<std::string, int> picked;
        for (int pick = 0; pick < kPicks; ++pick) {
            // The challenge started last has ended and is cleared: the
            // profile remembers it only as the one started last.
            player->SetPreviousDailyChallengeId(KX::utf8string(last));
            // Mode 0 comes before the clearing, and the assertion after it makes sure that nothing
            // has started yet, so the id read below comes from the SetMode(1) that follows the new
            // seed.
            daily->SetMode(0);
            daily->ClearCurrentChallenge();
            ASSERT_TRUE(player->GetDailyChallengeId().IsEmpty());
            KX::Random::Seed(static_cast<uint64_t>(pick) + 1);
            daily->SetMode(1);
            ++picked[player->GetDailyChallengeId().c_str()];
        }
        EXPECT_EQ(picked.count(last), 0u);
        for (const auto& [id, count] : picked) {
            EXPECT_GT(count, kPicks * 2 / 5) << id;
            EXPECT_LT(count, kPicks * 3 / 5) << id;
        }
    }
}

// Leaving out the challenge started last gives way when nothing else is on offer. Two of the three
// heroes are barred, so whatever the seed the hero must be quib.
TEST_F(MazDailyChallengesManagerTest, TheOnlyChallengeOnOfferIsPickedAgainWithTheOnlyHeroWhoMayPlayIt) {
    InZone("UTC0");
    SetNow("2026-06-01 12:00:00.0");
    DailySettings settings;
    settings.startOnlyWithDialog = "true";
    settings.pool = R"(
dailychallenges = { { chId = "lonely", episodeId = 2, shiftId = 2 } }
heroes = {
    { heroId = "velmirra", unavailableForChallenges = { "lonely" } },
    { heroId = "quib" },
    { heroId = "cleaner", unavailableForChallenges = { "lonely" } },
}
)";
    StartGame(settings);
    Frame();
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        player->SetPreviousDailyChallengeId(KX::utf8string("lonely"));
        daily->SetMode(0);
        daily->ClearCurrentChallenge();
        KX::Random::Seed(seed);
        daily->SetMode(1);
        EXPECT_EQ(player->GetDailyChallengeId(), "lonely");
        EXPECT_EQ(player->GetDailyHeroId(), "quib");
    }
}

TEST_F(MazDailyChallengesManagerTest, TheShiftsEndOpensUnseenChallengesAndAnnouncesNewHeroesOnce) {
    InZone("UTC0");
    SetNow("2026-06-01 12:00:00.0");
    DailySettings settings;
    settings.startOnlyWithDialog = "true";
    StartGame(settings);
    Frame();
    // With a star on its shift, lab_daily no longer counts as unseen, which leaves ward_daily
    // alone in the list.
    player->GetShiftStatisticsFor(2, 2).SetStarLevel(1);
    const auto unseen = daily->GetUnseenAvailableChallenges();
    ASSERT_EQ(unseen, std::vector<KX::utf8string>{KX::utf8string("ward_daily")});
    // Marking opens the shift by raising a fresh record to 0; the lab shift, already at 1, must
    // not drop to 0.
    daily->MarkChallengeSeen(unseen.front());
    daily->MarkChallengeSeen(KX::utf8string("lab_daily"));
    EXPECT_EQ(player->GetShiftStatisticsFor(1, 3).cplv, 0);
    EXPECT_EQ(player->GetShiftStatisticsFor(2, 2).cplv, 1) << "a shift played before keeps its stars";
    EXPECT_TRUE(daily->GetUnseenAvailableChallenges().empty());

    EXPECT_EQ(daily->GetUnnotifiedAvailableHeroes().size(), 2u);
    daily->MarkHeroNotified(KX::utf8string("velmirra"));
    // An id that no hero of the pool has must not end up in the profile's list of notified heroes.
    daily->MarkHeroNotified(KX::utf8string("nobody"));
    EXPECT_EQ(daily->GetUnnotifiedAvailableHeroes(), std::vector<KX::utf8string>{KX::utf8string("cleaner")});
    EXPECT_FALSE(player->IsDailyHeroNotified(KX::utf8string("nobody")));
}

}  // namespace
