#!/usr/bin/env python3
"""Draws the pictures of the upgrade shop, as SVG.

Writes content/art/shop/, every picture drawn at the game's own units
(2048 x 1536 screen):
  shop_room_bg        the shop: a wall with a counter along it, as wide and as
                      tall as a ward's level (2427 x 1706), the middle 2048
                      what a 4:3 window shows;
  shop_station_1 .. 8 the eight station upgrades on sale, a cabinet each with
                      its own mark (240 x 240); the item dialog shows the same
                      pictures as the upgrades' previews;
  shop_tag            a price tag hanging from its string (260 x 110);
  icon_coin           the coin on a tag (56 x 56);
  checkbox_full       the tick of an owned upgrade (80 x 80);
  shop_back           the back button: an arrow to the left (160 x 160);
  shop_hud_box        the box of a counter at the top, its icon at the left
                      and its number in ink beside it (220 x 80).
Run it again after a change here and commit what it made.
"""

import os

from svgkit import svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "shop")
INK, PAPER, TEAL, TEAL_DARK, WOOD, WOOD_DARK, WALL, GOLD, GOLD_DARK, GREEN = (
    "#24313a", "#f7f3e8", "#2a9d8f", "#1d6f65", "#b07a45", "#6e4522", "#dfe9e4", "#f6c945", "#b8891b", "#3f9b4a")
LEVEL_WIDTH, LEVEL_HEIGHT = 2427, 1706
STATION = 240
# Each station's body colour and the mark on its door.
STATIONS = [
    ("#7fb3d5", "cup"), ("#e59866", "pill"), ("#82c785", "leaf"), ("#c39bd3", "drop"),
    ("#f7dc6f", "star"), ("#f1948a", "heart"), ("#76d7c4", "cross"), ("#b2babb", "bell"),
]
MARKS = {
    "cup": '<path d="M90 110 h60 v40 a30 30 0 0 1 -60 0 z" fill="{c}"/>',
    "pill": '<rect x="80" y="120" width="80" height="34" rx="17" fill="{c}"/>',
    "leaf": '<path d="M120 100 q50 30 0 80 q-50 -50 0 -80 z" fill="{c}"/>',
    "drop": '<path d="M120 96 q36 50 0 84 q-36 -34 0 -84 z" fill="{c}"/>',
    "star": '<path d="M120 96 l12 26 28 3 -21 19 6 28 -25 -14 -25 14 6 -28 -21 -19 28 -3 z" fill="{c}"/>',
    "heart": '<path d="M120 176 l-36 -36 a20 20 0 0 1 36 -26 a20 20 0 0 1 36 26 z" fill="{c}"/>',
    "cross": '<path d="M108 100 h24 v26 h26 v24 h-26 v26 h-24 v-26 h-26 v-24 h26 z" fill="{c}"/>',
    "bell": '<path d="M90 166 q0 -66 30 -66 q30 0 30 66 z M112 170 h16 v10 h-16 z" fill="{c}"/>',
}


def room():
    return svg(LEVEL_WIDTH, LEVEL_HEIGHT, "The shop: a wall with a counter along it.",
               f'  <rect x="0" y="0" width="{LEVEL_WIDTH}" height="{LEVEL_HEIGHT}" fill="{WALL}"/>\n'
               f'  <rect x="0" y="980" width="{LEVEL_WIDTH}" height="{LEVEL_HEIGHT - 980}" fill="{WOOD}"/>\n'
               f'  <rect x="0" y="980" width="{LEVEL_WIDTH}" height="16" fill="{WOOD_DARK}"/>\n'
               f'  <rect x="0" y="420" width="{LEVEL_WIDTH}" height="24" fill="{TEAL}" opacity="0.5"/>')


def station(colour, mark):
    return svg(STATION, STATION, f"A station upgrade: a cabinet marked with a {mark}.",
               f'  <rect x="20" y="30" width="200" height="200" rx="18" fill="{colour}" stroke="{INK}" '
               f'stroke-width="6"/>\n'
               f'  <rect x="50" y="70" width="140" height="130" rx="10" fill="{PAPER}" stroke="{INK}" '
               f'stroke-width="4"/>\n  ' + MARKS[mark].format(c=INK))


def tag():
    return svg(260, 110, "A price tag hanging from its string.",
               f'  <path d="M130 0 L130 14" stroke="{INK}" stroke-width="4"/>\n'
               f'  <rect x="6" y="14" width="248" height="90" rx="16" fill="{PAPER}" stroke="{INK}" '
               f'stroke-width="5"/>\n'
               f'  <circle cx="130" cy="28" r="6" fill="{INK}"/>')


def coin():
    return svg(56, 56, "A coin.",
               f'  <circle cx="28" cy="28" r="25" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="4"/>\n'
               f'  <circle cx="28" cy="28" r="14" fill="none" stroke="{GOLD_DARK}" stroke-width="3"/>')


def checkbox():
    return svg(80, 80, "The tick of an owned upgrade.",
               f'  <rect x="6" y="6" width="68" height="68" rx="12" fill="{PAPER}" stroke="{INK}" stroke-width="5"/>\n'
               f'  <path d="M18 42 L34 58 L64 22" fill="none" stroke="{GREEN}" stroke-width="10" '
               f'stroke-linecap="round" stroke-linejoin="round"/>')


def back():
    return svg(160, 160, "The back button: an arrow to the left.",
               f'  <circle cx="80" cy="80" r="74" fill="{TEAL}" stroke="{TEAL_DARK}" stroke-width="6"/>\n'
               f'  <path d="M108 80 H52 M74 56 L50 80 L74 104" fill="none" stroke="{PAPER}" stroke-width="14" '
               f'stroke-linecap="round" stroke-linejoin="round"/>')


def hud_box():
    return svg(220, 80, "The box of a counter at the top.",
               f'  <rect x="4" y="4" width="212" height="72" rx="20" fill="{PAPER}" stroke="{TEAL_DARK}" '
               f'stroke-width="5"/>')


def main():
    pictures = {"shop_room_bg": room, "shop_tag": tag, "icon_coin": coin, "checkbox_full": checkbox,
                "shop_back": back, "shop_hud_box": hud_box}
    for n, (colour, mark) in enumerate(STATIONS, start=1):
        pictures[f"shop_station_{n}"] = station(colour, mark)
    write_all(OUT, pictures)


if __name__ == "__main__":
    main()
