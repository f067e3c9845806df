#!/usr/bin/env python3
"""Draws the tutorial hints' arrow, as SVG.

Writes content/art/hint_arrow.svg (48 x 64): a fat yellow arrow with a dark
outline pointing straight down, its tip at the bottom edge, so that a
sprite anchored at its bottom points with its tip. The hint dialog turns it
towards its target; the level's hint arrows turn it by their direction and
draw a second one over it as a glow. Run it again after a change here and
commit what it made.
"""

import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art")


def arrow():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="48" height="64" viewBox="0 0 48 64">\n'
            '  <!-- A hint arrow pointing down, its tip at the bottom edge. -->\n'
            '  <path d="M16 2 L32 2 L32 30 L45 30 L24 62 L3 30 L16 30 Z" fill="#ffd23f" stroke="#5a3d00" '
            'stroke-width="3" stroke-linejoin="round"/>\n'
            '  <path d="M19 6 L24 6 L24 34 L31 34 L24 46 Z" fill="#fff4c2" opacity="0.7"/>\n'
            '</svg>\n')


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "hint_arrow.svg"), "w") as out:
        out.write(arrow())


if __name__ == "__main__":
    main()
