/*
 * Holds what image data share whatever the back end: sizes, format, the link to the renderer and
 * the time of last use. Memory and textures are left to the derived class, so ClearPixels goes
 * through its GetPixels under a lock and relies on the stride it set.
 */
#include "engine/graphics/ImageData.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/Renderer.h"

namespace KX {

// A texture smaller than the picture is raised to the picture's size. The stride stays 0 until a
// derived class sets it.
ImageData::ImageData(Renderer* renderer, const utf8string& name, uint32_t width, uint32_t height, uint32_t textureWidth,
                     uint32_t textureHeight, ePixelFormat format, bool managed)
    : m_Format(format),
      m_Renderer(renderer ? renderer->GetImageLink() : std::weak_ptr<Renderer*>()),
      m_Managed(managed),
      m_Width(width),
      m_Height(height),
      m_TextureWidth(std::max(textureWidth, width)),
      m_TextureHeight(std::max(textureHeight, height)),
      m_HasAlpha(PixelFormatHasAlpha(format)),
      m_LastUse(renderer ? renderer->GetPurgeClock() : 0),
      m_Name(name) {}

ImageData::~ImageData() {
    if (Renderer* renderer = GetRenderer()) renderer->UnregisterImageData(this);
}

Renderer* ImageData::GetRenderer() const {
    const std::shared_ptr<Renderer*> link = m_Renderer.lock();
    return link ? *link : nullptr;
}

uint32_t ImageData::CalcPixelsSize() const { return GetImageBytes(m_Format, m_TextureWidth, m_TextureHeight); }

void ImageData::ClearPixels() {
    if (!Lock(kWrite | kDiscard)) return;
    uint8_t* pixels = GetPixels();
    const uint32_t bpp = GetBytesPerPixel(m_Format);
    if (pixels && bpp) {
        // The picture plus the column and row that edge extrusion may have filled.
        const uint32_t columns = std::min(m_TextureWidth, m_Width + (m_TextureWidth > m_Width ? 1 : 0));
        // A 100 x 50 picture in a 128 x 64 texture has 101 columns and 51 rows cleared.
        const uint32_t rows = std::min(m_TextureHeight, m_Height + (m_TextureHeight > m_Height ? 1 : 0));
        const size_t rowBytes = size_t(columns) * bpp;
        const size_t size = GetPixelsSize();
        for (uint32_t r = 0; r < rows; ++r) {
            const size_t start = size_t(r) * m_Stride;
            // Stops before a row that would run past the allocated bytes.
            if (start + rowBytes > size) break;
            std::memset(pixels + start, 0, rowBytes);
        }
    }
    Unlock();
}

uint32_t ImageData::GetRowPadding(uint32_t n) const {
    const uint32_t bytes = GetPixelBytes(m_Format, n);
    // Clamped, because the unsigned difference would wrap when n pixels need more than the stride.
    return m_Stride > bytes ? m_Stride - bytes : 0;
}

void ImageData::MarkUsed() {
    if (Renderer* renderer = GetRenderer()) m_LastUse = renderer->GetPurgeClock();
}

}  // namespace KX
