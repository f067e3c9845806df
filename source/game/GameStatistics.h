#pragma once
// GameStatistics: the profile's game-wide counters.

#include <algorithm>
#include <cstdint>

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"

class GameStatistics {
public:
    void IncrementHotProductsServed() { ++m_HotProductsServed; }
    int32_t GetHotProductsServed() const { return m_HotProductsServed; }

    // The product choices met in shifts, as room_group_choice, each once.
    void AddChoiceMade(const KX::utf8string& choice) {
        if (std::find(m_ChoicesMade.begin(), m_ChoicesMade.end(), choice) == m_ChoicesMade.end()) m_ChoicesMade.PushBack(choice);
    }
    const KX::KXVector<KX::utf8string>& GetChoicesMade() const { return m_ChoicesMade; }

private:
    KX::KXVector<KX::utf8string> m_ChoicesMade;
    int32_t m_HotProductsServed = 0;
};
