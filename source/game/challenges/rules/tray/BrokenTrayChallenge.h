#pragma once
// BrokenTrayChallenge: each "challenge" trigger of the level breaks the
// hero's tray down to the trigger's "size" (else one slot less), 1 to 6
// slots: the ordinary products that no longer fit drop off the end. Counts
// the breaks; wins on the third star; at the end passes when the breaks
// reached the goal.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class BrokenTrayChallenge : public Challenge {
public:
    BrokenTrayChallenge();

    void OnChallengeTrigger(const KX::LuaVar& parameters) override;
    bool OnStarReached(int stars) override { return IsThirdStar(stars); }
    bool CompletesOnGoal() override { return false; }

    class BrokenTrayChallengeFactory;
    // "BrokenTrayChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class BrokenTrayChallenge::BrokenTrayChallengeFactory : public KX::SharedFactoryFor<BrokenTrayChallenge> {};
