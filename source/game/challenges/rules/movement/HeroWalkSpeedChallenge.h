#pragma once
// HeroWalkSpeedChallenge: the hero walks at the description's speed for the
// whole shift and leaves a trail of puffs, one per 140 walked pixels at
// most once per walk. It has no count and passes at the end.

#include "source/game/challenges/Challenge.h"

class HeroWalkSpeedChallenge : public Challenge {
public:
    static constexpr float kTrailSpacing = 140.0f;

    HeroWalkSpeedChallenge();

    void Setup(const KX::LuaVar& description) override;
    void Update(int dtMs) override;
    void OnTravel(float distance, KX::utf8string characterName) override;
    bool IsCompleted() override { return true; }
    bool ShowsProgress() const override { return false; }

    int GetWalkSpeed() const { return m_WalkSpeed; }
    float GetTrailDistance() const { return m_TrailDistance; }

    class HeroWalkSpeedChallengeFactory;
    // "HeroWalkSpeedChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void LeavePuff();

    int m_WalkSpeed = 600;
    float m_TrailDistance = 0.0f;
};

class HeroWalkSpeedChallenge::HeroWalkSpeedChallengeFactory : public KX::SharedFactoryFor<HeroWalkSpeedChallenge> {};
