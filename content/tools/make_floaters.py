#!/usr/bin/env python3
"""Draws what the floaters throw, as SVG.

Writes content/art/floaters/floater_coin.svg: a gold coin turning over,
four frames of 32 x 32 side by side; the coin shows its face, narrows to
its edge and widens again. And content/art/floaters/sparkle.svg: the
sparkle of a burst, a four-pointed star that flares and fades over four
frames of 32 x 32.
Run it again after a change here and commit what it made.
"""

import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "floaters")
SIZE = 32
FRAMES = 4
GOLD, GOLD_EDGE, SHINE = "#f6c945", "#9a6a12", "#fff3b8"


def coin(width):
    # The coin seen at a turn: its face squeezed to `width` of its full width.
    half = SIZE / 2
    rx = max(1.5, 13 * width)
    face = (f'    <ellipse cx="{half}" cy="{half}" rx="{rx:.1f}" ry="13" fill="{GOLD}" '
            f'stroke="{GOLD_EDGE}" stroke-width="2"/>\n')
    if width > 0.3:
        face += (f'    <ellipse cx="{half}" cy="{half}" rx="{rx * 0.55:.1f}" ry="7" fill="none" '
                 f'stroke="{GOLD_EDGE}" stroke-width="1.5"/>\n'
                 f'    <ellipse cx="{half - rx * 0.35:.1f}" cy="{half - 5}" rx="{rx * 0.2:.1f}" ry="2.5" '
                 f'fill="{SHINE}"/>\n')
    return face


def sparkle(size):
    # A four-pointed star of `size` of the frame with a soft core.
    half = SIZE / 2
    r = 15 * size
    w = 3.2 * size
    points = " ".join(f"{half + x:.1f},{half + y:.1f}" for x, y in (
        (0, -r), (w, -w), (r, 0), (w, w), (0, r), (-w, w), (-r, 0), (-w, -w)))
    return (f'    <circle cx="{half}" cy="{half}" r="{6 * size:.1f}" fill="#fff6c8" opacity="0.6"/>\n'
            f'    <polygon points="{points}" fill="#ffffff"/>\n')


def write_strip(name, what, draw, steps):
    # One frame per step, side by side, each drawn by draw(step).
    frames = "\n".join(f'  <g transform="translate({i * SIZE} 0)">\n{draw(step)}  </g>'
                       for i, step in enumerate(steps))
    with open(os.path.join(OUT, name + ".svg"), "w") as out:
        out.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE * FRAMES}" height="{SIZE}" '
                  f'viewBox="0 0 {SIZE * FRAMES} {SIZE}">\n'
                  f'  <!-- {what}, {FRAMES} frames of {SIZE} x {SIZE}. -->\n{frames}\n</svg>\n')


def main():
    os.makedirs(OUT, exist_ok=True)
    write_strip("floater_coin", "A gold coin turning over", coin, (1.0, 0.55, 0.1, 0.55))
    write_strip("sparkle", "A sparkle flaring and fading", sparkle, (0.5, 1.0, 0.75, 0.35))


if __name__ == "__main__":
    main()
