#pragma once
// A camera move over one still picture, as a film writer's frame source:
// the view goes from one rectangle of the picture to another, easing in and
// out, and each frame is the view scaled to the film's picture size. A view
// that is wider than the film pans; one that shrinks closes in.

#include "tools/filmwriter/FilmWriter.h"

namespace KX::Tools {

struct ViewRect {
    double x = 0, y = 0, width = 0, height = 0;
};

// Frames of width x height: the first shows `from`,
// frame `frames` - 1 and every later one `to`. Parts of a view outside the
// picture show its edge pixels.
FrameSource CameraMove(RgbPicture picture, ViewRect from, ViewRect to, int width, int height, int frames);

}  // namespace KX::Tools
