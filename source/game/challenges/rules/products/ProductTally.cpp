/*
 * Caps the count per product: with amount 2, the first two calls for a name return true and the
 * third returns false, leaving the count at 2.
 */
#include "source/game/challenges/rules/products/ProductTally.h"

bool ProductTally::Add(const KX::utf8string& product, int amount) {
    auto found = m_MadePerProduct.find(product);
    if (found == m_MadePerProduct.end()) {
        m_MadePerProduct[product] = 1;
        return true;
    }
    if (found->second >= amount) return false;
    ++found->second;
    return true;
}
