#pragma once
// Textures in the PVR version 3 container, GPU-compressed formats included.
// The pixels are not copied at loading: they point into the file's memory
// copy. An LZMA-packed file ("*.pvr.lzma": five property bytes, then raw LZMA
// data) is normally unpacked by the archive layer; a packed file that reaches
// the loader still packed is unpacked here.

#include <vector>

#include "engine/io/ImageLoader.h"

namespace KX {

class ImageLoaderPVR : public ImageLoader {
public:
    explicit ImageLoaderPVR(const utf8string& path);
    ~ImageLoaderPVR() override;

    bool Preload() override;
    bool Load() override;
    bool Close() override;
    bool GetImageSize(uint32_t& width, uint32_t& height) override;
    int GetPixelFormat(int requested) override;
    int GetSourceFormat() override;
    bool ReadPixels(int x, int y, int width, int height, uint8_t* destination, int format, uint32_t rowGap,
                    uint32_t value) override;

    // The pixel format of a PVR pixel-format field (bytes 8..15 of the header),
    // or 18 when the format is not accepted.
    static int FormatFromHeader(const uint8_t* field);

    static constexpr uint32_t kIdentifier = 0x03525650;         // "PVR\3" read little-endian
    static constexpr uint32_t kSwappedIdentifier = 0x50565203;  // the other byte order
    static constexpr size_t kHeaderSize = 52;

private:
    bool LoadFile();

    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    int m_Format = 18;
    const uint8_t* m_Pixels = nullptr;
    uint32_t m_DataSize = 0;
    std::vector<uint8_t> m_Unpacked;
};

}  // namespace KX
