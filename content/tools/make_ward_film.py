#!/usr/bin/env python3
"""Draws the picture the splash's film is shot from: the ward of the first
day as the shift shows it, made of the ward's own pictures, Velmira at
her spot among the furniture with her tray.

Writes content/art/ward_film.svg (1024 x 768, half the game's units, as
the ward's pictures are drawn). It names the other pictures by their paths
below content/art/, so it stays there; the content build does not make it
a picture of the game but draws it for the film writer, which pans and
closes in over it (content/CMakeLists.txt). Run it again after a change
here and commit what it made.
"""

import os

from svgkit import svg, write

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art")

W, H = 1024, 768
# The ward's left edge in the level's units (script/levels/ward_day1.lua):
# the positions below are the level's, halved from there.
WARD_X = 189.5

# (picture below content/art/, its width and height, the frame's width when
# it is a strip, level x, level y), drawn in this order: back to front.
PIECES = [
    ("level_floor.svg", 1024, 854, None, WARD_X, 0),
    ("rails/ward_window.svg", 160, 104, None, WARD_X + 380, 30),
    ("ward/counter.svg", 280, 80, None, WARD_X + 40, 210),
    ("ward/register_idle.svg", 44, 40, None, WARD_X + 504, 146),
    ("ward/pill_cabinet.svg", 192, 128, 96, WARD_X + 1160, 56),
    ("ward/water_dispenser.svg", 112, 120, 56, WARD_X + 1540, 80),
    ("prop_plant.svg", 90, 150, None, WARD_X + 1740, 300),
    ("prop_bed.svg", 220, 130, None, WARD_X + 200, 600),
    ("seating/chair.svg", 48, 72, None, WARD_X + 1442, 888),
    ("seating/table.svg", 160, 96, None, WARD_X + 1498, 840),
    ("seating/chair.svg", 48, 72, None, WARD_X + 1818, 888),
    ("seating/chair.svg", 48, 72, None, WARD_X + 124, 940),
    ("seating/chair.svg", 48, 72, None, WARD_X + 540, 940),
    ("seating/table.svg", 160, 96, None, WARD_X + 220, 1020),
    ("seating/chair.svg", 48, 72, None, WARD_X + 124, 1096),
    ("seating/chair.svg", 48, 72, None, WARD_X + 540, 1096),
    ("prop_desk.svg", 240, 120, None, WARD_X + 820, 1020),
    ("ward/desk_lamp.svg", None, None, None, WARD_X + 868, 932),
    ("scenery/fern.svg", 48, 64, None, WARD_X + 20, 1230),
]
# Velmira's feet at her spot, facing the player, the tray held before her.
HEROINE_FEET = (WARD_X + 1362, 1024)
HEROINE = ["heroine/heroine_down_shadow.svg", "heroine/heroine_down_idle.svg",
           "heroine/heroine_down_idle_tray.svg"]
FRAME_W, FRAME_H = 64, 112


def size_of(path):
    """The width and height an SVG of ours gives in its first line."""
    with open(os.path.join(OUT, path), encoding="utf-8") as source:
        head = source.readline()
    width = head.split('width="')[1].split('"')[0]
    height = head.split('height="')[1].split('"')[0]
    return int(float(width)), int(float(height))


def placed(path, x, y, width, height, frame_w=None):
    """One picture at level (x, y); a strip shows its first frame."""
    left, top = (x - WARD_X) / 2, y / 2
    if frame_w is None:
        return f'  <image href="{path}" x="{left:g}" y="{top:g}" width="{width}" height="{height}"/>'
    return (f'  <svg x="{left:g}" y="{top:g}" width="{frame_w}" height="{height}" viewBox="0 0 {frame_w} {height}">'
            f'<image href="{path}" width="{width}" height="{height}"/></svg>')


def ward_film():
    parts = []
    for path, width, height, frame_w, x, y in PIECES:
        if width is None:
            width, height = size_of(path)
        parts.append(placed(path, x, y, width, height, frame_w))
    feet_x, feet_y = HEROINE_FEET
    shadow_w, shadow_h = size_of(HEROINE[0])
    parts.append(placed(HEROINE[0], feet_x - shadow_w, feet_y - shadow_h, shadow_w, shadow_h))
    for path in HEROINE[1:]:
        width, height = size_of(path)
        parts.append(placed(path, feet_x - FRAME_W, feet_y - 2 * FRAME_H, width, height, FRAME_W))
    return svg(W, H, "The ward of the first day, Velmira at her spot: the splash film's picture.",
               f'  <rect width="{W}" height="{H}" fill="#000000"/>\n' + "\n".join(parts))


if __name__ == "__main__":
    write(OUT, "ward_film", ward_film())
