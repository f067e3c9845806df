#pragma once
// Copies the border pixels of a sub-image one pixel outward inside a larger
// pixel buffer, so that texture filtering at the sub-image's edges does not
// pick up foreign pixels.

#include <cstdint>

namespace KX {

enum : uint32_t { kExtrudeTop = 1, kExtrudeBottom = 2, kExtrudeLeft = 4, kExtrudeRight = 8 };

// The sub-image was written at (x, y) with the given width and height; the
// buffer's row pitch is width x bytesPerPixel + extraBytesPerRow. Flags apply in
// the order top, bottom, left, right; corners are not filled. The caller makes
// sure that the rows and columns named by the flags lie inside the buffer.
void ExtrudeImageEdges(uint8_t* pixels, uint32_t extraBytesPerRow, uint32_t bytesPerPixel, int x, int y, int width,
                       int height, uint32_t flags);

}  // namespace KX
