#!/usr/bin/env python3
"""Draws the pictures of the second day's pharmacy hatch, recliner,
wheelchair and fourth floor marker, and of the camera's recording frame,
as SVG.

Writes into content/art/ward/:
  hatch.svg (80 x 60): a pharmacy hatch in the wall, its shutter up, where
    patients ask standing.
  recliner.svg (120 x 64): a treatment recliner in brown leather, unlike the
    examination couch; the drip at its head gives back a heart to a patient
    who loses heart there.
  exam_couch.svg (160 x 96, the size of a table): the examination couch, a
    padded white top under a paper sheet with a pillow at its head, on
    steel legs, a step before it.
  drip_stand.svg (16 x 64), drip_stand_drip.svg (32 x 64, two frames): the
    recliner's drip stand, still, and dripping while a patient lies there.
  wheelchair.svg (40 x 44): a wheelchair left in the ward, which she
    fetches back to its place by the wall.
  marker_c.svg (60 x 30): the fourth floor marker, where a patient asks
    for her by name.
  live_square_back.svg (48 x 48), live_square.svg (48 x 48): a corner of
    the recording frame and its lines, drawn for the top-left corner (the
    other corners are the same turned).
  live_text.svg (64 x 24), live_text_live_text.svg (128 x 24, two frames):
    the live sign, its red dot blinking.
Pictures are drawn at half the level's units. Run it again after a change
here and commit what it made.
"""

import os

from svgkit import svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "ward")


def hatch():
    return svg(80, 60, "A hatch in the wall, its shutter rolled up, a sign over it.",
               '  <rect x="2" y="10" width="76" height="48" rx="3" fill="#cfd8dc" stroke="#546e7a" stroke-width="2"/>\n'
               '  <rect x="10" y="20" width="60" height="30" fill="#37474f"/>\n'
               '  <rect x="10" y="20" width="60" height="8" fill="#90a4ae"/>\n'
               '  <rect x="6" y="48" width="68" height="8" fill="#eceff1" stroke="#546e7a" stroke-width="1"/>\n'
               '  <rect x="26" y="0" width="28" height="12" rx="2" fill="#43a047"/>\n'
               '  <path d="M40 2 V10 M36 6 H44" stroke="#ffffff" stroke-width="2.5"/>\n')


def recliner():
    return svg(120, 64, "A treatment recliner facing right, in brown leather.",
               '  <ellipse cx="60" cy="60" rx="50" ry="4" fill="#000000" opacity="0.18"/>\n'
               '  <path d="M18 14 Q18 8 26 8 H34 Q40 8 40 16 V36 H96 Q108 36 110 46 L112 52 H18 Z"'
               ' fill="#8d6e63" stroke="#4e342e" stroke-width="2"/>\n'
               '  <path d="M24 52 V58 M104 52 V58" stroke="#455a64" stroke-width="3"/>\n'
               '  <rect x="40" y="30" width="40" height="8" rx="3" fill="#bcaaa4"/>\n')


def exam_couch():
    return svg(160, 96, "The examination couch: a white padded top under a paper sheet, on steel legs.",
               '  <ellipse cx="80" cy="92" rx="74" ry="4" fill="#000000" opacity="0.18"/>\n'
               '  <path d="M18 34 V90 M142 34 V90" stroke="#90a4ae" stroke-width="6"/>\n'
               '  <path d="M18 62 H142" stroke="#b0bec5" stroke-width="3"/>\n'
               '  <rect x="2" y="12" width="156" height="26" rx="8" fill="#f5f7f8" stroke="#78909c" stroke-width="2"/>\n'
               '  <rect x="30" y="10" width="100" height="18" rx="2" fill="#ffffff" stroke="#cfd8dc"'
               ' stroke-width="1.5"/>\n'
               '  <rect x="6" y="4" width="34" height="14" rx="7" fill="#e3f2fd" stroke="#90a4ae" stroke-width="1.5"/>\n'
               '  <rect x="112" y="76" width="36" height="10" rx="2" fill="#cfd8dc" stroke="#78909c"'
               ' stroke-width="1.5"/>\n'
               '  <path d="M70 44 H90 M80 40 V48" stroke="#e53935" stroke-width="4"/>\n')


def drip_stand_frame(x, drop):
    return ('  <path d="M%d 4 V58 M%d 58 H%d" stroke="#78909c" stroke-width="2.5"/>\n'
            '  <rect x="%d" y="6" width="10" height="16" rx="3" fill="#e3f2fd" stroke="#64b5f6" stroke-width="1.5"/>\n'
            '  <path d="M%d 22 V34" stroke="#90caf9" stroke-width="1.5"/>\n'
            % (x + 8, x + 2, x + 14, x + 3, x + 8)
            + ('  <circle cx="%d" cy="%d" r="1.8" fill="#42a5f5"/>\n' % (x + 8, drop) if drop else ''))


def drip_stand():
    return svg(16, 64, "A drip stand, its bag full, nothing dripping.", drip_stand_frame(0, 0))


def drip_stand_drip():
    return svg(32, 64, "The drip stand dripping: a drop high, then low in the line.",
               drip_stand_frame(0, 25) + drip_stand_frame(16, 31))


def wheelchair():
    return svg(40, 44, "A wheelchair seen from its side, facing left.",
               '  <ellipse cx="20" cy="42" rx="16" ry="2" fill="#000000" opacity="0.18"/>\n'
               '  <circle cx="22" cy="30" r="11" fill="none" stroke="#455a64" stroke-width="3"/>\n'
               '  <circle cx="22" cy="30" r="2" fill="#455a64"/>\n'
               '  <circle cx="7" cy="38" r="3" fill="#455a64"/>\n'
               '  <path d="M30 4 V24 H10 L7 36" fill="none" stroke="#78909c" stroke-width="2.5"/>\n'
               '  <rect x="10" y="18" width="20" height="6" rx="2" fill="#1e88e5"/>\n'
               '  <rect x="26" y="6" width="5" height="16" rx="2" fill="#1e88e5"/>\n'
               '  <path d="M30 4 H36" stroke="#37474f" stroke-width="3" stroke-linecap="round"/>\n')


def marker_c():
    return svg(60, 30, "A yellow floor marker with a person's outline: here a patient asks for her.",
               '  <ellipse cx="30" cy="16" rx="28" ry="13" fill="#fdd835" stroke="#f57f17" stroke-width="2"/>\n'
               '  <circle cx="30" cy="10" r="4" fill="#5d4037"/>\n'
               '  <path d="M22 24 Q30 12 38 24 Z" fill="#5d4037"/>\n')


def live_square_back():
    return svg(48, 48, "A corner of the recording frame, a dark band under its lines.",
               '  <path d="M2 46 V2 H46" fill="none" stroke="#212121" stroke-width="6" opacity="0.55"/>\n')


def live_square():
    return svg(48, 48, "The frame's lines at the corner, white as in a viewfinder.",
               '  <path d="M4 40 V4 H40" fill="none" stroke="#ffffff" stroke-width="3"/>\n')


def live_text_frame(x, dot):
    return ('  <rect x="%d" y="2" width="60" height="20" rx="4" fill="#212121" opacity="0.7"/>\n'
            '  <circle cx="%d" cy="12" r="5" fill="%s"/>\n'
            '  <text x="%d" y="17" font-family="DejaVu Sans" font-weight="bold" font-size="13"'
            ' fill="#ffffff">LIVE</text>\n' % (x + 2, x + 12, dot, x + 22))


def live_text():
    return svg(64, 24, "The live sign: a red dot before the word.", live_text_frame(0, "#e53935"))


def live_text_live_text():
    return svg(128, 24, "The live sign blinking: its dot lit, then dark.",
               live_text_frame(0, "#e53935") + live_text_frame(64, "#5d1a1a"))


PICTURES = {
    "hatch.svg": hatch,
    "recliner.svg": recliner,
    "exam_couch.svg": exam_couch,
    "drip_stand.svg": drip_stand,
    "drip_stand_drip.svg": drip_stand_drip,
    "wheelchair.svg": wheelchair,
    "marker_c.svg": marker_c,
    "live_square_back.svg": live_square_back,
    "live_square.svg": live_square,
    "live_text.svg": live_text,
    "live_text_live_text.svg": live_text_live_text,
}


def main():
    write_all(OUT, PICTURES)


if __name__ == "__main__":
    main()
