#pragma once
// The recording stand-in renderer with image data that keeps its pixels in
// memory (texture size = image size, rows of width x 4 bytes), so tests can
// look at what the particle device wrote; it counts the image data it made.

#include <memory>
#include <vector>

#include "tests/support/RecordingRenderer.h"

namespace KX::ParticleTest {

class PixelImageData : public test::RecordingImageData {
public:
    PixelImageData(Renderer* renderer, const char* name, uint32_t width, uint32_t height)
        : RecordingImageData(renderer, name, width, height), m_Store(size_t(width) * height * 4, 0xAB) {
        m_Stride = width * 4;
    }
    uint8_t* GetPixels() override { return m_Store.data(); }
    uint32_t GetPixelsSize() const override { return static_cast<uint32_t>(m_Store.size()); }
    void Upload() override { ++uploads; }
    // RGBA bytes of the pixel at (x, y).
    uint32_t At(uint32_t x, uint32_t y) const {
        const uint8_t* p = &m_Store[(size_t(y) * m_Width + x) * 4];
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    int uploads = 0;

private:
    std::vector<uint8_t> m_Store;
};

class PixelRenderer : public test::RecordingRenderer {
public:
    std::shared_ptr<ImageData> CreateImageData(const utf8string& name, int32_t state, int32_t width, int32_t height,
                                               ePixelFormat, int32_t, bool registerImage) override {
        ++created;
        lastPixelState = state;
        auto image = std::make_shared<PixelImageData>(this, name.c_str(), uint32_t(width), uint32_t(height));
        if (registerImage) RegisterImageData(image);
        return image;
    }
    int created = 0;
    int lastPixelState = -1;
};

}  // namespace KX::ParticleTest
