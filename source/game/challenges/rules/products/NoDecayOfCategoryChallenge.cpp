/*
 * Reads a category list in Setup and fails the rule when a decay report names an ingredient in one
 * of those categories. The ingredient's category comes from ChallengeManager, by name.
 */
#include "source/game/challenges/rules/products/NoDecayOfCategoryChallenge.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/game/challenges/ChallengeManager.h"

NoDecayOfCategoryChallenge::NoDecayOfCategoryChallenge() { BindLuaClass("NoDecayOfCategoryChallenge"); }

void NoDecayOfCategoryChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    m_Categories = CategoryList::Read(description, "categories");
}

void NoDecayOfCategoryChallenge::OnProductDecayed(const KX::utf8string& ingredientName) {
    // Decay outside the list changes nothing, neither the result nor the progress.
    if (!CategoryList::Contains(m_Categories, ChallengeManager::GetProductCategory(ingredientName))) return;
    FailNow();
    UpdateProgress();
}

void NoDecayOfCategoryChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<NoDecayOfCategoryChallenge> binder(
        state, KX::DefineLuaClass<Challenge>(state, "NoDecayOfCategoryChallenge", "Challenge"));
    (void)binder;
}
