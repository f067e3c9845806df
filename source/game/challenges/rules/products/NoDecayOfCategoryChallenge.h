#pragma once
// Fails when an ingredient of the named categories decays at its station;
// passes at the end unless it failed.

#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/rules/CategoryList.h"

class NoDecayOfCategoryChallenge : public Challenge {
public:
    NoDecayOfCategoryChallenge();
    void Setup(const KX::LuaVar& description) override;
    void OnProductDecayed(const KX::utf8string& ingredientName) override;
    bool IsCompleted() override { return AlwaysTrue(); }
    bool IsPassUnlessFailed() override { return AlwaysTrue(); }
    bool ShowsProgress() const override { return AlwaysFalse(); }

    class NoDecayOfCategoryChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    CategoryList::List m_Categories;
};

class NoDecayOfCategoryChallenge::NoDecayOfCategoryChallengeFactory
    : public KX::SharedFactoryFor<NoDecayOfCategoryChallenge> {};
