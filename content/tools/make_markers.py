#!/usr/bin/env python3
"""Draws the ward's floor markers, as SVG.

Writes content/art/ward/marker_a.svg and marker_b.svg (36 x 40 each): a
yellow folded tent standing on the floor with a dark letter on its front,
the spot she is asked to see to. Pictures are drawn at half the level's
units. Run it again after a change here and commit what it made.
"""

import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "ward")


def marker(letter):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="36" height="40" viewBox="0 0 36 40">\n'
            f'  <!-- Floor marker {letter}: a yellow tent with its letter. -->\n'
            '  <ellipse cx="18" cy="37" rx="16" ry="3" fill="#000000" opacity="0.18"/>\n'
            '  <path d="M4 36 L14 2 L22 2 L32 36 Z" fill="#f3c623"/>\n'
            '  <path d="M4 36 L14 2 L16 2 L8 36 Z" fill="#c99a12"/>\n'
            '  <rect x="6" y="30" width="24" height="3" fill="#263238"/>\n'
            f'  <text x="19" y="25" font-family="DejaVu Sans" font-size="15" font-weight="bold" '
            f'text-anchor="middle" fill="#263238">{letter}</text>\n'
            '</svg>\n')


def main():
    os.makedirs(OUT, exist_ok=True)
    for letter in ("A", "B"):
        with open(os.path.join(OUT, f"marker_{letter.lower()}.svg"), "w") as out:
            out.write(marker(letter))


if __name__ == "__main__":
    main()
