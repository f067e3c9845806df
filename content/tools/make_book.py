#!/usr/bin/env python3
"""Draws the decoration book of the story room, as SVG.

Writes content/art/book/, every picture at the game's own units (2048 wide).
Each decoration "deco_X" has four looks, named as the book asks for them:
  deco_X_focus       on sale: the decoration faded behind a dashed outline;
  deco_X_highlight   on sale under the pointer: the same, rimmed in gold;
  deco_X             bought: in full colour (also its bought button);
  deco_X_full        the after-buying window's picture, twice the size.
The decorations: a floor lamp (140 x 260), a rug (300 x 120), a wall clock
(140 x 140), a framed seascape (180 x 130) and a fern in its pot
(160 x 220). The two
page walls (book_wall1, book_wall2, 640 x 420) stand behind each page's
decorations, and lockerimage (75 x 100, a padlock: two frames, shut and open)
covers a decoration the player's progress has not unlocked yet, and springs
open once it is.
Run it again after a change here and commit what it made.
"""

import os

from svgkit import frames_svg, svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "book")

INK = "#24313a"


def lamp():
    return ('  <rect x="62" y="90" width="16" height="150" fill="#5d4037"/>\n'
            '  <ellipse cx="70" cy="248" rx="50" ry="10" fill="#3e2723"/>\n'
            f'  <path d="M20 90 L44 8 L96 8 L120 90 Z" fill="#f6c945" stroke="{INK}" stroke-width="5"/>')


def rug():
    return (f'  <rect x="8" y="10" width="284" height="100" rx="18" fill="#9c3d54" stroke="{INK}" '
            'stroke-width="5"/>\n'
            '  <rect x="40" y="30" width="220" height="60" rx="10" fill="none" stroke="#f4d58d" stroke-width="6"/>\n'
            '  <circle cx="150" cy="60" r="16" fill="#f4d58d"/>')


def clock():
    return (f'  <circle cx="70" cy="70" r="62" fill="#fefae0" stroke="{INK}" stroke-width="8"/>\n'
            f'  <path d="M70 70 L70 26 M70 70 L102 84" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>\n'
            '  <circle cx="70" cy="70" r="6" fill="#c1121f"/>')


def seascape():
    return (f'  <rect x="5" y="5" width="170" height="120" rx="6" fill="#8d5a2b" stroke="{INK}" stroke-width="5"/>\n'
            '  <rect x="20" y="20" width="140" height="90" fill="#bde0fe"/>\n'
            '  <rect x="20" y="70" width="140" height="40" fill="#2a6f97"/>\n'
            '  <circle cx="120" cy="45" r="14" fill="#ffd166"/>\n'
            '  <path d="M50 70 L64 40 L64 70 Z" fill="#ffffff"/>')


def fern():
    fronds = "".join(f'  <path d="M80 130 Q{x} {y} {x2} {y2}" stroke="#2d6a4f" stroke-width="12" fill="none" '
                     'stroke-linecap="round"/>\n'
                     for x, y, x2, y2 in ((30, 90, 12, 30), (60, 60, 56, 8), (100, 60, 108, 10), (130, 90, 150, 36)))
    return (fronds +
            f'  <path d="M36 130 L124 130 L110 214 L50 214 Z" fill="#bc6c25" stroke="{INK}" stroke-width="5"/>')


DECORATIONS = {
    "deco_lamp": (140, 260, lamp, "a floor lamp with a yellow shade"),
    "deco_rug": (300, 120, rug, "a wine-red rug with a golden border"),
    "deco_clock": (140, 140, clock, "a round wall clock"),
    "deco_picture": (180, 130, seascape, "a seascape in a wooden frame"),
    "deco_fern": (160, 220, fern, "a fern in a clay pot"),
}


def looks(name, width, height, drawing, what):
    """The four pictures of one decoration."""
    body = drawing()
    outline = (f'  <rect x="3" y="3" width="{width - 6}" height="{height - 6}" rx="12" fill="none" '
               'stroke="#ffffff" stroke-width="4" stroke-dasharray="14 10"/>')
    gold = (f'  <rect x="3" y="3" width="{width - 6}" height="{height - 6}" rx="12" fill="none" '
            'stroke="#ffd166" stroke-width="6"/>')
    return {
        name + "_focus": svg(width, height, f"On sale: {what}, faded.", f'  <g opacity="0.55">\n{body}\n  </g>\n'
                             + outline),
        name + "_highlight": svg(width, height, f"On sale under the pointer: {what}.",
                                 f'  <g opacity="0.8">\n{body}\n  </g>\n' + gold),
        name: svg(width, height, f"Bought: {what}.", body),
        name + "_full": svg(width * 2, height * 2, f"The after-buying picture: {what}, twice the size.",
                            f'  <g transform="scale(2)">\n{body}\n  </g>', view=f"0 0 {width * 2} {height * 2}"),
    }


def wall(tint, comment):
    return svg(640, 420, comment,
               f'  <rect x="0" y="0" width="640" height="420" rx="24" fill="{tint}" stroke="{INK}" '
               'stroke-width="6"/>\n'
               '  <rect x="0" y="330" width="640" height="90" fill="#8d6e63" opacity="0.6"/>')


def locker():
    """Two frames of 75 x 100 side by side: the padlock shut, then open, its
    shackle sprung up, its right end free."""
    body = (f'  <rect x="6" y="44" width="63" height="50" rx="8" fill="#e9c46a" stroke="{INK}" stroke-width="5"/>\n'
            f'  <circle cx="37.5" cy="66" r="7" fill="{INK}"/>\n'
            f'  <rect x="34" y="68" width="7" height="16" fill="{INK}"/>')
    shut = ('  <path d="M18 46 L18 30 Q18 8 37.5 8 Q57 8 57 30 L57 46" fill="none" stroke="#6c757d" '
            'stroke-width="9"/>\n' + body)
    opened = ('  <path d="M18 46 L18 24 Q18 4 37.5 4 Q57 4 57 22 L57 28" fill="none" stroke="#6c757d" '
              'stroke-width="9"/>\n' + body)
    return frames_svg(75, 100, "The padlock over a decoration not unlocked yet: shut, then sprung open (the shackle lifted free on the right).",
                      [shut, opened])


def pictures():
    made = {}
    for name, (width, height, drawing, what) in DECORATIONS.items():
        made.update(looks(name, width, height, drawing, what))
    made["book_wall1"] = wall("#cfe1e8", "The first page's wall: pale blue.")
    made["book_wall2"] = wall("#f1e3d3", "The second page's wall: warm sand.")
    made["lockerimage"] = locker()
    return made


def main():
    write_all(OUT, pictures())


if __name__ == "__main__":
    main()
