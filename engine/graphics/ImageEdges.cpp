/*
 * Repeats the outermost pixels of a rectangle in the pixels next to it, in place; each flag adds
 * one side.
 */
#include "engine/graphics/ImageEdges.h"

#include <cstring>

namespace KX {

void ExtrudeImageEdges(uint8_t* pixels, uint32_t extraBytesPerRow, uint32_t bytesPerPixel, int x, int y, int width,
                       int height, uint32_t flags) {
    if (!pixels || width <= 0 || height <= 0 || bytesPerPixel == 0) return;
    const size_t rowBytes = size_t(width) * bytesPerPixel;
    // Ten pixels of 4 bytes with 24 extra bytes give a pitch of 64.
    const size_t pitch = rowBytes + extraBytesPerRow;
    auto at = [&](int px, int py) { return pixels + size_t(py) * pitch + size_t(px) * bytesPerPixel; };

    // Top and left are skipped at the buffer's border, where no row or column lies before the
    // sub-image.
    if ((flags & kExtrudeTop) && y >= 1) std::memcpy(at(x, y - 1), at(x, y), rowBytes);
    if (flags & kExtrudeBottom) std::memcpy(at(x, y + height), at(x, y + height - 1), rowBytes);
    for (int row = y; row < y + height; ++row) {
        if ((flags & kExtrudeLeft) && x >= 1) std::memcpy(at(x - 1, row), at(x, row), bytesPerPixel);
        if (flags & kExtrudeRight) std::memcpy(at(x + width, row), at(x + width - 1, row), bytesPerPixel);
    }
}

}  // namespace KX
