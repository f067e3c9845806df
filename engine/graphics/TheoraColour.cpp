/*
 * Turns YCbCr values into packed RGBA pixels by table lookup. Build works out each component's
 * share in 16.16 fixed point, and TheoraPixel adds the shares, drops the fraction and lets a
 * second set of tables clamp and place the bytes.
 */
#include "engine/graphics/TheoraColour.h"

#include <mutex>

namespace KX {

namespace {

// Clamped values cover -278 to 535: the widest the sums below can reach.
constexpr int kClampOffset = 278;
constexpr int kClampSize = 814;

struct Tables {
    int32_t y[256], rv[256], gv[256], gu[256], bu[256];
    uint32_t red[kClampSize], green[kClampSize], blue[kClampSize];
};

Tables g_Tables;
std::once_flag g_Built;

int32_t Fixed(int i, int centre, double factor) { return static_cast<int32_t>((i - centre) * factor * 65536.0); }

uint32_t Clamped(int v) { return v < 0 ? 0u : v > 255 ? 255u : static_cast<uint32_t>(v); }

void Build() {
    for (int i = 0; i < 256; ++i) {
        g_Tables.y[i] = Fixed(i, 16, 1.164);
        g_Tables.rv[i] = Fixed(i, 128, 1.596);
        g_Tables.gv[i] = Fixed(i, 128, 0.813);
        g_Tables.gu[i] = Fixed(i, 128, 0.391);
        g_Tables.bu[i] = Fixed(i, 128, 2.018);
    }
    // Little-endian words: red in the lowest byte, alpha in the highest.
    for (int i = 0; i < kClampSize; ++i) {
        // Index 0 stands for -278 and index 278 for 0, so negative sums need no test per pixel.
        const uint32_t value = Clamped(i - kClampOffset);
        g_Tables.red[i] = value | 0xFF000000u;
        g_Tables.green[i] = value << 8;
        g_Tables.blue[i] = value << 16;
    }
}

}  // namespace

void PrepareTheoraColourTables() { std::call_once(g_Built, Build); }

// For y 235 with both chroma values at 128, luma is 219 * 1.164 = 254.9, and all three channels
// become 254. For y 16 they become 0. Alpha comes in with the red table.
uint32_t TheoraPixel(int y, int cb, int cr) {
    const int32_t luma = g_Tables.y[y & 0xFF];
    cb &= 0xFF;
    cr &= 0xFF;
    const int r = (luma + g_Tables.rv[cr]) >> 16;
    const int g = (luma - g_Tables.gu[cb] - g_Tables.gv[cr]) >> 16;
    const int b = (luma + g_Tables.bu[cb]) >> 16;
    return g_Tables.red[r + kClampOffset] | g_Tables.green[g + kClampOffset] | g_Tables.blue[b + kClampOffset];
}

}  // namespace KX
