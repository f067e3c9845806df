#pragma once
// NrOfCategoryOnTrayChallenge: the count is the products of the "categories"
// on the tray, delivered or not when they leave: the goal must be carried at
// one moment.

#include <vector>

#include "engine/core/SharedFactory.h"
#include "engine/core/utf8string.h"
#include "source/game/challenges/Challenge.h"

class NrOfCategoryOnTrayChallenge : public Challenge {
public:
    NrOfCategoryOnTrayChallenge();

    void Setup(const KX::LuaVar& description) override;
    void OnProductAddedToTray(KX::Sprite* product) override;
    void OnProductRemovedFromTray(KX::Sprite* product, bool delivered) override;

    const std::vector<KX::utf8string>& GetCategories() const { return m_Categories; }

    class NrOfCategoryOnTrayChallengeFactory;
    // "NrOfCategoryOnTrayChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    bool Counts(KX::Sprite* product) const;

    std::vector<KX::utf8string> m_Categories;
};

class NrOfCategoryOnTrayChallenge::NrOfCategoryOnTrayChallengeFactory
    : public KX::SharedFactoryFor<NrOfCategoryOnTrayChallenge> {};
