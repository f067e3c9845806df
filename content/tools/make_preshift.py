#!/usr/bin/env python3
"""Draws the pictures of the choice before a shift and of the photo moments,
as SVG.

Writes content/art/preshift/: the ward's tea trolley in its two looks, plain
tea ("tea_trolley") and green tea ("tea_trolley_green"), 80 x 104; the
announcement's pictures of the two choices ("tea-a", "tea-b", 240 x 240) and
the icons of what a choice gives ("icon-calm", "icon-speed", 64 x 64); the
photo moment's floating camera ("floater", 140 x 110; "perfect", the same
camera in two frames with a gold glow that pulses), its timer bar
("floater_bar", 172 x 28) and the bar's fill ("floater_bar_fill", 164 x 20,
white so that the game tints it); the screenshot preview's photo frame
("photo_frame", 96 x 96: a white mount with a grey rim, 18 units all round,
whose middle the picture covers). Run it again after a change here and
commit what it made.
"""

import os

from svgkit import frames_svg, svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "preshift")

TEA = "#b5651d"
GREEN_TEA = "#7ab648"


def trolley(tea, comment):
    body = ('  <rect x="6" y="40" width="68" height="8" rx="3" fill="#8a9aa8"/>\n'
            '  <rect x="6" y="84" width="68" height="8" rx="3" fill="#8a9aa8"/>\n'
            '  <rect x="10" y="48" width="6" height="36" fill="#9aa6b0"/>\n'
            '  <rect x="64" y="48" width="6" height="36" fill="#9aa6b0"/>\n'
            '  <circle cx="16" cy="98" r="6" fill="#3b4652"/>\n'
            '  <circle cx="64" cy="98" r="6" fill="#3b4652"/>\n'
            '  <path d="M18 14 L46 14 L44 38 L20 38 Z" fill="#f2f4f6" stroke="#5b6b7a" stroke-width="2"/>\n'
            f'  <rect x="21" y="18" width="22" height="8" fill="{tea}"/>\n'
            '  <path d="M46 18 Q56 20 46 30" fill="none" stroke="#5b6b7a" stroke-width="3"/>\n'
            '  <path d="M26 10 Q22 4 28 0 M36 10 Q32 4 38 0" fill="none" stroke="#c9d3da" stroke-width="2"/>\n'
            f'  <rect x="52" y="26" width="16" height="12" rx="2" fill="{tea}" opacity="0.8"/>\n'
            '  <rect x="24" y="60" width="32" height="20" rx="3" fill="#e8d8b0"/>')
    # Drawn on a grid of 80 x 104, shown twice that size beside the desk.
    return svg(160, 208, comment, body, view="0 0 80 104")


def choice_picture(tea, comment):
    body = ('  <circle cx="120" cy="120" r="112" fill="#fdf6e3" stroke="#d9c79a" stroke-width="6"/>\n'
            '  <path d="M60 90 L170 90 L160 180 Q158 196 142 196 L88 196 Q72 196 70 180 Z" fill="#ffffff" '
            'stroke="#5b6b7a" stroke-width="5"/>\n'
            f'  <path d="M66 104 L164 104 L160 150 L70 150 Z" fill="{tea}"/>\n'
            '  <path d="M170 110 Q206 118 168 160" fill="none" stroke="#5b6b7a" stroke-width="8"/>\n'
            '  <path d="M96 76 Q84 56 100 38 M124 76 Q112 56 128 38 M152 76 Q140 56 156 38" fill="none" '
            'stroke="#c9d3da" stroke-width="6"/>')
    return svg(240, 240, comment, body)


def icon(body, comment):
    return svg(64, 64, comment, '  <circle cx="32" cy="32" r="30" fill="#3d7fb8"/>\n' + body)


def camera(glow):
    halo = (f'  <ellipse cx="70" cy="58" rx="68" ry="52" fill="#f3c623" opacity="{glow}"/>\n' if glow else "")
    return (halo +
            '  <rect x="14" y="28" width="112" height="70" rx="12" fill="#3b4652"/>\n'
            '  <rect x="44" y="16" width="40" height="18" rx="4" fill="#3b4652"/>\n'
            '  <circle cx="70" cy="63" r="26" fill="#e8eef3"/>\n'
            '  <circle cx="70" cy="63" r="18" fill="#3d7fb8"/>\n'
            '  <circle cx="63" cy="56" r="6" fill="#b8e2f8"/>\n'
            '  <rect x="100" y="36" width="16" height="10" rx="2" fill="#f3c623"/>')


def main():
    write_all(OUT, {
        "tea_trolley": lambda: trolley(TEA, "The tea trolley with a pot of plain tea."),
        "tea_trolley_green": lambda: trolley(GREEN_TEA, "The tea trolley with a pot of green tea."),
        "tea-a": lambda: choice_picture(TEA, "A cup of plain tea, steaming."),
        "tea-b": lambda: choice_picture(GREEN_TEA, "A cup of green tea, steaming."),
        "icon-calm": lambda: icon('  <path d="M14 36 Q32 20 50 36 Q32 52 14 36 Z" fill="#ffffff"/>',
                                  "Calm: a closed, smiling eye."),
        "icon-speed": lambda: icon('  <path d="M36 8 L18 36 L32 36 L26 56 L46 26 L32 26 Z" fill="#f3c623"/>',
                                   "Speed: a lightning bolt."),
        "floater": lambda: svg(140, 110, "The photo moment's floating camera.", camera(0)),
        "perfect": lambda: frames_svg(140, 110, "The camera glowing gold: the perfect moment to click.",
                                      [camera(0.45), camera(0.8)]),
        "floater_bar": lambda: svg(172, 28, "The moment's timer bar: a dark rounded case.",
                                   '  <rect x="0" y="0" width="172" height="28" rx="14" fill="#3b4652"/>'),
        "floater_bar_fill": lambda: svg(164, 20, "The timer bar's fill, white for the game to tint.",
                                        '  <rect x="0" y="0" width="164" height="20" rx="10" fill="#ffffff"/>'),
        "photo_frame": lambda: svg(96, 96, "The photo frame around a preview: a white mount with a grey rim.",
                                   '  <rect x="1.5" y="1.5" width="93" height="93" rx="8" fill="#fdfbf5"'
                                   ' stroke="#8a949c" stroke-width="3"/>\n'
                                   '  <rect x="15" y="15" width="66" height="66" fill="#c9cfd4"/>'),
    })


if __name__ == "__main__":
    main()
