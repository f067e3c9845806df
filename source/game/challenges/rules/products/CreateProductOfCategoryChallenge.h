/*
 * Declares a counting rule whose only state of its own is the category list: Setup fills it, and
 * the tray event tests products against it before moving the inherited progress.
 */
#pragma once
// Counts each product of the named categories put on the tray.

#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/rules/CategoryList.h"

class CreateProductOfCategoryChallenge : public Challenge {
public:
    CreateProductOfCategoryChallenge();
    void Setup(const KX::LuaVar& description) override;
    void OnProductAddedToTray(KX::Sprite* product) override;

    class CreateProductOfCategoryChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Written only by Setup, so Setup has to run before tray events.
    CategoryList::List m_Categories;
};

class CreateProductOfCategoryChallenge::CreateProductOfCategoryChallengeFactory
    : public KX::SharedFactoryFor<CreateProductOfCategoryChallenge> {};
