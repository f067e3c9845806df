#pragma once
// Reads a PNG file into the film writer's picture, its transparency laid
// over black.

#include <string>

#include "tools/filmwriter/FilmWriter.h"

namespace KX::Tools {

// False (with the reason) when the file cannot be read as a PNG picture.
bool ReadPngPicture(const std::string& path, RgbPicture& picture, std::string* error = nullptr);

}  // namespace KX::Tools
