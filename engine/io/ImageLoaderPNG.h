#pragma once
// PNG pictures over libpng. The whole picture is decoded once into rows held
// by the decoder state, so any rectangle can then be copied in any of the
// plain pixel formats.

#include <cstddef>
#include <memory>

#include "engine/io/ImageLoader.h"

namespace KX {

struct PngData;

}  // namespace KX

struct png_struct_def;

namespace KX {

class ImageLoaderPNG : public ImageLoader {
public:
    explicit ImageLoaderPNG(const utf8string& path);
    ~ImageLoaderPNG() override;

    bool Preload() override;
    bool Load() override;
    bool Close() override;
    bool GetImageSize(uint32_t& width, uint32_t& height) override;
    int GetPixelFormat(int requested) override;
    int GetSourceFormat() override;
    bool ReadPixels(int x, int y, int width, int height, uint8_t* destination, int format, uint32_t rowGap,
                    uint32_t value) override;

private:
    static void ReadCallback(png_struct_def* png, unsigned char* out, size_t n);

    std::shared_ptr<PngData> m_Png;
};

}  // namespace KX
