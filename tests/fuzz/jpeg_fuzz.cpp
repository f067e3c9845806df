// libFuzzer target: JPEG loader. Any input must decode or fail cleanly, and
// every pixel format read must stay inside its buffer.

#include <cstddef>
#include <cstdint>

#include "engine/io/ImageLoaderJPEG.h"
#include "tests/fuzz/ImageLoaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KX::ImageLoaderJPEG loader("fuzz.jpg");
    KX::Fuzz::ReadCornerInEveryFormat(loader, data, size);
    return 0;
}
