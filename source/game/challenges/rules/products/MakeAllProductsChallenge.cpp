/*
 * Builds its goal from the level's menu in Setup, then lets ProductTally decide which tray
 * products still move the progress. Setup needs a current level, since without one the goal stays
 * 0.
 */
#include "source/game/challenges/rules/products/MakeAllProductsChallenge.h"

#include <set>

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Sprite.h"
#include "source/game/shift/level/MazLevel.h"

MakeAllProductsChallenge::MakeAllProductsChallenge() { BindLuaClass("MakeAllProductsChallenge"); }

void MakeAllProductsChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    m_Amount = 1;
    const KX::LuaVar amount = description.IsTable() ? description.Get("amount") : KX::LuaVar();
    // A missing or non-numeric amount keeps the 1 set above.
    if (amount.IsNumber()) m_Amount = static_cast<int>(amount.ToNumber());
    m_Goal = 0;
    MazLevel* level = MazLevel::GetCurrent();
    if (!level) return;
    std::set<KX::utf8string> seen;
    for (const PossibleProduct& product : level->GetPossibleProducts()) {
        // A name listed more than once adds to the goal only the first time.
        if (!seen.insert(product.name).second) continue;
        // Only an explicit false takes a product off the menu.
        const KX::LuaVar orderable = level->GetProductSettings(product.name).Get("orderable");
        // With amount 2 and a list of A, B, A, C where C is not orderable, the goal is 4.
        if (!(orderable.IsBoolean() && !orderable.ToBoolean())) m_Goal += m_Amount;
    }
}

void MakeAllProductsChallenge::OnProductAddedToTray(KX::Sprite* product) {
    if (product && m_MadePerProduct.Add(product->GetName(), m_Amount)) SetProgress(m_Progress + 1);
}

void MakeAllProductsChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<MakeAllProductsChallenge> binder(
        state, KX::DefineLuaClass<Challenge>(state, "MakeAllProductsChallenge", "Challenge"));
    (void)binder;
}
