/*
 * Clears the run state at setup; the empty name stands for no product yet.
 */
#include "source/game/challenges/rules/products/ProductRunChallenge.h"

void ProductRunChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    m_LastProduct = KX::utf8string();
    m_RunLength = 1;
}
