#pragma once
// JPEG pictures over libjpeg's 6b interface. Input is read through a 4096-byte
// buffer; every picture is decoded to RGB (grey files are converted by the
// library), so ReadPixels can write any of the plain pixel formats.

#include <memory>

#include "engine/io/ImageLoader.h"

namespace KX {

struct JpegState;
struct JpegSourceAccess;

class ImageLoaderJPEG : public ImageLoader {
public:
    explicit ImageLoaderJPEG(const utf8string& path);
    ~ImageLoaderJPEG() override;

    bool Preload() override;
    bool Load() override;
    bool Close() override;
    bool GetImageSize(uint32_t& width, uint32_t& height) override;
    int GetPixelFormat(int requested) override;
    int GetSourceFormat() override;
    bool ReadPixels(int x, int y, int width, int height, uint8_t* destination, int format, uint32_t rowGap,
                    uint32_t value) override;

private:
    friend struct JpegSourceAccess;
    void DestroyState();

    std::unique_ptr<JpegState> m_State;
};

}  // namespace KX
