#!/usr/bin/env python3
"""Draws what the ward's station shop sells, as SVG (ShopUpgradesWard.lua).

Writes content/art/ward_upgrades/: each object's bought looks, named after
its base look with one "_upgrade" per purchase, in its base look's size and
frames (the stations keep their two frames, ready and being refilled): the
pill cabinet with a third shelf; the water dispenser's three ever bigger
jugs, each with as many gold stars as purchases, and the same on the water
cooler that the upgrade shop sells in the dispenser's place; the potted plant in a
glazed pot, in flower; the wall clock and the wall screen (which take no
room until bought, and whose base looks are only their frames). Beside them
the shop's own pictures: each item's focus (a gold outline the size of the
object, named <object>_focus) and the price tag, a gold label (frame 0,
affordable) or a grey one (frame 1, too dear). Run it again after a change
here and commit what it made.
"""

import os

from make_ward_objects import pill_cabinet, water_cooler, water_dispenser
from svgkit import svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "ward_upgrades")

GOLD = "#f3c623"
GOLD_DARK = "#b8860b"


def star(cx, cy, r):
    """A five-pointed gold star centred on (cx, cy)."""
    import math
    points = []
    for i in range(10):
        radius = r if i % 2 == 0 else r * 0.45
        angle = math.pi / 2 + i * math.pi / 5
        points.append(f"{cx + radius * math.cos(angle):.1f},{cy - radius * math.sin(angle):.1f}")
    return f'  <polygon points="{" ".join(points)}" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="1"/>'


def with_overlay(base_svg, width, frames, overlay):
    """The base picture with `overlay` (drawn for one frame) on every frame."""
    layers = "\n".join(f'  <g transform="translate({i * width} 0)">\n{overlay}\n  </g>' for i in range(frames))
    return base_svg.replace("\n</svg>", "\n" + layers + "\n</svg>")


def stars(count, width):
    step = 12
    left = width - 8 - (count - 1) * step
    return "\n".join(star(left + i * step, 8, 6) for i in range(count))


def cabinet_upgrade():
    shelf = ('  <rect x="8" y="60" width="80" height="3" fill="#5b7a99"/>\n'
             '  <rect x="20" y="64" width="9" height="12" rx="2" fill="#d7263d"/>\n'
             '  <rect x="64" y="64" width="9" height="12" rx="2" fill="#3d7fb8"/>\n' + stars(1, 96))
    return with_overlay(pill_cabinet(), 96, 2, shelf)


def dispenser_upgrade(purchases, base=water_dispenser):
    # Each purchase puts a wider jug of deeper blue on the cooler, inside the
    # picture's own box, and one more gold star on the cooler's front, below
    # its taps, where it shows on the white.
    wide = 2 * purchases
    blue = ("#5ab0e6", "#3d9ad8", "#2a7fc4")[min(purchases, 3) - 1]
    jug = (f'  <path d="M{8 - wide} 14 Q{8 - wide} 4 {16 - wide} 4 L{40 + wide} 4 Q{48 + wide} 4 {48 + wide} 14 '
           f'L{48 + wide} 40 L{8 - wide} 40 Z" fill="{blue}" stroke="#1f5f8f" stroke-width="1.5"/>\n'
           f'  <rect x="{12 - wide}" y="12" width="7" height="22" rx="3" fill="#ffffff" opacity="0.45"/>\n')
    left = 28 - 7 * (purchases - 1)
    badges = "\n".join(star(left + 14 * i, 103, 7) for i in range(purchases))
    return with_overlay(base(), 56, 2, jug + badges)


def plant(pot, bloom):
    flowers = "".join(f'  <circle cx="{x}" cy="{y}" r="6" fill="#f28ab2"/>\n  <circle cx="{x}" cy="{y}" r="2" '
                      f'fill="{GOLD}"/>\n' for x, y in ((30, 44), (56, 38), (44, 70), (70, 70), (20, 80))) if bloom else ""
    return svg(90, 150, "The potted plant in a glazed blue pot, in flower.",
               f'  <path d="M20 100 L70 100 L62 148 L28 148 Z" fill="{pot}"/>\n'
               '  <rect x="18" y="98" width="54" height="8" rx="3" fill="#1f4f8f"/>\n'
               '  <circle cx="45" cy="60" r="34" fill="#2f9a48"/>\n'
               '  <circle cx="26" cy="78" r="20" fill="#2f9a48"/>\n'
               '  <circle cx="64" cy="78" r="20" fill="#2f9a48"/>\n'
               '  <rect x="42" y="80" width="6" height="22" fill="#5a3b1e"/>\n' + flowers +
               # Its star of purchase on the pot's front, where it belongs to
               # the plant: in the picture's corner it floated above the leaves.
               star(45, 126, 8))


def wall_clock(bought):
    hands = ('  <rect x="31" y="14" width="2" height="20" fill="#263238"/>\n'
             '  <rect x="31" y="31" width="14" height="2" fill="#263238"/>\n') if bought else ""
    return svg(64, 64, "The wall clock: a white face in a dark rim" + (", its hands at a quarter past." if bought
                                                                      else " (its frame only)."),
               '  <circle cx="32" cy="32" r="30" fill="#37474f"/>\n'
               f'  <circle cx="32" cy="32" r="25" fill="{"#fbfbf7" if bought else "#cfd8dc"}"/>\n' + hands)


def wall_screen(bought):
    picture = ('  <rect x="10" y="10" width="84" height="44" fill="#3d7fb8"/>\n'
               '  <rect x="10" y="40" width="84" height="14" fill="#d7263d"/>\n'
               '  <rect x="16" y="44" width="50" height="4" fill="#ffffff"/>\n') if bought else ""
    return svg(104, 72, "The wall screen: a dark frame on a bracket" + (", showing the news." if bought else "."),
               '  <rect x="48" y="62" width="8" height="10" fill="#37474f"/>\n'
               '  <rect x="4" y="4" width="96" height="56" rx="4" fill="#263238"/>\n' + picture)


def focus(width, height, name):
    return svg(width, height, f"The shop's outline over the {name}.",
               f'  <rect x="2" y="2" width="{width - 4}" height="{height - 4}" rx="8" fill="{GOLD}" '
               f'fill-opacity="0.18" stroke="{GOLD}" stroke-width="4"/>')


def upgrade_label():
    # The game's coin, as on the shop's tags: its ring reads the same on a
    # tag the shop mirrors.
    def tag(fill, edge, coin):
        return (f'  <path d="M0 20 L14 2 L70 2 L70 38 L14 38 Z" fill="{fill}" stroke="{edge}" stroke-width="2"/>\n'
                f'  <circle cx="16" cy="20" r="4" fill="#ffffff"/>\n'
                f'  <circle cx="46" cy="20" r="11" fill="{coin}" stroke="{edge}" stroke-width="2"/>\n'
                f'  <circle cx="46" cy="20" r="6" fill="none" stroke="{edge}" stroke-width="1.5"/>')
    frames = [tag("#fff3c4", GOLD_DARK, GOLD), tag("#e0e0e0", "#8a8a8a", "#bdbdbd")]
    body = "\n".join(f'  <g transform="translate({i * 72} 0)">\n{f}\n  </g>' for i, f in enumerate(frames))
    return svg(72, 40, "The price tag: frame 0 affordable (gold), frame 1 too dear (grey).", body, frames=2)


def main():
    pictures = {
        "pill_cabinet_upgrade": cabinet_upgrade,
        "prop_plant_upgrade": lambda: plant("#2f63d0", True),
        "wall_clock": lambda: wall_clock(False),
        "wall_clock_upgrade": lambda: wall_clock(True),
        "wall_screen": lambda: wall_screen(False),
        "wall_screen_upgrade": lambda: wall_screen(True),
        "pill_cabinet_focus": lambda: focus(96, 128, "pill cabinet"),
        "water_dispenser_focus": lambda: focus(56, 120, "water dispenser"),
        "plant_focus": lambda: focus(90, 150, "potted plant"),
        "wall_clock_focus": lambda: focus(64, 64, "wall clock"),
        "wall_screen_focus": lambda: focus(104, 72, "wall screen"),
        "upgrade_label": upgrade_label,
    }
    for purchases in (1, 2, 3):
        pictures["water_dispenser" + "_upgrade" * purchases] = (lambda n=purchases: dispenser_upgrade(n))
        # The upgrade shop's cooler takes the same bigger jugs.
        pictures["water_cooler" + "_upgrade" * purchases] = (lambda n=purchases: dispenser_upgrade(n, water_cooler))
    write_all(OUT, pictures)


if __name__ == "__main__":
    main()
