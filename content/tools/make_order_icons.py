#!/usr/bin/env python3
"""Draws the order balloon's icon of every minigame a patient may come for,
beside the Bandaid treatment's own (make_minigames.py), as SVG.

Writes content/art/order_icons/icon_<id>.svg (96 x 96) for the ids
bloodpressure, germmatch, lung, ultrasound, vitamin, xray and yoga (the
laser, removal, serum and sore spot games draw their own beside their
pictures): each a white disc with the blue ring
of the Bandaid icon and the treatment's sign on it, so that a patient's
balloon tells the player which game its order opens. Also the icon of the
step "character", the notes Velmira takes for a patient who asks for her
by name at a floor marker, and of the inspector's request that only the
judge answers, his gavel, in the same ring. Drawn at the game's own units
(2048 wide). Run it again after a change here and commit what it made.
"""

import os

from svgkit import svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "order_icons")

RING = '  <circle cx="48" cy="48" r="44" fill="#ffffff" stroke="#1565c0" stroke-width="5"/>\n'

SIGNS = {
    "bloodpressure": ("A pressure gauge: its dial, the scale's ticks and the needle.",
                      '  <circle cx="48" cy="50" r="28" fill="#eceff1" stroke="#37474f" stroke-width="4"/>\n'
                      '  <path d="M28 50 H33 M48 30 V35 M68 50 H63 M34 36 L38 40 M62 36 L58 40" '
                      'stroke="#37474f" stroke-width="3"/>\n'
                      '  <path d="M48 50 L62 34" stroke="#d32f2f" stroke-width="4" stroke-linecap="round"/>\n'
                      '  <circle cx="48" cy="50" r="4" fill="#37474f"/>'),
    "germmatch": ("A green germ with its spikes and two eyes.",
                  '  <path d="M48 18 V28 M48 68 V78 M18 48 H28 M68 48 H78 M27 27 L34 34 M62 62 L69 69 '
                  'M69 27 L62 34 M34 62 L27 69" stroke="#2e7d32" stroke-width="5" stroke-linecap="round"/>\n'
                  '  <circle cx="48" cy="48" r="21" fill="#66bb6a" stroke="#2e7d32" stroke-width="3"/>\n'
                  '  <circle cx="41" cy="44" r="4" fill="#1b5e20"/><circle cx="55" cy="44" r="4" fill="#1b5e20"/>'),
    "lung": ("A pair of pink lungs on their windpipe.",
             '  <path d="M48 18 V44 M48 44 L38 52 M48 44 L58 52" stroke="#8d6e63" stroke-width="5" '
             'fill="none" stroke-linecap="round"/>\n'
             '  <path d="M42 36 C28 30 18 50 20 68 C22 78 36 78 42 70 Z" fill="#f48fb1" stroke="#ad1457" '
             'stroke-width="3"/>\n'
             '  <path d="M54 36 C68 30 78 50 76 68 C74 78 60 78 54 70 Z" fill="#f48fb1" stroke="#ad1457" '
             'stroke-width="3"/>'),
    "ultrasound": ("An ultrasound probe with the waves it sends.",
                   '  <rect x="22" y="24" width="20" height="40" rx="8" fill="#90a4ae" stroke="#455a64" '
                   'stroke-width="3"/>\n'
                   '  <path d="M48 36 Q54 44 48 52 M56 30 Q66 44 56 58 M64 24 Q78 44 64 64" '
                   'stroke="#1e88e5" stroke-width="4" fill="none" stroke-linecap="round"/>'),
    "vitamin": ("An orange vitamin capsule, half and half.",
                '  <g transform="rotate(-40 48 48)">\n'
                '    <rect x="18" y="36" width="60" height="24" rx="12" fill="#ffb74d" stroke="#e65100" '
                'stroke-width="3"/>\n'
                '    <path d="M48 36 V60" stroke="#e65100" stroke-width="3"/>\n'
                '    <rect x="50" y="39" width="25" height="18" rx="9" fill="#fff3e0"/>\n  </g>'),
    "xray": ("An x-ray plate: a white bone on the dark film.",
             '  <rect x="22" y="20" width="52" height="56" rx="6" fill="#263238"/>\n'
             '  <g transform="rotate(-35 48 48)">\n'
             '    <rect x="30" y="44" width="36" height="8" fill="#eceff1"/>\n'
             '    <circle cx="30" cy="44" r="6" fill="#eceff1"/><circle cx="30" cy="52" r="6" fill="#eceff1"/>\n'
             '    <circle cx="66" cy="44" r="6" fill="#eceff1"/><circle cx="66" cy="52" r="6" fill="#eceff1"/>\n'
             '  </g>'),
    "character": ("Her notes: a clipboard with written lines and a pencil across it.",
                  '  <rect x="26" y="20" width="44" height="58" rx="5" fill="#a1887f" stroke="#5d4037" '
                  'stroke-width="3"/>\n'
                  '  <rect x="32" y="28" width="32" height="44" fill="#fffdf5" stroke="#8d8d8d" stroke-width="1.5"/>\n'
                  '  <rect x="38" y="16" width="20" height="10" rx="3" fill="#78909c" stroke="#37474f" '
                  'stroke-width="2"/>\n'
                  '  <path d="M37 38 H59 M37 46 H59 M37 54 H52" stroke="#1565c0" stroke-width="3" '
                  'stroke-linecap="round"/>\n'
                  '  <g transform="rotate(40 60 60)">\n'
                  '    <rect x="54" y="40" width="10" height="34" fill="#ffca28" stroke="#b28704" stroke-width="2"/>\n'
                  '    <path d="M54 74 L59 84 L64 74 Z" fill="#ffe0b2" stroke="#b28704" stroke-width="2"/>\n'
                  '    <rect x="54" y="36" width="10" height="6" fill="#ef9a9a" stroke="#b28704" stroke-width="2"/>\n'
                  '  </g>'),
    "ruling": ("The judge's gavel striking its block: what the inspector asks for that only the "
               "judge can answer.",
               '  <rect x="24" y="62" width="48" height="12" rx="3" fill="#8d6e63" stroke="#4e342e" '
               'stroke-width="3"/>\n'
               '  <g transform="rotate(-30 48 44)">\n'
               '    <rect x="44" y="34" width="8" height="40" rx="2" fill="#a1887f" stroke="#4e342e" '
               'stroke-width="2"/>\n'
               '    <rect x="30" y="20" width="36" height="18" rx="4" fill="#6d4c41" stroke="#3e2723" '
               'stroke-width="3"/>\n'
               '  </g>\n'
               '  <path d="M22 56 L16 50 M74 56 L80 50" stroke="#f9a825" stroke-width="3" stroke-linecap="round"/>'),
    "yoga": ("A figure in a yoga pose, arms raised over one standing leg.",
             '  <circle cx="48" cy="24" r="7" fill="#7b1fa2"/>\n'
             '  <path d="M48 31 V56 M48 56 V76 M48 58 L36 66 L48 70 M48 38 L34 22 M48 38 L62 22" '
             'stroke="#7b1fa2" stroke-width="5" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'),
}


def icon(comment, sign):
    return svg(96, 96, "The order balloon's icon: " + comment, RING + sign)


def main():
    write_all(OUT, {"icon_" + name: (lambda c=comment, s=sign: icon(c, s)) for name, (comment, sign) in SIGNS.items()})


if __name__ == "__main__":
    main()
