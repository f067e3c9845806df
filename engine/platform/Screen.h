#pragma once
// The primary screen's size and the part of it that windows may use.

namespace KX {

// x, y, width, height.
struct WorkArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The edges of a taskbar (or panel) docked on the screen.
struct TaskbarRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The primary monitor's size in pixels, read from the display whether or not
// a window exists; 0 without a display.
int GetScreenWidth();
int GetScreenHeight();

// Bits per pixel of the primary screen; 0 without a display.
int GetScreenColorDepth();

// The primary monitor's work area as the desktop reports it; the whole
// screen when it reports none.
WorkArea GetWorkArea();

// The screen minus a taskbar: a taskbar narrower than tall takes its width
// off the area (and moves it right when docked at the left edge); any other
// takes its height off (and moves it down when docked at the top). Without a
// taskbar the whole screen.
WorkArea ComputeWorkArea(int screenWidth, int screenHeight, const TaskbarRect* taskbar);

}  // namespace KX
