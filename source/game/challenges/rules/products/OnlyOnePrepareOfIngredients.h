#pragma once
// Of the ingredients whose category is the rule's "id", only one may be in
// preparation at a time; a second start fails. Passes at the end unless it
// failed. The level script reports starts and ends.

#include <vector>

#include "source/game/challenges/Challenge.h"

class OnlyOnePrepareOfIngredients : public Challenge {
public:
    OnlyOnePrepareOfIngredients();
    void OnStartPreparing(const KX::utf8string& ingredientName) override;
    void OnBecomeAvailable(const KX::utf8string& ingredientName) override;
    bool IsCompleted() override { return AlwaysTrue(); }
    bool IsPassUnlessFailed() override { return AlwaysTrue(); }
    bool ShowsProgress() const override { return AlwaysFalse(); }

    class OnlyOnePrepareOfIngredientsFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    bool IsWatched(const KX::utf8string& ingredientName) const;

    std::vector<KX::utf8string> m_Preparing;
};

class OnlyOnePrepareOfIngredients::OnlyOnePrepareOfIngredientsFactory
    : public KX::SharedFactoryFor<OnlyOnePrepareOfIngredients> {};
