#!/usr/bin/env python3
"""Draws the pictures of the upgrade shop, as SVG.

Writes content/art/shop/, every picture drawn at the game's own units
(2048 x 1536 screen):
  shop_room_bg        the shop: a wall with a counter of drawers along it, a
                      till and a few goods on its ends, and a tiled floor
                      with a rug before it, as wide and as tall as a ward's
                      level (2427 x 1706), the middle 2048 what a 4:3
                      window shows;
  shop_station_1 .. 8 the eight station upgrades on sale, each drawn as what
                      it is: water cooler, pill cabinet, herbal shelf, drip
                      stand, star chart, heart monitor, first-aid kit, call
                      bell (240 x 240); the item dialog shows the same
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
# The eight upgrades, each drawn as what it is (the names are the texts
# room<N>_shop<n>_TITLE), inside the part of the picture a click finds
# (x 20 to 220, y 30 to 230).
STATIONS = ["water_cooler", "pill_cabinet", "herbal_shelf", "drip_stand", "star_chart", "heart_monitor",
            "first_aid_kit", "call_bell"]
WATER, WATER_DARK, RED, LEAF, LEAF_DARK, STEEL, SCREEN, PULSE = (
    "#7cc6ee", "#2f7fb5", "#d64545", "#5fae4e", "#33702a", "#9aa7ad", "#17252b", "#5ef08a")


def star_path(cx, cy, r):
    import math
    points = []
    for i in range(10):
        radius = r if i % 2 == 0 else r * 0.45
        angle = math.pi / 2 + i * math.pi / 5
        points.append(f"{cx + radius * math.cos(angle):.1f},{cy - radius * math.sin(angle):.1f}")
    return f'<polygon points="{" ".join(points)}" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="2"/>'


DRAWINGS = {
    # A blue bottle upside down on a white stand, a tap and a cup.
    "water_cooler": (
        f'<path d="M92 36 h56 v14 q22 8 22 30 v40 h-100 v-40 q0 -22 22 -30 z" fill="{WATER}" stroke="{INK}" '
        f'stroke-width="5"/>\n'
        f'<path d="M80 96 h80" stroke="{WATER_DARK}" stroke-width="4"/>\n'
        f'<rect x="70" y="120" width="100" height="106" rx="10" fill="{PAPER}" stroke="{INK}" stroke-width="5"/>\n'
        f'<rect x="104" y="140" width="32" height="14" rx="4" fill="{WATER_DARK}"/>\n'
        f'<rect x="178" y="176" width="28" height="40" rx="4" fill="{PAPER}" stroke="{INK}" stroke-width="4"/>\n'),
    # A wall cabinet with glass doors, bottles on two shelves, a red cross.
    "pill_cabinet": (
        f'<rect x="36" y="40" width="168" height="186" rx="10" fill="{PAPER}" stroke="{INK}" stroke-width="6"/>\n'
        f'<path d="M112 48 h16 v10 h10 v16 h-10 v10 h-16 v-10 h-10 v-16 h10 z" fill="{RED}"/>\n'
        f'<rect x="50" y="96" width="140" height="118" fill="#dff1f7" stroke="{INK}" stroke-width="4"/>\n'
        f'<path d="M120 96 v118 M50 156 h140" stroke="{INK}" stroke-width="4"/>\n'
        + "".join(f'<rect x="{x}" y="{y}" width="16" height="26" rx="4" fill="{c}"/>\n'
                  for x, y, c in ((60, 126, RED), (84, 126, GOLD), (134, 126, WATER_DARK), (160, 126, GREEN),
                                  (62, 184, GOLD), (90, 184, WATER_DARK), (136, 184, RED), (162, 184, GOLD)))),
    # Two wooden shelves of herbs in clay pots.
    "herbal_shelf": (
        f'<rect x="26" y="118" width="188" height="12" fill="{WOOD}" stroke="{WOOD_DARK}" stroke-width="3"/>\n'
        f'<rect x="26" y="210" width="188" height="12" fill="{WOOD}" stroke="{WOOD_DARK}" stroke-width="3"/>\n'
        + "".join(f'<path d="M{x} {y} q-18 -30 0 -56 q18 26 0 56 z M{x} {y} q-34 -14 -30 -40 q22 6 30 40 z '
                  f'M{x} {y} q34 -14 30 -40 q-22 6 -30 40 z" fill="{LEAF}" stroke="{LEAF_DARK}" stroke-width="2"/>\n'
                  f'<path d="M{x - 18} {y} h36 l-6 {y2 - y} h-24 z" fill="#c8643b" stroke="{WOOD_DARK}" '
                  f'stroke-width="3"/>\n'
                  for x, y, y2 in ((70, 92, 118), (170, 92, 118), (120, 184, 210)))),
    # A pole on a wheeled foot, a drip bag hanging from it, its tube.
    "drip_stand": (
        f'<path d="M120 40 v176 M80 226 l40 -12 40 12 M92 44 h56" stroke="{STEEL}" stroke-width="8" '
        f'stroke-linecap="round" fill="none"/>\n'
        f'<circle cx="80" cy="226" r="6" fill="{INK}"/><circle cx="160" cy="226" r="6" fill="{INK}"/>\n'
        f'<path d="M140 50 v8" stroke="{STEEL}" stroke-width="4"/>\n'
        f'<path d="M120 58 h44 q8 0 8 8 v56 q0 14 -14 14 h-32 q-14 0 -14 -14 v-56 q0 -8 8 -8 z" '
        f'transform="translate(-4 0)" fill="#e6f4fb" stroke="{INK}" stroke-width="4"/>\n'
        f'<rect x="126" y="96" width="36" height="34" fill="{WATER}" opacity="0.8"/>\n'
        f'<path d="M144 136 v20 q0 30 -36 34 q-20 2 -30 16" stroke="{INK}" stroke-width="3" fill="none"/>\n'),
    # A board on the wall: rows of gold stars earned.
    "star_chart": (
        f'<rect x="28" y="40" width="184" height="184" rx="10" fill="{PAPER}" stroke="{WOOD_DARK}" '
        f'stroke-width="8"/>\n'
        f'<path d="M40 96 h160 M40 152 h160" stroke="#c9d3d6" stroke-width="3"/>\n'
        + "".join(star_path(x, y, 20) + "\n" for x, y in ((70, 70), (120, 70), (170, 70), (70, 126), (120, 126),
                                                            (70, 184)))),
    # A screen on a stand: a green pulse line and a heart.
    "heart_monitor": (
        f'<rect x="26" y="48" width="188" height="136" rx="14" fill="{STEEL}" stroke="{INK}" stroke-width="6"/>\n'
        f'<rect x="40" y="62" width="160" height="108" rx="6" fill="{SCREEN}"/>\n'
        f'<path d="M46 126 h40 l10 -30 l14 56 l12 -40 l8 14 h64" stroke="{PULSE}" stroke-width="6" fill="none" '
        f'stroke-linejoin="round"/>\n'
        f'<path d="M178 92 l-12 -12 a7 7 0 0 1 12 -9 a7 7 0 0 1 12 9 z" fill="{RED}"/>\n'
        f'<path d="M120 184 v26 M84 222 h72" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>\n'),
    # A white case with a red cross and a handle.
    "first_aid_kit": (
        f'<path d="M92 78 v-22 q0 -10 10 -10 h36 q10 0 10 10 v22" stroke="{INK}" stroke-width="10" fill="none"/>\n'
        f'<rect x="28" y="78" width="184" height="140" rx="18" fill="{PAPER}" stroke="{INK}" stroke-width="6"/>\n'
        f'<path d="M106 104 h28 v26 h26 v28 h-26 v26 h-28 v-26 h-26 v-28 h26 z" fill="{RED}"/>\n'),
    # A brass desk bell on its base, its button on top.
    "call_bell": (
        f'<rect x="112" y="64" width="16" height="22" rx="4" fill="{INK}"/>\n'
        f'<path d="M44 188 q0 -100 76 -100 q76 0 76 100 z" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="6"/>\n'
        f'<path d="M78 150 q10 -36 40 -44" stroke="#fff3c4" stroke-width="8" fill="none" '
        f'stroke-linecap="round"/>\n'
        f'<rect x="28" y="188" width="184" height="30" rx="10" fill="{WOOD}" stroke="{WOOD_DARK}" '
        f'stroke-width="5"/>\n'),
}


COUNTER_TOP, COUNTER_FRONT, PLINTH, FLOOR_LIGHT, FLOOR_DARK = "#c8925a", "#a06c3b", 1300, "#e9dfcc", "#dccfb6"


def counter():
    # Along the wall below the items: the counter's top, its front of
    # drawers with gold knobs and its plinth, for the whole level's width.
    parts = [f'  <rect x="0" y="980" width="{LEVEL_WIDTH}" height="{PLINTH - 980}" fill="{WOOD}"/>',
             f'  <rect x="0" y="980" width="{LEVEL_WIDTH}" height="34" fill="{COUNTER_TOP}"/>',
             f'  <rect x="0" y="1014" width="{LEVEL_WIDTH}" height="10" fill="{WOOD_DARK}"/>']
    for x in range(30, LEVEL_WIDTH - 200, 250):
        parts.append(f'  <rect x="{x}" y="1050" width="210" height="220" rx="12" fill="{COUNTER_FRONT}" '
                     f'stroke="{WOOD_DARK}" stroke-width="6"/>')
        parts.append(f'  <circle cx="{x + 105}" cy="1086" r="12" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="3"/>')
    parts.append(f'  <rect x="0" y="{PLINTH}" width="{LEVEL_WIDTH}" height="30" fill="{WOOD_DARK}"/>')
    return "\n".join(parts)


def floor():
    # Below the counter: a floor of pale tiles and a teal rug before it.
    top = PLINTH + 30
    tiles = [f'  <rect x="0" y="{top}" width="{LEVEL_WIDTH}" height="{LEVEL_HEIGHT - top}" fill="{FLOOR_LIGHT}"/>']
    for row, y in enumerate(range(top, LEVEL_HEIGHT, 120)):
        for x in range((row % 2) * 120, LEVEL_WIDTH, 240):
            tiles.append(f'  <rect x="{x}" y="{y}" width="120" height="120" fill="{FLOOR_DARK}"/>')
    middle = LEVEL_WIDTH / 2
    tiles.append(f'  <rect x="{middle - 420:.0f}" y="{top + 30}" width="840" height="150" rx="36" fill="{TEAL}"/>')
    tiles.append(f'  <rect x="{middle - 390:.0f}" y="{top + 52}" width="780" height="106" rx="26" fill="none" '
                 f'stroke="{PAPER}" stroke-width="6" stroke-dasharray="24 14"/>')
    return "\n".join(tiles)


def on_counter():
    # On the counter's ends, clear of the items and their tags: the till on
    # the right, a box of plasters and a jar of lollipops on the left.
    till = (f'  <rect x="1930" y="880" width="200" height="100" rx="12" fill="{TEAL_DARK}"/>\n'
            f'  <rect x="1950" y="850" width="110" height="40" rx="6" fill="{SCREEN}"/>\n'
            f'  <rect x="1962" y="860" width="60" height="18" fill="{PULSE}"/>\n'
            + "".join(f'  <rect x="{1950 + 36 * i}" y="{905 + 30 * j}" width="26" height="20" rx="4" fill="{PAPER}"/>\n'
                      for i in range(5) for j in range(2)))
    box = (f'  <rect x="300" y="900" width="170" height="80" rx="8" fill="{PAPER}" stroke="{INK}" stroke-width="4"/>\n'
           f'  <path d="M373 914 h24 v18 h18 v24 h-18 v18 h-24 v-18 h-18 v-24 h18 z" fill="{RED}"/>\n')
    jar = (f'  <rect x="510" y="890" width="100" height="90" rx="18" fill="#dff1f7" stroke="{STEEL}" stroke-width="4"/>\n'
           f'  <rect x="520" y="876" width="80" height="18" rx="6" fill="{STEEL}"/>\n'
           + "".join(f'  <circle cx="{cx}" cy="{cy}" r="14" fill="{c}"/>\n'
                     for cx, cy, c in ((538, 950, RED), (566, 940, GOLD), (592, 954, GREEN), (552, 918, WATER_DARK),
                                       (584, 922, RED))))
    return till + box + jar


def room():
    return svg(LEVEL_WIDTH, LEVEL_HEIGHT, "The shop: a wall with a counter along it, and a tiled floor with a rug.",
               f'  <rect x="0" y="0" width="{LEVEL_WIDTH}" height="{LEVEL_HEIGHT}" fill="{WALL}"/>\n'
               f'  <rect x="0" y="420" width="{LEVEL_WIDTH}" height="24" fill="{TEAL}" opacity="0.5"/>\n'
               + counter() + "\n" + floor() + "\n" + on_counter().rstrip("\n"))


def station(kind):
    return svg(STATION, STATION, f"A station upgrade: a {kind.replace('_', ' ')}.", DRAWINGS[kind].rstrip("\n"))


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
    for n, kind in enumerate(STATIONS, start=1):
        pictures[f"shop_station_{n}"] = station(kind)
    write_all(OUT, pictures)


if __name__ == "__main__":
    main()
