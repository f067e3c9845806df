"""The Vitamin game's pictures, drawn at the game's own units (2048 wide).

Writes content/art/vitamin/: the table, the two order arrows (ascending:
bars growing to the right; descending: bars shrinking), the pill box of six
wells, a well with a vitamin in it (the filled slot), the checkmark a right
click puts into a well, and the numbered vitamins 1 to 12 (the buttons);
and the tutorial page content/art/minigames/vitamin_tutorial.svg.
"""

import os

import svgkit
from svgkit import svg, write

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art")
OUT = os.path.join(ART, "vitamin")
NUMBERS = range(1, 13)
# Two-tone capsules, cycling through the numbers.
COLOURS = (("#ef5350", "#ffcdd2"), ("#42a5f5", "#bbdefb"), ("#66bb6a", "#c8e6c9"), ("#ffa726", "#ffe0b2"),
           ("#ab47bc", "#e1bee7"), ("#26c6da", "#b2ebf2"))


def table():
    body = ('  <rect x="4" y="4" width="1692" height="892" rx="48" fill="#d7b98e" stroke="#8d6e4c" '
            'stroke-width="8"/>\n'
            '  <rect x="60" y="60" width="1580" height="780" rx="32" fill="#f4f1ea" stroke="#c9b79a" '
            'stroke-width="6"/>\n')
    return svg(1700, 900, "The table the vitamins lie on.", body)


def arrow(ascending):
    heights = (30, 50, 70, 90) if ascending else (90, 70, 50, 30)
    bars = "".join(f'  <rect x="{40 + 90 * i}" y="{110 - h}" width="60" height="{h}" rx="10" fill="#43a047"/>\n'
                   for i, h in enumerate(heights))
    body = (bars + '  <path d="M400 65 H520" stroke="#2f5d8a" stroke-width="16" stroke-linecap="round"/>\n'
            '  <path d="M490 35 L530 65 L490 95" fill="none" stroke="#2f5d8a" stroke-width="16" '
            'stroke-linecap="round" stroke-linejoin="round"/>\n')
    order = "smallest first" if ascending else "largest first"
    return svg(560, 130, f"The order arrow: {order}.", body)


def tray():
    wells = "".join(f'  <circle cx="{100 + 160 * i}" cy="85" r="64" fill="#e3f2fd" stroke="#5c7a99" '
                    'stroke-width="6"/>\n' for i in range(6))
    body = ('  <rect x="4" y="4" width="992" height="162" rx="40" fill="#90caf9" stroke="#2f5d8a" '
            'stroke-width="8"/>\n' + wells)
    return svg(1000, 170, "The pill box: six wells, 160 apart.", body)


def capsule(x, y, width, height, colours):
    left, right = colours
    r = height / 2
    return (f'  <clipPath id="c{x}{y}"><rect x="{x}" y="{y}" width="{width}" height="{height}" rx="{r}"/>'
            '</clipPath>\n'
            f'  <g clip-path="url(#c{x}{y})"><rect x="{x}" y="{y}" width="{width / 2}" height="{height}" '
            f'fill="{left}"/><rect x="{x + width / 2}" y="{y}" width="{width / 2}" height="{height}" '
            f'fill="{right}"/></g>\n'
            f'  <rect x="{x}" y="{y}" width="{width}" height="{height}" rx="{r}" fill="none" stroke="#37474f" '
            'stroke-width="5"/>\n')


def filled():
    return svg(140, 140, "A well that holds its vitamin already.",
               capsule(20, 45, 100, 50, ("#bdbdbd", "#eeeeee")))


def check():
    body = ('  <circle cx="70" cy="70" r="60" fill="#c8e6c9" stroke="#2e7d32" stroke-width="6"/>\n'
            '  <path d="M38 72 L60 96 L104 44" fill="none" stroke="#2e7d32" stroke-width="14" '
            'stroke-linecap="round" stroke-linejoin="round"/>\n')
    return svg(140, 140, "A well ticked by a right click.", body)


def vitamin(number):
    body = capsule(6, 6, 168, 98, COLOURS[(number - 1) % len(COLOURS)])
    body += (f'  <circle cx="90" cy="55" r="38" fill="#ffffff" stroke="#37474f" stroke-width="4"/>\n'
             f'  <text x="90" y="72" font-family="DejaVu Sans" font-size="46" font-weight="bold" '
             f'text-anchor="middle" fill="#263238">{number}</text>\n')
    return svg(180, 110, f"The vitamin numbered {number}.", body)


def tutorial():
    bars = "".join(f'    <rect x="{100 + 80 * i}" y="{240 - h}" width="50" height="{h}" rx="8" fill="#43a047"/>\n'
                   for i, h in enumerate((40, 80, 120, 160)))
    inner = [
        # The arrow tells the order.
        bars,
        # Click the numbers in that order.
        '    <rect x="70" y="150" width="160" height="90" rx="45" fill="#ef5350" stroke="#37474f" stroke-width="5"/>\n'
        '    <rect x="270" y="150" width="160" height="90" rx="45" fill="#42a5f5" stroke="#37474f" '
        'stroke-width="5"/>\n'
        '    <path d="M120 330 L160 250" stroke="#2f5d8a" stroke-width="14" stroke-linecap="round"/>\n',
        # Each right one ticks a well.
        '    <circle cx="250" cy="200" r="100" fill="#c8e6c9" stroke="#2e7d32" stroke-width="8"/>\n'
        '    <path d="M195 205 L235 245 L310 160" fill="none" stroke="#2e7d32" stroke-width="20" '
        'stroke-linecap="round"/>\n',
    ]
    return svgkit.tutorial_page("The Vitamin game's tutorial page: read the arrow, click in order, fill the box.", inner)


def draw():
    write(OUT, "vitamin_table", table())
    write(OUT, "cresc_arrow", arrow(True))
    write(OUT, "desc_arrow", arrow(False))
    write(OUT, "vitamin_tray", tray())
    write(OUT, "vitamin_slot_filled", filled())
    write(OUT, "vitamin_check", check())
    for number in NUMBERS:
        write(OUT, f"vitamin_{number}", vitamin(number))
    write(os.path.join(ART, "minigames"), "vitamin_tutorial", tutorial())
