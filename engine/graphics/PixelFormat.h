#pragma once
// The pixel formats of image data and what each one means for storage and
// for upload to OpenGL. 32-bit pixels are the bytes red, green, blue, alpha in
// memory order; 16-bit pixels are native words with red in the top bits.

#include <cstdint>
#include <string_view>

namespace KX {

enum ePixelFormat : int32_t {
    RGBA_32_8888 = 0,
    RGBX_32_8888 = 1,
    RGBA_16_4444 = 2,
    RGB_24_888 = 3,
    RGB_16_565 = 4,
    LuminanceAlpha_88 = 5,
    Luminance_8 = 6,
    Alpha_8 = 7,
    RGBA_2_PVRTC1 = 8,
    RGBA_4_PVRTC1 = 9,
    RGB_2_PVRTC1 = 10,
    RGB_4_PVRTC1 = 11,
    RGB_4_ETC1 = 12,
    RGB_4_DXT1 = 13,
    RGBA_8_44_DXT2 = 14,
    RGBA_8_44_DXT3 = 15,
    RGBA_8_44_DXT4 = 16,
    RGBA_8_44_DXT5 = 17,
    PixelFormatNone = 18,  // no decoded format
};

constexpr int kPixelFormatCount = 18;  // named formats 0..17

// Name of a format ("RGBA_32_8888", ...); empty for 18 and anything outside.
const char* GetPixelFormatName(int format);
// Index of the first table name equal to the given one (same length and bytes,
// case-sensitive); 0 (RGBA_32_8888) when none matches.
ePixelFormat PixelFormatFromName(std::string_view name);

uint32_t GetPixelBits(int format);      // values above 18 count 32
uint32_t GetBytesPerPixel(int format);  // byte unit: 4 for block formats, 0 for PVRTC
bool PixelFormatHasAlpha(int format);
bool IsCompressedPixelFormat(int format);  // 8..17
uint32_t GetGLPixelFormat(int format);     // 0 when OpenGL has none
uint32_t GetGLPixelType(int format);       // 0 for compressed formats
// Whether the OpenGL back end can upload the format at all (before asking the
// driver for optional extensions such as S3TC).
bool IsPixelFormatUploadable(int format);

// n pixels, and a width x height area, in bytes: bits x count / 8, truncated.
// Computed in 64 bits and clamped to 32 so that a damaged header cannot wrap.
uint32_t GetPixelBytes(int format, uint32_t n);
uint32_t GetImageBytes(int format, uint32_t width, uint32_t height);

}  // namespace KX
