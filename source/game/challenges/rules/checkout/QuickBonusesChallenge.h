/*
 * Raises the progress by one for each earned quick bonus; a missed one changes nothing, so earned,
 * missed, earned gives 2, where counting in a row would give 1.
 */
#pragma once
// QuickBonusesChallenge: counts each quick bonus earned.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class QuickBonusesChallenge : public Challenge {
public:
    QuickBonusesChallenge();

    void OnQuickBonus(bool earned) override {
        if (earned) SetProgress(m_Progress + 1);
    }

    class QuickBonusesChallengeFactory;
    // "QuickBonusesChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class QuickBonusesChallenge::QuickBonusesChallengeFactory : public KX::SharedFactoryFor<QuickBonusesChallenge> {};
