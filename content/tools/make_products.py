#!/usr/bin/env python3
"""Draws the ward's products and the tray that carries them, as SVG.

Writes content/art/products/:
- per product an icon (72 x 72, what the tray and the balloons show) and a
  product picture (the same drawing at 96 x 96): "water", a glass of iced
  water; "pill", a red and white capsule; "water_pill" (the product
  water#pill), a steaming mug of remedy with a capsule beside it;
- "product_water_decay", the iced water melting: four frames of 72 x 72 in
  which the ice goes, the glass tips over and the puddle dries;
- "delete", what a product taken off the tray by a click leaves: four
  frames of 72 x 72 of a puff that spreads and fades.
Writes content/art/tray/: "tray1" to "tray5", the tray at the bottom of the
screen with one to five slots. Slot i (from 0) is centred at
(57 + 92 i, 55), as the tray lays its products out, so a tray of n slots is
114 + 92 (n - 1) wide and 110 high.
Run it again after a change here and commit what it made.
"""

import os

from svgkit import strip, svg, write

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art")
PRODUCTS = os.path.join(ROOT, "products")
TRAYS = os.path.join(ROOT, "tray")

ICON = 72
PICTURE = 96
FRAMES = 4
SLOT_FIRST, SLOT_STEP, TRAY_H = 57, 92, 110
MAX_SLOTS = 5

GLASS, GLASS_EDGE, WATER, WATER_DEEP, ICE, ICE_EDGE = "#eef7fc", "#8fb4c8", "#4aa8e8", "#2f86c6", "#f7fcff", "#5d9fcc"
RED, RED_EDGE, WHITE, WHITE_EDGE = "#e63946", "#9b1d2a", "#fbfbf7", "#a9a9a0"
MUG, MUG_EDGE, REMEDY, STEAM = "#f4f1ea", "#7a6f63", "#e8a33d", "#c8d2d8"


def ice_cubes(size):
    # Two cubes afloat at the top of the water; `size` shrinks them as they melt.
    if size <= 0:
        return ""
    return "".join(
        f'    <rect x="{x - size / 2}" y="{24 - size / 2}" width="{size}" height="{size}" rx="2" '
        f'fill="{ICE}" stroke="{ICE_EDGE}" stroke-width="1.5" transform="rotate({turn} {x} 24)"/>\n'
        for x, turn in ((29, -12), (43, 10)))


def glass(water_top, ice):
    # A tumbler, wider at the rim; the water fills it from water_top down.
    return (f'    <path d="M16 8 L56 8 L51 66 L21 66 Z" fill="{GLASS}"/>\n'
            f'    <path d="M{16 + (water_top - 8) * 5 / 58} {water_top} L{56 - (water_top - 8) * 5 / 58} {water_top} '
            f'L51 66 L21 66 Z" fill="{WATER}"/>\n'
            f'    <rect x="22" y="58" width="28" height="8" fill="{WATER_DEEP}"/>\n'
            + ice_cubes(ice) +
            f'    <path d="M16 8 L56 8 L51 66 L21 66 Z" fill="none" stroke="{GLASS_EDGE}" stroke-width="3" '
            f'stroke-linejoin="round"/>\n'
            f'    <path d="M22 14 L25 58" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.8"/>')


def water():
    return glass(16, 11)


def capsule(cx, cy, length, width, turn):
    half = length / 2
    r = width / 2
    return (f'    <g transform="rotate({turn} {cx} {cy})">\n'
            f'      <path d="M{cx} {cy - r} L{cx - half + r} {cy - r} A{r} {r} 0 0 0 {cx - half + r} {cy + r} '
            f'L{cx} {cy + r} Z" fill="{RED}" stroke="{RED_EDGE}" stroke-width="2"/>\n'
            f'      <path d="M{cx} {cy - r} L{cx + half - r} {cy - r} A{r} {r} 0 0 1 {cx + half - r} {cy + r} '
            f'L{cx} {cy + r} Z" fill="{WHITE}" stroke="{WHITE_EDGE}" stroke-width="2"/>\n'
            f'      <rect x="{cx - half + r}" y="{cy - r + 3}" width="{half - r - 3}" height="3" rx="1.5" '
            f'fill="#ffffff" opacity="0.6"/>\n'
            f'    </g>')


def pill():
    return capsule(36, 36, 60, 24, -35)


def water_pill():
    steam = "".join(
        f'    <path d="M{x} 20 q-5 -5 0 -9 q5 -4 0 -9" fill="none" stroke="{STEAM}" stroke-width="3" '
        f'stroke-linecap="round"/>\n' for x in (24, 34, 44))
    return (steam +
            f'    <path d="M50 32 q14 0 14 12 q0 12 -14 12" fill="none" stroke="{MUG_EDGE}" stroke-width="5"/>\n'
            f'    <path d="M12 24 L54 24 L51 64 Q50 68 46 68 L20 68 Q16 68 15 64 Z" fill="{MUG}" '
            f'stroke="{MUG_EDGE}" stroke-width="3" stroke-linejoin="round"/>\n'
            f'    <ellipse cx="33" cy="27" rx="19" ry="3" fill="{REMEDY}"/>\n'
            f'    <rect x="29" y="38" width="8" height="20" fill="{RED}"/>\n'
            f'    <rect x="23" y="44" width="20" height="8" fill="{RED}"/>\n'
            + capsule(58, 62, 22, 10, -30))


PRODUCTS_DRAWN = (
    ("water", "A glass of iced water.", water),
    ("pill", "A red and white capsule.", pill),
    ("water_pill", "A steaming mug of remedy with a capsule beside it.", water_pill),
)


def water_decay():
    tipped = (f'    <g transform="rotate(70 36 64)">\n{glass(40, 0)}\n    </g>\n'
              f'    <ellipse cx="36" cy="66" rx="30" ry="5" fill="{WATER}" opacity="0.8"/>')
    return [glass(16, 6),
            glass(26, 0) + f'\n    <ellipse cx="36" cy="67" rx="12" ry="3" fill="{WATER}" opacity="0.8"/>',
            tipped,
            f'    <ellipse cx="36" cy="66" rx="32" ry="5" fill="{WATER}" opacity="0.45"/>']


def puff():
    frames = []
    for i in range(FRAMES):
        r = 12 + 7 * i
        fade = 0.9 - 0.22 * i
        dots = "".join(
            f'    <circle cx="{36 + dx * (r - 6)}" cy="{36 + dy * (r - 6)}" r="{8 - i}" fill="#ffffff" '
            f'opacity="{fade:.2f}"/>\n'
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7)))
        frames.append(f'    <circle cx="36" cy="36" r="{r}" fill="none" stroke="#f1f4f6" stroke-width="{6 - i}" '
                      f'opacity="{fade:.2f}"/>\n' + dots.rstrip("\n"))
    return frames


def tray(slots):
    width = 2 * SLOT_FIRST + SLOT_STEP * (slots - 1)
    wells = "".join(
        f'  <circle cx="{SLOT_FIRST + SLOT_STEP * i}" cy="55" r="40" fill="#b9c6cf" stroke="#8e9ea9" '
        f'stroke-width="2"/>\n'
        f'  <path d="M{SLOT_FIRST + SLOT_STEP * i - 30} 70 A34 34 0 0 0 {SLOT_FIRST + SLOT_STEP * i + 30} 70" '
        f'fill="none" stroke="#dfe7ec" stroke-width="3"/>\n'
        for i in range(slots))
    return svg(width, TRAY_H, f"The tray with {slots} slot(s), each well centred 92 apart from x 57, y 55.",
               f'  <rect x="2" y="6" width="{width - 4}" height="{TRAY_H - 8}" rx="24" fill="#5f6f7a"/>\n'
               f'  <rect x="2" y="2" width="{width - 4}" height="{TRAY_H - 8}" rx="24" fill="#d3dde3" '
               f'stroke="#6f808b" stroke-width="3"/>\n'
               f'  <rect x="12" y="8" width="{width - 24}" height="6" rx="3" fill="#eef3f6"/>\n'
               + wells.rstrip("\n"))


def main():
    os.makedirs(PRODUCTS, exist_ok=True)
    os.makedirs(TRAYS, exist_ok=True)
    view = f"0 0 {ICON} {ICON}"
    for name, comment, draw in PRODUCTS_DRAWN:
        write(PRODUCTS, "icon_" + name, svg(ICON, ICON, comment, draw(), view=view))
        write(PRODUCTS, "product_" + name, svg(PICTURE, PICTURE, comment, draw(), view=view))
    write(PRODUCTS, "product_water_decay",
          svg(ICON, ICON, "The iced water melting: the ice goes, the glass tips over, the puddle dries.",
              strip(water_decay(), ICON), frames=FRAMES))
    write(PRODUCTS, "delete", svg(ICON, ICON, "A puff that spreads and fades where a product was taken off.",
                                  strip(puff(), ICON), frames=FRAMES))
    for slots in range(1, MAX_SLOTS + 1):
        write(TRAYS, f"tray{slots}", tray(slots))


if __name__ == "__main__":
    main()
