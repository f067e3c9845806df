#!/usr/bin/env python3
"""Draws the tutorial hints' arrow and panel, as SVG.

Writes content/art/hint_arrow.svg (48 x 64): a fat yellow arrow with a dark
outline pointing straight down, its tip at the bottom edge, so that a
sprite anchored at its bottom points with its tip. The hint dialog turns it
towards its target; the level's hint arrows turn it by their direction and
draw a second one over it as a glow.

Writes content/art/hint_panel.svg (900 x 260, at the game's own units): the
hint's cream panel under a blue band that holds its header. The hint grows
with its text, so the panel is drawn as nine pieces: the band, the corners
and the frame keep their size, and the band stays as tall as the header
needs (the top border of "hint" in Dialogs.lua is the band's height).
Run it again after a change here and commit what it made.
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


# The band's height, which the header's label fits in.
BAND = 96


def panel():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="900" height="260" viewBox="0 0 900 260">\n'
            '  <!-- A hint panel: a blue band for its header over cream. -->\n'
            '  <rect x="4" y="4" width="892" height="252" rx="28" fill="#fbf8f1" stroke="#3d6f96" '
            'stroke-width="8"/>\n'
            f'  <path d="M4 32 A28 28 0 0 1 32 4 H868 A28 28 0 0 1 896 32 V{BAND} H4 Z" fill="#3d8fd1"/>\n'
            '</svg>\n')


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, picture in (("hint_arrow", arrow), ("hint_panel", panel)):
        with open(os.path.join(OUT, name + ".svg"), "w") as out:
            out.write(picture())


if __name__ == "__main__":
    main()
