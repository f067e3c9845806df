#!/usr/bin/env python3
"""Draws the shift's head-up display and its story widgets, as SVG.

Writes content/art/hud/, every picture drawn for a 1024 x 768 screen (the
resource list gives them createdWidth 1024, so the engine scales them to
the window's units):
  hud_bar          the band along the bottom of the screen (1400 x 84);
  hud_menu         the menu button, three frames of 56 x 56 (normal,
                   highlighted, pressed);
  score_bar_back   the empty score bar (240 x 16) and score_bar its filling;
  star1            a star mark, three frames of 30 x 30: not reached (0),
                   half lit (1), reached (2);
  clock_frame      the shift clock's dial (72 x 72); clock_passed the part
                   of the day gone by, a disc of the same size revealed
                   through clock_mask, whose alpha grows clockwise from
                   twelve o'clock (0 outside the disc, so the corners never
                   show); clock_pointer and clock_pointer_shadow its hand
                   (8 x 32, turning about its bottom centre);
  skip_story       the button that skips a story, three frames of 120 x 40;
  story_balloon    the speech balloon of a story (320 x 96);
  level_done_star  the level-done dialog's stars, three frames of 56 x 56
                   like star1.
Run it again after a change here and commit what it made.
"""

import math
import os

from svgkit import svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "hud")

# One slice of the clock's mask per step of its alpha.
MASK_SLICES = 64
INK, PAPER, TEAL, TEAL_DARK, GOLD, GOLD_EDGE, GREY = (
    "#24313a", "#f7f3e8", "#2a9d8f", "#1d6f65", "#f6c945", "#9a6a12", "#b9c2c9")


def framed(width, height, comment, drawings):
    body = "\n".join(f'  <g transform="translate({i * width} 0)">\n{d}\n  </g>' for i, d in enumerate(drawings))
    return svg(width, height, comment, body, frames=len(drawings))


def hud_bar():
    return svg(1400, 84, "The band along the bottom of the screen.",
               '  <rect x="0" y="6" width="1400" height="78" fill="#e8eef1"/>\n'
               f'  <rect x="0" y="0" width="1400" height="8" fill="{TEAL}"/>\n'
               '  <rect x="0" y="8" width="1400" height="3" fill="#ffffff" opacity="0.6"/>')


def menu_button():
    def face(fill, dy):
        lines = "".join(f'    <rect x="16" y="{18 + dy + 8 * i}" width="24" height="4" rx="2" fill="{PAPER}"/>\n'
                        for i in range(3))
        return (f'    <rect x="3" y="{3 + dy}" width="50" height="{50 - dy}" rx="12" fill="{fill}" '
                f'stroke="{TEAL_DARK}" stroke-width="3"/>\n' + lines.rstrip("\n"))
    return framed(56, 56, "The menu button: normal, highlighted, pressed.",
                  [face(TEAL, 0), face("#3fb8a8", 0), face(TEAL_DARK, 2)])


def score_bar_back():
    return svg(240, 16, "The empty score bar.",
               f'  <rect x="1" y="1" width="238" height="14" rx="7" fill="#ffffff" stroke="{GREY}" stroke-width="2"/>')


def score_bar():
    return svg(240, 16, "The score bar's filling, shown up to the score.",
               '  <rect x="1" y="1" width="238" height="14" rx="7" fill="#f39c4a"/>\n'
               '  <rect x="6" y="3" width="228" height="4" rx="2" fill="#ffd9a8"/>')


def star_points(cx, cy, outer, inner):
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        angle = math.pi * i / 5 - math.pi / 2
        points.append(f"{cx + radius * math.cos(angle):.1f},{cy + radius * math.sin(angle):.1f}")
    return " ".join(points)


def stars(size, comment):
    half = size / 2
    shape = star_points(half, half + 1, half - 2, (half - 2) * 0.45)
    def star(fill, edge, opacity=1.0):
        return (f'    <polygon points="{shape}" fill="{fill}" stroke="{edge}" stroke-width="2" '
                f'stroke-linejoin="round" opacity="{opacity}"/>')
    return framed(size, size, comment, [star(GREY, "#7d8a94"), star(GOLD, GOLD_EDGE, 0.6), star(GOLD, GOLD_EDGE)])


def clock_frame():
    ticks = "".join(
        f'  <rect x="35" y="6" width="2" height="{6 if i % 3 == 0 else 3}" fill="{INK}" '
        f'transform="rotate({i * 30} 36 36)"/>\n' for i in range(12))
    return svg(72, 72, "The shift clock's dial.",
               f'  <circle cx="36" cy="36" r="34" fill="{PAPER}" stroke="{TEAL_DARK}" stroke-width="4"/>\n'
               + ticks.rstrip("\n"))


def clock_passed():
    return svg(72, 72, "The part of the day gone by, revealed through clock_mask.",
               '  <circle cx="36" cy="36" r="31" fill="#f39c4a" opacity="0.75"/>')


def clock_mask():
    # Slice i covers the angles from i to i + 1 of MASK_SLICES clockwise from
    # twelve o'clock; its alpha is (i + 1) / MASK_SLICES of full, so the
    # slice shows once the clock has passed its end. Crisp edges keep the
    # seams between slices from blending into other levels.
    slices = []
    for i in range(MASK_SLICES):
        a0 = 2 * math.pi * i / MASK_SLICES
        a1 = 2 * math.pi * (i + 1) / MASK_SLICES
        x0, y0 = 36 + 40 * math.sin(a0), 36 - 40 * math.cos(a0)
        x1, y1 = 36 + 40 * math.sin(a1), 36 - 40 * math.cos(a1)
        alpha = (i + 1) / MASK_SLICES
        slices.append(f'    <path d="M36 36 L{x0:.2f} {y0:.2f} L{x1:.2f} {y1:.2f} Z" fill="#000000" '
                      f'fill-opacity="{alpha:.4f}"/>')
    body = ('  <clipPath id="dial"><circle cx="36" cy="36" r="32"/></clipPath>\n'
            '  <g clip-path="url(#dial)" shape-rendering="crispEdges">\n' + "\n".join(slices) + "\n  </g>")
    return svg(72, 72, "The clock's threshold mask: alpha grows clockwise from twelve o'clock.", body)


def clock_pointer(fill, comment):
    return svg(8, 32, comment,
               f'  <path d="M4 1 L7 28 Q4 32 1 28 Z" fill="{fill}"/>')


def skip_button():
    def face(fill, dy):
        return (f'    <rect x="2" y="{2 + dy}" width="116" height="{36 - dy}" rx="12" fill="{fill}" '
                f'stroke="#ffffff" stroke-width="2"/>\n'
                f'    <path d="M84 {12 + dy} L96 {20 + dy} L84 {28 + dy} Z M96 {12 + dy} L108 {20 + dy} '
                f'L96 {28 + dy} Z" fill="#ffffff"/>')
    return framed(120, 40, "The skip button: normal, highlighted, pressed.",
                  [face(INK, 0), face("#3a4a56", 0), face("#111a20", 2)])


def story_balloon():
    return svg(320, 96, "A story's speech balloon, its tail at the bottom left.",
               f'  <rect x="2" y="2" width="316" height="76" rx="18" fill="#ffffff" stroke="{INK}" stroke-width="3"/>\n'
               f'  <path d="M40 76 L30 94 L62 76" fill="#ffffff" stroke="{INK}" stroke-width="3" '
               'stroke-linejoin="round"/>\n'
               '  <rect x="38" y="70" width="26" height="6" fill="#ffffff"/>')


def main():
    pictures = {
        "hud_bar": hud_bar(),
        "hud_menu": menu_button(),
        "score_bar_back": score_bar_back(),
        "score_bar": score_bar(),
        "star1": stars(30, "A star mark: not reached, half lit, reached."),
        "level_done_star": stars(56, "A star of the level-done dialog: not reached, half lit, reached."),
        "clock_frame": clock_frame(),
        "clock_passed": clock_passed(),
        "clock_mask": clock_mask(),
        "clock_pointer": clock_pointer(INK, "The clock's hand, pointing up."),
        "clock_pointer_shadow": clock_pointer("#000000\" opacity=\"0.3", "The shadow of the clock's hand."),
        "skip_story": skip_button(),
        "story_balloon": story_balloon(),
    }
    write_all(OUT, pictures)


if __name__ == "__main__":
    main()
