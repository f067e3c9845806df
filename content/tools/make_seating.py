#!/usr/bin/env python3
"""Draws the ward's seats and what goes with them, as SVG.

Writes content/art/seating/:
- "table" (160 x 96): a wooden table top seen from the front, its legs below;
- "chair" (48 x 72): a chair seen from the side, its back on the left;
- "plate_right" (40 x 24, two frames): a plate with food (frame 0, a busy
  table) and the emptied, smeared plate (frame 1, a dirty table);
- "glass_right" (40 x 24, two frames): a glass of water on a saucer (frame
  0) and the emptied glass (frame 1), what a patient served water has;
- "pill_cup_right" (40 x 24, two frames): a paper cup with a pill in it on a
  saucer (frame 0) and the empty cup (frame 1), what a patient served a
  pill has.
Run it again after a change here and commit what it made.
"""

import os

from svgkit import svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "seating")

WOOD, WOOD_EDGE, WOOD_TOP = "#a0662d", "#6e431a", "#c98a4b"
PLATE, PLATE_EDGE, FOOD, SMEAR = "#fbfbf7", "#9aa6b0", "#e8a33d", "#8d7b68"
GLASS_EDGE, WATER, CUP, PILL = "#6f8fa6", "#4aa8e8", "#f2efe6", "#e0524f"


def table():
    return svg(160, 96, "The table: a wooden top over two legs.",
               f'  <rect x="14" y="30" width="12" height="66" fill="{WOOD_EDGE}"/>\n'
               f'  <rect x="134" y="30" width="12" height="66" fill="{WOOD_EDGE}"/>\n'
               f'  <rect x="0" y="0" width="160" height="36" rx="6" fill="{WOOD_TOP}"/>\n'
               f'  <rect x="0" y="28" width="160" height="10" rx="3" fill="{WOOD}"/>')


def chair():
    return svg(48, 72, "The chair, its back on the left.",
               f'  <rect x="2" y="0" width="10" height="72" rx="3" fill="{WOOD_EDGE}"/>\n'
               f'  <rect x="2" y="38" width="44" height="10" rx="3" fill="{WOOD}"/>\n'
               f'  <rect x="36" y="46" width="8" height="26" fill="{WOOD_EDGE}"/>')


def plate():
    full = (f'  <ellipse cx="20" cy="12" rx="19" ry="10" fill="{PLATE}" stroke="{PLATE_EDGE}" stroke-width="2"/>\n'
            f'  <ellipse cx="20" cy="11" rx="10" ry="5" fill="{FOOD}"/>')
    dirty = (f'  <g transform="translate(40 0)">\n'
             f'  <ellipse cx="20" cy="12" rx="19" ry="10" fill="{PLATE}" stroke="{PLATE_EDGE}" stroke-width="2"/>\n'
             f'  <path d="M10 12 q6 -5 12 0 t10 -2" fill="none" stroke="{SMEAR}" stroke-width="3"/>\n'
             f'  </g>')
    return svg(40, 24, "The plate: with food (frame 0), emptied and smeared (frame 1).", full + "\n" + dirty, frames=2)


def saucer():
    return f'  <ellipse cx="20" cy="19" rx="17" ry="5" fill="{PLATE}" stroke="{PLATE_EDGE}" stroke-width="2"/>\n'


def glass():
    def drawn(filled):
        water = (f'  <path d="M13 8 L27 8 L25.5 19 L14.5 19 Z" fill="{WATER}"/>\n' if filled else "")
        return (saucer() + water +
                f'  <path d="M12 2 L28 2 L26 20 L14 20 Z" fill="none" stroke="{GLASS_EDGE}" stroke-width="2"/>\n')
    return svg(40, 24, "A glass of water on its saucer (frame 0), then emptied (frame 1).",
               drawn(True) + f'  <g transform="translate(40 0)">\n{drawn(False)}  </g>', frames=2)


def pill_cup():
    def drawn(filled):
        # The pill lies on the cup's rim, in sight.
        pill = (f'  <rect x="14" y="3" width="12" height="6" rx="3" fill="{PILL}"/>\n' if filled else "")
        return (saucer() +
                f'  <path d="M12 9 L28 9 L26 20 L14 20 Z" fill="{CUP}" stroke="{PLATE_EDGE}" stroke-width="2"/>\n'
                + pill)
    return svg(40, 24, "A paper cup with a pill on its saucer (frame 0), then empty (frame 1).",
               drawn(True) + f'  <g transform="translate(40 0)">\n{drawn(False)}  </g>', frames=2)


def main():
    write_all(OUT, {
        "table": table,
        "chair": chair,
        "plate_right": plate,
        "glass_right": glass,
        "pill_cup_right": pill_cup,
    })


if __name__ == "__main__":
    main()
