#pragma once
// Studio-range YCbCr (ITU-R BT.601) to the 32-bit pixels of the video image,
// through fixed-point tables: no floating point per pixel. A pixel's bytes lie
// in memory as red, green, blue, alpha (alpha 255), the order in which the
// renderer uploads RGBA_32_8888 images.

#include <cstdint>

namespace KX {

// Builds the tables once; safe to call from any thread, every time.
void PrepareTheoraColourTables();
// One pixel; PrepareTheoraColourTables must have run.
uint32_t TheoraPixel(int y, int cb, int cr);

}  // namespace KX
