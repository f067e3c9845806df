#pragma once
// FirstMouseFoundChallenge: a mouse must be found at its first showing;
// one that hides again unfound fails the challenge.

#include "source/game/challenges/Challenge.h"

class FirstMouseFoundChallenge : public Challenge {
public:
    FirstMouseFoundChallenge();

    bool OnMouseFound(Object* mouse) override;
    void OnMouseHidden() override { FailNow(); }
    bool IsPassUnlessFailed() override { return true; }
    bool ShowsProgress() const override { return false; }

    class FirstMouseFoundChallengeFactory;
    // "FirstMouseFoundChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);
};

class FirstMouseFoundChallenge::FirstMouseFoundChallengeFactory
    : public KX::SharedFactoryFor<FirstMouseFoundChallenge> {};
