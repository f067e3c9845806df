#pragma once
// The simulation's random numbers: a small xorshift generator per emitter, so
// that emitters never share state and a seed repeats a run exactly.

#include <cstdint>

namespace PyroParticles {

class PyroRandom {
public:
    explicit PyroRandom(uint32_t seed) : m_State(seed ? seed : 0x9E3779B9u) {}

    uint32_t Next() {
        uint32_t x = m_State;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        m_State = x;
        return x;
    }
    // [0, 1)
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    // [-1, 1)
    float Signed() { return Unit() * 2.0f - 1.0f; }

private:
    uint32_t m_State;
};

}  // namespace PyroParticles
