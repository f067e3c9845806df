#pragma once
// EndLevelInfo: the result record of a finished shift, shared between the
// player (its last result), the level-done dialog and the game scene. The
// end of the level fills it; until then every flag is false and every count 0.

#include <cstdint>

struct EndLevelInfo {
    virtual ~EndLevelInfo() = default;

    int32_t m_Episode = 0;
    int32_t m_Shift = 0;
    int32_t m_Sublevel = 0;
    // The shift's challenge was completed and the first star reached.
    bool m_ChallengeCompleted = false;
    // This pass paid challenge tokens.
    bool m_ChallengeTokensAwarded = false;
    // The "challenge_token" balance before this pass's tokens.
    int32_t m_ChallengeTokensBefore = 0;
    // The shift's score, carried over into the day's next shift.
    int32_t m_Score = 0;
    int32_t m_Star1Score = 0;
    int32_t m_Star2Score = 0;
    int32_t m_Star3Score = 0;
    int32_t m_ScoreBarMax = 0;
    // Stars reached, 0 to 3, whether or not the shift counts as won.
    int32_t m_Stars = 0;
    // The money before this pass's star coins.
    int32_t m_MoneyBefore = 0;
    // The shift was won: the game scene goes on to the next shift.
    bool m_Won = false;
    // A shift that was locked before is open now.
    bool m_UnlockedNext = false;
    bool m_FoundMouse = false;
    // Star N was reached in this shift for the first time.
    bool m_FirstTimeStar1 = false;
    bool m_FirstTimeStar2 = false;
    bool m_FirstTimeStar3 = false;
};
