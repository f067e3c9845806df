/*
 * Decodes through libpng's simplified API in two stages: the header is read and its size checked,
 * then the pixels are read into a local buffer. The outputs are filled only after both succeed.
 */
#include "engine/particles/kit/PyroPng.h"

#include <png.h>

#include <cstring>

namespace PyroParticles {

bool DecodePicture(const std::vector<uint8_t>& png, std::vector<uint8_t>& rgba, uint32_t& width, uint32_t& height) {
    rgba.clear();
    width = height = 0;
    if (png.empty()) return false;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
    if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide || image.height > kMaxPictureSide) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // Four bytes per pixel, so the side limit checked above caps this at 64 MiB.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = image.width;
    height = image.height;
    rgba.swap(pixels);
    return true;
}

}  // namespace PyroParticles
