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
  s5_p1_c1, s5_p1_c2     a round rug (320 x 140), red or blue, s5_p1_shadow;
  s5_p2_c1, s5_p2_c2     a long striped rug (420 x 120), green or yellow,
                         s5_p2_shadow;
  s6_basic               an empty picture frame on the wall (200 x 160),
                         s6_basic_shadow;
  s6_p1_c1, s6_p1_c2     the frame with a seascape or with hills,
                         s6_p1_shadow;
  room_wall              the room's wall and floor behind the items, as
                         large as a ward's level (2427 x 1706);
  room_glint             the twinkle over a decorated item (48 x 48).
And the decoration menu's pictures (section "metagame_ui", in
content/art/metagame_ui/): each colour's icon "icon_sN_pK_cJ" (the look in
a round badge, 120 x 120), the colour buttons "icon_cJ" (a numbered paint
drop, 80 x 80), the slot's frame, its locked background, its new badge, its
edit button and pencil, the list's arrows, the products' ring and highlight, the price tag, the
colour's highlight ring, the menu's bar, the camera button and the logo
shown on screenshots.
Run it again after a change here and commit what it made.
"""

import os

from svgkit import svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "metagame")
UI_OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "metagame_ui")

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


def rug_round(colour, edge, comment):
    return svg(320, 140, comment,
               f'  <ellipse cx="160" cy="70" rx="156" ry="64" fill="{colour}" stroke="{edge}" stroke-width="6"/>\n'
               f'  <ellipse cx="160" cy="70" rx="110" ry="42" fill="none" stroke="#ffffff" stroke-width="6" '
               f'opacity="0.6"/>\n'
               f'  <ellipse cx="160" cy="70" rx="50" ry="18" fill="{edge}" opacity="0.5"/>')


def rug_long(colour, stripe, comment):
    stripes = "".join(f'  <rect x="{x}" y="8" width="26" height="104" fill="{stripe}"/>\n' for x in range(40, 390, 70))
    return svg(420, 120, comment,
               f'  <rect x="4" y="8" width="412" height="104" rx="8" fill="{colour}" stroke="{INK}" '
               f'stroke-width="4"/>\n' + stripes)


def picture_frame(inside, comment):
    return svg(200, 160, comment,
               '  <rect x="4" y="4" width="192" height="152" rx="6" fill="#c9a227" stroke="#7f5f12" '
               'stroke-width="6"/>\n'
               '  <rect x="22" y="22" width="156" height="116" fill="#f7f3e8"/>\n' + inside)


def frame_shadow(comment):
    """A frame hangs on the wall: its shadow falls a little below and right."""
    return svg(216, 176, comment, '  <rect x="14" y="14" width="200" height="160" rx="8" fill="#000000" opacity="0.2"/>')


def seascape():
    return ('  <rect x="22" y="22" width="156" height="60" fill="#8ecae6"/>\n'
            '  <rect x="22" y="82" width="156" height="56" fill="#1d6f9e"/>\n'
            '  <circle cx="140" cy="52" r="14" fill="#f6c945"/>\n'
            '  <path d="M60 100 l20 -30 l20 30 Z" fill="#ffffff"/>')


def hills():
    return ('  <rect x="22" y="22" width="156" height="116" fill="#caf0f8"/>\n'
            '  <path d="M22 138 Q70 60 120 110 Q150 80 178 100 V138 Z" fill="#52b788"/>\n'
            '  <path d="M22 138 Q80 100 178 126 V138 Z" fill="#2d6a4f"/>')


# The room's level is as wide and tall as a ward's (2427 x 1706): the 2048
# units a 4:3 window shows begin ROOM_X in, and wall and floor go on around
# them for other windows. The room's level places its items by the same.
LEVEL_WIDTH, LEVEL_HEIGHT = 2427, 1706
ROOM_X = 189.5


def room_wall():
    stripes = "".join(f'  <rect x="{x}" y="0" width="36" height="900" fill="#e8d4bf"/>\n'
                      for x in range(0, LEVEL_WIDTH, 128))
    boards = "".join(f'  <rect x="0" y="{y}" width="{LEVEL_WIDTH}" height="4" fill="#a9825c"/>\n'
                     for y in range(990, LEVEL_HEIGHT, 80))
    return svg(LEVEL_WIDTH, LEVEL_HEIGHT, "The room behind its items: a papered wall, a skirting board, a wooden "
               "floor and a window.",
               f'  <rect x="0" y="0" width="{LEVEL_WIDTH}" height="900" fill="#f1e3d3"/>\n' + stripes +
               f'  <rect x="0" y="880" width="{LEVEL_WIDTH}" height="40" fill="#8d6e63"/>\n'
               f'  <rect x="0" y="920" width="{LEVEL_WIDTH}" height="{LEVEL_HEIGHT - 920}" fill="#c8a27a"/>\n'
               + boards +
               f'  <g transform="translate({ROOM_X} 0)">\n'
               '  <rect x="1180" y="160" width="420" height="380" rx="10" fill="#cfe8f3" stroke="#ffffff" '
               'stroke-width="18"/>\n'
               '  <path d="M1390 160 V540 M1180 350 H1600" stroke="#ffffff" stroke-width="12"/>\n  </g>')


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
    "s5_p1_c1": lambda: rug_round("#d62828", "#7a1414", "The round rug in red."),
    "s5_p1_c2": lambda: rug_round("#457b9d", "#1d3557", "The round rug in blue."),
    "s5_p1_shadow": lambda: shadow(320, 120, "The faint shadow under the round rug."),
    "s5_p2_c1": lambda: rug_long("#52b788", "#2d6a4f", "The long rug, green with dark stripes."),
    "s5_p2_c2": lambda: rug_long("#f6c945", "#e76f51", "The long rug, yellow with orange stripes."),
    "s5_p2_shadow": lambda: shadow(420, 104, "The faint shadow under the long rug."),
    "s6_basic": lambda: picture_frame("", "The empty picture frame on the wall."),
    "s6_basic_shadow": lambda: frame_shadow("The soft shadow the empty frame casts on the wall."),
    "s6_p1_shadow": lambda: frame_shadow("The soft shadow a framed picture casts on the wall."),
    "s6_p1_c1": lambda: picture_frame(seascape(), "The framed seascape."),
    "s6_p1_c2": lambda: picture_frame(hills(), "The framed green hills."),
    "room_wall": room_wall,
}

# The menu's colour icons: every colour of every item, its look in a badge.
COLOURS = ["s1_p1_c1", "s1_p1_c2", "s2_p1_c1", "s2_p1_c2", "s3_p1_c1", "s3_p1_c2", "s4_p1_c1", "s5_p1_c1",
           "s5_p1_c2", "s5_p2_c1", "s5_p2_c2", "s6_p1_c1", "s6_p1_c2"]


def badge(look, comment):
    """The look, scaled into a round badge of 120 x 120."""
    inner = PICTURES[look]()
    # The look's own size gives way to the badge's: its view box scales it.
    inner = inner.replace(' width="', ' data-w="', 1).replace(' height="', ' data-h="', 1)
    inner = inner.replace('<svg xmlns="http://www.w3.org/2000/svg"', '<svg x="14" y="14" width="92" height="92" '
                          'preserveAspectRatio="xMidYMid meet"', 1)
    return svg(120, 120, comment,
               '  <circle cx="60" cy="60" r="56" fill="#fffaf0" stroke="#c9a227" stroke-width="6"/>\n' + inner)


def paint_drop(number, colour):
    dots = "".join(f'  <circle cx="{40 + (i - (number - 1) / 2) * 16}" cy="46" r="5" fill="#ffffff"/>\n'
                   for i in range(number))
    return svg(80, 80, f"Colour button {number}: a paint drop with {number} dot(s).",
               f'  <path d="M40 6 Q66 40 64 52 A24 24 0 0 1 16 52 Q14 40 40 6 Z" fill="{colour}" '
               f'stroke="{INK}" stroke-width="4"/>\n' + dots)


def ring(size, colour, width, comment):
    r = size / 2 - width / 2 - 1
    return svg(size, size, comment,
               f'  <circle cx="{size / 2}" cy="{size / 2}" r="{r}" fill="none" stroke="{colour}" '
               f'stroke-width="{width}"/>')


UI = {
    "icon_c1": lambda: paint_drop(1, "#e76f51"),
    "icon_c2": lambda: paint_drop(2, "#2a9d8f"),
    "slot_frame": lambda: svg(150, 150, "A slot of the decoration menu.",
                              '  <rect x="4" y="4" width="142" height="142" rx="22" fill="#fffaf0" '
                              'stroke="#c9a227" stroke-width="6"/>'),
    "slot_locked_bg": lambda: svg(150, 150, "A locked slot's greyed background.",
                                  '  <rect x="4" y="4" width="142" height="142" rx="22" fill="#9aa6b0" '
                                  'opacity="0.85"/>'),
    "slot_new": lambda: svg(96, 44, "The new-item badge of a slot not opened yet.",
                            '  <rect x="2" y="2" width="92" height="40" rx="20" fill="#d62828" stroke="#ffffff" '
                            'stroke-width="4"/>'),
    "slot_edit": lambda: svg(56, 56, "A slot's edit button.",
                             '  <circle cx="28" cy="28" r="25" fill="#2a9d8f" stroke="#ffffff" stroke-width="4"/>'),
    "slot_edit_icon": lambda: svg(32, 32, "The pencil on a slot's edit button.",
                                  '  <path d="M6 26 L8 18 L22 4 L28 10 L14 24 Z" fill="#ffffff"/>'),
    "slot_plate": lambda: svg(140, 44, "The day plate of a locked slot.",
                              '  <rect x="2" y="2" width="136" height="40" rx="10" fill="#24313a" opacity="0.9"/>'),
    "slot_lock": lambda: svg(64, 72, "The padlock of a locked slot.",
                             f'  <path d="M18 34 V22 a14 14 0 0 1 28 0 V34" stroke="{INK}" stroke-width="7" '
                             f'fill="none"/>\n'
                             '  <rect x="8" y="32" width="48" height="38" rx="7" fill="#f6c945" stroke="#9a6a12" '
                             'stroke-width="4"/>'),
    "product_circle": lambda: ring(150, "#c9a227", 6, "The ring on every product button."),
    "product_highlight": lambda: ring(170, "#f6c945", 12, "The ring of the selected product."),
    "price_tag": lambda: svg(110, 48, "A product's price tag, with its diamond.",
                             '  <rect x="2" y="2" width="106" height="44" rx="22" fill="#24313a" opacity="0.9"/>\n'
                             '  <path d="M22 10 L34 22 L22 38 L10 22 Z" fill="#8ecae6" stroke="#ffffff" '
                             'stroke-width="2"/>'),
    "color_highlight": lambda: ring(96, "#ffffff", 8, "The ring of the selected colour."),
    "menu_bar": lambda: svg(64, 64, "The decoration menu's bar, stretched by its borders.",
                            '  <rect x="0" y="0" width="64" height="64" rx="24" fill="#24313a" opacity="0.75"/>'),
    "arrow_left": lambda: svg(64, 96, "The slot list's arrow to the left.",
                              '  <path d="M56 6 L8 48 L56 90 Z" fill="#fffaf0" stroke="#c9a227" stroke-width="6" '
                              'stroke-linejoin="round"/>'),
    "arrow_right": lambda: svg(64, 96, "The slot list's arrow to the right.",
                               '  <path d="M8 6 L56 48 L8 90 Z" fill="#fffaf0" stroke="#c9a227" stroke-width="6" '
                               'stroke-linejoin="round"/>'),
    "camera": lambda: svg(110, 90, "The button that takes a picture of the room.",
                          '  <rect x="4" y="18" width="102" height="68" rx="12" fill="#24313a" stroke="#ffffff" '
                          'stroke-width="4"/>\n'
                          '  <rect x="34" y="6" width="40" height="18" rx="4" fill="#24313a"/>\n'
                          '  <circle cx="55" cy="52" r="22" fill="#8ecae6" stroke="#ffffff" stroke-width="5"/>'),
    "room_logo": lambda: svg(260, 90, "The mark on a screenshot of the room.",
                             '  <rect x="2" y="2" width="256" height="86" rx="20" fill="#2a9d8f" stroke="#ffffff" '
                             'stroke-width="4"/>\n'
                             '  <path d="M30 62 V28 L50 48 L70 28 V62" stroke="#ffffff" stroke-width="8" '
                             'fill="none"/>\n'
                             '  <circle cx="110" cy="45" r="18" fill="#f6c945"/>\n'
                             '  <path d="M150 28 H210 L150 62 H210" stroke="#ffffff" stroke-width="8" fill="none"/>'),
}
for colour in COLOURS:
    UI["icon_" + colour] = (lambda c: lambda: badge(c, f"The menu's icon of the colour {c}."))(colour)


def main():
    write_all(OUT, PICTURES)
    write_all(UI_OUT, UI)


if __name__ == "__main__":
    main()
