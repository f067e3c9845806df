/*
 * Watches one category, held in m_Id, and remembers the ingredient now in preparation.
 * OnStartPreparing stores it and OnBecomeAvailable takes it out, so the place is free again only
 * after that second report.
 */
#include "source/game/challenges/rules/products/OnlyOnePrepareOfIngredients.h"

#include <algorithm>

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/game/challenges/ChallengeManager.h"

OnlyOnePrepareOfIngredients::OnlyOnePrepareOfIngredients() { BindLuaClass("OnlyOnePrepareOfIngredients"); }

bool OnlyOnePrepareOfIngredients::IsWatched(const KX::utf8string& ingredientName) const {
    return ChallengeManager::GetProductCategory(ingredientName) == m_Id;
}

void OnlyOnePrepareOfIngredients::OnStartPreparing(const KX::utf8string& ingredientName) {
    if (!IsWatched(ingredientName)) return;
    // A stored entry fails the new start, even when both are the same ingredient. The failing
    // start is not stored, so the list holds at most one name.
    if (!m_Preparing.empty())
        FailNow();
    else
        m_Preparing.push_back(ingredientName);
}

void OnlyOnePrepareOfIngredients::OnBecomeAvailable(const KX::utf8string& ingredientName) {
    if (!IsWatched(ingredientName)) return;
    auto found = std::find(m_Preparing.begin(), m_Preparing.end(), ingredientName);
    // An ingredient that was not stored is skipped, because erasing end() is undefined.
    if (found != m_Preparing.end()) m_Preparing.erase(found);
}

void OnlyOnePrepareOfIngredients::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<OnlyOnePrepareOfIngredients> binder(
        state, KX::DefineLuaClass<Challenge>(state, "OnlyOnePrepareOfIngredients", "Challenge"));
    (void)binder;
}
