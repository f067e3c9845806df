#!/usr/bin/env python3
"""Draws the ward's scenery that moves on rails, as SVG.

Writes content/art/rails/, drawn for a screen 1024 wide like the ward's
floor (so shown at twice the size):
- the raccoon (frames of 56 x 40, facing right, its feet at the bottom
  centre): "raccoon_idle" (2 frames, the tail swaying), "raccoon_walk"
  (4 frames, the legs in turn) and "raccoon_steal" (2 frames, reaching up
  and holding a glass);
- the bird (frames of 24 x 16, facing left): "bird_flap" (2 frames, wings up
  and down) and "bird_glide" (2 frames, wings spread, tipping);
- "ward_window" (160 x 104): a window in the wall with sky and a cloud.
Run it again after a change here and commit what it made.
"""

import os

from svgkit import frames_svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "rails")

FUR = "#8a8f96"
DARK = "#3b3f45"
LIGHT = "#d9dde2"


def raccoon(legs=(0, 0, 0, 0), tail=0, reach=False, glass=False):
    # legs: the forward step of each leg (back left, back right, front left,
    # front right) in pixels; tail: how far the tail tip swings up.
    parts = []
    # The striped tail behind, pointing left.
    parts.append(f'    <path d="M14 24 Q4 {22 - tail} 2 {12 - tail} Q8 {14 - tail} 16 20 Z" fill="{FUR}"/>')
    for i, x in enumerate((4, 7, 10)):
        parts.append(f'    <circle cx="{x}" cy="{18 - tail + i * 2}" r="2" fill="{DARK}"/>')
    for x, step in zip((16, 20, 36, 40), legs):
        parts.append(f'    <rect x="{x + step}" y="30" width="5" height="10" rx="2" fill="{DARK}"/>')
    parts.append(f'    <ellipse cx="28" cy="26" rx="16" ry="9" fill="{FUR}"/>')
    head_y = 12 if reach else 18
    parts.append(f'    <circle cx="44" cy="{head_y}" r="9" fill="{FUR}"/>')
    parts.append(f'    <path d="M38 {head_y - 7} L40 {head_y - 13} L43 {head_y - 8} Z" fill="{DARK}"/>')
    parts.append(f'    <path d="M45 {head_y - 8} L49 {head_y - 13} L50 {head_y - 6} Z" fill="{DARK}"/>')
    # The mask over the eyes, the eyes and the nose.
    parts.append(f'    <rect x="37" y="{head_y - 3}" width="16" height="5" rx="2" fill="{DARK}"/>')
    parts.append(f'    <circle cx="42" cy="{head_y - 1}" r="1.3" fill="#ffffff"/>')
    parts.append(f'    <circle cx="48" cy="{head_y - 1}" r="1.3" fill="#ffffff"/>')
    parts.append(f'    <path d="M40 {head_y + 3} Q46 {head_y + 8} 53 {head_y + 2} Z" fill="{LIGHT}"/>')
    parts.append(f'    <circle cx="53" cy="{head_y + 2}" r="1.6" fill="{DARK}"/>')
    if reach:
        parts.append(f'    <rect x="46" y="2" width="5" height="16" rx="2" fill="{DARK}"/>')
    if glass:
        parts.append('    <rect x="44" y="0" width="9" height="10" rx="1" fill="#b8e2f8" stroke="#3d7fb8"/>')
    return "\n".join(parts)


def bird(wings):
    # wings: the tip's height above the body (negative: below).
    return "\n".join([
        f'    <path d="M10 8 L4 {8 - wings} L16 8 Z" fill="#41506b"/>',
        '    <ellipse cx="12" cy="9" rx="7" ry="3.5" fill="#5a6e91"/>',
        '    <circle cx="5" cy="7" r="3" fill="#5a6e91"/>',
        '    <path d="M2 7 L0 8 L2 8.5 Z" fill="#f3b61f"/>',
        '    <path d="M18 8 L23 6 L22 11 Z" fill="#41506b"/>',
        f'    <path d="M12 8 L16 {8 - wings} L18 9 Z" fill="#41506b"/>',
    ])


def window():
    return "\n".join([
        '    <rect width="160" height="104" rx="4" fill="#f2f4f6"/>',
        '    <rect x="8" y="8" width="144" height="88" fill="#9fd3f0"/>',
        '    <ellipse cx="52" cy="34" rx="22" ry="9" fill="#ffffff" opacity="0.9"/>',
        '    <ellipse cx="66" cy="30" rx="14" ry="8" fill="#ffffff" opacity="0.9"/>',
        '    <rect x="8" y="76" width="144" height="20" fill="#8cc48a"/>',
        '    <rect x="77" y="8" width="6" height="88" fill="#f2f4f6"/>',
        '    <rect x="8" y="49" width="144" height="6" fill="#f2f4f6"/>',
        '    <rect x="0" y="98" width="160" height="6" fill="#b89c74"/>',
    ])


DRAWINGS = {
    "raccoon_idle": (56, 40, "The raccoon standing, its tail swaying.", [raccoon(), raccoon(tail=3)]),
    "raccoon_walk": (56, 40, "The raccoon walking right, one pair of legs forward in turn.",
                     [raccoon((2, -2, 2, -2)), raccoon(), raccoon((-2, 2, -2, 2)), raccoon()]),
    "raccoon_steal": (56, 40, "The raccoon reaching up, then holding a glass.",
                      [raccoon(reach=True), raccoon(reach=True, glass=True)]),
    "bird_flap": (24, 16, "A small bird flying left, wings up and down.", [bird(7), bird(-5)]),
    "bird_glide": (24, 16, "A small bird gliding left on spread wings.", [bird(2), bird(0)]),
    "ward_window": (160, 104, "A window in the ward's wall: sky, a cloud and a strip of lawn.", [window()]),
}


def main():
    write_all(OUT, {name: frames_svg(*drawing) for name, drawing in DRAWINGS.items()})


if __name__ == "__main__":
    main()
