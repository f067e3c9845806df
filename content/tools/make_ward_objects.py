#!/usr/bin/env python3
"""Draws the ward's working objects and what stands on the desk, as SVG.

Writes content/art/ward/: the water dispenser (56 x 120), the water cooler
that the upgrade shop sells in its place (the same size) and the pill
cabinet (96 x 128) that stand against the wall, each in two frames: ready
(frame 0) and being refilled (frame 1, the same drawing under a dark veil),
and each broken down ("<name>_break", one frame), the desk lamp (40 x 56),
the papers (52 x 22) and the telephone (44 x 26) that stand on the desk,
and "item_count", the counter shown over an object with stock: a strip of
one frame per stock value, 0 to MAX_STOCK, each a dark badge with as many
lit pips as the value. Run it again after a change here and commit what it
made.
"""

import os

from svgkit import svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "ward")

MAX_STOCK = 5
BADGE_W, BADGE_H = 64, 20


def ready_and_refilling(width, height, comment, body):
    # Frame 1 repeats frame 0 under a dark veil cut to the drawing's own
    # shape: the station is being refilled. The station glows while the
    # pointer rests on it, drawn over itself once more, brighter: a pale
    # veil would glow as white as the paper, and one over the empty box
    # around the drawing would leave a white box where the station stood.
    shape = f'  <defs>\n  <clipPath id="station_shape">\n{body}\n  </clipPath>\n  </defs>\n'
    veiled = (f'  <g transform="translate({width} 0)">\n{body}\n'
              f'  <rect width="{width}" height="{height}" fill="#3c4650" opacity="0.5" '
              f'clip-path="url(#station_shape)"/>\n  </g>')
    return svg(width, height, comment + " Frame 1: being refilled.", shape + body + "\n" + veiled, frames=2)


WATER_DISPENSER = ('  <rect x="14" y="0" width="28" height="6" rx="2" fill="#3d7fb8"/>\n'
    '  <path d="M8 14 Q8 6 16 6 L40 6 Q48 6 48 14 L48 40 L8 40 Z" fill="#7cc4ee"/>\n'
    '  <rect x="12" y="14" width="8" height="20" rx="3" fill="#b8e2f8"/>\n'
    '  <rect x="4" y="40" width="48" height="78" rx="4" fill="#f2f4f6"/>\n'
    '  <rect x="4" y="40" width="48" height="78" rx="4" fill="none" stroke="#9aa6b0" stroke-width="2"/>\n'
    '  <rect x="12" y="54" width="32" height="20" rx="3" fill="#c9d3da"/>\n'
    '  <rect x="16" y="60" width="6" height="10" fill="#3d7fb8"/>\n'
    '  <rect x="34" y="60" width="6" height="10" fill="#d7263d"/>\n'
    '  <rect x="10" y="84" width="36" height="4" fill="#9aa6b0"/>')


# The water cooler of the upgrade shop, in the dispenser's place and box: a
# tall clear bottle of pale water upside down on a white cooler, its two
# taps over a drip tray, and a tube of paper cups down its side.
WATER_COOLER = ('  <rect x="20" y="0" width="16" height="6" rx="2" fill="#2f7fb5"/>\n'
    '  <path d="M10 16 Q10 6 20 6 L36 6 Q46 6 46 16 L46 46 L10 46 Z" fill="#a6e3e9" stroke="#2f7fb5" '
    'stroke-width="2"/>\n'
    '  <rect x="10" y="24" width="36" height="3" fill="#2f7fb5" opacity="0.6"/>\n'
    '  <rect x="14" y="30" width="6" height="13" rx="3" fill="#ffffff" opacity="0.8"/>\n'
    '  <rect x="2" y="46" width="52" height="72" rx="5" fill="#fbfcfd" stroke="#8a97a2" stroke-width="2"/>\n'
    '  <rect x="14" y="56" width="30" height="18" rx="3" fill="#c9d3da"/>\n'
    '  <rect x="18" y="62" width="6" height="10" fill="#2f7fb5"/>\n'
    '  <rect x="34" y="62" width="6" height="10" fill="#d7263d"/>\n'
    '  <rect x="14" y="78" width="30" height="4" rx="2" fill="#8a97a2"/>\n'
    '  <rect x="4" y="52" width="7" height="40" rx="2" fill="#dfe6ea" stroke="#8a97a2" stroke-width="1"/>\n'
    '  <path d="M4 92 L11 92 L10 100 L5 100 Z" fill="#ffffff" stroke="#8a97a2" stroke-width="1"/>')


def water_cooler():
    return ready_and_refilling(56, 120, "The water cooler: a tall clear bottle upside down on a white cooler with two "
                               "taps and a tube of paper cups.", WATER_COOLER)


def water_dispenser():
    return ready_and_refilling(56, 120, "The water dispenser: a blue jug upside down on a white cooler with two taps.",
                               WATER_DISPENSER)


def pill_cabinet_drawing():
    shelves = "".join(
        f'  <rect x="{x}" y="{y}" width="10" height="16" rx="2" fill="{colour}"/>\n'
        for y in (22, 56)
        for x, colour in ((14, "#e07a1f"), (28, "#f3b61f"), (58, "#e07a1f"), (72, "#6aa84f")))
    return ('  <rect x="0" y="0" width="96" height="128" rx="4" fill="#5b7a99"/>\n'
            '  <rect x="8" y="8" width="38" height="72" fill="#d9ecf5"/>\n'
            '  <rect x="50" y="8" width="38" height="72" fill="#d9ecf5"/>\n'
            '  <rect x="8" y="38" width="80" height="4" fill="#5b7a99"/>\n'
            + shelves +
            '  <rect x="8" y="88" width="80" height="32" rx="2" fill="#4a6580"/>\n'
            '  <rect x="38" y="100" width="20" height="6" rx="3" fill="#c9d3da"/>')


def pill_cabinet():
    return ready_and_refilling(96, 128, "The pill cabinet: glass doors over two shelves of bottles and a drawer below.",
                               pill_cabinet_drawing())


def broken(width, height, comment, body):
    # The station faded, a crack across it and a warning sign over it: the
    # open day's breakdown, shown until Velmira mends it.
    crack = (f'  <path d="M{width * 0.2:.0f} {height * 0.15:.0f} L{width * 0.5:.0f} {height * 0.4:.0f} '
             f'L{width * 0.35:.0f} {height * 0.55:.0f} L{width * 0.75:.0f} {height * 0.85:.0f}" fill="none" '
             f'stroke="#d1495b" stroke-width="4" stroke-linejoin="round"/>')
    cx, top = width / 2, height * 0.05
    sign = (f'  <path d="M{cx:.0f} {top:.0f} L{cx + 16:.0f} {top + 28:.0f} L{cx - 16:.0f} {top + 28:.0f} Z" '
            f'fill="#f6c945" stroke="#24313a" stroke-width="2" stroke-linejoin="round"/>\n'
            f'  <rect x="{cx - 2:.0f}" y="{top + 9:.0f}" width="4" height="10" fill="#24313a"/>\n'
            f'  <rect x="{cx - 2:.0f}" y="{top + 21:.0f}" width="4" height="4" fill="#24313a"/>')
    return svg(width, height, comment, f'  <g opacity="0.55">\n{body}\n  </g>\n{crack}\n{sign}')


def water_dispenser_break():
    return broken(56, 120, "The water dispenser broken down: faded, cracked, a warning sign over it.",
                  WATER_DISPENSER)


def water_cooler_break():
    return broken(56, 120, "The water cooler broken down: faded, cracked, a warning sign over it.", WATER_COOLER)


def pill_cabinet_break():
    return broken(96, 128, "The pill cabinet broken down: faded, cracked, a warning sign over it.",
                  pill_cabinet_drawing())


def desk_lamp():
    return svg(40, 56, "The desk lamp: a yellow shade on a grey arm.",
               '  <path d="M6 22 L16 2 L34 2 L38 22 Z" fill="#f3c623"/>\n'
               '  <rect x="18" y="22" width="5" height="28" fill="#6b7680"/>\n'
               '  <rect x="8" y="48" width="26" height="8" rx="3" fill="#4f5962"/>')


def desk_papers():
    return svg(52, 22, "Papers on the desk: two sheets and a pen.",
               '  <rect x="2" y="6" width="36" height="14" fill="#f7f7f2" transform="rotate(-4 20 13)"/>\n'
               '  <rect x="12" y="2" width="36" height="16" fill="#ffffff" stroke="#c8c8c0"/>\n'
               '  <rect x="16" y="7" width="26" height="2" fill="#9aa6b0"/>\n'
               '  <rect x="16" y="12" width="20" height="2" fill="#9aa6b0"/>\n'
               '  <rect x="40" y="16" width="12" height="3" rx="1" fill="#2f63d0"/>')


def desk_phone():
    return svg(44, 26, "The desk telephone: a dark body with its handset on top.",
               '  <rect x="4" y="10" width="36" height="16" rx="4" fill="#33393f"/>\n'
               '  <rect x="0" y="2" width="44" height="9" rx="4" fill="#1f2428"/>\n'
               '  <rect x="14" y="14" width="16" height="8" rx="2" fill="#c9d3da"/>')


def item_count():
    frames = []
    step = BADGE_W // (MAX_STOCK + 1)
    for value in range(MAX_STOCK + 1):
        pips = "".join(
            f'    <circle cx="{step * (i + 1)}" cy="{BADGE_H // 2}" r="4" '
            f'fill="{"#7be08a" if i < value else "#55606a"}"/>\n'
            for i in range(MAX_STOCK))
        frames.append(f'  <g transform="translate({value * BADGE_W} 0)">\n'
                      f'    <rect width="{BADGE_W}" height="{BADGE_H}" rx="{BADGE_H // 2}" fill="#263238"/>\n'
                      f'{pips}  </g>')
    return svg(BADGE_W, BADGE_H,
               f"The stock counter: frame n of {MAX_STOCK + 1} lights n pips, {BADGE_W} x {BADGE_H} each.",
               "\n".join(frames), frames=MAX_STOCK + 1)


def main():
    write_all(OUT, {
        "water_dispenser": water_dispenser,
        "water_cooler": water_cooler,
        "pill_cabinet": pill_cabinet,
        "water_dispenser_break": water_dispenser_break,
        "water_cooler_break": water_cooler_break,
        "pill_cabinet_break": pill_cabinet_break,
        "desk_lamp": desk_lamp,
        "desk_papers": desk_papers,
        "desk_phone": desk_phone,
        "item_count": item_count,
    })


if __name__ == "__main__":
    main()
