#pragma once
// The 48-bit linear congruential generator (the recurrence and constants of
// the POSIX drand48 family): state = (state · 0x5DEECE66D + 11) mod 2^48,
// seeded by XOR with the multiplier.

#include <cstddef>
#include <cstdint>

namespace KX {

class Rand {
public:
    static constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
    static constexpr uint64_t kAddend = 11;
    static constexpr uint64_t kMask = (1ULL << 48) - 1;

    explicit Rand(uint64_t seed) { SetSeed(seed); }
    virtual ~Rand() = default;

    void SetSeed(uint64_t seed) { m_state = (seed ^ kMultiplier) & kMask; }
    // The top n (1..32) of the 48 state bits after one step.
    uint32_t NextBits(int n);
    // 24 bits as a float in [0, 1).
    float NextFloat();
    // 32 bits read as a signed value, modulo n with the sign of n; 0 for n 0.
    int32_t NextInt(int32_t n);
    // Four bytes per 32-bit draw, lowest first; a short tail takes the low
    // bytes of one more draw.
    void FillBytes(void* buffer, size_t length);

    uint64_t GetState() const { return m_state; }

private:
    uint64_t m_state = 0;
};

}  // namespace KX
