#pragma once
// TravelDistanceChallenge: the hero walks the goal's metres. Other
// characters' walks do not count.

#include "source/game/challenges/Challenge.h"

class TravelDistanceChallenge : public Challenge {
public:
    TravelDistanceChallenge();

    void OnTravel(float distance, KX::utf8string characterName) override;
    bool BlinksOnProgress() const override { return false; }

    class TravelDistanceChallengeFactory;
    // "TravelDistanceChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    float m_Walked = 0.0f;
    bool m_ScaleWarned = false;
};

class TravelDistanceChallenge::TravelDistanceChallengeFactory : public KX::SharedFactoryFor<TravelDistanceChallenge> {};
