#pragma once
// What the image loader fuzz targets share: the input handed to a loader as
// its file's bytes and loaded, and reads in every pixel format from it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graphics/PixelFormat.h"
#include "engine/io/ImageLoader.h"

namespace KX::Fuzz {

// The input as the loader's file; true when its size is known and it loads.
inline bool LoadInput(ImageLoader& loader, const uint8_t* data, size_t size, uint32_t& width, uint32_t& height) {
    loader.SetSourceData(std::vector<uint8_t>(data, data + size));
    return loader.GetImageSize(width, height) && loader.Load();
}

// Loads the input and reads at most its 64 x 64 corner (so that large
// pictures stay quick) in every pixel format, three bytes after each row.
inline void ReadCornerInEveryFormat(ImageLoader& loader, const uint8_t* data, size_t size) {
    uint32_t width = 0, height = 0;
    if (!LoadInput(loader, data, size, width, height)) return;
    loader.GetSourceFormat();
    const int w = int(width < 64 ? width : 64);
    const int h = int(height < 64 ? height : 64);
    for (int format = RGBA_32_8888; format <= Alpha_8; ++format) {
        std::vector<uint8_t> out(size_t(GetPixelBytes(format, uint32_t(w))) * h + 3 * h);
        loader.ReadPixels(0, 0, w, h, out.data(), format, 3, 0xFFFFFF);
    }
}

}  // namespace KX::Fuzz
