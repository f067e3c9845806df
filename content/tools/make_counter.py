#!/usr/bin/env python3
"""Draws the ward's pay counter and what stands on it, as SVG.

Writes content/art/ward/: the counter (360 x 80), a long desk of pale wood
with a white top, its front marked by three numbered panels, one per row
of patients, far enough apart that the hearts over the patients paying in
front of them stay apart, and room on its right for the register; the cash register (44 x 40) at rest ("register_idle") and
ringing ("register", two frames: the drawer out and the display lit, then
the drawer half in); and the paper bag (22 x 28) with a green cross that
stands on the counter in front of a paying patient. Pictures are drawn at
half the level's units. Run it again after a change here and commit what
it made.
"""

import os

from svgkit import svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "ward")


def counter():
    panels = "".join(
        f'  <rect x="{12 + i * 100}" y="30" width="64" height="42" rx="3" fill="#b98d5c"/>\n'
        f'  <circle cx="{44 + i * 100}" cy="51" r="11" fill="#f4efe6"/>\n'
        f'  <text x="{44 + i * 100}" y="56" font-family="DejaVu Sans" font-size="14" font-weight="bold" '
        f'text-anchor="middle" fill="#2e7d5b">{i + 1}</text>\n'
        for i in range(3))
    return svg(360, 80, "The pay counter: pale wood, a white top, a numbered panel per row.",
               '  <rect x="0" y="8" width="360" height="72" rx="4" fill="#d2a977"/>\n'
               '  <rect x="0" y="0" width="360" height="16" rx="4" fill="#f7f4ee"/>\n'
               '  <rect x="0" y="14" width="360" height="4" fill="#9c7447"/>\n'
               + panels +
               '  <rect x="0" y="76" width="360" height="4" fill="#7f5a33"/>')


def register_body(drawer, lit):
    display = "#7be08a" if lit else "#2f4f3a"
    return ('  <rect x="6" y="0" width="20" height="10" rx="2" fill="#37474f"/>\n'
            f'  <rect x="9" y="2" width="14" height="6" fill="{display}"/>\n'
            '  <path d="M2 14 L42 14 L44 32 L0 32 Z" fill="#546e7a"/>\n'
            + "".join(f'  <rect x="{8 + c * 8}" y="{17 + r * 6}" width="5" height="4" rx="1" fill="#eceff1"/>\n'
                      for r in range(2) for c in range(4)) +
            f'  <rect x="2" y="{32 + drawer}" width="40" height="8" rx="1" fill="#37474f"/>\n'
            f'  <rect x="18" y="{34 + drawer}" width="8" height="2" fill="#b0bec5"/>')


def register_idle():
    return svg(44, 40, "The cash register at rest: the drawer shut, the display dark.",
               register_body(0, False))


def register():
    frames = [register_body(0, True),
              f'  <g transform="translate(44 0)">\n{register_body(0, False)}\n  </g>']
    return svg(44, 40, "The cash register ringing: display lit, then dark again, the drawer shut.",
               "\n".join(frames), frames=2)


def bag():
    return svg(22, 28, "A paper bag for the patient's remedies, a green cross on its front.",
               '  <path d="M2 6 L20 6 L21 28 L1 28 Z" fill="#d9b98c"/>\n'
               '  <path d="M2 6 L6 0 L16 0 L20 6 Z" fill="#c4a173"/>\n'
               '  <rect x="9" y="12" width="4" height="12" fill="#2e9d5b"/>\n'
               '  <rect x="5" y="16" width="12" height="4" fill="#2e9d5b"/>')


def main():
    write_all(OUT, {
        "counter": counter,
        "register_idle": register_idle,
        "register": register,
        "bag": bag,
    })


if __name__ == "__main__":
    main()
