/*
 * Draws small RGBA pictures from formulas and returns them as PNG bytes. Each picture function
 * hands Draw a shader, which maps a point in a square from -1 to 1 on both axes to a colour and an
 * alpha. Draw averages the samples of each pixel and passes the finished pixels to EncodePng,
 * which uses libpng's simplified API. Nothing is kept between calls.
 */
#include "tools/pyrowriter/Pictures.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace PyroTool {

namespace {

// Clamping comes first because casting an out-of-range float is undefined; adding 0.5 rounds to
// nearest, so 0.5 gives 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Samples a coverage function at 4x4 points a pixel, for smooth edges.
template <class Shade>
std::vector<uint8_t> Draw(uint32_t size, Shade shade) {
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    const float half = 0.5f * float(size);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at the centres of a 4x4 grid: with size 4, the first one in
                    // pixel 0 is at (0.125 - 2) / 2 = -0.9375.
                    const float u = (float(x) + (sx + 0.5f) / 4.0f - half) / half;
                    const float v = (float(y) + (sy + 0.5f) / 4.0f - half) / half;
                    float cr, cg, cb, ca;
                    shade(u, v, cr, cg, cb, ca);
                    r += cr * ca;
                    g += cg * ca;
                    b += cb * ca;
                    a += ca;
                }
            uint8_t* p = &rgba[(size_t(y) * size + x) * 4];
            // Colour un-premultiplied from the samples' coverage.
            p[0] = Byte(a > 0 ? r / a : 0);
            p[1] = Byte(a > 0 ? g / a : 0);
            p[2] = Byte(a > 0 ? b / a : 0);
            // Alpha is the mean of 16 samples, so a pixel with 4 opaque ones and 12 clear ones
            // gets 64.
            p[3] = Byte(a / 16.0f);
        }
    return EncodePng(size, size, rgba);
}

}  // namespace

std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t bytes = 0;
    // With a null buffer libpng only reports the size needed. Row stride 0 means tightly packed
    // rows, so rgba must hold width * height * 4 bytes.
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<uint8_t> png(bytes);
    if (!png_image_write_to_memory(&image, png.data(), &bytes, 0, rgba.data(), 0, nullptr)) return {};
    png.resize(bytes);
    return png;
}

std::vector<uint8_t> SoftDot(uint32_t size) {
    return Draw(size, [](float u, float v, float& r, float& g, float& b, float& a) {
        const float d = std::sqrt(u * u + v * v);
        r = g = b = 1.0f;
        a = d >= 1.0f ? 0.0f : (1.0f - d) * (1.0f - d);
    });
}

std::vector<uint8_t> Sparkle(uint32_t size) {
    return Draw(size, [](float u, float v, float& r, float& g, float& b, float& a) {
        const float au = std::fabs(u), av = std::fabs(v);
        // Two thin diamonds crossing, and a round glow.
        const float ray = std::max(1.0f - (au + 6.0f * av), 1.0f - (av + 6.0f * au));
        // The glow ends at radius 0.4.
        const float glow = std::max(0.0f, 1.0f - std::sqrt(u * u + v * v) * 2.5f);
        r = g = b = 1.0f;
        a = std::clamp(std::max(ray * 1.5f, glow), 0.0f, 1.0f);
    });
}

std::vector<uint8_t> CoinFrame(uint32_t size, int frame, int frames) {
    // The coin's width follows the cosine of its turn; the rim is darker.
    const float turn = 3.14159265f * float(frame) / float(frames);
    // The floor keeps the edge-on coin visible and the division by width finite: frame 4 of 8 gets
    // 0.15.
    const float width = std::max(0.15f, std::fabs(std::cos(turn)));
    return Draw(size, [width](float u, float v, float& r, float& g, float& b, float& a) {
        const float x = u / (0.9f * width), y = v / 0.9f;
        const float d = std::sqrt(x * x + y * y);
        const bool rim = d > 0.78f;
        // v grows downwards, so the upper left is lit.
        const float shine = 0.25f * std::max(0.0f, -u - v);
        r = std::min(1.0f, (rim ? 0.80f : 1.00f) + shine);
        g = std::min(1.0f, (rim ? 0.55f : 0.80f) + shine);
        b = std::min(1.0f, (rim ? 0.10f : 0.20f) + shine);
        a = d <= 1.0f ? 1.0f : 0.0f;
    });
}

}  // namespace PyroTool
