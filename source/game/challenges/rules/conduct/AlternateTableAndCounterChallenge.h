#pragma once
// AlternateTableAndCounterChallenge: counter and table serves must take
// turns (queue serves stand outside the turns); the bar's icon shows the
// place just served. Completes on the third star; else passes at the end of
// the shift when the first star's score was reached, unless failed. The
// rule's "id" is the place taken as served before the first serve.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class AlternateTableAndCounterChallenge : public Challenge {
public:
    AlternateTableAndCounterChallenge();

    void OnOrderDelivered(CustomerGroup* group, int mood, const KX::utf8string& placeType) override;
    bool OnStarReached(int stars) override { return IsThirdStar(stars); }
    bool IsCompleted() override { return FirstStarScoreReached(); }
    bool IsPassUnlessFailed() override { return AlwaysTrue(); }
    bool ShowsProgress() const override { return AlwaysFalse(); }

    class AlternateTableAndCounterChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class AlternateTableAndCounterChallenge::AlternateTableAndCounterChallengeFactory
    : public KX::SharedFactoryFor<AlternateTableAndCounterChallenge> {};
