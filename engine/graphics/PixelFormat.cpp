/*
 * Answers questions about a pixel format from one constant table indexed by the format's number.
 * The property getters go through Info, which returns null for numbers outside the table, and each
 * getter then applies its own fallback. The byte counts build on GetPixelBits, multiply in 64 bits
 * and end in Clamp32. Nothing here calls OpenGL; only its constants are used.
 */
#include "engine/graphics/PixelFormat.h"

#include <GL/glew.h>

#include <limits>

namespace KX {

namespace {

struct PixelFormatInfo {
    const char* name;
    // Bits for one pixel, which for block formats is an average: 4 means two pixels share a byte.
    uint32_t bits;
    uint32_t unit;
    bool alpha;
    bool compressed;
    uint32_t glFormat;
    uint32_t glType;
    // DXT2 and DXT4 have no OpenGL format: uploading them would leave a blank
    // texture, so they are not accepted.
    bool uploadable;
};

// Row order must match ePixelFormat, since the enum value is the index. The extra last row gives
// PixelFormatNone real zeros instead of the fallbacks for unknown numbers.
constexpr PixelFormatInfo kFormats[kPixelFormatCount + 1] = {
    {"RGBA_32_8888", 32, 4, true, false, GL_RGBA, GL_UNSIGNED_BYTE, true},
    {"RGBX_32_8888", 32, 4, false, false, GL_RGBA, GL_UNSIGNED_BYTE, true},
    {"RGBA_16_4444", 16, 2, true, false, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, true},
    {"RGB_24_888", 24, 3, false, false, GL_RGB, GL_UNSIGNED_BYTE, false},
    {"RGB_16_565", 16, 2, false, false, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, true},
    {"LuminanceAlpha_88", 16, 2, true, false, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, true},
    {"Luminance_8", 8, 1, false, false, GL_LUMINANCE, GL_UNSIGNED_BYTE, true},
    {"Alpha_8", 8, 1, true, false, GL_ALPHA, GL_UNSIGNED_BYTE, true},
    {"RGBA_2_PVRTC1", 2, 0, true, true, 0, 0, false},
    {"RGBA_4_PVRTC1", 4, 0, true, true, 0, 0, false},
    {"RGB_2_PVRTC1", 2, 0, false, true, 0, 0, false},
    {"RGB_4_PVRTC1", 4, 0, false, true, 0, 0, false},
    {"RGB_4_ETC1", 4, 4, false, true, 0, 0, false},
    {"RGB_4_DXT1", 4, 4, false, true, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, true},
    {"RGBA_8_44_DXT2", 8, 4, true, true, 0, 0, false},
    {"RGBA_8_44_DXT3", 8, 4, true, true, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, true},
    {"RGBA_8_44_DXT4", 8, 4, true, true, 0, 0, false},
    {"RGBA_8_44_DXT5", 8, 4, true, true, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, true},
    {"", 0, 0, false, false, 0, 0, false},  // 18: none
};

const PixelFormatInfo* Info(int format) {
    // Lets 18 through on purpose, as the table has a row for it.
    if (format < 0 || format > kPixelFormatCount) return nullptr;
    return &kFormats[format];
}

uint32_t Clamp32(uint64_t v) {
    return v > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(v);
}

}  // namespace

const char* GetPixelFormatName(int format) {
    return (format >= 0 && format < kPixelFormatCount) ? kFormats[format].name : "";
}

ePixelFormat PixelFormatFromName(std::string_view name) {
    for (int i = 0; i < kPixelFormatCount; ++i)
        if (name == kFormats[i].name) return static_cast<ePixelFormat>(i);
    return RGBA_32_8888;
}

uint32_t GetPixelBits(int format) {
    const PixelFormatInfo* info = Info(format);
    // Unknown numbers, negative ones included, count as 32-bit pixels, while 18 yields 0.
    return info ? info->bits : 32;
}

uint32_t GetBytesPerPixel(int format) {
    const PixelFormatInfo* info = Info(format);
    return info ? info->unit : 4;
}

bool PixelFormatHasAlpha(int format) {
    const PixelFormatInfo* info = Info(format);
    return info && info->alpha;
}

// Relies on the compressed formats forming one unbroken run of enum values; one placed outside it
// would be reported as uncompressed.
bool IsCompressedPixelFormat(int format) { return format >= RGBA_2_PVRTC1 && format <= RGBA_8_44_DXT5; }

uint32_t GetGLPixelFormat(int format) {
    const PixelFormatInfo* info = Info(format);
    return info ? info->glFormat : 0;
}

uint32_t GetGLPixelType(int format) {
    const PixelFormatInfo* info = Info(format);
    return info ? info->glType : 0;
}

bool IsPixelFormatUploadable(int format) {
    const PixelFormatInfo* info = Info(format);
    return info && info->uploadable;
}

// The division comes last, so bits are lost once at most: 3 pixels of 4 bits are 12 bits, giving 1
// byte.
uint32_t GetPixelBytes(int format, uint32_t n) { return Clamp32(uint64_t(n) * GetPixelBits(format) / 8); }

uint32_t GetImageBytes(int format, uint32_t width, uint32_t height) {
    // Casting the first factor makes the whole product 64-bit. A 65536 x 65536 picture at 32 bits
    // needs 2^34 bytes and is clamped to the 32-bit maximum.
    return Clamp32(uint64_t(GetPixelBits(format)) * width * height / 8);
}

}  // namespace KX
