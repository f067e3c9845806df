#pragma once
// Writes one decoded pixel in a requested pixel format. Shared by the image
// loaders so that every loader writes exactly GetPixelBytes(format, 1) bytes
// per pixel, whatever the file's own layout is.

#include <cstdint>
#include <cstring>

#include "engine/graphics/PixelFormat.h"

namespace KX::PixelWriter {

// Formats a loader can write pixel by pixel (0..7).
inline bool CanWrite(int format) { return format >= RGBA_32_8888 && format <= Alpha_8; }

// r, g, b, a are the pixel; luminance is what one-channel formats take (the grey
// value of grey files, red for colour files); hasAlpha tells whether the file
// carries alpha, in which case Alpha_8 takes the alpha, else the luminance.
inline uint8_t* Write(uint8_t* out, int format, uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint8_t luminance,
                      bool hasAlpha) {
    switch (format) {
        case RGBA_32_8888:
            out[0] = r;
            out[1] = g;
            out[2] = b;
            out[3] = a;
            return out + 4;
        case RGBX_32_8888:
            out[0] = r;
            out[1] = g;
            out[2] = b;
            out[3] = 255;
            return out + 4;
        case RGBA_16_4444: {
            const uint16_t w = uint16_t((r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | (a >> 4));
            std::memcpy(out, &w, 2);  // native 16-bit word
            return out + 2;
        }
        case RGB_24_888:
            out[0] = r;
            out[1] = g;
            out[2] = b;
            return out + 3;
        case RGB_16_565: {
            const uint16_t w = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
            std::memcpy(out, &w, 2);
            return out + 2;
        }
        case LuminanceAlpha_88:
            out[0] = luminance;
            out[1] = a;
            return out + 2;
        case Luminance_8: out[0] = luminance; return out + 1;
        case Alpha_8: out[0] = hasAlpha ? a : luminance; return out + 1;
        default: return out;
    }
}

}  // namespace KX::PixelWriter
