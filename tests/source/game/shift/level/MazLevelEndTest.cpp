#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/io/PlayerManager.h"
#include "engine/io/SaveDataFile.h"
#include "engine/script/LuaTableRef.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/profile/EndLevelInfo.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/MazTrophyManager.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/game/app/GameTestSupport.h"

namespace {

// Episode 1: two regular shifts, a challenge shift, a regular shift;
// episode 2: a regular shift and a daily shift.
constexpr const char* kEndEpisodes = R"(
episodeLevels = {
    { room = "ward", shifts = {
        { { "e1s1.lua" } }, { { "e1s2.lua" } }, { { "e1_challenge_1.lua" } }, { { "e1s4.lua" } },
    } },
    { room = "lab", shifts = { { { "e2s1.lua" } }, { { "e2_daily_1.lua" } } } },
}
)";

// Coins for first and later stars, challenge and daily tokens per episode.
constexpr const char* kScoreDefinitions = R"(
scoreDefinitions = {
    { { firstTime1Star = 100, firstTime2Star = 200, firstTime3Star = 300 },
      { replay1Star = 10, replay2Star = 20, replay3Star = 30 },
      { challenge1Star = 1, challenge2Star = 2, challenge3Star = 4.9 },
      { daily1Star = 5, daily2Star = 6, daily3Star = 7 } },
    { { firstTime1Star = 1000 }, { replay1Star = 'lots' }, {}, { daily1Star = 50, daily2Star = 60 } },
}
)";

// The challenge rule's verdict at the end of the shift.
class FixedVerdictRule : public Challenge {
public:
    explicit FixedVerdictRule(bool completed) : m_Completed(completed) {}
    bool IsCompleted() override { return m_Completed; }

private:
    bool m_Completed;
};

// A level controller whose shift has a challenge that completes or not.
class EndingLevel : public MazLevel {
public:
    void SetChallenge(bool completed) {
        m_ChallengeManager = std::make_shared<ChallengeManager>();
        m_ChallengeManager->SetCurrentChallenge(std::make_shared<FixedVerdictRule>(completed));
    }
    void SetGamePlay(bool gamePlay) { m_IsGamePlayLevel = gamePlay; }
};

class MazLevelEnd : public ::testing::Test {
protected:
    void SetUp() override {
        GameTest::WriteWholeFile("script/Episodes.lua", kEndEpisodes);
        game = std::make_unique<GameTest::StartedGame>();
        ASSERT_TRUE(game->started);
        game->app->GetLuaState()->DoString(KX::utf8string(kScoreDefinitions));
        player = game->app->GetCurrentMazPlayer();
        ASSERT_NE(player, nullptr);
    }

    // One shift of (episode, shift) ended with the score; the level's stars
    // at 1000, 2000 and 3000 unless a case sets the first one.
    std::shared_ptr<EndLevelInfo> EndShift(int episode, int shift, int score, bool completed, int star1 = 1000) {
        player->SetCurrentLevel(episode, shift, 1);
        const KX::SmartPtr<EndingLevel> level(new EndingLevel());
        level->star1Score = star1;
        level->star2Score = 2000;
        level->star3Score = 3000;
        level->SetChallenge(completed);
        level->AddScore(score, true);
        level->EndLevel();
        return player->GetLastEndLevelInfo();
    }

    // The current profile as the profiles file holds it now, read back into
    // a new profile.
    std::unique_ptr<MazPlayer> Reloaded() {
        KX::LuaVar root;
        EXPECT_EQ(KX::SaveDataFile::Read(game->app->GetLuaState().get(), KX::utf8string(content.ProfilesPath()),
                                         KX::utf8string("playerManager"), root),
                  KX::SaveDataFile::Status::Loaded);
        auto loaded = std::make_unique<MazPlayer>();
        loaded->Setup(root.Get("players").Get(1));
        return loaded;
    }

    GameTest::GameContentFolder content;
    std::unique_ptr<GameTest::StartedGame> game;
    MazPlayer* player = nullptr;
};

TEST_F(MazLevelEnd, EachShiftWritesItsStarsTokensCoinsRecordAndUnlockIntoTheProfilesFile) {
    struct Case {
        const char* what;
        int episode, shift, score;
        bool completed;
        int star1;
        // The record.
        int stars;
        bool won, tokensAwarded, unlockedNext;
        // The reloaded profile.
        int tokens, money, hhs, cplv, ntsf, ccs;
        bool hcc, hce;
        int unlockedEpisode, unlockedShift;
    };
    const Case cases[] = {
        // Star 2 reached exactly; first time for every star: 100 + 200 coins,
        // the regular shift's challenge pays one token.
        {"first win", 1, 1, 2000, true, 1000, 2, true, true, true, 1, 300, 2000, 2, 1, 0, true, true, 1, 2},
        // Stars 1 and 2 again (10 + 20), star 3 new (300); no second token.
        {"replay", 1, 1, 3500, true, 1000, 3, true, false, false, 1, 630, 3500, 3, 2, 0, true, true, 1, 2},
        // A lost challenge loses the shift whatever the score: nothing written.
        {"failed challenge shift",
         1,
         3,
         3500,
         false,
         1000,
         3,
         false,
         false,
         false,
         1,
         630,
         -1,
         -2,
         0,
         0,
         false,
         false,
         1,
         2},
        // Tokens 4 + 2 + 1 (4.9 cut to 4), no coins in a challenge shift; the
        // unlock steps past the challenge shift.
        {"challenge shift 3 stars",
         1,
         3,
         3000,
         true,
         1000,
         3,
         true,
         true,
         true,
         8,
         630,
         3000,
         3,
         1,
         3,
         true,
         true,
         1,
         4},
        // Fewer stars than paid for: nothing paid, the mark drops to 2.
        {"challenge shift 2 stars",
         1,
         3,
         2999,
         true,
         1000,
         2,
         true,
         false,
         false,
         8,
         630,
         3000,
         3,
         2,
         2,
         true,
         true,
         1,
         4},
        // Star 3 pays again once the mark was lowered.
        {"challenge shift 3 stars again",
         1,
         3,
         3000,
         true,
         1000,
         3,
         true,
         true,
         false,
         12,
         630,
         3000,
         3,
         3,
         3,
         true,
         true,
         1,
         4},
        // Daily tokens of episode 2 (50), its first-time coins (1000), no unlock.
        {"daily shift", 2, 2, 1000, true, 1000, 1, true, true, false, 62, 1630, 1000, 1, 1, 1, true, true, 1, 4},
        // A first star at 0 is reached by any score and pays its coins (100),
        // but unlocks nothing: the last regular shift would open episode 2.
        {"first star at 0", 1, 4, 0, false, 0, 1, true, false, false, 62, 1730, 0, 1, 1, 0, false, false, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<EndLevelInfo> info = EndShift(c.episode, c.shift, c.score, c.completed, c.star1);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->m_Episode, c.episode);
        EXPECT_EQ(info->m_Shift, c.shift);
        EXPECT_EQ(info->m_Score, c.score);
        EXPECT_EQ(info->m_Stars, c.stars);
        EXPECT_EQ(info->m_Won, c.won);
        EXPECT_EQ(info->m_ChallengeCompleted, c.completed);
        EXPECT_EQ(info->m_ChallengeTokensAwarded, c.tokensAwarded);
        EXPECT_EQ(info->m_UnlockedNext, c.unlockedNext);

        const std::unique_ptr<MazPlayer> loaded = Reloaded();
        EXPECT_EQ(loaded->GetCurrency(KX::utf8string("challenge_token")), c.tokens);
        EXPECT_EQ(loaded->GetCurrency(KX::utf8string()), c.money);
        const ShiftStatistics& record = loaded->GetShiftStatisticsFor(c.episode, c.shift);
        EXPECT_EQ(record.hhs, c.hhs);
        EXPECT_EQ(record.cplv, c.cplv);
        EXPECT_EQ(record.ntsf, c.ntsf);
        EXPECT_EQ(record.ccs, c.ccs);
        EXPECT_EQ(record.hcc, c.hcc);
        EXPECT_EQ(record.hce, c.hce);
        EXPECT_EQ(loaded->GetUnlockedEpisode(), c.unlockedEpisode);
        EXPECT_EQ(loaded->GetUnlockedShift(), c.unlockedShift);
    }
    // The only challenge shift is done: the profile says so.
    EXPECT_TRUE(Reloaded()->GetAllChallengesCompleted());
}

TEST_F(MazLevelEnd, TheRecordCarriesTheBalancesBeforeTheThresholdsAndTheFirstTimeStars) {
    player->AddCurrency(KX::utf8string(), 40);
    player->AddCurrency(KX::utf8string("challenge_token"), 3);
    player->GetShiftStatisticsFor(1, 2).hhs = 1999;
    const std::shared_ptr<EndLevelInfo> info = EndShift(1, 2, 2500, true);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_ChallengeTokensBefore, 3);
    // After the token, before the coins.
    EXPECT_EQ(info->m_MoneyBefore, 40);
    EXPECT_EQ(info->m_Star1Score, 1000);
    EXPECT_EQ(info->m_Star2Score, 2000);
    EXPECT_EQ(info->m_Star3Score, 3000);
    EXPECT_EQ(info->m_ScoreBarMax, 4);
    // The best score before was below star 2 but not below star 1.
    EXPECT_FALSE(info->m_FirstTimeStar1);
    EXPECT_TRUE(info->m_FirstTimeStar2);
    EXPECT_TRUE(info->m_FirstTimeStar3);
    EXPECT_EQ(player->GetCurrency(KX::utf8string()), 40 + 10 + 200);
}

TEST_F(MazLevelEnd, AFoundMouseIsCommittedOnceAndASecondEndOfTheSameShiftWritesNothing) {
    player->SetCurrentLevel(1, 1, 1);
    player->SetFoundMouse(true);
    const KX::SmartPtr<EndingLevel> level(new EndingLevel());
    level->star1Score = 1000;
    level->star2Score = 2000;
    level->star3Score = 3000;
    level->SetChallenge(true);
    level->GetTable()["foundMouse"] = true;
    level->AddScore(1500, true);
    level->EndLevel();
    const std::shared_ptr<EndLevelInfo> first = player->GetLastEndLevelInfo();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->m_FoundMouse);

    level->AddScore(5000, true);
    level->EndLevel();
    EXPECT_EQ(player->GetLastEndLevelInfo(), first);

    const std::unique_ptr<MazPlayer> loaded = Reloaded();
    const ShiftStatistics& record = loaded->GetShiftStatisticsFor(1, 1);
    EXPECT_TRUE(record.fms);
    EXPECT_EQ(record.ntsf, 1);
    EXPECT_EQ(record.hhs, 1500);
    EXPECT_EQ(loaded->GetCurrency(KX::utf8string("challenge_token")), 1);
    EXPECT_EQ(loaded->GetCurrency(KX::utf8string()), 100);
    EXPECT_TRUE(loaded->IsNeverShowHint(KX::utf8string("mouse")));
    EXPECT_EQ(loaded->CountMouseFoundShifts(), 1);
    EXPECT_FALSE(player->HasFoundMouse());
}

TEST_F(MazLevelEnd, ALevelThatIsNoGameplayLevelKeepsItsResultOutOfTheShiftRecord) {
    player->SetCurrentLevel(1, 2, 1);
    const KX::SmartPtr<EndingLevel> level(new EndingLevel());
    level->SetGamePlay(false);
    level->SetChallenge(true);
    level->AddScore(5000, true);
    level->EndLevel();
    const std::shared_ptr<EndLevelInfo> info = player->GetLastEndLevelInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->m_Won);
    EXPECT_EQ(info->m_Stars, 3);

    const std::unique_ptr<MazPlayer> loaded = Reloaded();
    const ShiftStatistics& record = loaded->GetShiftStatisticsFor(1, 2);
    EXPECT_EQ(record.hhs, -1);
    EXPECT_EQ(record.ntsf, 0);
    EXPECT_FALSE(record.hce);
    // The challenge token is still paid.
    EXPECT_TRUE(record.hcc);
    EXPECT_EQ(loaded->GetCurrency(KX::utf8string("challenge_token")), 1);
    EXPECT_EQ(loaded->GetCurrency(KX::utf8string()), 0);
    EXPECT_EQ(loaded->GetUnlockedShift(), 1);
}

}  // namespace
