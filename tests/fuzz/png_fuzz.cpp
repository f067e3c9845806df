// libFuzzer target: PNG loader. Any input must decode or fail cleanly, and
// every pixel format read must stay inside its buffer.

#include <cstddef>
#include <cstdint>

#include "engine/io/ImageLoaderPNG.h"
#include "tests/fuzz/ImageLoaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KX::ImageLoaderPNG loader("fuzz.png");
    KX::Fuzz::ReadCornerInEveryFormat(loader, data, size);
    return 0;
}
