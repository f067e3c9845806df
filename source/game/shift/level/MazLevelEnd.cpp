// The end of the level: the shift's outcome becomes its result record, and
// what the shift earned (stars, challenge tokens, coins, the best score and
// star count, the next shift's unlock, the found mouse) goes into the
// current profile, which is saved.

#include <memory>

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/script/LuaTableRef.h"
#include "source/game/app/MazApp.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/profile/EndLevelInfo.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

const KX::utf8string kChallengeToken("challenge_token");
const KX::utf8string kMoney;

// Pays a completed challenge: challenge and daily shifts for every star
// above the ones paid for before (a weaker pass lowers that mark, so its
// stars pay again later), a regular shift one token, once. Whether tokens
// were paid.
bool PayChallenge(MazPlayer& player, ShiftStatistics& record, int stars) {
    const int episode = player.GetEpisode();
    const int shift = player.GetShift();
    const EpisodesConfig* episodes = EpisodesConfig::Current();
    const bool daily = episodes && episodes->IsDailyShift(episode, shift);
    const bool challengeShift = episodes && episodes->IsChallengeShift(episode, shift);
    bool paid = false;
    if (daily || challengeShift) {
        paid = stars > record.ccs;
        const int tokens = paid ? ComputeChallengeTokenReward(episode, daily, stars, record.ccs) : 0;
        player.AddCurrency(kChallengeToken, tokens);
        record.hcc = true;
        record.ccs = stars;
        MazPlayer::SaveProfiles();
    } else if (!record.hcc) {
        record.hcc = true;
        paid = true;
        player.AddCurrency(kChallengeToken, 1);
        MazPlayer::SaveProfiles();
    }
    if (MazLevel::IsCurrentChallengeShift(player)) player.CheckAllChallengesCompleted();
    return paid;
}

void UpdateDailyChallenges(MazPlayer& player) {
    MazDailyChallengesManager* daily = player.GetDailyChallengesManager();
    if (!daily) return;
    daily->Update();
    for (const KX::utf8string& name : daily->GetUnseenAvailableChallenges()) daily->MarkChallengeSeen(name);
    for (const KX::utf8string& hero : daily->GetUnnotifiedAvailableHeroes()) daily->MarkHeroNotified(hero);
}

}  // namespace

void MazLevel::EndLevel() {
    // Once per shift, however often a script's finishing asks: it pays out.
    if (m_ShiftEndDone) return;
    m_ShiftEndDone = true;
    auto* player = GetCurrentMazPlayer();
    if (!player) {
        KX_LOG_WARNING("The shift ended without a game profile; its result is not kept");
        return;
    }
    const int episode = player->GetEpisode();
    const int shift = player->GetShift();
    // Outside the configuration the spare record takes the writes.
    ShiftStatistics& record = player->GetShiftStatisticsFor(episode, shift);
    const int score = m_Score.GetValue();
    player->GetGameStatistics().AddScore(score);

    const bool reached[3] = {score >= star1Score, score >= star2Score, score >= star3Score};
    const int tokensBefore = player->GetCurrency(kChallengeToken);
    const int stars = reached[2] ? 3 : reached[1] ? 2 : reached[0] ? 1 : 0;
    bool won = reached[0];

    // The manager is asked even without the first star: its rule may react.
    ChallengeManager* challenges = GetChallengeManager();
    const bool challengeCompleted = challenges && challenges->CheckCompletedAtEnd() && reached[0];
    bool tokensAwarded = false;
    if (challengeCompleted)
        tokensAwarded = PayChallenge(*player, record, stars);
    else if (IsCurrentChallengeShift(*player))
        won = false;

    auto info = std::make_shared<EndLevelInfo>();
    info->m_FoundMouse = GetTable().Get("foundMouse").ToBoolean();
    info->m_MoneyBefore = player->GetCurrency(kMoney);
    info->m_Episode = episode;
    info->m_Shift = shift;
    info->m_Sublevel = player->GetLevel();
    info->m_ChallengeCompleted = challengeCompleted;
    info->m_ChallengeTokensAwarded = tokensAwarded;
    info->m_ChallengeTokensBefore = tokensBefore;
    info->m_Score = score;
    info->m_Star1Score = star1Score;
    info->m_Star2Score = star2Score;
    info->m_Star3Score = star3Score;
    info->m_ScoreBarMax = m_ScoreBarMax;
    info->m_Stars = stars;
    info->m_Won = won;

    if (IsGamePlayLevel()) {
        const int previousBest = record.hhs;
        m_FirstTimeStar1 = previousBest < star1Score;
        m_FirstTimeStar2 = previousBest < star2Score;
        m_FirstTimeStar3 = previousBest < star3Score;
        if (won) {
            player->CommitFoundMouse();
            info->m_FirstTimeStar1 = m_FirstTimeStar1;
            info->m_FirstTimeStar2 = m_FirstTimeStar2;
            info->m_FirstTimeStar3 = m_FirstTimeStar3;
            int reward = 0;
            ComputeStarMoneyReward(reached[0], reached[1], reached[2], reward, m_FirstTimeStar1, m_FirstTimeStar2,
                                   m_FirstTimeStar3, score, previousBest, IsCurrentChallengeShift(*player));
            player->AddCurrency(kMoney, reward);
            record.SetHighScoreIfHigher(score);
            record.RaiseToAtLeast(stars);
            ++record.ntsf;
            // A level without stars unlocks nothing.
            if (star1Score > 0) info->m_UnlockedNext = player->UnlockAfterShift(episode, shift);
        }
        if (challengeCompleted) record.hce = true;
    }

    player->SetLastEndLevelInfo(info);
    MazPlayer::SaveProfiles();
    UpdateDailyChallenges(*player);
}
