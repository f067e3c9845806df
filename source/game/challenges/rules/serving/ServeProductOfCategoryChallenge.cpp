/*
 * Tallies delivered products by category and takes the progress from the tally of the one category
 * named by m_Id.
 */
#include "source/game/challenges/rules/serving/ServeProductOfCategoryChallenge.h"

#include "engine/script/LuaObject.h"
#include "source/game/challenges/ChallengeManager.h"

ServeProductOfCategoryChallenge::ServeProductOfCategoryChallenge() { BindLuaClass("ServeProductOfCategoryChallenge"); }

void ServeProductOfCategoryChallenge::OnProductDelivered(CustomerGroup*, const KX::utf8string&,
                                                         const KX::utf8string& product) {
    // A category not seen before starts at 0, so its first product makes it 1.
    ++m_DeliveredPerCategory[ChallengeManager::GetProductCategory(product)];
    UpdateProgress();
}

// Assigns rather than adds, so repeated calls give the same result.
void ServeProductOfCategoryChallenge::RecalculateProgress() { m_Progress = m_DeliveredPerCategory[m_Id]; }

void ServeProductOfCategoryChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "ServeProductOfCategoryChallenge", "Challenge");
}
