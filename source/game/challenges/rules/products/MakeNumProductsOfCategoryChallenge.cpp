/*
 * Counts tray products of the chosen categories, capped per product by ProductTally. Setup reads
 * the categories and the amount before it sizes the goal, because both go into it; the tray event
 * then uses the same two to filter and cap.
 */
#include "source/game/challenges/rules/products/MakeNumProductsOfCategoryChallenge.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Sprite.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/shift/level/MazLevel.h"

MakeNumProductsOfCategoryChallenge::MakeNumProductsOfCategoryChallenge() {
    BindLuaClass("MakeNumProductsOfCategoryChallenge");
}

// A product listed twice counts twice, as the level lists it.
void MakeNumProductsOfCategoryChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    m_Categories = CategoryList::Read(description, "categories");
    // Without a table the amount is 0, and so is the goal.
    m_Amount = description.IsTable() ? static_cast<int>(description.Get("amount").ToNumberOrZero()) : 0;
    m_Goal = 0;
    if (MazLevel* level = MazLevel::GetCurrent()) {
        for (const PossibleProduct& product : level->GetPossibleProducts())
            if (CategoryList::Contains(m_Categories, ChallengeManager::GetProductCategory(product.name))) ++m_Goal;
    }
    // Three matching entries with amount 2 give a goal of 6.
    m_Goal *= m_Amount;
}

void MakeNumProductsOfCategoryChallenge::OnProductAddedToTray(KX::Sprite* product) {
    if (!product) return;
    const KX::utf8string name = product->GetName();
    // The category test comes before the tally, so products of other categories leave no entry in
    // it.
    if (!CategoryList::Contains(m_Categories, ChallengeManager::GetProductCategory(name))) return;
    if (m_MadePerProduct.Add(name, m_Amount)) SetProgress(m_Progress + 1);
}

void MakeNumProductsOfCategoryChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<MakeNumProductsOfCategoryChallenge> binder(
        state, KX::DefineLuaClass<Challenge>(state, "MakeNumProductsOfCategoryChallenge", "Challenge"));
    (void)binder;
}
