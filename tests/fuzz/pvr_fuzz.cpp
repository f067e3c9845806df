// libFuzzer target: PVR loader, plain and LZMA-packed (the name ends in
// "lzma", so a file without the PVR identifier is unpacked first). Reads in
// the file's own format must stay inside a buffer of the picture's size.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graphics/PixelFormat.h"
#include "engine/io/ImageLoaderPVR.h"
#include "tests/fuzz/ImageLoaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KX::ImageLoaderPVR loader("fuzz.pvr.lzma");
    uint32_t width = 0, height = 0;
    if (!KX::Fuzz::LoadInput(loader, data, size, width, height)) return 0;
    const int format = loader.GetPixelFormat(KX::RGBA_32_8888);
    if (uint64_t(width) * height > (1u << 22)) return 0;
    std::vector<uint8_t> out(KX::GetImageBytes(format, width, height));
    loader.ReadPixels(0, 0, int(width), int(height), out.data(), format, 0, 0xFFFFFF);
    if (!KX::IsCompressedPixelFormat(format) && width > 1 && height > 1) {
        std::vector<uint8_t> part(size_t(KX::GetPixelBytes(format, width - 1)) * (height - 1) + 5 * height);
        loader.ReadPixels(1, 1, int(width - 1), int(height - 1), part.data(), format, 5, 0);
    }
    return 0;
}
