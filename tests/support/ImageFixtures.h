#pragma once
// Image files made by the tests themselves: PNG through libpng, JPEG through
// libjpeg, PVR version 3 containers by hand, and LZMA packing (five property
// bytes, then raw LZMA data) through liblzma.

#include <cstdint>
#include <string>
#include <vector>

namespace KX::TestSupport {

struct PngLayout {
    PngLayout() = default;
    PngLayout(uint32_t w, uint32_t h, int type, int depth, bool interlace = false, std::vector<uint8_t> data = {})
        : width(w), height(h), colorType(type), bitDepth(depth), interlaced(interlace), rows(std::move(data)) {}

    uint32_t width = 0;
    uint32_t height = 0;
    int colorType = 0;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    // Rows packed as PNG stores them (big-endian 16-bit samples, packed low depths).
    std::vector<uint8_t> rows;
    std::vector<uint8_t> paletteRGB;    // 3 bytes an entry
    std::vector<uint8_t> transparency;  // palette alpha entries
};

std::vector<uint8_t> EncodePng(const PngLayout& layout);
// components 1 (grey) or 3 (RGB); quality 1..100.
std::vector<uint8_t> EncodeJpeg(uint32_t width, uint32_t height, int components, const std::vector<uint8_t>& pixels,
                                int quality = 100);

// A PVR version 3 file. formatField is the 8-byte pixel-format field; levels,
// faces, surfaces and depth go into the header as they are.
std::vector<uint8_t> MakePvr(uint32_t width, uint32_t height, const uint8_t formatField[8],
                             const std::vector<uint8_t>& metadata, const std::vector<uint8_t>& data,
                             uint32_t levels = 1, uint32_t faces = 1, uint32_t surfaces = 1, uint32_t depth = 1);
// The 8-byte field of a predefined PVR format number, or of four channel
// names and bit counts.
std::vector<uint8_t> PvrPredefinedFormat(uint32_t number);
std::vector<uint8_t> PvrChannelFormat(const char names[4], uint8_t bits0, uint8_t bits1, uint8_t bits2, uint8_t bits3);

// Five LZMA property bytes followed by raw LZMA data.
std::vector<uint8_t> PackLzma(const std::vector<uint8_t>& bytes);

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
// A fresh folder under the build tree (or /tmp) for one test's files.
std::string MakeTempFolder(const std::string& name);

}  // namespace KX::TestSupport
