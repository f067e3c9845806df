#pragma once
// MysteryTrayChallenge: every product that lands on the tray hides its icon
// behind the picture "mystery_product". At the end the first star passes.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class MysteryTrayChallenge : public Challenge {
public:
    MysteryTrayChallenge();

    void OnTrayProductShown(KX::Sprite* product) override;
    bool IsCompleted() override { return FirstStarScoreReached(); }

    class MysteryTrayChallengeFactory;
    // "MysteryTrayChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class MysteryTrayChallenge::MysteryTrayChallengeFactory : public KX::SharedFactoryFor<MysteryTrayChallenge> {};
