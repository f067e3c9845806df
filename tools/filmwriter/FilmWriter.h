#pragma once
// Writes small Ogg films of our own: a Theora picture of four coloured
// quarters (red top left, green top right, blue bottom left, white bottom
// right) and, optionally, a Vorbis tone.

#include <string>

namespace KX::Tools {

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
};

// False (with the reason) when the file cannot be written or encoded.
bool WriteFilm(const std::string& path, const FilmSpec& spec, std::string* error = nullptr);

}  // namespace KX::Tools
