// libFuzzer target: PNG loader. Any input must decode or fail cleanly, and
// every pixel format read must stay inside its buffer.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graphics/PixelFormat.h"
#include "engine/io/ImageLoaderPNG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KX::ImageLoaderPNG loader("fuzz.png");
    loader.SetSourceData(std::vector<uint8_t>(data, data + size));
    uint32_t width = 0, height = 0;
    if (!loader.GetImageSize(width, height) || !loader.Load()) return 0;
    loader.GetSourceFormat();
    // Read at most a 64 x 64 corner so that large pictures stay quick.
    const int w = int(width < 64 ? width : 64);
    const int h = int(height < 64 ? height : 64);
    for (int format = KX::RGBA_32_8888; format <= KX::Alpha_8; ++format) {
        std::vector<uint8_t> out(size_t(KX::GetPixelBytes(format, uint32_t(w))) * h + 3 * h);
        loader.ReadPixels(0, 0, w, h, out.data(), format, 3, 0xFFFFFF);
    }
    return 0;
}
