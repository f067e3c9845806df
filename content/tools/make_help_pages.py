#!/usr/bin/env python3
"""Draws the demo's help pages, the staff's files and the more-games card,
as SVG, at the game's own units (2048 x 1536).

Writes content/art/help/:
  page1 .. page4   the pictures of the how-to-play list (900 x 400 each):
                   a patient asks, the stations make the order, the order is
                   served, a treatment is played and the day pays;
  scroll_knob      the knob of the list's scroll bar (40 x 160), three
                   frames side by side (normal, highlighted, pressed);
content/art/cast/:
  character0 .. character3
                   the photos of the staff's files (300 x 360), in the order
                   of the abilities screen's tabs: Dolven, Quib, Quenby,
                   Holbrin, each in the look of their tab;
  cast_button_<member>
                   a member's button on the files' card (240 x 240: their
                   face on a round badge), three frames side by side
                   (normal, highlighted, pressed);
  cast_folder      the open file: a folder with a sheet of paper, the photo
                   clipped to its left (1360 x 840);
  cast_files       the button of the abilities screen that opens the files:
                   a folder (120 x 120), three frames;
  cast_arrow_left, cast_arrow_right
                   the arrows beside the members' row (100 x 140), three
                   frames (normal, highlighted, pressed);
  cast_dot         a member's dot below the row (40 x 40), three frames:
                   another member's, the member shown, a member left out;
content/art/front_end/:
  more_games_card  the picture of the more-games page: three game boxes, each
                   with its title on its bar (700 x 360).
Run it again after a change here and commit what it made.
"""

import os

import svgkit
from make_minigames import CAST, face

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art")
INK = "#2f5d8a"
PAPER = "#fffdf5"


def card(width, height, body, comment):
    """A picture with a light rounded frame around what it shows."""
    frame = (f'  <rect x="6" y="6" width="{width - 12}" height="{height - 12}" rx="28" fill="#eaf4fb" '
             f'stroke="{INK}" stroke-width="10"/>\n')
    return svgkit.svg(width, height, comment, frame + body)


def patient(x, y, scrubs="#f4a261", skin="#e8b48a"):
    """A seated patient, seen from the front, feet at (x, y)."""
    return (f'  <rect x="{x - 46}" y="{y - 150}" width="92" height="110" rx="30" fill="{scrubs}"/>\n'
            f'  <circle cx="{x}" cy="{y - 186}" r="40" fill="{skin}"/>\n'
            f'  <circle cx="{x - 14}" cy="{y - 190}" r="5" fill="#2b2b2b"/>\n'
            f'  <circle cx="{x + 14}" cy="{y - 190}" r="5" fill="#2b2b2b"/>\n'
            f'  <path d="M{x - 12} {y - 170} Q{x} {y - 162} {x + 12} {y - 170}" stroke="#8a3b2a" '
            f'stroke-width="4" fill="none"/>\n'
            f'  <rect x="{x - 40}" y="{y - 40}" width="26" height="40" rx="8" fill="#455a64"/>\n'
            f'  <rect x="{x + 14}" y="{y - 40}" width="26" height="40" rx="8" fill="#455a64"/>\n')


def water(x, y):
    return (f'  <path d="M{x - 26} {y - 70} L{x + 26} {y - 70} L{x + 20} {y} L{x - 20} {y} Z" fill="#bfe6fb" '
            f'stroke="{INK}" stroke-width="5"/>\n'
            f'  <rect x="{x - 22}" y="{y - 44}" width="44" height="40" fill="#4fb3e8"/>\n')


def pill(x, y):
    return (f'  <rect x="{x - 36}" y="{y - 20}" width="72" height="40" rx="20" fill="#ffffff" stroke="{INK}" '
            f'stroke-width="5"/>\n'
            f'  <path d="M{x} {y - 20} H{x + 16} A20 20 0 0 1 {x + 16} {y + 20} H{x} Z" fill="#e53935"/>\n')


def heart(x, y, size=1.0, fill="#e53935"):
    s = size
    return (f'  <path d="M{x} {y + 22 * s} C{x - 44 * s} {y - 6 * s} {x - 24 * s} {y - 40 * s} {x} {y - 20 * s} '
            f'C{x + 24 * s} {y - 40 * s} {x + 44 * s} {y - 6 * s} {x} {y + 22 * s} Z" fill="{fill}" '
            f'stroke="#7f1d1a" stroke-width="3"/>\n')


def arrow(x1, y1, x2, y2):
    return (f'  <path d="M{x1} {y1} L{x2} {y2}" stroke="#f39c12" stroke-width="16" stroke-linecap="round"/>\n'
            f'  <circle cx="{x2}" cy="{y2}" r="20" fill="#f39c12"/>\n')


def balloon(x, y, inner):
    """An order balloon above a patient, its tail at (x, y)."""
    return (f'  <path d="M{x - 110} {y - 140} H{x + 110} A20 20 0 0 1 {x + 130} {y - 120} V{y - 50} '
            f'A20 20 0 0 1 {x + 110} {y - 30} H{x + 20} L{x} {y} L{x - 20} {y - 30} H{x - 110} '
            f'A20 20 0 0 1 {x - 130} {y - 50} V{y - 120} A20 20 0 0 1 {x - 110} {y - 140} Z" fill="#ffffff" '
            f'stroke="{INK}" stroke-width="6"/>\n{inner}')


def station(x, y, inner, fill="#cfd8dc"):
    return (f'  <rect x="{x - 90}" y="{y - 130}" width="180" height="130" rx="14" fill="{fill}" stroke="{INK}" '
            f'stroke-width="6"/>\n{inner}')


def tray(x, y, inner=""):
    return (f'  <rect x="{x - 120}" y="{y - 24}" width="240" height="24" rx="10" fill="#8d6e63" '
            f'stroke="#4e342e" stroke-width="5"/>\n{inner}')


def page1():
    """A patient in the waiting chairs asks for water and a pill."""
    body = (f'  <rect x="60" y="346" width="780" height="36" rx="12" fill="#b0bec5"/>\n'
            + patient(200, 378) + patient(420, 378, "#81c784", "#c68642")
            + balloon(470, 150, water(420, 120) + pill(520, 85))
            + heart(690, 200) + heart(765, 200) + heart(840, 200, 1.0, "#ffcdd2"))
    return card(900, 400, body, "Help page 1: a waiting patient shows an order; the hearts are her patience.")


def page2():
    """The stations, clicked in turn, put the order on the tray."""
    body = (station(190, 300, water(190, 270)) + station(450, 300, pill(450, 240), "#ffe0b2")
            + f'  <circle cx="450" cy="235" r="120" fill="none" stroke="#f39c12" stroke-width="8"/>\n'
            + arrow(590, 240, 640, 262)
            + tray(760, 330, water(720, 300) + pill(810, 290)))
    return card(900, 400, body, "Help page 2: click the stations to put the order on the tray.")


def page3():
    """The tray carried to the patient, who cheers."""
    body = (tray(220, 250, water(180, 220) + pill(270, 210)) + arrow(360, 230, 560, 230)
            + patient(700, 360, "#81c784", "#c68642")
            + heart(620, 90, 1.2) + heart(700, 70, 1.4) + heart(780, 90, 1.2))
    return card(900, 400, body, "Help page 3: take the order to the patient and she cheers.")


def page4():
    """A treatment game, then the day's stars and coins."""
    stars = "".join(
        f'  <path d="M{x} 120 L{x + 18} 160 L{x + 62} 164 L{x + 28} 192 L{x + 40} 236 L{x} 212 L{x - 40} 236 '
        f'L{x - 28} 192 L{x - 62} 164 L{x - 18} 160 Z" fill="#f6c945" stroke="#9a6a12" stroke-width="5"/>\n'
        for x in (560, 680, 800))
    coins = "".join(
        f'  <circle cx="{x}" cy="310" r="34" fill="#f6c945" stroke="#9a6a12" stroke-width="5"/>\n'
        f'  <circle cx="{x}" cy="310" r="18" fill="none" stroke="#9a6a12" stroke-width="4"/>\n'
        for x in (600, 680, 760))
    plaster = (f'  <rect x="110" y="80" width="300" height="260" rx="24" fill="#ffffff" stroke="{INK}" '
               f'stroke-width="6"/>\n'
               f'  <circle cx="260" cy="210" r="90" fill="#f2c7a5"/>\n'
               f'  <rect x="200" y="180" width="120" height="56" rx="18" fill="#ffcc80" stroke="#b26a00" '
               f'stroke-width="4" transform="rotate(-20 260 208)"/>\n')
    return card(900, 400, plaster + arrow(440, 210, 480, 210) + stars + coins,
                "Help page 4: a treatment to play, then the day's stars and coins.")


def scroll_knob():
    def draw(fill):
        return (f'  <rect x="4" y="4" width="32" height="152" rx="16" fill="{fill}" stroke="#ffffff" '
                f'stroke-width="4"/>\n'
                f'  <path d="M12 66 H28 M12 80 H28 M12 94 H28" stroke="#ffffff" stroke-width="4"/>\n')
    return svgkit.frames_svg(40, 160, "The knob of the help list's scroll bar: normal, highlighted, pressed.",
                             [draw(INK), draw("#3d8fd1"), draw("#1f3f5e")])


def photo(look, name):
    """A member's photo: head and shoulders against the studio's blue, in a
    white print border."""
    clip = f"photo_{name}"
    body = (f'  <rect x="0" y="0" width="300" height="360" rx="10" fill="#ffffff"/>\n'
            f'  <defs><clipPath id="{clip}"><rect x="16" y="16" width="268" height="300"/></clipPath></defs>\n'
            f'  <rect x="16" y="16" width="268" height="300" fill="#cfe3f2"/>\n'
            f'  <g clip-path="url(#{clip})">\n{face(look, 150, 150, 70)}  </g>\n'
            f'  <rect x="1" y="1" width="298" height="358" rx="10" fill="none" stroke="#9e9e9e" stroke-width="2"/>\n')
    return svgkit.svg(300, 360, f"{name.title()}'s photo for the staff's files.", body)


def badge(look, fill, ring):
    """A member's face on a round badge of 240 x 240."""
    clip = f"badge{fill[1:]}{look['tab'][1:]}"
    return (f'  <defs><clipPath id="{clip}"><circle cx="120" cy="120" r="104"/></clipPath></defs>\n'
            f'  <circle cx="120" cy="120" r="110" fill="{fill}" stroke="{ring}" stroke-width="10"/>\n'
            f'  <g clip-path="url(#{clip})">\n{face(look, 120, 110, 50)}  </g>\n')


def cast_button(look, name):
    frames = [badge(look, look["tab"], "#ffffff"), badge(look, look["tab"], "#f6c945"),
              f'  <g transform="translate(6 6) scale(0.95)">\n{badge(look, look["tab"], "#f6c945")}  </g>']
    return svgkit.frames_svg(240, 240, f"{name.title()}'s button on the staff's files: normal, highlighted, "
                                       "pressed.", frames)


def folder():
    """The open file: a manila folder, a sheet on it, a clip at the top
    left where the photo goes and a stamp's frame below it (its word is a
    text of the dialog, in the player's language), a margin line before the
    texts."""
    body = (f'  <path d="M20 80 H420 L470 30 H720 L770 80 H1340 V820 H20 Z" fill="#e8c77e" stroke="#a67c2e" '
            f'stroke-width="8"/>\n'
            f'  <rect x="70" y="110" width="1230" height="680" rx="8" fill="{PAPER}" stroke="#b0a080" '
            f'stroke-width="4"/>\n'
            f'  <path d="M470 130 V770" stroke="#e57373" stroke-width="4"/>\n'
            f'  <rect x="110" y="150" width="320" height="380" fill="#eeeeee" stroke="#bdbdbd" stroke-width="3"/>\n'
            f'  <path d="M250 120 V190 A22 22 0 0 0 294 190 V140" stroke="#78909c" stroke-width="8" fill="none" '
            f'stroke-linecap="round"/>\n'
            f'  <rect x="130" y="600" width="280" height="80" rx="10" fill="none" stroke="#c62828" '
            f'stroke-width="6" transform="rotate(-8 270 640)"/>\n')
    return svgkit.svg(1360, 840, "The open file of a member of the staff.", body)


def files_button():
    def draw(fill):
        return (f'  <circle cx="60" cy="60" r="54" fill="{fill}" stroke="#ffffff" stroke-width="6"/>\n'
                f'  <path d="M28 40 H52 L58 34 H92 V88 H28 Z" fill="#e8c77e" stroke="#a67c2e" stroke-width="4"/>\n'
                f'  <rect x="36" y="48" width="48" height="34" fill="{PAPER}"/>\n'
                f'  <path d="M42 58 H78 M42 68 H78" stroke="#90a4ae" stroke-width="3"/>\n')
    return svgkit.frames_svg(120, 120, "The abilities screen's button to the staff's files: normal, "
                                       "highlighted, pressed.", [draw("#2f5d8a"), draw("#3d8fd1"), draw("#1f3f5e")])


def cast_arrow(direction):
    """A chevron on a rounded tab, pointing left (-1) or right (1)."""
    def draw(fill):
        tip, back = (30, 70) if direction < 0 else (70, 30)
        return (f'  <rect x="4" y="4" width="92" height="132" rx="24" fill="{fill}" stroke="#ffffff" '
                f'stroke-width="6"/>\n'
                f'  <path d="M{back} 34 L{tip} 70 L{back} 106" fill="none" stroke="#ffffff" stroke-width="14" '
                f'stroke-linecap="round" stroke-linejoin="round"/>\n')
    side = "left" if direction < 0 else "right"
    return svgkit.frames_svg(100, 140, f"The {side} arrow beside the staff's row: normal, highlighted, pressed.",
                             [draw(INK), draw("#3d8fd1"), draw("#1f3f5e")])


def cast_dot():
    return svgkit.frames_svg(40, 40, "A member's dot below the staff's row: another member, the member shown, a "
                                     "member left out.",
                             ['  <circle cx="20" cy="20" r="12" fill="#b0bec5" stroke="#ffffff" stroke-width="4"/>\n',
                              '  <circle cx="20" cy="20" r="16" fill="#2f5d8a" stroke="#ffffff" stroke-width="4"/>\n',
                              '  <circle cx="20" cy="20" r="10" fill="none" stroke="#cfd8dc" stroke-width="4"/>\n'])


def more_games_card():
    # Each box's title on its light bar: the names are the games' own, the
    # same in every language.
    def box(x, colour, symbol, title):
        return (f'  <rect x="{x}" y="40" width="200" height="280" rx="20" fill="{colour}" stroke="#ffffff" '
                f'stroke-width="8"/>\n'
                f'  <rect x="{x + 20}" y="250" width="160" height="40" rx="10" fill="#ffffff" opacity="0.7"/>\n'
                f'  <text x="{x + 100}" y="279" font-family="DejaVu Sans" font-weight="bold" font-size="24" '
                f'text-anchor="middle" fill="#24313a">{title}</text>\n'
                f'  <g transform="translate({x + 100} 150)">\n{symbol}  </g>\n')
    star = ('  <path d="M0 -60 L18 -20 L60 -16 L28 10 L38 52 L0 30 L-38 52 L-28 10 L-60 -16 L-18 -20 Z" '
            'fill="#fff59d"/>\n')
    drop = '  <path d="M0 -60 C30 -20 44 4 44 22 A44 44 0 0 1 -44 22 C-44 4 -30 -20 0 -60 Z" fill="#b3e5fc"/>\n'
    leaf = '  <path d="M-50 50 C-50 -20 0 -60 50 -60 C50 0 10 50 -50 50 Z" fill="#c5e1a5"/>\n'
    body = (box(20, "#7e57c2", star, "Starfall") + box(250, "#0288d1", drop, "Raindrop")
            + box(480, "#43a047", leaf, "Leafling"))
    return svgkit.svg(700, 360, "The more-games page's picture: three games' boxes.", body)


def main():
    pages = {"page1": page1, "page2": page2, "page3": page3, "page4": page4, "scroll_knob": scroll_knob}
    svgkit.write_all(os.path.join(ART, "help"), pages)
    cast = {}
    for index, (member, look) in enumerate(CAST.items()):
        cast[f"character{index}"] = photo(look, member)
        cast[f"cast_button_{member}"] = cast_button(look, member)
    cast["cast_folder"] = folder
    cast["cast_files"] = files_button
    cast["cast_arrow_left"] = cast_arrow(-1)
    cast["cast_arrow_right"] = cast_arrow(1)
    cast["cast_dot"] = cast_dot
    svgkit.write_all(os.path.join(ART, "cast"), cast)
    svgkit.write_all(os.path.join(ART, "front_end"), {"more_games_card": more_games_card})


if __name__ == "__main__":
    main()
