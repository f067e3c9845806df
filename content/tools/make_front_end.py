#!/usr/bin/env python3
"""Draws the demo's front end, as SVG.

Writes content/branding/ (the splash pictures, each at full size and as a
"_1024" picture of half the size that small screens draw twice as big):
  studio        the studio's card (1200 x 600) and studio_sub, its line of
                small print shown at the screen's bottom right corner
                (900 x 80);
  title         the game's title card (1200 x 600).
and content/art/front_end/:
  overlay_background  the title screen's sky over the ward (1024 x 768);
  overlay_heroine     the heroine on the title screen, as the ward draws her
                      (240 x 480);
  language_globe      the title screen's language button, a globe: three
                      frames of 55 x 55 (normal, highlighted, pressed);
  overlay_logo        the game's logo (480 x 160);
  side_bar            the side menu's bar (560 x 2048: a button's width and a
                      margin on each side, and tall enough for any screen);
  player_slot         a name in the player list: a pale field, three frames
                      of 300 x 80 (as a button: normal, highlighted, pressed),
                      wide enough for the longest name;
  player_frame        the gold frame around the chosen name (316 x 96: the
                      field with 8 of margin all round);
  settings_check      a check box of the settings page, eight frames of
                      60 x 60: unchecked, then checked, each normal,
                      highlighted, pressed and disabled.
Run it again after a change here and commit what it made.
"""

import os

import make_heroine

# Her game picture is 64 x 112 with her soles at 108: 3.75 times as large
# she fills the title's 240 units across.
HEROINE_SCALE = 240 / make_heroine.W
HEROINE_TOP = 470 - 108 * HEROINE_SCALE

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
FONT = "DejaVu Sans"


def write(folder, name, width, height, body):
    path = os.path.join(ROOT, folder, name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        out.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                  f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')


def card(title, subtitle, colour, accent):
    """A rounded card with a cross of the ward, a title and a line below."""
    return (f'  <rect x="10" y="10" width="1180" height="580" rx="60" fill="{colour}" stroke="{accent}" '
            f'stroke-width="16"/>\n'
            f'  <rect x="140" y="170" width="80" height="240" fill="{accent}"/>\n'
            f'  <rect x="60" y="250" width="240" height="80" fill="{accent}"/>\n'
            f'  <text x="720" y="300" font-family="{FONT}" font-size="120" font-weight="bold" '
            f'text-anchor="middle" fill="white">{title}</text>\n'
            f'  <text x="720" y="420" font-family="{FONT}" font-size="52" text-anchor="middle" '
            f'fill="white">{subtitle}</text>\n')


def splash(name, body, width, height):
    write("branding", name, width, height, body)
    # The small screens' picture: the same drawing at half the size.
    half = f'  <g transform="scale(0.5)">\n{body}  </g>\n'
    write("branding", name + "_1024", width // 2, height // 2, half)


def main():
    splash("studio", card("Quillfern", "a small studio of care", "#2b6f8f", "#e8f4f8"), 1200, 600)
    # As wide as the line needs (about 760 at this size) and a margin.
    small_print = (f'  <text x="880" y="50" font-family="{FONT}" font-size="36" text-anchor="end" '
                   f'fill="#c8d8e0">made with care, not taken from anywhere</text>\n')
    write("branding", "studio_sub", 900, 80, small_print)
    write("branding", "studio_1024_sub", 450, 40, f'  <g transform="scale(0.5)">\n{small_print}  </g>\n')
    splash("title", card("Maz", "a day at the hospital", "#8f3b5e", "#fbe3ec"), 1200, 600)

    write("art/front_end", "overlay_background", 1024, 768,
          '  <defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">\n'
          '    <stop offset="0" stop-color="#6fb7e0"/><stop offset="1" stop-color="#d8eef8"/>\n'
          '  </linearGradient></defs>\n'
          '  <rect width="1024" height="768" fill="url(#sky)"/>\n'
          '  <rect x="560" y="320" width="380" height="448" fill="#f4efe6" stroke="#9c8f7a" stroke-width="6"/>\n'
          '  <rect x="720" y="360" width="60" height="160" fill="#d9534f"/>\n'
          '  <rect x="670" y="410" width="160" height="60" fill="#d9534f"/>\n'
          '  <rect x="0" y="700" width="1024" height="68" fill="#7cb86a"/>\n')
    # The heroine as the ward shows her (make_heroine.py), facing the player,
    # drawn larger: her soles 10 above the picture's bottom, as before.
    write("art/front_end", "overlay_heroine", 240, 480,
          f'  <g transform="translate(0 {HEROINE_TOP}) scale({HEROINE_SCALE})">\n'
          f'{make_heroine.frame("down", 0, 0, 0)}\n  </g>\n')
    write("art/front_end", "overlay_logo", 480, 160,
          '  <rect x="6" y="6" width="468" height="148" rx="40" fill="#8f3b5e" stroke="#fbe3ec" stroke-width="8"/>\n'
          f'  <text x="240" y="112" font-family="{FONT}" font-size="96" font-weight="bold" text-anchor="middle" '
          'fill="white">Maz</text>\n')
    # The language button: a globe in a round button as tall as the other
    # buttons (110 units), three frames (normal, highlighted, pressed), its
    # word in the label beside it.
    globe = ""
    for state, fill in enumerate(("#4caf50", "#66bb6a", "#388e3c")):
        x = 110 * state + 55
        globe += (f'  <circle cx="{x}" cy="55" r="51" fill="{fill}" stroke="#2e7d32" stroke-width="6"/>\n'
                  f'  <circle cx="{x}" cy="55" r="31" fill="none" stroke="white" stroke-width="5"/>\n'
                  f'  <ellipse cx="{x}" cy="55" rx="13" ry="31" fill="none" stroke="white" stroke-width="4"/>\n'
                  f'  <path d="M{x - 31} 55 H{x + 31} M{x - 27} 40 H{x + 27} M{x - 27} 70 H{x + 27}" '
                  'stroke="white" stroke-width="4"/>\n')
    # Drawn at half size, as all the front end's art: the game shows a picture
    # at twice its size on its 2048-unit screen.
    write("art/front_end", "language_globe", 165, 55, f'  <g transform="scale(0.5)">\n{globe}  </g>\n')
    write("art/front_end", "side_bar", 560, 2048,
          '  <rect width="560" height="2048" fill="#2b4f6f"/>\n'
          '  <rect x="544" width="16" height="2048" fill="#e8f4f8"/>\n')
    write("art/front_end", "player_slot", 900, 80,
          ''.join(f'  <rect x="{4 + 300 * i}" y="4" width="292" height="72" rx="20" fill="{fill}" '
                  f'stroke="#3d6f96" stroke-width="4"/>\n'
                  for i, fill in enumerate(("#eaf3fa", "#f7fbfe", "#d3e4f1"))))
    write("art/front_end", "player_frame", 316, 96,
          '  <rect x="3" y="3" width="310" height="90" rx="26" fill="none" stroke="#f2b632" stroke-width="6"/>\n')
    boxes = ""
    for checked in (False, True):
        for state, fill in enumerate(("#ffffff", "#eaf3fa", "#d3e4f1", "#e0e0e0")):
            x = 60 * (4 * checked + state)
            stroke = "#9e9e9e" if state == 3 else "#3d6f96"
            boxes += (f'  <rect x="{x + 5}" y="5" width="50" height="50" rx="10" fill="{fill}" stroke="{stroke}" '
                      f'stroke-width="4"/>\n')
            if checked:
                boxes += (f'  <path d="M{x + 16} {31} L{x + 26} {41} L{x + 45} {19}" fill="none" '
                          f'stroke="{stroke if state == 3 else "#2e7d32"}" stroke-width="7" '
                          f'stroke-linecap="round" stroke-linejoin="round"/>\n')
    write("art/front_end", "settings_check", 480, 60, boxes)


if __name__ == "__main__":
    main()
