#!/usr/bin/env python3
"""Draws the ward's floor markers, as SVG.

Writes content/art/ward/marker_a.svg and marker_b.svg (36 x 40 each): a
small supply trolley standing on the floor, an empty glass and an empty pill
cup on its top and a yellow flag raised at its side, the spot that asks her
for something to fill it with. A's flag is plain, B's has a stripe. Pictures
are drawn at half the level's units. Run it again after a change here and
commit what it made.
"""

import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "ward")


def marker(letter):
    stripe = ('' if letter == "A" else
              '  <rect x="31" y="4.5" width="4" height="1.6" fill="#263238"/>\n')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="36" height="40" viewBox="0 0 36 40">\n'
            f'  <!-- Floor marker {letter}: a supply trolley asking to be filled. -->\n'
            '  <ellipse cx="18" cy="37.5" rx="16" ry="2.5" fill="#000000" opacity="0.18"/>\n'
            '  <rect x="6" y="18" width="2.4" height="17" fill="#607d8b"/>\n'
            '  <rect x="26.6" y="18" width="2.4" height="17" fill="#607d8b"/>\n'
            '  <rect x="4" y="28" width="27" height="3" rx="1" fill="#cfd8dc" stroke="#607d8b" stroke-width="0.8"/>\n'
            '  <rect x="3" y="15" width="29" height="4" rx="1.5" fill="#eceff1" stroke="#00897b" stroke-width="1"/>\n'
            '  <circle cx="7.2" cy="36" r="2.2" fill="#37474f"/>\n'
            '  <circle cx="27.8" cy="36" r="2.2" fill="#37474f"/>\n'
            '  <!-- An empty glass and an empty pill cup. -->\n'
            '  <path d="M7 5 L15 5 L14 15 L8 15 Z" fill="#e1f5fe" stroke="#4fc3f7" stroke-width="1"/>\n'
            '  <path d="M18 10 L26 10 L25 15 L19 15 Z" fill="#ffffff" stroke="#90a4ae" stroke-width="1"/>\n'
            '  <!-- The flag that asks. -->\n'
            '  <rect x="30" y="1" width="1.4" height="15" fill="#455a64"/>\n'
            '  <path d="M31.4 1.5 L35.5 4 L31.4 6.8 Z" fill="#f3c623" stroke="#c99a12" stroke-width="0.6"/>\n'
            + stripe +
            '</svg>\n')


def main():
    os.makedirs(OUT, exist_ok=True)
    for letter in ("A", "B"):
        with open(os.path.join(OUT, f"marker_{letter.lower()}.svg"), "w") as out:
            out.write(marker(letter))


if __name__ == "__main__":
    main()
