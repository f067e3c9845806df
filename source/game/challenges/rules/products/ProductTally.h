#pragma once
// How many of each product the player made for a rule that counts each
// product only up to an amount.

#include <map>

#include "engine/core/utf8string.h"

class ProductTally {
public:
    // Records one more of the product; true when it still counts (the first
    // always does, later ones while below the amount).
    bool Add(const KX::utf8string& product, int amount);

private:
    std::map<KX::utf8string, int> m_MadePerProduct;
};
