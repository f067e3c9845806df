#include "engine/graphics/Mask.h"

#include <algorithm>

#include "engine/graphics/PixelFormat.h"
#include "engine/io/ImageLoaderPNG.h"

namespace KX {

Mask::Mask(const utf8string& filePath, int kind, int frameCount)
    : m_FilePath(filePath), m_Kind(kind), m_FrameCount(std::max(1, frameCount)) {}

Mask::~Mask() = default;

int Mask::Load(float threshold) {
    if (m_FilePath.IsEmpty()) return 4;
    // Mask files are PNG whatever their extension; the loader reads them
    // through the application's packs and folders.
    ImageLoaderPNG loader(m_FilePath);
    uint32_t width = 0, height = 0;
    if (loader.GetImageSize(width, height) && loader.Load()) {
        // One byte a pixel: the alpha of pictures that carry it, else the grey
        // (or red) value, so no kind of PNG can write past width x height bytes.
        const int format = PixelFormatHasAlpha(loader.GetSourceFormat()) ? Alpha_8 : Luminance_8;
        std::vector<uint8_t> data(size_t(width) * height);
        if (loader.ReadPixels(0, 0, int(width), int(height), data.data(), format, 0, 0xFFFFFF)) {
            m_Data.swap(data);
            m_Width = int(width);
            m_Height = int(height);
            m_Bits = false;
        }
    }
    if (m_Data.empty()) return 0;
    if (m_Kind == kBitMask) ConvertToBits(threshold);
    return -1;
}

void Mask::ConvertToBits(float threshold) {
    if (m_Bits) return;
    int level = int(threshold * 255.0f + 0.5f);
    level = std::clamp(level, 0, 255);
    const size_t pixels = size_t(m_Width) * m_Height;
    std::vector<uint8_t> bits((pixels + 7) / 8, 0);
    for (size_t n = 0; n < pixels && n < m_Data.size(); ++n)
        if (m_Data[n] >= level) bits[n / 8] |= uint8_t(0x80 >> (n % 8));
    m_Data.swap(bits);
    m_Bits = true;
}

uint8_t Mask::GetValue(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return 0;
    const size_t n = size_t(y) * m_Width + x;
    if (!m_Bits) return n < m_Data.size() ? m_Data[n] : 0;
    return (n / 8 < m_Data.size() && (m_Data[n / 8] & (0x80 >> (n % 8)))) ? 255 : 0;
}

bool Mask::IsSolid(int x, int y, int frame) const {
    const int frameHeight = m_Height / m_FrameCount;
    if (frame < 0 || frame >= m_FrameCount || y < 0 || y >= frameHeight) return false;
    return GetValue(x, y + frame * frameHeight) != 0;
}

}  // namespace KX
