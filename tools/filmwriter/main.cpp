// filmwriter OUT.ogv [frames] [sound channels]: a 320 x 240 film of four
// coloured quarters at ten pictures a second.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/filmwriter/FilmWriter.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.ogv [frames] [sound channels]\n", argv[0]);
        return 2;
    }
    KX::Tools::FilmSpec spec;
    spec.frameWidth = 320;
    spec.frameHeight = 240;
    spec.frames = argc > 2 ? std::atoi(argv[2]) : 30;
    spec.audioChannels = argc > 3 ? std::atoi(argv[3]) : 0;
    std::string error;
    if (!KX::Tools::WriteFilm(argv[1], spec, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
