#!/usr/bin/env python3
"""Draws the ward's first day's scenery, as SVG.

Writes content/art/scenery/, drawn for a screen 1024 wide like the ward's
floor (so shown at twice the size):
- the street seen through the wall's wide window, in three layers of
  200 x 96 that repeat side by side: "street_sky" (sky and clouds, opaque),
  "street_houses" (a row of houses) and "street_front" (the pavement, a
  hedge and a lamp post), the last two clear above what they show; and
  "street_window" (180 x 112), the window's frame, clear where the glass is;
- the sliding glass door (frames of 120 x 40, seen from inside the ward):
  "door_open" (4 frames, the two panels sliding apart) and "door_close"
  (the same frames the other way round);
- the fern (48 x 64, its pot's bottom centre its foot): "fern" (one frame)
  and "fern_sway" (4 frames, the fronds leaning right, back, left, back);
- the animals let in one by one, facing right with their feet at the bottom
  centre: the cat (56 x 40), the mouse (28 x 16) and the duckling (28 x 28),
  each "<name>_idle" (2 frames) and "<name>_walk" (4 frames);
- "focus_spot" (64 x 64): the spotlight's frame, dark at its border and clear
  in a round window in the middle.
Run it again after a change here and commit what it made.
"""

import os

from svgkit import frames_svg, write, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "scenery")


# The street: each layer's left and right edges meet, so that two copies
# side by side show no seam.
def street_sky():
    return "\n".join([
        '    <rect width="200" height="96" fill="#a9d8f2"/>',
        '    <rect y="60" width="200" height="36" fill="#c7e6f7"/>',
        '    <ellipse cx="40" cy="22" rx="20" ry="7" fill="#ffffff" opacity="0.9"/>',
        '    <ellipse cx="54" cy="18" rx="12" ry="7" fill="#ffffff" opacity="0.9"/>',
        '    <ellipse cx="140" cy="36" rx="24" ry="6" fill="#ffffff" opacity="0.8"/>',
    ])


def street_houses():
    houses = [(0, 40, 34, "#d98c5f"), (40, 28, 50, "#e8c170"), (74, 44, 38, "#a3b8c9"),
              (124, 36, 44, "#c97b84"), (166, 34, 32, "#9cc69b")]
    parts = []
    for x, width, height, colour in houses:
        top = 96 - height
        parts.append(f'    <rect x="{x}" y="{top}" width="{width}" height="{height}" fill="{colour}"/>')
        parts.append(f'    <path d="M{x - 2} {top} L{x + width / 2} {top - 12} L{x + width + 2} {top} Z" '
                     f'fill="#7a4e3a"/>')
        for wx in range(x + 5, x + width - 8, 12):
            parts.append(f'    <rect x="{wx}" y="{top + 8}" width="7" height="9" fill="#fdf3c4"/>')
    return "\n".join(parts)


def street_front():
    return "\n".join([
        '    <rect y="84" width="200" height="12" fill="#b7b2a8"/>',
        '    <rect y="84" width="200" height="2" fill="#8f8a80"/>',
        '    <ellipse cx="30" cy="82" rx="30" ry="10" fill="#4f8a45"/>',
        '    <ellipse cx="70" cy="84" rx="22" ry="8" fill="#5e9c52"/>',
        '    <rect x="128" y="40" width="4" height="46" fill="#3b3f45"/>',
        '    <rect x="122" y="36" width="16" height="6" rx="2" fill="#3b3f45"/>',
        '    <circle cx="130" cy="44" r="3" fill="#f6e27a"/>',
        '    <ellipse cx="180" cy="84" rx="20" ry="8" fill="#4f8a45"/>',
    ])


def street_window():
    # The glass is clear: the street scrolls behind it.
    return "\n".join([
        '    <path fill-rule="evenodd" fill="#f2f4f6" '
        'd="M0 0 H180 V104 H0 Z M10 10 V94 H170 V10 Z"/>',
        '    <rect x="10" y="10" width="160" height="84" fill="none" stroke="#c9d3da" stroke-width="2"/>',
        '    <rect x="87" y="10" width="6" height="84" fill="#f2f4f6"/>',
        '    <rect x="0" y="104" width="180" height="8" fill="#b89c74"/>',
    ])


def door(opened):
    # opened: 0 shut to 1 wide open; each panel slides over the wall beside it.
    shift = round(30 * opened)
    parts = [
        '    <rect x="0" y="28" width="120" height="12" fill="#9aa6b0"/>',
        '    <rect x="0" y="0" width="120" height="6" fill="#5b6770"/>',
    ]
    for x in (30 - shift, 60 + shift):
        parts.append(f'    <rect x="{x}" y="6" width="30" height="26" fill="#bfe3f5" opacity="0.75" '
                     f'stroke="#5b6770" stroke-width="2"/>')
        parts.append(f'    <rect x="{x + 12}" y="16" width="6" height="3" rx="1" fill="#5b6770"/>')
    parts.append('    <circle cx="60" cy="3" r="2" fill="#7be08a"/>' if opened > 0 else
                 '    <circle cx="60" cy="3" r="2" fill="#e05a4f"/>')
    return "\n".join(parts)


def fern(lean):
    # lean: how far the frond tips lean right (negative: left).
    parts = ['    <path d="M14 46 L34 46 L31 64 L17 64 Z" fill="#c76b3c"/>',
             '    <rect x="12" y="44" width="24" height="5" rx="2" fill="#a65a32"/>']
    for base, tip_x, tip_y in ((24, 4, 6), (24, 14, 0), (24, 24, 2), (24, 34, 0), (24, 44, 6), (24, 24, 14)):
        parts.append(f'    <path d="M{base} 46 Q{(base + tip_x + lean) / 2} {tip_y + 12} {tip_x + lean} {tip_y + 4}" '
                     f'stroke="#3f7f3a" stroke-width="5" fill="none" stroke-linecap="round"/>')
    return "\n".join(parts)


def quadruped(width, height, fur, dark, legs, tail, ears, head_r, whiskers=False, tail_up=0):
    # A small animal facing right with its feet on the bottom edge.
    body_y = height - 12
    parts = []
    if tail:
        parts.append(f'    <path d="M{width * 0.25} {body_y} Q{width * 0.05} {body_y - 4 - tail_up} '
                     f'{width * 0.02} {body_y - 12 - tail_up}" stroke="{fur}" stroke-width="{tail}" fill="none" '
                     f'stroke-linecap="round"/>')
    for x, step in zip((0.3, 0.38, 0.62, 0.7), legs):
        parts.append(f'    <rect x="{width * x + step:.1f}" y="{height - 8}" width="{max(2, width // 12)}" height="8" '
                     f'rx="1" fill="{dark}"/>')
    parts.append(f'    <ellipse cx="{width * 0.5}" cy="{body_y}" rx="{width * 0.28}" ry="{height * 0.22}" fill="{fur}"/>')
    hx, hy = width * 0.8, body_y - height * 0.22
    if ears:
        parts.append(f'    <path d="M{hx - head_r} {hy - head_r * 0.4} L{hx - head_r * 0.6} {hy - head_r * 1.5} '
                     f'L{hx - head_r * 0.1} {hy - head_r * 0.8} Z" fill="{fur}"/>')
        parts.append(f'    <path d="M{hx + head_r * 0.1} {hy - head_r * 0.8} L{hx + head_r * 0.6} {hy - head_r * 1.5} '
                     f'L{hx + head_r} {hy - head_r * 0.4} Z" fill="{fur}"/>')
    parts.append(f'    <circle cx="{hx}" cy="{hy}" r="{head_r}" fill="{fur}"/>')
    parts.append(f'    <circle cx="{hx + head_r * 0.4}" cy="{hy - head_r * 0.2}" r="{max(1.0, head_r * 0.18):.1f}" '
                 f'fill="#1d1f22"/>')
    parts.append(f'    <circle cx="{hx + head_r}" cy="{hy + head_r * 0.2}" r="{max(0.8, head_r * 0.14):.1f}" '
                 f'fill="#e58a9a"/>')
    if whiskers:
        parts.append(f'    <path d="M{hx + head_r * 0.7} {hy + head_r * 0.3} l{head_r} -2 M{hx + head_r * 0.7} '
                     f'{hy + head_r * 0.4} l{head_r} 2" stroke="{dark}" stroke-width="0.8"/>')
    return "\n".join(parts)


def cat(legs=(0, 0, 0, 0), tail_up=0):
    return quadruped(56, 40, "#e39a4a", "#8a5424", legs, 5, True, 9, whiskers=True, tail_up=tail_up)


def mouse(legs=(0, 0, 0, 0), tail_up=0):
    return quadruped(28, 16, "#9ea3a8", "#5f6368", legs, 1.5, True, 4, whiskers=True, tail_up=tail_up)


def duckling(step=0, bob=0):
    # A round yellow duckling facing right, its feet stepping in turn.
    return "\n".join([
        f'    <path d="M{9 + step} 24 l-3 4 h7 Z" fill="#e07a1f"/>',
        f'    <path d="M{16 - step} 24 l-3 4 h7 Z" fill="#e07a1f"/>',
        f'    <ellipse cx="12" cy="{18 + bob}" rx="10" ry="7" fill="#f6d23a"/>',
        f'    <path d="M3 {15 + bob} l-3 -3 l5 1 Z" fill="#f6d23a"/>',
        f'    <circle cx="19" cy="{9 + bob}" r="6" fill="#f6d23a"/>',
        f'    <circle cx="21" cy="{8 + bob}" r="1.2" fill="#1d1f22"/>',
        f'    <path d="M24 {9 + bob} l4 1 l-4 2 Z" fill="#e07a1f"/>',
        f'    <path d="M8 {16 + bob} q4 4 8 0" stroke="#d9b52e" stroke-width="1.5" fill="none"/>',
    ])


def focus_spot():
    # Dark everywhere but a soft round window; the border rows stay dark, so
    # the frame's stretched edges darken the rest of the screen evenly.
    defs = ('  <defs>\n    <radialGradient id="hole" cx="0.5" cy="0.5" r="0.5">\n'
            '      <stop offset="0.6" stop-color="#0b1320" stop-opacity="0"/>\n'
            '      <stop offset="1" stop-color="#0b1320" stop-opacity="0.7"/>\n'
            '    </radialGradient>\n  </defs>\n')
    frame = ('    <path fill-rule="evenodd" fill="#0b1320" fill-opacity="0.7" '
             'd="M0 0 H64 V64 H0 Z M8 8 V56 H56 V8 Z"/>\n'
             '    <rect x="8" y="8" width="48" height="48" fill="url(#hole)"/>')
    return defs, frame


STEPS = [(2, -2, 2, -2), (0, 0, 0, 0), (-2, 2, -2, 2), (0, 0, 0, 0)]
SWAY = [fern(4), fern(0), fern(-4), fern(0)]
DOOR = [door(0), door(0.35), door(0.7), door(1)]
DRAWINGS = {
    "street_sky": (200, 96, "The street's sky, opaque, repeating side by side.", [street_sky()]),
    "street_houses": (200, 96, "A row of houses across the street, clear above them.", [street_houses()]),
    "street_front": (200, 96, "The near pavement with a hedge and a lamp post, clear above them.", [street_front()]),
    "street_window": (180, 112, "The wide window on the street, clear where the glass is.", [street_window()]),
    "door_open": (120, 40, "The sliding glass door opening: shut, a third, two thirds, open.", DOOR),
    "door_close": (120, 40, "The sliding glass door closing: open, two thirds, a third, shut.", DOOR[::-1]),
    "fern": (48, 64, "A potted fern.", [fern(0)]),
    "fern_sway": (48, 64, "The fern's fronds swaying right, back, left and back.", SWAY),
    "cat_idle": (56, 40, "A ginger cat standing, its tail swaying.", [cat(), cat(tail_up=4)]),
    "cat_walk": (56, 40, "The cat walking right.", [cat(step) for step in STEPS]),
    "mouse_idle": (28, 16, "A grey mouse standing, its tail twitching.", [mouse(), mouse(tail_up=2)]),
    "mouse_walk": (28, 16, "The mouse scurrying right.", [mouse(tuple(s / 2 for s in step)) for step in STEPS]),
    "duckling_idle": (28, 28, "A duckling standing, bobbing.", [duckling(), duckling(bob=1)]),
    "duckling_walk": (28, 28, "The duckling waddling right.",
                      [duckling(2, 0), duckling(0, 1), duckling(-2, 0), duckling(0, 1)]),
}


def main():
    write_all(OUT, {name: frames_svg(*drawing) for name, drawing in DRAWINGS.items()})
    defs, frame = focus_spot()
    write(OUT, "focus_spot",
          frames_svg(64, 64, "The spotlight's frame: dark, with a soft round window in the middle.", [frame], defs))


if __name__ == "__main__":
    main()
