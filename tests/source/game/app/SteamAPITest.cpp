/*
 * Drives the store layer through its offline state and its in-memory test mode, checking which
 * interfaces it hands out, when results are delivered and what is kept of achievements. Requests
 * made through the stats interface, or queued by the test, wait in a pending list until
 * SteamAPI_RunCallbacks passes them to the receivers registered under their id. The mode is state
 * shared by the whole program: a test enters it before SteamAPI_Init, and the fixture leaves it
 * again at the end.
 */
#include "source/game/app/SteamAPI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/LogCapture.h"

namespace {

// Writes down what each result it receives says.
template <class Result>
class SteamResultRecorder : public SteamCallbackReceiver {
public:
    // Several recorders can write to one list, which makes the order of delivery visible across
    // result types. The list is held by reference and must outlive the recorder.
    explicit SteamResultRecorder(std::vector<std::string>& seen, const char* tag) : m_Seen(seen), m_Tag(tag) {
        SteamAPI_RegisterCallback(this, Result::kCallbackId);
    }
    // Unregisters before the object goes away; a receiver left registered would be called after
    // its death in a later run.
    ~SteamResultRecorder() override { SteamAPI_UnregisterCallback(this); }
    // The result arrives untyped. The cast holds because the recorder is registered only under the
    // id of its own Result type.
    void Receive(const void* result) override {
        m_Seen.push_back(m_Tag + " " + std::to_string(static_cast<const Result*>(result)->gameId));
    }

private:
    std::vector<std::string>& m_Seen;
    std::string m_Tag;
};

class SteamAPITest : public ::testing::Test {
protected:
    // Runs even when an assertion has ended the test early, so the test mode does not leak into
    // the next test.
    void TearDown() override { SteamTestMode::Leave(); }
};

TEST_F(SteamAPITest, OfflineTheLayerDoesNotStartAndHandsOutNoInterface) {
    KX::TestSupport::LogCapture log;
    EXPECT_FALSE(SteamAPI_Init());
    EXPECT_TRUE(log.Contains("no store client"));
    const SteamContext& steam = SteamInternal_ContextInit();
    EXPECT_EQ(steam.User(), nullptr);
    EXPECT_EQ(steam.UserStats(), nullptr);
    EXPECT_EQ(steam.Utils(), nullptr);
}

TEST_F(SteamAPITest, TheTestModeHasALoggedOnUserOnceStartedAndNoneAfterTheShutdown) {
    SteamTestMode::Enter();
    // The reference is taken once, before the start, and used to the end: the user appears and
    // disappears behind the same context object.
    const SteamContext& steam = SteamInternal_ContextInit();
    EXPECT_EQ(steam.User(), nullptr) << "not before the start";
    ASSERT_TRUE(SteamAPI_Init());
    ASSERT_NE(steam.User(), nullptr);
    EXPECT_TRUE(steam.User()->BLoggedOn());
    EXPECT_EQ(steam.Utils()->GetAppID(), SteamTestMode::kAppId);
    SteamAPI_Shutdown();
    EXPECT_EQ(steam.User(), nullptr);
    EXPECT_EQ(SteamTestMode::Calls(), (std::vector<std::string>{"SteamAPI_Init", "BLoggedOn", "SteamAPI_Shutdown"}));

    // Enters the mode afresh, this time with a user who is not logged on.
    SteamTestMode::Enter(false);
    ASSERT_TRUE(SteamAPI_Init());
    EXPECT_FALSE(steam.User()->BLoggedOn());
    EXPECT_FALSE(steam.UserStats()->RequestCurrentStats()) << "no stats for a user who is not logged on";
    // The refused request has queued nothing, so no result would arrive later for it.
    EXPECT_EQ(SteamTestMode::PendingResults(), 0);
}

TEST_F(SteamAPITest, ResultsWaitForTheNextRunAndReachTheReceiversOfTheirIdInOrder) {
    SteamTestMode::Enter();
    ASSERT_TRUE(SteamAPI_Init());
    SteamUserStatsInterface* stats = SteamInternal_ContextInit().UserStats();
    std::vector<std::string> seen;
    SteamResultRecorder<UserStatsReceived_t> received(seen, "received");
    SteamResultRecorder<UserStatsStored_t> stored(seen, "stored");
    { SteamResultRecorder<UserStatsReceived_t> gone(seen, "gone"); }
    SteamTestMode::QueueUserStatsReceived(5, 2);
    ASSERT_TRUE(stats->RequestCurrentStats());
    ASSERT_TRUE(stats->StoreStats());
    EXPECT_TRUE(seen.empty()) << "nothing is delivered outside a run";
    SteamAPI_RunCallbacks();
    const std::string app = std::to_string(SteamTestMode::kAppId);
    EXPECT_EQ(seen, (std::vector<std::string>{"received 5", "received " + app, "stored " + app}));
    seen.clear();
    SteamAPI_RunCallbacks();
    EXPECT_TRUE(seen.empty()) << "each result is delivered once";
}

TEST_F(SteamAPITest, AReceiverThatQueuesOrUnregistersWhileRunningLeavesTheRestToTheirTurn) {
    SteamTestMode::Enter();
    ASSERT_TRUE(SteamAPI_Init());
    struct Chained : SteamCallbackReceiver {
        SteamCallbackReceiver* next = nullptr;
        int runs = 0;
        void Receive(const void*) override {
            ++runs;
            // Queues a new result on each call. If a run also delivered what is queued during it,
            // it would never end.
            SteamTestMode::QueueUserStatsReceived(1, kSteamResultOK);
            if (next) SteamAPI_UnregisterCallback(next);
        }
    } first, second;
    first.next = &second;
    SteamAPI_RegisterCallback(&first, UserStatsReceived_t::kCallbackId);
    SteamAPI_RegisterCallback(&second, UserStatsReceived_t::kCallbackId);
    SteamTestMode::QueueUserStatsReceived(1, kSteamResultOK);
    SteamAPI_RunCallbacks();
    EXPECT_EQ(first.runs, 1);
    EXPECT_EQ(second.runs, 0) << "unregistered before its turn";
    EXPECT_EQ(SteamTestMode::PendingResults(), 1) << "queued during the run: the next run's";
    // These receivers are locals without a destructor that unregisters them. The second was
    // already taken out during the run, so only the first is left to remove.
    SteamAPI_UnregisterCallback(&first);
}

TEST_F(SteamAPITest, AchievementsAndStatsAreKeptInMemoryLoggedAndStoredWithAResultPerNewAchievement) {
    SteamTestMode::Enter();
    ASSERT_TRUE(SteamAPI_Init());
    SteamUserStatsInterface* stats = SteamInternal_ContextInit().UserStats();
    KX::TestSupport::LogCapture log;
    std::vector<std::string> seen;
    SteamResultRecorder<UserAchievementStored_t> achievements(seen, "achievement");
    EXPECT_TRUE(stats->SetAchievement("STEAM_TROPHY3"));
    EXPECT_FALSE(stats->SetAchievement(""));
    EXPECT_FALSE(stats->SetAchievement(nullptr));
    EXPECT_EQ(SteamTestMode::Achievements(), (std::set<std::string>{"STEAM_TROPHY3"}));
    EXPECT_TRUE(SteamTestMode::StoredAchievements().empty()) << "set, not yet stored";
    EXPECT_TRUE(log.Contains("keeps the achievement \"STEAM_TROPHY3\""));
    ASSERT_TRUE(stats->StoreStats());
    EXPECT_TRUE(stats->SetAchievement("STEAM_TROPHY4"));
    ASSERT_TRUE(stats->StoreStats());
    EXPECT_EQ(SteamTestMode::StoredAchievements(), (std::set<std::string>{"STEAM_TROPHY3", "STEAM_TROPHY4"}));
    EXPECT_TRUE(log.Contains("keeps the stats with 2 achievements"));
    SteamAPI_RunCallbacks();
    // The second store writes both achievements, but only STEAM_TROPHY4 is new to it. One result
    // from each store makes two; a result per stored achievement would have made three.
    EXPECT_EQ(seen.size(), 2u) << "one result per achievement, not per store";

    SteamAPI_Shutdown();
    EXPECT_FALSE(stats->SetAchievement("STEAM_TROPHY5")) << "a kept pointer reaches nothing after the shutdown";
    EXPECT_FALSE(stats->StoreStats());
    EXPECT_EQ(SteamTestMode::Achievements().count("STEAM_TROPHY5"), 0u);
}

}  // namespace
