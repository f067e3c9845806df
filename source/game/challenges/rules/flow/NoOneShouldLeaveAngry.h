#pragma once
// NoOneShouldLeaveAngry: no group may leave at mood 1 or 0, served or not;
// the shift passes unless one did.

#include "source/game/challenges/Challenge.h"

class NoOneShouldLeaveAngry : public Challenge {
public:
    NoOneShouldLeaveAngry();

    void OnGroupLeave(CustomerGroup* group, bool served) override;
    bool IsCompleted() override { return true; }
    bool IsPassUnlessFailed() override { return true; }
    bool ShowsProgress() const override { return false; }

    class NoOneShouldLeaveAngryFactory;
    // "NoOneShouldLeaveAngry" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class NoOneShouldLeaveAngry::NoOneShouldLeaveAngryFactory : public KX::SharedFactoryFor<NoOneShouldLeaveAngry> {};
