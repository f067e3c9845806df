#!/usr/bin/env python3
"""Draws the daily challenge card, as SVG.

Writes content/art/daily/, every picture drawn at the game's own units
(2048 x 1536 screen):
  daily_tile            the frame behind each of the card's three pictures
                        (240 x 240);
  daily_hero_velmirra, daily_hero_quenby
                        the heroes' portraits: Velmira in her teal scrubs,
                        Quenby in the cleaner's plum ones (200 x 200, the
                        shoulders on the bottom edge);
  daily_place_ward      the place the challenges are played in (200 x 200);
  daily_rule_pills, daily_rule_beds
                        the challenges' rules: pills with water, and the beds
                        with the waiting room's clock (200 x 200);
  daily_clock_face      the countdown's dial (180 x 180), daily_clock_passed
                        the part of the window gone by, shown through
                        daily_clock_mask, whose alpha grows clockwise from
                        twelve o'clock (0 outside the disc, so the corners
                        never show);
  daily_hand, daily_hand_little
                        the clock's hands, pointing up and turning about
                        their bottom centre (16 x 76 and 10 x 60);
Run it again after a change here and commit what it made.
"""

import math
import os

from svgkit import svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "daily")
INK, PAPER, TEAL, TEAL_DARK, GOLD, GOLD_EDGE, GREY, SKY, ROSE = (
    "#24313a", "#f7f3e8", "#2a9d8f", "#1d6f65", "#f6c945", "#9a6a12", "#b9c2c9", "#8ecae6", "#e76f7a")
# The heroes' looks, as make_heroine.py dresses them.
VELMIRA = {"skin": "#f2c7a5", "hair": "#4a2c1d", "scrubs": "#2a9d8f", "cap": "#ffffff"}
QUENBY = {"skin": "#c68642", "hair": "#1f1a17", "scrubs": "#7b4b94", "cap": "#e9d8f2"}
MASK_SLICES = 120
CLOCK = 180


def tile():
    return svg(240, 240, "The frame behind one of the card's pictures.",
               f'  <rect x="6" y="6" width="228" height="228" rx="36" fill="#edf6f9" stroke="{TEAL_DARK}" '
               'stroke-width="8"/>\n'
               '  <rect x="22" y="22" width="196" height="60" rx="24" fill="#ffffff" opacity="0.6"/>')


def hero(look, comment):
    s = look
    return svg(200, 200, comment,
               f'  <path d="M 22 200 q 4 -62 78 -66 q 74 4 78 66 Z" fill="{s["scrubs"]}" stroke="{INK}" '
               'stroke-width="4"/>\n'
               f'  <path d="M 84 136 L 100 160 L 116 136" fill="none" stroke="#ffffff" stroke-width="6" '
               'stroke-linejoin="round"/>\n'
               f'  <rect x="88" y="112" width="24" height="26" fill="{s["skin"]}"/>\n'
               f'  <circle cx="100" cy="82" r="44" fill="{s["skin"]}" stroke="{INK}" stroke-width="4"/>\n'
               f'  <path d="M 56 84 q 0 -50 44 -52 q 44 2 44 52 q -16 -30 -44 -30 q -28 0 -44 30" '
               f'fill="{s["hair"]}"/>\n'
               f'  <path d="M 60 50 q 40 -34 80 0 l -6 10 q -34 -18 -68 0 Z" fill="{s["cap"]}" stroke="{INK}" '
               'stroke-width="3"/>\n'
               f'  <circle cx="86" cy="84" r="5" fill="{INK}"/>\n'
               f'  <circle cx="114" cy="84" r="5" fill="{INK}"/>\n'
               f'  <path d="M 88 102 q 12 10 24 0" fill="none" stroke="#a0522d" stroke-width="4" '
               'stroke-linecap="round"/>')


def ward():
    return svg(200, 200, "The ward the daily challenges are played in.",
               '  <rect x="0" y="0" width="200" height="130" fill="#dff1ec"/>\n'
               '  <rect x="0" y="130" width="200" height="70" fill="#e9d8a6"/>\n'
               f'  <rect x="110" y="22" width="70" height="60" rx="6" fill="{SKY}" stroke="{INK}" stroke-width="4"/>\n'
               f'  <path d="M 145 22 V 82 M 110 52 H 180" stroke="{INK}" stroke-width="3"/>\n'
               f'  <rect x="18" y="104" width="110" height="36" rx="8" fill="#ffffff" stroke="{INK}" '
               'stroke-width="4"/>\n'
               f'  <rect x="22" y="92" width="36" height="20" rx="8" fill="#ffffff" stroke="{INK}" stroke-width="3"/>\n'
               f'  <path d="M 24 140 V 166 M 122 140 V 166" stroke="{INK}" stroke-width="5"/>\n'
               f'  <rect x="62" y="100" width="66" height="14" rx="6" fill="{TEAL}"/>\n'
               f'  <path d="M 160 104 V 170 M 146 170 H 174" stroke="{GREY}" stroke-width="5"/>\n'
               f'  <path d="M 150 104 H 170" stroke="{ROSE}" stroke-width="8" stroke-linecap="round"/>')


def pills():
    return svg(200, 200, "The rule of the pills: each with water.",
               f'  <rect x="34" y="66" width="70" height="104" rx="14" fill="#ffffff" stroke="{INK}" '
               'stroke-width="5"/>\n'
               f'  <rect x="30" y="44" width="78" height="28" rx="8" fill="{ROSE}" stroke="{INK}" stroke-width="5"/>\n'
               f'  <rect x="46" y="98" width="46" height="40" rx="6" fill="{GOLD}"/>\n'
               f'  <path d="M 124 90 L 172 90 L 164 172 L 132 172 Z" fill="#ffffff" stroke="{INK}" '
               'stroke-width="5" stroke-linejoin="round"/>\n'
               f'  <path d="M 128 118 L 168 118 L 164 168 L 132 168 Z" fill="{SKY}"/>\n'
               f'  <g transform="rotate(-30 70 186)"><rect x="46" y="176" width="48" height="20" rx="10" '
               f'fill="{TEAL}" stroke="{INK}" stroke-width="4"/></g>')


def beds():
    def bed(x, y):
        return (f'  <rect x="{x}" y="{y}" width="80" height="34" rx="8" fill="#ffffff" stroke="{INK}" '
                'stroke-width="4"/>\n'
                f'  <rect x="{x + 4}" y="{y - 12}" width="26" height="16" rx="6" fill="#ffffff" stroke="{INK}" '
                'stroke-width="3"/>\n'
                f'  <rect x="{x + 34}" y="{y - 6}" width="42" height="12" rx="5" fill="{TEAL}"/>\n'
                f'  <path d="M {x + 6} {y + 34} V {y + 52} M {x + 74} {y + 34} V {y + 52}" stroke="{INK}" '
                'stroke-width="5"/>')
    return svg(200, 200, "The rule of the beds and the waiting room, against the clock.",
               bed(14, 118) + "\n" + bed(106, 118) + "\n"
               f'  <circle cx="100" cy="54" r="38" fill="{PAPER}" stroke="{INK}" stroke-width="5"/>\n'
               f'  <path d="M 100 54 V 28 M 100 54 L 118 64" stroke="{INK}" stroke-width="5" '
               'stroke-linecap="round"/>')


def clock_face():
    ticks = "\n".join(
        f'  <path d="M {90 + 70 * math.sin(a):.1f} {90 - 70 * math.cos(a):.1f} '
        f'L {90 + 80 * math.sin(a):.1f} {90 - 80 * math.cos(a):.1f}" stroke="{INK}" stroke-width="5" '
        'stroke-linecap="round"/>' for a in (k * math.pi / 6 for k in range(12)))
    return svg(CLOCK, CLOCK, "The countdown's dial.",
               f'  <circle cx="90" cy="90" r="84" fill="{PAPER}" stroke="{TEAL_DARK}" stroke-width="8"/>\n{ticks}')


def clock_passed():
    return svg(CLOCK, CLOCK, "The part of the window gone by, shown through daily_clock_mask.",
               '  <circle cx="90" cy="90" r="66" fill="#f39c4a" opacity="0.75"/>')


def clock_mask():
    # Slice i covers the angles from i to i + 1 of MASK_SLICES clockwise from
    # twelve o'clock; its alpha is (i + 1) / MASK_SLICES of full, so the
    # slice shows once the clock has passed its end. Crisp edges keep the
    # seams between slices from blending into other levels.
    slices = []
    for i in range(MASK_SLICES):
        a0 = 2 * math.pi * i / MASK_SLICES
        a1 = 2 * math.pi * (i + 1) / MASK_SLICES
        x0, y0 = 90 + 100 * math.sin(a0), 90 - 100 * math.cos(a0)
        x1, y1 = 90 + 100 * math.sin(a1), 90 - 100 * math.cos(a1)
        alpha = (i + 1) / MASK_SLICES
        slices.append(f'    <path d="M90 90 L{x0:.2f} {y0:.2f} L{x1:.2f} {y1:.2f} Z" fill="#000000" '
                      f'fill-opacity="{alpha:.4f}"/>')
    body = ('  <clipPath id="dial"><circle cx="90" cy="90" r="84"/></clipPath>\n'
            '  <g clip-path="url(#dial)" shape-rendering="crispEdges">\n' + "\n".join(slices) + "\n  </g>")
    return svg(CLOCK, CLOCK, "The dial's threshold mask: alpha grows clockwise from twelve o'clock.", body)


def hand(width, length, colour, comment):
    return svg(width, length, comment,
               f'  <rect x="{width / 2 - 4:.0f}" y="2" width="8" height="{length - 4}" rx="4" fill="{colour}"/>')


PICTURES = {
    "daily_tile": tile,
    "daily_hero_velmirra": lambda: hero(VELMIRA, "Velmira, in her teal scrubs."),
    "daily_hero_quenby": lambda: hero(QUENBY, "Quenby, in the cleaner's plum scrubs."),
    "daily_place_ward": ward,
    "daily_rule_pills": pills,
    "daily_rule_beds": beds,
    "daily_clock_face": clock_face,
    "daily_clock_passed": clock_passed,
    "daily_clock_mask": clock_mask,
    "daily_hand": lambda: hand(16, 76, INK, "The clock's hand, pointing up."),
    "daily_hand_little": lambda: hand(10, 60, ROSE, "The clock's seconds hand, pointing up."),
}


def main():
    write_all(OUT, PICTURES)


if __name__ == "__main__":
    main()
