/*
 * Parses a PVR texture held in memory and hands out its first level without converting it.
 * LoadFile does the work behind both Preload and Load: it fetches the bytes, unpacks them if
 * needed, checks the header and sets m_Pixels to the first pixel. That pointer leads into either
 * the source bytes or m_Unpacked, so it is good only until Close. ReadPixels then copies in the
 * file's own format alone.
 */
#include "engine/io/ImageLoaderPVR.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/graphics/PixelFormat.h"
#include "engine/io/LzmaImage.h"

namespace KX {

namespace {

// Copies the bytes because header fields may lie at any address, aligned or not; the value has the
// machine's byte order.
uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Names and bit counts are both compared in full, so a format matches only when all eight bytes
// agree.
struct ChannelFormat {
    char names[4];
    uint8_t bits[4];
    int format;
};

// Channel-described formats; a 0 name matches anything in the 'r','g','b'
// rows' fourth place.
constexpr ChannelFormat kChannelFormats[] = {
    {{'r', 'g', 'b', 'a'}, {8, 8, 8, 8}, RGBA_32_8888},
    {{'r', 'g', 'b', 'a'}, {4, 4, 4, 4}, RGBA_16_4444},
};

// The position in the table is the number in the file, so the empty entries must stay to keep the
// later ones in place.
constexpr int kPredefinedFormats[] = {
    RGB_2_PVRTC1,     // 0
    RGBA_2_PVRTC1,    // 1
    RGB_4_PVRTC1,     // 2
    RGBA_4_PVRTC1,    // 3
    PixelFormatNone,  // 4
    PixelFormatNone,  // 5
    RGB_4_ETC1,       // 6
    RGB_4_DXT1,       // 7
    RGBA_8_44_DXT2,   // 8
    RGBA_8_44_DXT3,   // 9
    RGBA_8_44_DXT4,   // 10
    RGBA_8_44_DXT5,   // 11
};

// Accepts the ending all in lower or all in upper case; a mixed "Lzma" does not count.
bool EndsWithLzma(const utf8string& path) {
    const std::string& s = path.Bytes();
    return s.size() >= 4 && (s.compare(s.size() - 4, 4, "lzma") == 0 || s.compare(s.size() - 4, 4, "LZMA") == 0);
}

}  // namespace

ImageLoaderPVR::ImageLoaderPVR(const utf8string& path) : ImageLoader(path) {}

ImageLoaderPVR::~ImageLoaderPVR() { m_Pixels = nullptr; }

int ImageLoaderPVR::FormatFromHeader(const uint8_t* field) {
    const uint8_t* names = field;
    const uint8_t* bits = field + 4;
    // Four zero bit counts mean the first four bytes are a number, not channel letters: 7 gives
    // RGB_4_DXT1, while 4 or 12 give no format.
    if (bits[0] == 0 && bits[1] == 0 && bits[2] == 0 && bits[3] == 0) {
        const uint32_t number = ReadU32(field);
        return number < sizeof kPredefinedFormats / sizeof kPredefinedFormats[0] ? kPredefinedFormats[number]
                                                                                 : PixelFormatNone;
    }
    for (const ChannelFormat& f : kChannelFormats)
        if (std::memcmp(names, f.names, 4) == 0 && std::memcmp(bits, f.bits, 4) == 0) return f.format;
    // The fourth channel's bit count is not looked at here, so r, g, b with 5, 6, 5 bits is
    // RGB_16_565 whatever that byte holds.
    if (names[0] == 'r' && names[1] == 'g' && names[2] == 'b' && names[3] != 'a') {
        if (bits[0] == 5 && bits[1] == 6 && bits[2] == 5) return RGB_16_565;
        if (bits[0] == 8 && bits[1] == 8 && bits[2] == 8) return RGB_24_888;
    }
    if (names[0] == 'a' && names[1] == 0 && bits[0] == 8) return Alpha_8;
    return PixelFormatNone;
}

// Leaves a failed attempt half done; Preload cleans up by calling Close.
bool ImageLoaderPVR::LoadFile() {
    if (m_Loaded) return true;
    if (!OpenFile()) return false;
    size_t size = 0;
    const uint8_t* memory = LoadSource(size);
    if (!memory) return false;
    m_Pixels = nullptr;
    m_DataSize = 0;

    // Still packed: the archive list did not mark the file, so unpack it here.
    if ((size < 4 || ReadU32(memory) != kIdentifier) && EndsWithLzma(GetPath())) {
        // No real texture packs better than this, and the bound keeps the
        // decoder's dictionary in proportion to the file.
        const uint64_t limit =
            std::min<uint64_t>(kMaxDecodedBytes, std::max<uint64_t>(1u << 20, uint64_t(size) * 8192));
        // The limit is 8192 times the packed size, held between 1 MiB and 256 MiB: 100 bytes may
        // unpack to 1 MiB, 1000 bytes to 8192000, and from 32768 bytes on the upper bound applies.
        if (!DecodeLzmaImage(memory, size, m_Unpacked, limit)) {
            KX_LOG_WARNING("ImageLoaderPVR: '%s' cannot be unpacked", GetPath().c_str());
            return false;
        }
        memory = m_Unpacked.data();
        size = m_Unpacked.size();
    }
    // Checked after unpacking and before any field is read; the last field used, at offset 48,
    // ends exactly at byte 52.
    if (size < kHeaderSize) {
        KX_LOG_WARNING("ImageLoaderPVR: '%s' is too short for a header", GetPath().c_str());
        return false;
    }
    if (ReadU32(memory) == kSwappedIdentifier) {
        KX_LOG_WARNING("ImageLoaderPVR: '%s' has the other byte order", GetPath().c_str());
        return false;
    }
    // The format comes first because the size of the level depends on its bits per pixel.
    const int format = FormatFromHeader(memory + 8);
    if (format == PixelFormatNone) {
        KX_LOG_WARNING("ImageLoaderPVR: '%s' has a pixel format that is not supported", GetPath().c_str());
        return false;
    }
    // Height is stored before width.
    const uint32_t height = ReadU32(memory + 24);
    const uint32_t width = ReadU32(memory + 28);
    const uint64_t metadata = ReadU32(memory + 48);
    // Image data holds one level: only the first surface's first level is used,
    // and it must lie inside the file.
    const uint64_t levelBytes = uint64_t(height) * width * GetPixelBits(format) / 8;
    // The sum is made in 64 bits, so a huge metadata size cannot wrap around and appear to fit.
    // For example, 256x256 at 32 bits per pixel needs 262144 bytes after the header and metadata.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        kHeaderSize + metadata + levelBytes > size) {
        KX_LOG_WARNING("ImageLoaderPVR: '%s' is damaged (%ux%u, %llu bytes of metadata, %zu bytes in all)",
                       GetPath().c_str(), width, height, static_cast<unsigned long long>(metadata), size);
        return false;
    }
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_DataSize = static_cast<uint32_t>(levelBytes);
    m_Pixels = memory + kHeaderSize + metadata;
    m_Loaded = true;
    return true;
}

bool ImageLoaderPVR::Preload() {
    if (m_Loaded) return true;
    if (!LoadFile()) {
        Close();
        return false;
    }
    return true;
}

// The pixels are used as they lie in the file, so nothing is left to decode after Preload.
bool ImageLoaderPVR::Load() { return Preload(); }

bool ImageLoaderPVR::Close() {
    // Cleared before the memory it may point into is released; the getters and ReadPixels then see
    // an unloaded picture although m_Width and m_Height keep their values.
    m_Pixels = nullptr;
    m_DataSize = 0;
    m_Unpacked.clear();
    m_Unpacked.shrink_to_fit();
    return ImageLoader::Close();
}

bool ImageLoaderPVR::GetImageSize(uint32_t& width, uint32_t& height) {
    // The result shows in m_Pixels, which is tested next.
    Preload();
    if (!m_Pixels) return false;
    width = m_Width;
    height = m_Height;
    return true;
}

// The request is ignored: callers must take the file's format, as ReadPixels refuses every other
// one.
int ImageLoaderPVR::GetPixelFormat(int) { return m_Pixels ? m_Format : PixelFormatNone; }

int ImageLoaderPVR::GetSourceFormat() { return m_Loaded ? m_Format : PixelFormatNone; }

bool ImageLoaderPVR::ReadPixels(int x, int y, int width, int height, uint8_t* destination, int format, uint32_t rowGap,
                                uint32_t) {
    if (!m_Pixels || !destination || format != m_Format) return false;
    if (x < 0 || y < 0 || width < 0 || height < 0 || uint64_t(x) + width > m_Width || uint64_t(y) + height > m_Height)
        return false;
    // The whole picture without gaps is one copy, and the only way to read a compressed format.
    if (x == 0 && y == 0 && rowGap == 0 && uint32_t(width) == m_Width && uint32_t(height) == m_Height) {
        std::memcpy(destination, m_Pixels, m_DataSize);
        return true;
    }
    // Parts of a compressed texture cannot be cut out by rows.
    if (IsCompressedPixelFormat(format)) return false;
    // With 4 bytes a pixel, a file 100 wide and x = 10, a file row is 400 bytes and the skip 40,
    // so row 2 is read from byte 840.
    const size_t fileRow = GetPixelBytes(format, m_Width);
    const size_t rowBytes = GetPixelBytes(format, uint32_t(width));
    const size_t skip = GetPixelBytes(format, uint32_t(x));
    uint8_t* out = destination;
    for (int row = y; row < y + height; ++row) {
        std::memcpy(out, m_Pixels + size_t(row) * fileRow + skip, rowBytes);
        out += rowBytes + rowGap;
    }
    return true;
}

}  // namespace KX
