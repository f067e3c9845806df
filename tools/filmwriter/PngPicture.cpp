/*
 * Decodes a PNG with libpng's simplified interface: the header gives the size, the chosen format
 * the buffer's length.
 */
#include "tools/filmwriter/PngPicture.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace KX::Tools {

bool ReadPngPicture(const std::string& path, RgbPicture& picture, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        if (error) *error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    // The output format has no alpha, so libpng needs a background to blend onto.
    const png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, rgb.data(), 0, nullptr)) {
        if (error) *error = image.message;
        png_image_free(&image);
        return false;
    }
    // Set only after a complete read; on failure the caller's picture stays unchanged.
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgb = std::move(rgb);
    return true;
}

}  // namespace KX::Tools
