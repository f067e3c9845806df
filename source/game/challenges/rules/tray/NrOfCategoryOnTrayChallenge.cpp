/*
 * Keeps a running count of the tray products whose category is on a list read at setup. Adding a
 * product raises the count and removing it lowers it, both through the same test in Counts; if the
 * test gave different answers for one product, the count would drift from the tray.
 */
#include "source/game/challenges/rules/tray/NrOfCategoryOnTrayChallenge.h"

#include <algorithm>

#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaVar.h"
#include "engine/widgets/Sprite.h"
#include "source/game/challenges/ChallengeManager.h"

NrOfCategoryOnTrayChallenge::NrOfCategoryOnTrayChallenge() { BindLuaClass("NrOfCategoryOnTrayChallenge"); }

void NrOfCategoryOnTrayChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    const KX::LuaVar categories = description.IsTable() ? description.Get("categories") : KX::LuaVar();
    // Without a table of categories the list stays empty and no product counts.
    if (!categories.IsTable()) return;
    for (KX::LuaTableIterator it(categories); !it.AtEnd(); it.Next()) m_Categories.push_back(it.Value().ToString());
}

bool NrOfCategoryOnTrayChallenge::Counts(KX::Sprite* product) const {
    if (!product) return false;
    const KX::utf8string category = ChallengeManager::GetProductCategory(product->GetName());
    // A category listed twice still counts a product once, since this only asks whether it is
    // present.
    return std::find(m_Categories.begin(), m_Categories.end(), category) != m_Categories.end();
}

void NrOfCategoryOnTrayChallenge::OnProductAddedToTray(KX::Sprite* product) {
    if (Counts(product)) SetProgress(m_Progress + 1);
}

void NrOfCategoryOnTrayChallenge::OnProductRemovedFromTray(KX::Sprite* product, bool) {
    if (Counts(product)) SetProgress(m_Progress - 1);
}

void NrOfCategoryOnTrayChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "NrOfCategoryOnTrayChallenge", "Challenge");
}
