#pragma once
// The program's own icon: one design drawn at several sizes, which the
// program builds in and hands over before its first window opens. Every
// native window the game window makes shows it; a program that hands over
// none opens its windows with no icon of its own.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KX {

struct ProgramIconPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top first, 4 bytes a pixel, not premultiplied
};

// A built-in picture as PNG bytes.
struct ProgramIconFile {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
};

// Replaces the icon with the pictures the files hold; a file that does not
// decode is logged and left out.
void SetProgramIcon(const std::vector<ProgramIconFile>& files);
const std::vector<ProgramIconPicture>& GetProgramIcon();

}  // namespace KX
