#!/usr/bin/env python3
"""Draws the mood hearts over a group of patients as SVG pictures.

Writes content/art/hearts/, each heart 24 x 22:
  mood_heart_little         a heart the group still has (red);
  mood_heart_little_golden  the same for an ecstatic group (gold);
  mood_heart_empty          the outline of the heart that drains now;
  mood_heart                its red filling, drawn over the outline and
                            cut from above as the heart drains;
  mood_heart_golden         the golden filling;
and big_heart, 64 x 58, the heart that rises over a cheered group. Run it
again after a change here and commit what it made.
"""

import os

from svgkit import svg, write

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "hearts")
HEART = "M12 20 C4 14 1 10 1 6.5 C1 3.2 3.6 1 6.6 1 C8.9 1 10.9 2.3 12 4.2 C13.1 2.3 15.1 1 17.4 1 " \
        "C20.4 1 23 3.2 23 6.5 C23 10 20 14 12 20 Z"
RED, RED_EDGE, RED_SHINE = "#e03a4e", "#8e1b2a", "#ff9aa8"
GOLD, GOLD_EDGE, GOLD_SHINE = "#f4b942", "#9a6a12", "#fff1b8"
HOLLOW, HOLLOW_EDGE = "#f6e9ec", "#8e1b2a"


def scaled(width, height, scale, body, comment):
    return svg(width, height, comment, f'  <g transform="scale({scale})">\n{body}\n  </g>')


def heart(fill, edge, shine):
    return (f'    <path d="{HEART}" fill="{fill}" stroke="{edge}" stroke-width="1.5" stroke-linejoin="round"/>\n'
            f'    <ellipse cx="7" cy="6" rx="2.6" ry="1.7" fill="{shine}" transform="rotate(-30 7 6)"/>')


def main():
    red, gold = heart(RED, RED_EDGE, RED_SHINE), heart(GOLD, GOLD_EDGE, GOLD_SHINE)
    write(OUT, "mood_heart_little", scaled(24, 22, 1, red, "A heart the group still has."))
    write(OUT, "mood_heart_little_golden", scaled(24, 22, 1, gold, "A heart of an ecstatic group."))
    write(OUT, "mood_heart", scaled(24, 22, 1, red, "The filling of the draining heart."))
    write(OUT, "mood_heart_golden", scaled(24, 22, 1, gold, "The golden filling of the draining heart."))
    hollow = (f'    <path d="{HEART}" fill="{HOLLOW}" stroke="{HOLLOW_EDGE}" stroke-width="1.5" '
              f'stroke-linejoin="round" stroke-dasharray="2 1.2"/>')
    write(OUT, "mood_heart_empty", scaled(24, 22, 1, hollow, "The outline of the heart that drains now."))
    write(OUT, "big_heart", scaled(64, 58, 64 / 24, red, "The heart that rises over a cheered group."))


if __name__ == "__main__":
    main()
