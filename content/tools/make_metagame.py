#!/usr/bin/env python3
"""Draws the decoratable room's items, as SVG.

Writes content/art/metagame/, every picture drawn at the game's own units
(2048 wide), named as the room description (script/rooms/metagameroom.lua)
and the room's looks ask for them: an item "sN", its product "sN_pK", the
product's colour "sN_pK_cJ"; the item's plain look "sN_basic", its look
while locked "sN_locked", and a shadow under each: the product's or the
plain look's name with "_shadow", drawn on the item's canvas.
  s1_p1_c1, s1_p1_c2     a vase of flowers on a stand (160 x 240), in a
                         teal or a coral vase; s1_p1_shadow under it;
  s2_basic               a plain grey armchair (240 x 200), s2_basic_shadow;
  s2_p1_c1, s2_p1_c2     the armchair upholstered blue or mustard,
                         s2_p1_shadow;
  s3_locked              a bookshelf under a dust sheet with a padlock
                         (200 x 280);
  s3_p1_c1, s3_p1_c2     the bookshelf in oak or in white, s3_p1_shadow;
  s4_p1_c1               a fish tank on its cabinet (220 x 230),
                         s4_p1_shadow;
  room_glint             the twinkle over a decorated item (48 x 48).
Run it again after a change here and commit what it made.
"""

import os

from svgkit import svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "metagame")

INK = "#24313a"


def shadow(width, height, comment):
    """A soft oval on the floor under an item of width x height: drawn on the
    item's own canvas (a little taller), since a shadow stands where its
    item stands."""
    return svg(width, height + 16, comment,
               f'  <ellipse cx="{width / 2}" cy="{height - 2}" rx="{width / 2 - 4}" ry="16" fill="#000000" '
               f'opacity="0.28"/>')


def vase(colour, rim, comment):
    petals = "".join(
        f'  <circle cx="{x}" cy="{y}" r="16" fill="{c}"/>\n'
        for x, y, c in ((52, 44, "#f4a261"), (80, 28, "#e76f51"), (108, 46, "#f6c945"), (66, 70, "#ffffff"),
                        (96, 72, "#e9c46a")))
    return svg(160, 240, comment,
               '  <path d="M80 96 L58 40 M80 96 L80 24 M80 96 L104 42" stroke="#2d6a4f" stroke-width="6" '
               'fill="none"/>\n'
               + petals +
               f'  <path d="M52 92 Q44 130 62 150 L98 150 Q116 130 108 92 Z" fill="{colour}" stroke="{rim}" '
               f'stroke-width="5"/>\n'
               '  <rect x="40" y="150" width="80" height="14" rx="4" fill="#8d6e63"/>\n'
               '  <rect x="52" y="164" width="10" height="72" fill="#6d4c41"/>\n'
               '  <rect x="98" y="164" width="10" height="72" fill="#6d4c41"/>\n'
               '  <rect x="46" y="228" width="68" height="10" rx="4" fill="#5d4037"/>')


def armchair(cloth, edge, comment):
    paint = f'fill="{cloth}" stroke="{edge}" stroke-width="6"'
    return svg(240, 200, comment,
               f'  <rect x="36" y="8" width="168" height="120" rx="28" {paint}/>\n'
               f'  <rect x="4" y="70" width="52" height="104" rx="20" {paint}/>\n'
               f'  <rect x="184" y="70" width="52" height="104" rx="20" {paint}/>\n'
               f'  <rect x="50" y="112" width="140" height="52" rx="14" {paint}/>\n'
               '  <rect x="30" y="172" width="14" height="24" fill="#5d4037"/>\n'
               '  <rect x="196" y="172" width="14" height="24" fill="#5d4037"/>')


def shelf_books():
    colours = ("#e76f51", "#2a9d8f", "#f6c945", "#457b9d", "#8ecae6", "#d62828")
    books = []
    for row, top in enumerate((34, 112, 190)):
        x = 22
        for i in range(6):
            w = 18 + (i * 7 + row * 5) % 12
            h = 56 - (i * 11 + row * 3) % 18
            books.append(f'  <rect x="{x}" y="{top + 64 - h}" width="{w}" height="{h}" '
                         f'fill="{colours[(i + row) % len(colours)]}"/>\n')
            x += w + 4
    return "".join(books)


def bookshelf(wood, edge, comment):
    return svg(200, 280, comment,
               f'  <rect x="6" y="6" width="188" height="268" rx="6" fill="{wood}" stroke="{edge}" stroke-width="6"/>\n'
               '  <rect x="18" y="24" width="164" height="74" fill="#3e2c23" opacity="0.35"/>\n'
               '  <rect x="18" y="102" width="164" height="74" fill="#3e2c23" opacity="0.35"/>\n'
               '  <rect x="18" y="180" width="164" height="74" fill="#3e2c23" opacity="0.35"/>\n'
               + shelf_books())


def locked_bookshelf():
    return svg(200, 280, "The bookshelf not yet unlocked: a dust sheet over it, a padlock in front.",
               '  <path d="M10 20 Q100 -4 190 20 L196 272 Q150 256 100 272 Q50 256 4 272 Z" fill="#dfe3e8" '
               'stroke="#9aa6b0" stroke-width="5"/>\n'
               '  <path d="M60 40 Q70 150 52 260 M140 40 Q128 150 150 260" stroke="#b9c2c9" stroke-width="4" '
               'fill="none"/>\n'
               f'  <path d="M80 130 V112 a20 20 0 0 1 40 0 V130" stroke="{INK}" stroke-width="9" fill="none"/>\n'
               '  <rect x="70" y="128" width="60" height="50" rx="8" fill="#f6c945" stroke="#9a6a12" '
               'stroke-width="5"/>\n'
               f'  <circle cx="100" cy="150" r="7" fill="{INK}"/>')


def fish_tank():
    fish = "".join(
        f'  <path d="M{x} {y} q14 -10 28 0 q-14 10 -28 0 Z M{x + 28} {y} l10 -8 v16 Z" fill="{c}"/>\n'
        for x, y, c in ((40, 60, "#f4a261"), (120, 92, "#e76f51"), (70, 118, "#f6c945")))
    return svg(220, 230, "A fish tank on its cabinet: three fish, weed and pebbles.",
               '  <rect x="8" y="8" width="204" height="148" rx="6" fill="#8ecae6" stroke="#457b9d" '
               'stroke-width="6"/>\n'
               '  <rect x="8" y="8" width="204" height="22" fill="#caf0f8" opacity="0.7"/>\n'
               '  <path d="M30 150 Q36 100 26 70 M46 150 Q54 110 44 86 M180 150 Q186 110 176 80" '
               'stroke="#2d6a4f" stroke-width="6" fill="none"/>\n'
               + fish +
               '  <rect x="14" y="138" width="192" height="14" fill="#b08968"/>\n'
               '  <rect x="20" y="156" width="180" height="70" rx="4" fill="#6d4c41"/>\n'
               '  <rect x="34" y="170" width="70" height="44" rx="3" fill="#5d4037"/>\n'
               '  <rect x="116" y="170" width="70" height="44" rx="3" fill="#5d4037"/>')


def glint():
    return svg(48, 48, "The twinkle over a decorated item.",
               '  <path d="M24 0 L29 19 L48 24 L29 29 L24 48 L19 29 L0 24 L19 19 Z" fill="#fff3b0"/>\n'
               '  <circle cx="24" cy="24" r="6" fill="#ffffff"/>')


PICTURES = {
    "s1_p1_c1": lambda: vase("#2a9d8f", "#1d6f65", "The vase of flowers on its stand, in a teal vase."),
    "s1_p1_c2": lambda: vase("#e76f51", "#9c3d25", "The vase of flowers on its stand, in a coral vase."),
    "s1_p1_shadow": lambda: shadow(160, 240, "The shadow under the flower stand."),
    "s2_basic": lambda: armchair("#b9c2c9", "#7c8593", "The plain armchair the room starts with."),
    "s2_basic_shadow": lambda: shadow(240, 200, "The shadow under the plain armchair."),
    "s2_p1_c1": lambda: armchair("#457b9d", "#1d3557", "The armchair upholstered blue."),
    "s2_p1_c2": lambda: armchair("#e9c46a", "#9a6a12", "The armchair upholstered mustard."),
    "s2_p1_shadow": lambda: shadow(240, 200, "The shadow under the upholstered armchair."),
    "s3_locked": locked_bookshelf,
    "s3_p1_c1": lambda: bookshelf("#b08968", "#7f5539", "The bookshelf in oak."),
    "s3_p1_c2": lambda: bookshelf("#f7f3e8", "#9aa6b0", "The bookshelf in white."),
    "s3_p1_shadow": lambda: shadow(200, 280, "The shadow under the bookshelf."),
    "s4_p1_c1": fish_tank,
    "s4_p1_shadow": lambda: shadow(220, 230, "The shadow under the fish tank."),
    "room_glint": glint,
}


def main():
    write_all(OUT, PICTURES)


if __name__ == "__main__":
    main()
