#pragma once
// ServeFullOrderOnlyChallenge: every delivery must complete the group's
// current order step; passes at the end of the shift unless failed.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class ServeFullOrderOnlyChallenge : public Challenge {
public:
    ServeFullOrderOnlyChallenge();

    void OnDeliveredToGroup(CustomerGroup* group) override;
    bool IsCompleted() override { return AlwaysTrue(); }
    bool IsPassUnlessFailed() override { return AlwaysTrue(); }
    bool ShowsProgress() const override { return AlwaysFalse(); }

    class ServeFullOrderOnlyChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class ServeFullOrderOnlyChallenge::ServeFullOrderOnlyChallengeFactory
    : public KX::SharedFactoryFor<ServeFullOrderOnlyChallenge> {};
