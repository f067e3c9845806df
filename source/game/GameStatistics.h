#pragma once
// GameStatistics: the profile's game-wide counters.

#include <cstdint>

class GameStatistics {
public:
    void IncrementHotProductsServed() { ++m_HotProductsServed; }
    int32_t GetHotProductsServed() const { return m_HotProductsServed; }

private:
    int32_t m_HotProductsServed = 0;
};
