#pragma once
// ServeEcstaticEachTypeChallenge: the "goal" is a number of ecstatic serves
// per customer type; the whole goal is that times the level's customer types
// ("customerChances"). Serves beyond the per-type number of one type do not
// count; the description shows the per-type number.

#include <map>

#include "engine/core/SharedFactory.h"
#include "engine/core/utf8string.h"
#include "source/game/challenges/Challenge.h"

class ServeEcstaticEachTypeChallenge : public Challenge {
public:
    ServeEcstaticEachTypeChallenge();

    void Setup(const KX::LuaVar& description) override;
    void OnOrderDelivered(CustomerGroup* group, int mood, const KX::utf8string& placeType) override;
    int GetDisplayGoal() override { return m_PerTypeGoal; }

    class ServeEcstaticEachTypeChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    std::map<KX::utf8string, int> m_ServedPerType;
    int m_PerTypeGoal = 1;
};

class ServeEcstaticEachTypeChallenge::ServeEcstaticEachTypeChallengeFactory
    : public KX::SharedFactoryFor<ServeEcstaticEachTypeChallenge> {};
