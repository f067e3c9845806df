#pragma once
// QuickBonusesInaRowChallenge: counts quick bonuses earned in a row; a missed
// one starts again from 0.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class QuickBonusesInaRowChallenge : public Challenge {
public:
    QuickBonusesInaRowChallenge();

    void OnQuickBonus(bool earned) override { SetProgress(earned ? m_Progress + 1 : 0); }

    class QuickBonusesInaRowChallengeFactory;
    // "QuickBonusesInaRowChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class QuickBonusesInaRowChallenge::QuickBonusesInaRowChallengeFactory
    : public KX::SharedFactoryFor<QuickBonusesInaRowChallenge> {};
