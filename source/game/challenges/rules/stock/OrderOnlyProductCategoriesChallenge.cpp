/*
 * Reads the allowed categories at setup and switches off ordering for the possible products
 * outside them by writing to the level's product settings. The same pass serves Setup and
 * OnAvailableProductsChosen. It only ever writes false, so a product held back by one run is not
 * released by a later one.
 */
#include "source/game/challenges/rules/stock/OrderOnlyProductCategoriesChallenge.h"

#include "engine/core/Log.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/game/shift/level/MazLevel.h"

OrderOnlyProductCategoriesChallenge::OrderOnlyProductCategoriesChallenge() {
    BindLuaClass("OrderOnlyProductCategoriesChallenge");
}

void OrderOnlyProductCategoriesChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    const KX::LuaVar categories = description.IsTable() ? description.Get("categories") : KX::LuaVar();
    // Nil and a literal false both mean that no list was given, and m_Categories stays as it was.
    if (!categories.IsNil() && !(categories.IsBoolean() && !categories.ToBoolean()))
        m_Categories = CategoryList::Read(description, "categories");
    // The qualified name runs this class's own version even if a derived rule overrides the
    // method.
    OrderOnlyProductCategoriesChallenge::OnAvailableProductsChosen();
}

// A product without a category string is never allowed.
bool OrderOnlyProductCategoriesChallenge::IsAllowed(const KX::LuaVar& settings) const {
    const KX::LuaVar category = settings.IsTable() ? settings.Get("category") : KX::LuaVar();
    if (!category.IsString()) return false;
    const KX::utf8string name = category.ToString();
    // The id must be set to count, otherwise a product with an empty category would match an empty
    // id.
    return CategoryList::Contains(m_Categories, name) || (!m_Id.IsEmpty() && name == m_Id);
}

void OrderOnlyProductCategoriesChallenge::OnAvailableProductsChosen() {
    // With neither a list nor an id there is no restriction; going on would hold back the whole
    // menu.
    if (m_Categories.empty() && m_Id.IsEmpty()) return;
    MazLevel* level = MazLevel::GetCurrent();
    if (!level) return;
    for (const PossibleProduct& product : level->GetPossibleProducts()) {
        const KX::LuaVar settings = level->GetProductSettings(product.name);
        if (!IsAllowed(settings)) {
            // A product without settings is held back by an entry of its own.
            KX::LuaVar all = level->GetTable().Get("productSettings");
            if (all.IsTable() && (settings.IsTable() || settings.IsNil())) all[product.name]["orderable"] = false;
            continue;
        }
        // IsAllowed accepts only a settings table, so the lookup here has one to read.
        KX_LOG_INFO("%s Orderable? %s", product.name.c_str(), settings.Get("orderable").ToBoolean() ? "yes" : "no");
    }
}

void OrderOnlyProductCategoriesChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<OrderOnlyProductCategoriesChallenge> binder(
        state, KX::DefineLuaClass<Challenge>(state, "OrderOnlyProductCategoriesChallenge", "Challenge"));
    (void)binder;
}
