/*
 * Advances the state once per draw and takes floats, bounded integers and bytes from its high
 * bits.
 */
#include "engine/math/Rand.h"

#include "engine/math/MathUtil.h"

namespace KX {

uint32_t Rand::NextBits(int n) {
    m_state = (m_state * kMultiplier + kAddend) & kMask;
    // The state has already advanced, so a request for no bits still uses up a draw.
    if (n <= 0) return 0;
    if (n > 32) n = 32;
    return static_cast<uint32_t>(m_state >> (48 - n));
}

// A float holds 24 bits exactly, so the largest result stays below 1.
float Rand::NextFloat() { return static_cast<float>(NextBits(24)) / static_cast<float>(1 << 24); }

int32_t Rand::NextInt(int32_t n) {
    const auto bits = static_cast<int32_t>(NextBits(32));
    return n == 0 ? 0 : IntModulo(bits, n);
}

void Rand::FillBytes(void* buffer, size_t length) {
    auto* out = static_cast<unsigned char*>(buffer);
    size_t i = 0;
    while (i < length) {
        uint32_t word = NextBits(32);
        for (int b = 0; b < 4 && i < length; ++b, ++i) {
            out[i] = static_cast<unsigned char>(word & 0xFFu);
            word >>= 8;
        }
    }
}

}  // namespace KX
