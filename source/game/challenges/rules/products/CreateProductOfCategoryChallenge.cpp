/*
 * Moves the progress by one for each tray product whose category is on the list that Setup read
 * from the description. Repeats of one product count every time, with no cap per product.
 */
#include "source/game/challenges/rules/products/CreateProductOfCategoryChallenge.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Sprite.h"
#include "source/game/challenges/ChallengeManager.h"

CreateProductOfCategoryChallenge::CreateProductOfCategoryChallenge() {
    BindLuaClass("CreateProductOfCategoryChallenge");
}

void CreateProductOfCategoryChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    m_Categories = CategoryList::Read(description, "categories");
}

void CreateProductOfCategoryChallenge::OnProductAddedToTray(KX::Sprite* product) {
    // A null sprite is ruled out first, since its name is needed to look up the category.
    if (product && CategoryList::Contains(m_Categories, ChallengeManager::GetProductCategory(product->GetName())))
        SetProgress(m_Progress + 1);
}

void CreateProductOfCategoryChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<CreateProductOfCategoryChallenge> binder(
        state, KX::DefineLuaClass<Challenge>(state, "CreateProductOfCategoryChallenge", "Challenge"));
    (void)binder;
}
