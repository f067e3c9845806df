#pragma once
// TiredHeroWalkingChallenge: walking fills a tiredness meter and standing
// empties it. With a full meter the walking hero becomes tired: slower,
// with the "tired" look and a red blinking bar, until standing has emptied
// the meter again. The bar shows the meter; the shift is judged by its
// stars.

#include "source/game/challenges/Challenge.h"

class Character;

class TiredHeroWalkingChallenge : public Challenge {
public:
    static constexpr int kMeterGoal = 10000;

    TiredHeroWalkingChallenge();

    void Setup(const KX::LuaVar& description) override;
    void Update(int dtMs) override;
    bool OnStarReached(int stars) override { return IsThirdStar(stars); }
    bool IsCompleted() override { return FirstStarScoreReached(); }
    bool CompletesOnGoal() override { return false; }
    bool BlinksOnProgress() const override { return false; }

    bool IsTired() const { return m_Tired; }
    float GetTiredness() const { return m_Tiredness; }

    class TiredHeroWalkingChallengeFactory;
    // "TiredHeroWalkingChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Speed, look and bar of the tired hero.
    void BecomeTired(Character& hero);
    void BecomeRested(Character& hero);

    bool m_Tired = false;
    bool m_ShowFloater = false;
    float m_Tiredness = 0.0f;
    float m_Drop = 1.0f;
    float m_DropTired = 1.0f;
    float m_Inc = 1.0f;
    float m_IncTired = 1.0f;
    int m_TiredWalkSpeed = 300;
    int m_NormalWalkSpeed = 0;
};

class TiredHeroWalkingChallenge::TiredHeroWalkingChallengeFactory
    : public KX::SharedFactoryFor<TiredHeroWalkingChallenge> {};
