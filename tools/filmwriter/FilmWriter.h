#pragma once
// Writes small Ogg films of our own: a Theora picture and, optionally, a
// Vorbis tone. The pictures come from a frame source; without one every
// frame shows four coloured quarters (red top left, green top right, blue
// bottom left, white bottom right), the picture the engine's tests know.

#include <functional>
#include <string>
#include <vector>

namespace KX::Tools {

// A picture of 8-bit red, green and blue a pixel, rows from the top.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// The picture of frame `index` (from 0), the size of the film's picture
// area.
using FrameSource = std::function<RgbPicture(int index)>;

struct FilmSpec {
    int frameWidth = 64;  // coded size: a multiple of 16
    int frameHeight = 48;
    int pictureX = 0;  // the picture's offset inside the coded frame
    int pictureY = 0;
    int pictureWidth = 0;  // 0: the rest of the frame
    int pictureHeight = 0;
    int framesPerSecond = 10;
    int frames = 10;
    bool video = true;
    int audioChannels = 0;  // 0: no sound track
    int audioRate = 44100;
    FrameSource pictures;  // empty: the four quarters
};

// False (with the reason) when the file cannot be written or encoded, or a
// frame source gives a picture of another size than the picture area.
bool WriteFilm(const std::string& path, const FilmSpec& spec, std::string* error = nullptr);

}  // namespace KX::Tools
