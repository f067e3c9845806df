#pragma once
// DontTravelDistanceChallenge: a character (the hero unless "actor" names
// another) may walk no more than the goal's metres; the bar counts the
// metres left, and the shift passes unless they run out.

#include "source/game/challenges/Challenge.h"

class DontTravelDistanceChallenge : public Challenge {
public:
    DontTravelDistanceChallenge();

    void Setup(const KX::LuaVar& description) override;
    void OnTravel(float distance, KX::utf8string characterName) override;
    bool IsCompleted() override { return true; }
    bool BlinksOnProgress() const override { return false; }

    class DontTravelDistanceChallengeFactory;
    // "DontTravelDistanceChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    float m_Walked = 0.0f;
    KX::utf8string m_ActorName;
    bool m_ScaleWarned = false;
};

class DontTravelDistanceChallenge::DontTravelDistanceChallengeFactory
    : public KX::SharedFactoryFor<DontTravelDistanceChallenge> {};
