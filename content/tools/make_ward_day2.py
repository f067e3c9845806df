#!/usr/bin/env python3
"""Draws the pictures the ward's second day adds, as SVG.

Writes into content/art/ward/:
  teddy.svg (40 x 40): a brown teddy bear sitting on the floor, left behind
    by a patient; the day's event object.
  lens_cursor.svg (24 x 24): a magnifying glass, the cursor shown while the
    mouse is over the teddy.
Pictures are drawn at half the level's units. Run it again after a change
here and commit what it made.
"""

import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "ward")


def teddy():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">\n'
            '  <!-- A teddy bear sitting on the floor. -->\n'
            '  <ellipse cx="20" cy="37" rx="15" ry="3" fill="#000000" opacity="0.18"/>\n'
            '  <circle cx="11" cy="6" r="4" fill="#8d5a2b"/>\n'
            '  <circle cx="29" cy="6" r="4" fill="#8d5a2b"/>\n'
            '  <ellipse cx="20" cy="27" rx="11" ry="10" fill="#a86b34"/>\n'
            '  <ellipse cx="20" cy="29" rx="6" ry="6" fill="#d9a66b"/>\n'
            '  <circle cx="20" cy="13" r="9" fill="#a86b34"/>\n'
            '  <ellipse cx="20" cy="16" rx="4" ry="3" fill="#d9a66b"/>\n'
            '  <circle cx="16.5" cy="11" r="1.3" fill="#263238"/>\n'
            '  <circle cx="23.5" cy="11" r="1.3" fill="#263238"/>\n'
            '  <circle cx="20" cy="15" r="1.2" fill="#263238"/>\n'
            '  <circle cx="9" cy="34" r="4" fill="#8d5a2b"/>\n'
            '  <circle cx="31" cy="34" r="4" fill="#8d5a2b"/>\n'
            '</svg>\n')


def lens_cursor():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">\n'
            '  <!-- A magnifying glass, its lens at the top left. -->\n'
            '  <line x1="14" y1="14" x2="22" y2="22" stroke="#4e342e" stroke-width="4" stroke-linecap="round"/>\n'
            '  <circle cx="9" cy="9" r="7" fill="#bbdefb" fill-opacity="0.6" stroke="#37474f" stroke-width="2.5"/>\n'
            '  <path d="M5 8 A4 4 0 0 1 8 5" fill="none" stroke="#ffffff" stroke-width="1.5"/>\n'
            '</svg>\n')


PICTURES = {
    "teddy.svg": teddy,
    "lens_cursor.svg": lens_cursor,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in PICTURES.items():
        with open(os.path.join(OUT, name), "w") as out:
            out.write(draw())


if __name__ == "__main__":
    main()
