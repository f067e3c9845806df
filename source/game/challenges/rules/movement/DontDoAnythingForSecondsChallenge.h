#pragma once
// DontDoAnythingForSecondsChallenge: the hero stands still for the goal's
// seconds; every walk starts the count again. Past the given seconds the
// hero plays its special idle animation whenever it is not already playing
// it or walking.

#include "source/game/challenges/Challenge.h"

class DontDoAnythingForSecondsChallenge : public Challenge {
public:
    DontDoAnythingForSecondsChallenge();

    void Setup(const KX::LuaVar& description) override;
    void Update(int dtMs) override;
    void OnTravel(float distance, KX::utf8string characterName) override;
    void RecalculateProgress() override { SetSecondsSince(m_TimeMarkMs); }
    // The special animation once the count has run long enough, then the count.
    virtual void UpdateIdle();

    int GetSecondsBeforeSpecialAnimation() const { return m_SecondsBeforeSpecial; }
    const KX::utf8string& GetSpecialAnimation() const { return m_SpecialAnimation; }

    class DontDoAnythingForSecondsChallengeFactory;
    // "DontDoAnythingForSecondsChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    float m_TimeMarkMs = 0.0f;
    int m_SecondsBeforeSpecial = 0;
    KX::utf8string m_SpecialAnimation{"idle"};
};

class DontDoAnythingForSecondsChallenge::DontDoAnythingForSecondsChallengeFactory
    : public KX::SharedFactoryFor<DontDoAnythingForSecondsChallenge> {};
