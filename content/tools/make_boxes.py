#!/usr/bin/env python3
"""Draws the surprise boxes' windows and the card of our other game, as SVG.

Writes content/art/boxes/:
  surprisebox_frame  the gold frame around a surprise box's window, open in
                     the middle so the window shows through (240 x 240, its
                     border 40 wide, stretched by the game as nine pieces);
  button_close       the window's close button, three frames of 72 x 72
                     side by side (normal, highlighted, pressed);
  box_gift           the opened box with a diamond rising out of it
                     (260 x 220);
  muffin_morning     the card of "Muffin Morning", our made-up bakery game
                     shown by the map's cross promotion (640 x 400).
Run it again after a change here and commit what it made.
"""

import os

from svgkit import strip, svg, write

FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "boxes")
FONT = "DejaVu Sans"
GOLD = "#f4c430"
GOLD_EDGE = "#b8860b"
INK = "#2b2b3a"
ROSE = "#e86a8a"
# The box itself wears the colour the map draws it in (make_map.py).
BOX = "#e76f51"
DIAMOND = "#4fc3f7"
DIAMOND_EDGE = "#0277bd"


def frame():
    return svg(240, 240, "The gold frame of a surprise box's window, open in the middle.",
               f'  <rect x="6" y="6" width="228" height="228" rx="30" fill="none" stroke="{GOLD_EDGE}" '
               f'stroke-width="12"/>\n'
               f'  <rect x="14" y="14" width="212" height="212" rx="24" fill="none" stroke="{GOLD}" '
               f'stroke-width="10"/>\n'
               f'  <circle cx="20" cy="20" r="10" fill="{ROSE}" stroke="{INK}" stroke-width="3"/>\n'
               f'  <circle cx="220" cy="20" r="10" fill="{ROSE}" stroke="{INK}" stroke-width="3"/>\n'
               f'  <circle cx="20" cy="220" r="10" fill="{ROSE}" stroke="{INK}" stroke-width="3"/>\n'
               f'  <circle cx="220" cy="220" r="10" fill="{ROSE}" stroke="{INK}" stroke-width="3"/>')


def close_button():
    def one(fill):
        return (f'  <circle cx="36" cy="36" r="32" fill="{fill}" stroke="{INK}" stroke-width="4"/>\n'
                f'  <path d="M 24 24 L 48 48 M 48 24 L 24 48" stroke="#ffffff" stroke-width="8" '
                f'stroke-linecap="round"/>')
    frames = [one("#d9534f"), one("#ef6f6b"), one("#a93a36")]
    return svg(72, 72, "The close button: normal, highlighted, pressed.", strip(frames, 72), frames=3)


def diamond(cx, cy, size):
    s = size
    return (f'  <path d="M {cx - s} {cy - s * 0.4} L {cx - s * 0.5} {cy - s} H {cx + s * 0.5} L {cx + s} '
            f'{cy - s * 0.4} L {cx} {cy + s} Z" fill="{DIAMOND}" stroke="{DIAMOND_EDGE}" stroke-width="4" '
            f'stroke-linejoin="round"/>\n'
            f'  <path d="M {cx - s} {cy - s * 0.4} H {cx + s} M {cx - s * 0.5} {cy - s} L {cx} {cy + s} '
            f'L {cx + s * 0.5} {cy - s}" stroke="{DIAMOND_EDGE}" stroke-width="2" fill="none"/>\n')


def gift():
    body = (f'  <rect x="50" y="110" width="160" height="100" rx="8" fill="{BOX}" stroke="{INK}" '
            f'stroke-width="5"/>\n'
            f'  <rect x="122" y="110" width="16" height="100" fill="{GOLD}"/>\n'
            f'  <rect x="30" y="70" width="120" height="30" rx="6" fill="{BOX}" stroke="{INK}" stroke-width="5" '
            f'transform="rotate(-25 30 100)"/>\n')
    body += diamond(150, 60, 34)
    for x, y in ((90, 40), (210, 50), (196, 110)):
        body += (f'  <path d="M {x} {y - 12} L {x + 4} {y - 4} L {x + 12} {y} L {x + 4} {y + 4} L {x} {y + 12} '
                 f'L {x - 4} {y + 4} L {x - 12} {y} L {x - 4} {y - 4} Z" fill="{GOLD}"/>\n')
    return svg(260, 220, "An opened surprise box with a diamond rising out of it.", body)


def muffin(cx, cy, scale, top):
    return (f'  <g transform="translate({cx} {cy}) scale({scale})">\n'
            f'    <path d="M -50 0 L -38 60 H 38 L 50 0 Z" fill="#d9a066" stroke="{INK}" stroke-width="4"/>\n'
            f'    <path d="M -38 6 L -30 58 M -14 6 L -10 58 M 10 6 L 10 58 M 34 6 L 28 58" stroke="#a86f3a" '
            f'stroke-width="3"/>\n'
            f'    <path d="M -58 4 Q -60 -50 0 -56 Q 60 -50 58 4 Z" fill="{top}" stroke="{INK}" stroke-width="4"/>\n'
            f'    <circle cx="-18" cy="-24" r="5" fill="#5b3a29"/><circle cx="14" cy="-34" r="5" fill="#5b3a29"/>\n'
            f'    <circle cx="26" cy="-12" r="5" fill="#5b3a29"/><circle cx="-32" cy="-6" r="5" fill="#5b3a29"/>\n'
            f'  </g>\n')


def muffin_morning():
    body = ('  <defs><linearGradient id="dawn" x1="0" y1="0" x2="0" y2="1">\n'
            '    <stop offset="0" stop-color="#ffd59e"/><stop offset="1" stop-color="#fff4e0"/>\n'
            '  </linearGradient></defs>\n'
            f'  <rect x="4" y="4" width="632" height="392" rx="28" fill="url(#dawn)" stroke="{INK}" '
            f'stroke-width="8"/>\n'
            '  <circle cx="540" cy="90" r="50" fill="#fff3c4"/>\n'
            # The bakery's counter and its striped awning.
            '  <rect x="40" y="300" width="560" height="80" rx="10" fill="#8d5a3b"/>\n')
    for i in range(8):
        fill = "#e86a8a" if i % 2 == 0 else "#ffffff"
        body += f'  <rect x="{40 + i * 70}" y="24" width="70" height="44" fill="{fill}"/>\n'
    body += f'  <path d="M 40 68 H 600" stroke="{INK}" stroke-width="4"/>\n'
    body += muffin(170, 236, 1.0, "#f7c6d9")
    body += muffin(320, 226, 1.25, "#c8e6c9")
    body += muffin(470, 236, 1.0, "#fff59d")
    body += (f'  <text x="320" y="130" font-family="{FONT}" font-weight="bold" font-size="54" '
             f'text-anchor="middle" fill="#8f3b5e" stroke="#ffffff" stroke-width="2">Muffin Morning</text>\n')
    return svg(640, 400, "Muffin Morning, our bakery game: muffins on the counter at dawn.", body)


def main():
    write(FOLDER, "surprisebox_frame", frame())
    write(FOLDER, "button_close", close_button())
    write(FOLDER, "box_gift", gift())
    write(FOLDER, "muffin_morning", muffin_morning())


if __name__ == "__main__":
    main()
