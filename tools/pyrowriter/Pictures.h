#pragma once
// The pictures of our own effects, drawn by code and encoded as PNG files:
// a soft dot, a four-pointed sparkle and the frames of a spinning coin.

#include <cstdint>
#include <vector>

namespace PyroTool {

// An RGBA picture (rows top to bottom) as a PNG file; empty on failure.
std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);

// White, opaque at the centre and fading to transparent at the rim.
std::vector<uint8_t> SoftDot(uint32_t size);
// A white four-pointed star with a soft core.
std::vector<uint8_t> Sparkle(uint32_t size);
// A gold coin seen at one of `frames` angles of a half turn.
std::vector<uint8_t> CoinFrame(uint32_t size, int frame, int frames);

}  // namespace PyroTool
