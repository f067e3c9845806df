// filmwriter OUT.ogv [frames] [sound channels]: a 320 x 240 film of four
// coloured quarters at ten pictures a second.
//
// filmwriter --shot PICTURE.png FROM TO OUT.ogv WIDTHxHEIGHT FRAMES RATE: a
// film of that size shot over a still picture, the camera moving from the
// view FROM to the view TO (each X,Y,WIDTH,HEIGHT in the picture's pixels)
// over FRAMES frames at RATE a second.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/filmwriter/CameraMove.h"
#include "tools/filmwriter/FilmWriter.h"
#include "tools/filmwriter/PngPicture.h"

namespace {

bool ReadView(const char* text, KX::Tools::ViewRect& view) {
    return std::sscanf(text, "%lf,%lf,%lf,%lf", &view.x, &view.y, &view.width, &view.height) == 4 && view.width > 0 &&
           view.height > 0;
}

int RoundUpTo16(int value) { return (value + 15) / 16 * 16; }

int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s OUT.ogv [frames] [sound channels]\n"
                 "       %s --shot PICTURE.png X,Y,W,H X,Y,W,H OUT.ogv WIDTHxHEIGHT FRAMES RATE\n",
                 program, program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage(argv[0]);
    KX::Tools::FilmSpec spec;
    std::string out;
    std::string error;
    if (std::string(argv[1]) == "--shot") {
        KX::Tools::ViewRect from, to;
        int width = 0, height = 0;
        if (argc != 9 || !ReadView(argv[3], from) || !ReadView(argv[4], to) ||
            std::sscanf(argv[6], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0 || width % 2 || height % 2)
            return Usage(argv[0]);
        KX::Tools::RgbPicture still;
        if (!KX::Tools::ReadPngPicture(argv[2], still, &error)) {
            std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
            return 1;
        }
        out = argv[5];
        spec.frames = std::atoi(argv[7]);
        spec.framesPerSecond = std::atoi(argv[8]);
        spec.frameWidth = RoundUpTo16(width);
        spec.frameHeight = RoundUpTo16(height);
        spec.pictureWidth = width;
        spec.pictureHeight = height;
        spec.pictures = KX::Tools::CameraMove(std::move(still), from, to, width, height, spec.frames);
    } else {
        out = argv[1];
        spec.frameWidth = 320;
        spec.frameHeight = 240;
        spec.frames = argc > 2 ? std::atoi(argv[2]) : 30;
        spec.audioChannels = argc > 3 ? std::atoi(argv[3]) : 0;
    }
    if (spec.frames <= 0) return Usage(argv[0]);
    if (!KX::Tools::WriteFilm(out, spec, &error)) {
        std::fprintf(stderr, "%s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
