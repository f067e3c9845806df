#pragma once
// OnlyTablesGiveScore: a group served anywhere but at a table pays no money
// (its tips are still told); passes at the end of the shift.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class OnlyTablesGiveScore : public Challenge {
public:
    OnlyTablesGiveScore();

    void OnOrderDelivered(CustomerGroup* group, int mood, const KX::utf8string& placeType) override;
    bool IsCompleted() override { return AlwaysTrue(); }
    bool ShowsProgress() const override { return AlwaysFalse(); }

    class OnlyTablesGiveScoreFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class OnlyTablesGiveScore::OnlyTablesGiveScoreFactory : public KX::SharedFactoryFor<OnlyTablesGiveScore> {};
