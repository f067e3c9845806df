#!/usr/bin/env python3
"""Draws the pictures the ward's second day adds, as SVG.

Writes into content/art/ward/:
  teddy.svg (40 x 40): a brown teddy bear sitting on the floor, left behind
    by a patient; the day's event object.
  lens_cursor.svg (24 x 24): a magnifying glass, the cursor shown while the
    mouse is over the teddy.
  inspector.svg, judge.svg (64 x 112): the ward's visiting inspector, in a
    grey suit with a clipboard, who asks for things once a patient at her
    desk is treated; and the judge in a dark gown, who rules on them.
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


def figure(comment, body, trim, hair, extra):
    """A person standing, facing the viewer, feet at the bottom edge."""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="112" viewBox="0 0 64 112">\n'
            f'  <!-- {comment} -->\n'
            '  <ellipse cx="32" cy="108" rx="20" ry="4" fill="#000000" opacity="0.18"/>\n'
            f'  <rect x="22" y="84" width="8" height="24" rx="3" fill="#37474f"/>\n'
            f'  <rect x="34" y="84" width="8" height="24" rx="3" fill="#37474f"/>\n'
            f'  <path d="M16 44 Q32 36 48 44 L50 90 L14 90 Z" fill="{body}"/>\n'
            f'  <path d="M26 40 L32 54 L38 40 Z" fill="{trim}"/>\n'
            f'  <rect x="9" y="46" width="7" height="30" rx="3" fill="{body}"/>\n'
            f'  <rect x="48" y="46" width="7" height="30" rx="3" fill="{body}"/>\n'
            '  <circle cx="32" cy="24" r="13" fill="#e0b48c"/>\n'
            f'  <path d="M19 22 Q32 4 45 22 L45 16 Q32 2 19 16 Z" fill="{hair}"/>\n'
            '  <circle cx="27" cy="25" r="1.8" fill="#2b2b2b"/>\n'
            '  <circle cx="37" cy="25" r="1.8" fill="#2b2b2b"/>\n'
            '  <path d="M28 31 Q32 33 36 31" fill="none" stroke="#8d4a3a" stroke-width="1.5"/>\n'
            f'{extra}'
            '</svg>\n')


def inspector():
    clipboard = ('  <rect x="40" y="54" width="16" height="20" rx="1.5" fill="#a1887f"/>\n'
                 '  <rect x="42" y="57" width="12" height="15" fill="#ffffff"/>\n'
                 '  <path d="M44 61 H52 M44 65 H52 M44 69 H49" stroke="#607d8b" stroke-width="1"/>\n')
    return figure("The visiting inspector with her clipboard.", "#78909c", "#ffffff", "#5d4037", clipboard)


def judge():
    gavel = ('  <rect x="50" y="66" width="3" height="14" fill="#6d4c41"/>\n'
             '  <rect x="45" y="62" width="13" height="6" rx="2" fill="#8d6e63"/>\n'
             '  <path d="M17 16 Q32 4 47 16 L49 36 L43 36 L43 20 Q32 12 21 20 L21 36 L15 36 Z" fill="#eceff1"/>\n')
    return figure("The judge in a dark gown with a gavel.", "#263238", "#eceff1", "#9e9e9e", gavel)


PICTURES = {
    "teddy.svg": teddy,
    "lens_cursor.svg": lens_cursor,
    "inspector.svg": inspector,
    "judge.svg": judge,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in PICTURES.items():
        with open(os.path.join(OUT, name), "w") as out:
            out.write(draw())


if __name__ == "__main__":
    main()
