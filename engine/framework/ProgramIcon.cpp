#include "engine/framework/ProgramIcon.h"

#include <png.h>

#include <cstring>
#include <utility>

#include "engine/core/Log.h"

namespace KX {

namespace {

// An icon larger than this is not a window icon.
constexpr png_uint_32 kLargestSide = 1024;

std::vector<ProgramIconPicture>& Pictures() {
    static std::vector<ProgramIconPicture> pictures;
    return pictures;
}

bool Decode(const ProgramIconFile& file, ProgramIconPicture& picture) {
    if (!file.bytes || file.size == 0) return false;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.bytes, file.size)) return false;
    image.format = PNG_FORMAT_RGBA;
    const bool sized =
        image.width > 0 && image.height > 0 && image.width <= kLargestSide && image.height <= kLargestSide;
    std::vector<uint8_t> rgba(sized ? PNG_IMAGE_SIZE(image) : 0);
    if (!sized || !png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba = std::move(rgba);
    return true;
}

}  // namespace

void SetProgramIcon(const std::vector<ProgramIconFile>& files) {
    std::vector<ProgramIconPicture> pictures;
    for (const ProgramIconFile& file : files) {
        ProgramIconPicture picture;
        if (Decode(file, picture))
            pictures.push_back(std::move(picture));
        else
            KX_LOG_ERROR("A picture of the program's icon (%zu bytes) does not decode and is left out", file.size);
    }
    Pictures() = std::move(pictures);
}

const std::vector<ProgramIconPicture>& GetProgramIcon() { return Pictures(); }

}  // namespace KX
