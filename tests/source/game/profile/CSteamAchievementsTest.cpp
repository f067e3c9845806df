/*
 * Checks that the achievements holder registers for its Steam results, asks for the user's stats
 * once and sets no achievement until they have arrived. SteamTestMode records the API calls and
 * queues results, which reach the holder when SteamAPI_RunCallbacks runs. The holder is shared by
 * the whole process, so each test starts from Restart, which drops the old one and enters the test
 * mode afresh.
 */
#include "source/game/profile/CSteamAchievements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An achievement is addressed by its index here, so index 1 sets STEAM_TROPHY2.
constexpr const char* kTwoAchievements[] = {"STEAM_TROPHY1", "STEAM_TROPHY2"};

class CSteamAchievementsTest : public ::testing::Test {
protected:
    void SetUp() override { Restart(true); }
    void TearDown() override {
        CSteamAchievements::ForgetForTests();
        SteamTestMode::Leave();
    }
    // The old holder goes first, because Create would hand it out again. SteamAPI_Init comes after
    // Enter, so that it is part of the recorded calls.
    static void Restart(bool loggedOn) {
        CSteamAchievements::ForgetForTests();
        SteamTestMode::Enter(loggedOn);
        SteamAPI_Init();
    }
};

TEST_F(CSteamAchievementsTest, ItListensToTheThreeResultsAndAsksForTheStatsOnce) {
    CSteamAchievements* steam = CSteamAchievements::Create(kTwoAchievements, 2);
    EXPECT_EQ(CSteamAchievements::Create(kTwoAchievements, 2), steam) << "one holder for the process";
    // The list is exact and in order: a second Create that registered or asked again would add
    // entries to it.
    EXPECT_EQ(
        SteamTestMode::Calls(),
        (std::vector<std::string>{"SteamAPI_Init", "SteamAPI_RegisterCallback 1101", "SteamAPI_RegisterCallback 1102",
                                  "SteamAPI_RegisterCallback 1103", "BLoggedOn", "RequestCurrentStats"}));
    EXPECT_FALSE(steam->HasStats());
    SteamAPI_RunCallbacks();
    EXPECT_TRUE(steam->HasStats());
}

TEST_F(CSteamAchievementsTest, OnlyAnOkResultForThisApplicationBringsTheStats) {
    struct Case {
        uint64_t gameId;
        int result;
        bool stats;
    };
    const Case cases[] = {
        {SteamTestMode::kAppId, kSteamResultOK, true},
        {SteamTestMode::kAppId + 1, kSteamResultOK, false},                  // another game's
        {SteamTestMode::kAppId, 2, false},                                   // a failed request
        {uint64_t{1} << 32 | SteamTestMode::kAppId, kSteamResultOK, false},  // the high half counts too
    };
    for (const Case& c : cases) {
        Restart(false);  // asks for nothing: only the queued result comes
        CSteamAchievements* steam = CSteamAchievements::Create(kTwoAchievements, 2);
        SteamTestMode::QueueUserStatsReceived(c.gameId, c.result);
        SteamAPI_RunCallbacks();
        EXPECT_EQ(steam->HasStats(), c.stats) << c.gameId << " " << c.result;
    }
}

TEST_F(CSteamAchievementsTest, NoAchievementIsSetBeforeTheStatsNorOutsideTheTable) {
    Restart(false);
    CSteamAchievements* steam = CSteamAchievements::Create(kTwoAchievements, 2);
    EXPECT_EQ(SteamTestMode::PendingResults(), 0) << "a user who is not logged on is not asked";
    EXPECT_FALSE(steam->SetAchievement(0));
    EXPECT_TRUE(SteamTestMode::Achievements().empty());

    // Restart forgets the holder, so the pointer from before must be fetched again with Create.
    Restart(true);
    steam = CSteamAchievements::Create(kTwoAchievements, 2);
    SteamAPI_RunCallbacks();
    // Two entries allow the indices 0 and 1; 2 lies just past the end and -1 just before the
    // start.
    EXPECT_FALSE(steam->SetAchievement(2));
    EXPECT_FALSE(steam->SetAchievement(-1));
    EXPECT_TRUE(steam->SetAchievement(1));
    EXPECT_EQ(SteamTestMode::Achievements(), (std::set<std::string>{"STEAM_TROPHY2"}));
}

}  // namespace
