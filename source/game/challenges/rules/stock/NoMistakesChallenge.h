#pragma once
// The restriction of its base, and no mistake at all: a product that leaves
// the tray undelivered or an ingredient that decays fails. Completes on the
// third star; at the end passes with an empty tray unless it failed.

#include "source/game/challenges/rules/stock/OrderOnlyProductCategoriesChallenge.h"

class NoMistakesChallenge : public OrderOnlyProductCategoriesChallenge {
public:
    NoMistakesChallenge();
    void OnProductRemovedFromTray(KX::Sprite* product, bool delivered) override;
    void OnProductDecayed(const KX::utf8string&) override { FailNow(); }
    bool IsCompleted() override;
    bool IsPassUnlessFailed() override { return AlwaysTrue(); }

    class NoMistakesChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class NoMistakesChallenge::NoMistakesChallengeFactory : public KX::SharedFactoryFor<NoMistakesChallenge> {};
