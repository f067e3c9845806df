#pragma once
// AllYouCanEatPartyChallenge: no rule of its own; it counts the level's
// "challenge" triggers like the plain challenge and is judged at the end of
// the shift by its count. What the shift's scripts do with it is theirs.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class AllYouCanEatPartyChallenge : public Challenge {
public:
    AllYouCanEatPartyChallenge();

    void OnChallengeTrigger(const KX::LuaVar&) override { SetProgress(m_Progress + 1); }

    class AllYouCanEatPartyChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class AllYouCanEatPartyChallenge::AllYouCanEatPartyChallengeFactory
    : public KX::SharedFactoryFor<AllYouCanEatPartyChallenge> {};
