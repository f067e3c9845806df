#pragma once
// ZQ: the special character whose orders either the hero serves or the
// judge answers; it draws each order's product from one of two lists.

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "source/cm/MazCharacter.h"

class ZQ : public MazCharacter {
public:
    ZQ() = default;
    ~ZQ() override = default;

    // Products of the orders the judge answers.
    KX::KXVector<KX::utf8string>& GetJudgeProducts() { return m_JudgeProducts; }
    // Products of the orders the hero serves.
    KX::KXVector<KX::utf8string>& GetServedProducts() { return m_ServedProducts; }

private:
    KX::KXVector<KX::utf8string> m_JudgeProducts;
    KX::KXVector<KX::utf8string> m_ServedProducts;
};
