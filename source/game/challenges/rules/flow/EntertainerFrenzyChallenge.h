#pragma once
// EntertainerFrenzyChallenge: the entertainer's first visit to each seated
// group pays a bonus floater; the table pays again for the next group once
// this one has left. The shift is judged by its stars.

#include "engine/core/KXVector.h"
#include "source/game/challenges/Challenge.h"

class EntertainerFrenzyChallenge : public Challenge {
public:
    EntertainerFrenzyChallenge();

    void Setup(const KX::LuaVar& description) override;
    void OnGroupEntertained(CustomerGroup* group, bool belowTopMood) override;
    void OnGroupLeave(CustomerGroup* group, bool served) override;
    bool OnStarReached(int stars) override { return IsThirdStar(stars); }
    bool IsCompleted() override { return FirstStarScoreReached(); }
    bool ShowsProgress() const override { return false; }

    int GetScore() const { return m_Score; }
    const KX::KXVector<KX::utf8string>& GetRewardedTables() const { return m_RewardedTables; }

    class EntertainerFrenzyChallengeFactory;
    // "EntertainerFrenzyChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void PayBonus();

    int m_Score = 0;
    KX::KXVector<KX::utf8string> m_RewardedTables;
};

class EntertainerFrenzyChallenge::EntertainerFrenzyChallengeFactory
    : public KX::SharedFactoryFor<EntertainerFrenzyChallenge> {};
