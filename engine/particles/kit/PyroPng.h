#pragma once
// Decodes a shape frame's embedded PNG picture into 32-bit pixels: bytes R, G,
// B, A in memory order, rows top to bottom without padding, alpha 255 where
// the picture has none. Pictures larger than kMaxPictureSide on a side are
// refused, so a damaged header cannot ask for gigabytes.

#include <cstdint>
#include <vector>

namespace PyroParticles {

constexpr uint32_t kMaxPictureSide = 4096;

// False (and the outputs emptied) when the bytes are no readable PNG picture.
bool DecodePicture(const std::vector<uint8_t>& png, std::vector<uint8_t>& rgba, uint32_t& width, uint32_t& height);

}  // namespace PyroParticles
