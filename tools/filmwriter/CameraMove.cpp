/*
 * Makes film frames from one still picture by moving a view across it. CameraMove returns a
 * function that works out the view for a frame index, then asks Sample for the colour under the
 * centre of every film pixel. No state passes from one frame to the next, so frames may be asked
 * for in any order.
 */
#include "tools/filmwriter/CameraMove.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace KX::Tools {

namespace {

// The picture's colour at a point between its pixels, weighed from the four
// around it, into `out` (red, green, blue).
void Sample(const RgbPicture& picture, double x, double y, unsigned char* out) {
    // Pixel centres lie at half coordinates, so 0.5 means exactly pixel 0. The clamp makes points
    // outside repeat the edge pixels.
    x = std::clamp(x - 0.5, 0.0, double(picture.width - 1));
    y = std::clamp(y - 0.5, 0.0, double(picture.height - 1));
    const int x0 = int(x), y0 = int(y);
    const int x1 = std::min(x0 + 1, picture.width - 1), y1 = std::min(y0 + 1, picture.height - 1);
    const double fx = x - x0, fy = y - y0;
    const unsigned char* a = &picture.rgb[(size_t(y0) * picture.width + x0) * 3];
    const unsigned char* b = &picture.rgb[(size_t(y0) * picture.width + x1) * 3];
    const unsigned char* c = &picture.rgb[(size_t(y1) * picture.width + x0) * 3];
    const unsigned char* d = &picture.rgb[(size_t(y1) * picture.width + x1) * 3];
    for (int i = 0; i < 3; ++i) {
        const double top = a[i] + (b[i] - a[i]) * fx;
        const double bottom = c[i] + (d[i] - c[i]) * fx;
        out[i] = static_cast<unsigned char>(top + (bottom - top) * fy + 0.5);
    }
}

}  // namespace

FrameSource CameraMove(RgbPicture picture, ViewRect from, ViewRect to, int width, int height, int frames) {
    // Copies of the returned function share this one picture instead of copying its pixels.
    auto still = std::make_shared<const RgbPicture>(std::move(picture));
    return [still, from, to, width, height, frames](int index) {
        RgbPicture frame;
        frame.width = width;
        frame.height = height;
        frame.rgb.assign(size_t(width) * height * 3, 0);
        if (still->width <= 0 || still->height <= 0 || still->rgb.size() < size_t(still->width) * still->height * 3)
            return frame;
        // Of 11 frames, index 5 gives 0.5 and index 20 stays at 1. A single frame would divide by
        // zero, so it shows `from`.
        const double t = frames > 1 ? std::clamp(double(index) / (frames - 1), 0.0, 1.0) : 0.0;
        // A quarter of the time covers about 0.15 of the way, half of it exactly 0.5.
        const double eased = (1.0 - std::cos(M_PI * t)) / 2.0;
        auto mix = [eased](double a, double b) { return a + (b - a) * eased; };
        const ViewRect view{mix(from.x, to.x), mix(from.y, to.y), mix(from.width, to.width),
                            mix(from.height, to.height)};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double sx = view.x + (x + 0.5) * view.width / width;
                const double sy = view.y + (y + 0.5) * view.height / height;
                Sample(*still, sx, sy, &frame.rgb[(size_t(y) * width + x) * 3]);
            }
        return frame;
    };
}

}  // namespace KX::Tools
