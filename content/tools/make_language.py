#!/usr/bin/env python3
"""Draws the language choice's pictures, as SVG, into content/art/language/:
  language_en, language_de  a language's button: a speech bubble with the
                            language's two letters, three frames of 160 x 110
                            side by side (normal, highlighted, pressed);
  language_selection        the gold frame around the chosen language's
                            button (180 x 130: the button with 10 of margin
                            all round), open in the middle.
The game draws them at twice their size, as the rest of its pictures; they
are drawn here on a grid twice as fine.
Run it again after a change here and commit what it made.
"""

import os

from svgkit import strip, svg, write

FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "language")
FONT = "DejaVu Sans"
WIDTH, HEIGHT = 320, 220

# Each language's bubble: its fill, its rim and its band across the middle.
LANGUAGES = {
    "en": ("#2f6db5", "#1c3f6e", "#ffffff"),
    "de": ("#c0392b", "#6e1c14", "#f4c430"),
}


def bubble(code, fill, rim, band, shade):
    """The bubble of one frame; `shade` lightens (highlighted) or darkens
    (pressed) it with a see-through layer."""
    outline = ("M40,20 H280 Q300,20 300,40 V150 Q300,170 280,170 H120 L70,205 L82,170 H40 "
               "Q20,170 20,150 V40 Q20,20 40,20 Z")
    body = (f'    <path d="{outline}" fill="{fill}" stroke="{rim}" stroke-width="8"/>\n'
            f'    <rect x="24" y="80" width="272" height="30" fill="{band}" opacity="0.35"/>\n'
            f'    <text x="160" y="128" font-family="{FONT}" font-size="84" font-weight="bold" '
            f'text-anchor="middle" fill="#ffffff" stroke="{rim}" stroke-width="3">{code.upper()}</text>')
    if shade:
        body += f'\n    <path d="{outline}" fill="{shade[0]}" opacity="{shade[1]}"/>'
    return body


def button(code):
    fill, rim, band = LANGUAGES[code]
    frames = [bubble(code, fill, rim, band, shade) for shade in (None, ("#ffffff", 0.2), ("#000000", 0.2))]
    return svg(WIDTH * 3 // 2, HEIGHT // 2, f"the button of the language '{code}': normal, highlighted, pressed",
               strip(frames, WIDTH), view=f"0 0 {WIDTH * 3} {HEIGHT}")


def selection():
    body = ('  <rect x="8" y="8" width="344" height="244" rx="36" fill="none" stroke="#f4c430" stroke-width="14"/>\n'
            '  <rect x="8" y="8" width="344" height="244" rx="36" fill="none" stroke="#9a7410" stroke-width="3"/>')
    return svg((WIDTH + 40) // 2, (HEIGHT + 40) // 2, "the frame around the chosen language", body,
               view=f"0 0 {WIDTH + 40} {HEIGHT + 40}")


if __name__ == "__main__":
    for code in LANGUAGES:
        write(FOLDER, f"language_{code}", button(code))
    write(FOLDER, "language_selection", selection())
