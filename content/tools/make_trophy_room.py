#!/usr/bin/env python3
"""Draws the pictures of the trophy room, as SVG.

Writes content/art/trophy_room/, every picture drawn at the game's own units
(2048 x 1536 screen):
  trophy_room_bg           the room: a panelled wall with three shelves of six
                           places each, as wide and as tall as a ward's level
                           (2427 x 1706): the middle 2048 are what a 4:3 or
                           narrower window shows, the floor goes on below
                           1536 for a window narrower than 4:3;
  trophy_icon_lock_1 .. 18 a trophy not yet won: a grey medal under a padlock
                           (200 x 200), unnumbered, since the shelves hold only
                           the trophies the game's wards can win; the won
                           trophies' icons are the cards' (make_cards.py);
  trophy_shine             the rays that turn behind the chosen trophy, open in
                           the middle so the trophy shows (360 x 360);
  trophy_text_box          the information box's panel, a nine-slice of
                           300 x 235 (borders 60);
  trophy_info_icon         the box's round "i" (160 x 160);
  trophy_back              the back button: an arrow to the left (160 x 160);
  button_gamecenter        the game-services button (160 x 160);
  trophy_share             the share buttons' face (300 x 110).
Run it again after a change here and commit what it made.
"""

import math
import os

from svgkit import svg, write

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "trophy_room")
INK, PAPER, TEAL, TEAL_DARK, WOOD, WOOD_DARK, WALL, WALL_DARK, GREY, GREY_DARK, GOLD = (
    "#24313a", "#f7f3e8", "#2a9d8f", "#1d6f65", "#b07a45", "#6e4522", "#e9dcc4", "#d3c1a1", "#b9c2c9",
    "#6c7780", "#f6c945")

# The level's width and height, and where the 2048 units a 4:3 window shows
# begin in it (the wards' own offset); the room description moves its
# objects by the same.
LEVEL_WIDTH, LEVEL_HEIGHT = 2427, 1706
ROOM_X = 189.5
# Where the trophies stand (their middles) in those 2048 units; the room
# description places them there.
COLUMNS = [424 + 240 * k for k in range(6)]
ROWS = [300, 580, 860]


def room():
    # The panels go on along the whole level, past what a 4:3 window shows.
    panels = "\n".join(f'  <rect x="{x}" y="60" width="300" height="980" rx="18" fill="{WALL_DARK}" opacity="0.45"/>'
                       for x in range(124 - 330, LEVEL_WIDTH - int(ROOM_X), 330))
    shelves = "\n".join(
        f'  <rect x="250" y="{y + 104}" width="1548" height="34" rx="6" fill="{WOOD}" stroke="{WOOD_DARK}" '
        f'stroke-width="6"/>\n'
        f'  <rect x="270" y="{y + 138}" width="1508" height="16" fill="{WOOD_DARK}" opacity="0.5"/>' for y in ROWS)
    return svg(LEVEL_WIDTH, LEVEL_HEIGHT, "The trophy room: a panelled wall with three shelves.",
               f'  <rect x="0" y="0" width="{LEVEL_WIDTH}" height="{LEVEL_HEIGHT}" fill="{WALL}"/>\n'
               f'  <rect x="0" y="1040" width="{LEVEL_WIDTH}" height="{LEVEL_HEIGHT - 1040}" fill="{WOOD}"/>\n'
               f'  <rect x="0" y="1040" width="{LEVEL_WIDTH}" height="14" fill="{WOOD_DARK}"/>\n'
               f'  <g transform="translate({ROOM_X} 0)">\n{panels}\n{shelves}\n  </g>')


def lock_icon(n):
    return svg(200, 200, f"Trophy {n}, not yet won.",
               f'  <circle cx="100" cy="100" r="94" fill="{GREY}" stroke="{GREY_DARK}" stroke-width="6"/>\n'
               f'  <path d="M 62 50 h 76 v 34 q 0 38 -38 42 q -38 -4 -38 -42 z" fill="#d9dee2" stroke="{GREY_DARK}" '
               'stroke-width="5" opacity="0.7"/>\n'
               f'  <path d="M 78 98 v -16 a 22 22 0 0 1 44 0 v 16" fill="none" stroke="{INK}" stroke-width="10"/>\n'
               f'  <rect x="66" y="96" width="68" height="52" rx="8" fill="{INK}"/>\n'
               f'  <circle cx="100" cy="118" r="8" fill="{GREY}"/>')


def shine():
    rays = "\n".join(
        f'  <polygon points="{180 + 90 * math.cos(a - 0.05):.1f},{180 + 90 * math.sin(a - 0.05):.1f} '
        f'{180 + 176 * math.cos(a - 0.13):.1f},{180 + 176 * math.sin(a - 0.13):.1f} '
        f'{180 + 176 * math.cos(a + 0.13):.1f},{180 + 176 * math.sin(a + 0.13):.1f} '
        f'{180 + 90 * math.cos(a + 0.05):.1f},{180 + 90 * math.sin(a + 0.05):.1f}" fill="#fff3b0" opacity="0.75"/>'
        for a in (k * math.pi / 8 for k in range(16)))
    return svg(360, 360, "The rays that turn around the chosen trophy.",
               f'{rays}\n  <circle cx="180" cy="180" r="104" fill="none" stroke="{GOLD}" stroke-width="8" '
               'opacity="0.8"/>')


def text_box():
    return svg(300, 235, "The information box's panel (nine-slice, borders 60).",
               f'  <rect x="6" y="6" width="288" height="223" rx="44" fill="{PAPER}" stroke="{TEAL_DARK}" '
               'stroke-width="10"/>')


def info_icon():
    return svg(160, 160, "The information box's mark.",
               f'  <circle cx="80" cy="80" r="72" fill="{TEAL}" stroke="{TEAL_DARK}" stroke-width="8"/>\n'
               f'  <circle cx="80" cy="44" r="11" fill="{PAPER}"/>\n'
               f'  <rect x="70" y="64" width="20" height="56" rx="6" fill="{PAPER}"/>')


def round_button(comment, symbol):
    return svg(160, 160, comment,
               f'  <circle cx="80" cy="80" r="72" fill="{TEAL}" stroke="{TEAL_DARK}" stroke-width="8"/>\n{symbol}')


def pictures():
    yield "trophy_room_bg", room()
    for n in range(1, 19):
        yield f"trophy_icon_lock_{n}", lock_icon(n)
    yield "trophy_shine", shine()
    yield "trophy_text_box", text_box()
    yield "trophy_info_icon", info_icon()
    yield "trophy_back", round_button("The back button.",
                                      f'  <path d="M 104 40 L 56 80 L 104 120" fill="none" stroke="{PAPER}" '
                                      'stroke-width="16" stroke-linecap="round" stroke-linejoin="round"/>')
    yield "button_gamecenter", round_button("The game-services button.",
                                            f'  <circle cx="80" cy="80" r="30" fill="none" stroke="{PAPER}" '
                                            'stroke-width="10"/>')
    yield "trophy_share", svg(300, 110, "The share buttons' face.",
                              f'  <rect x="6" y="8" width="288" height="94" rx="40" fill="{TEAL}" '
                              f'stroke="{TEAL_DARK}" stroke-width="8"/>')


def main():
    for name, text in pictures():
        write(OUT, name, text)


if __name__ == "__main__":
    main()
