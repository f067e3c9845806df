"""The germ hunting game's pictures, as SVG: five kinds of germ, the dish
they crawl on, the counter plate that shows a kind beside its count, and
the tutorial page.

Writes content/art/germmatch/*.svg and content/art/minigames/germmatch_tutorial.svg
(the frame looks for every tutorial page in the minigames' sheet).
"""

import math
import os

import svgkit
from svgkit import svg, write

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art")

# Each kind: body colour, outline colour and what grows on it.
KINDS = [
    ("#7cc242", "#3d7a1c", "spikes"),
    ("#a66bd3", "#5e2d85", "cilia"),
    ("#f2994a", "#a3541a", "rod"),
    ("#4aa3df", "#1f5f8b", "star"),
    ("#f2d04a", "#9c7f12", "dots"),
]


def germ_body(kind, size):
    """The germ of a kind centred in a size x size square."""
    fill, line, look = KINDS[kind]
    c = size / 2
    r = size * 0.3
    parts = []
    if look == "spikes":
        for i in range(10):
            a = 2 * math.pi * i / 10
            parts.append(f'<line x1="{c + r * math.cos(a):.1f}" y1="{c + r * math.sin(a):.1f}" '
                         f'x2="{c + r * 1.5 * math.cos(a):.1f}" y2="{c + r * 1.5 * math.sin(a):.1f}" '
                         f'stroke="{line}" stroke-width="6" stroke-linecap="round"/>')
        parts.append(f'<circle cx="{c}" cy="{c}" r="{r}" fill="{fill}" stroke="{line}" stroke-width="5"/>')
    elif look == "cilia":
        for i in range(16):
            a = 2 * math.pi * i / 16
            parts.append(f'<path d="M{c + r * math.cos(a):.1f} {c + r * math.sin(a):.1f} '
                         f'Q{c + r * 1.4 * math.cos(a + 0.2):.1f} {c + r * 1.4 * math.sin(a + 0.2):.1f} '
                         f'{c + r * 1.55 * math.cos(a - 0.1):.1f} {c + r * 1.55 * math.sin(a - 0.1):.1f}" '
                         f'fill="none" stroke="{line}" stroke-width="3"/>')
        parts.append(f'<ellipse cx="{c}" cy="{c}" rx="{r * 1.1:.1f}" ry="{r:.1f}" fill="{fill}" '
                     f'stroke="{line}" stroke-width="5"/>')
    elif look == "rod":
        parts.append(f'<rect x="{c - r * 1.5:.1f}" y="{c - r * 0.6:.1f}" width="{r * 3:.1f}" height="{r * 1.2:.1f}" '
                     f'rx="{r * 0.6:.1f}" fill="{fill}" stroke="{line}" stroke-width="5" '
                     f'transform="rotate(-30 {c} {c})"/>')
    elif look == "star":
        points = []
        for i in range(12):
            a = math.pi * i / 6 - math.pi / 2
            rr = r * (1.45 if i % 2 == 0 else 0.8)
            points.append(f"{c + rr * math.cos(a):.1f},{c + rr * math.sin(a):.1f}")
        parts.append(f'<polygon points="{" ".join(points)}" fill="{fill}" stroke="{line}" stroke-width="5" '
                     'stroke-linejoin="round"/>')
    else:
        parts.append(f'<circle cx="{c}" cy="{c}" r="{r * 1.2:.1f}" fill="{fill}" stroke="{line}" stroke-width="5"/>')
        for dx, dy in ((-0.6, 0.2), (0.6, 0.2), (0.0, 0.55), (-0.35, 0.6), (0.35, 0.6)):
            parts.append(f'<circle cx="{c + dx * r:.1f}" cy="{c + dy * r:.1f}" r="{r * 0.16:.1f}" fill="{line}"/>')
    # Eyes, so the crowd looks alive.
    for dx in (-0.3, 0.3):
        parts.append(f'<circle cx="{c + dx * r:.1f}" cy="{c - 0.1 * r:.1f}" r="{r * 0.2:.1f}" fill="#ffffff"/>')
        parts.append(f'<circle cx="{c + dx * r:.1f}" cy="{c - 0.05 * r:.1f}" r="{r * 0.1:.1f}" fill="#222222"/>')
    return "\n".join("  " + p for p in parts)


def dish():
    body = ('  <ellipse cx="650" cy="440" rx="640" ry="430" fill="#eef7f1" stroke="#8fb3a0" stroke-width="14"/>\n'
            '  <ellipse cx="650" cy="440" rx="600" ry="392" fill="#f9fdf6" stroke="#c9dfd0" stroke-width="6"/>\n'
            '  <path d="M200 230 Q340 180 430 260 M880 680 Q1000 630 1080 700 M800 150 Q880 120 940 170" '
            'fill="none" stroke="#dbeadf" stroke-width="10" stroke-linecap="round"/>')
    return svg(1300, 880, "The dish the germs crawl on.", body)


def counter_plate():
    body = ('  <rect x="4" y="4" width="252" height="112" rx="30" fill="#ffffff" stroke="#2f5d8a" '
            'stroke-width="6"/>\n  <line x1="124" y1="20" x2="124" y2="100" stroke="#c5d5e4" stroke-width="4"/>')
    return svg(260, 120, "The plate behind a hunted kind and its count.", body)


def tutorial():
    inner = [
        # Which kinds to hunt: a plate with a germ and a count.
        f'    <g transform="translate(120 140)">\n{germ_body(0, 120)}\n    </g>\n'
        '    <text x="320" y="240" font-family="DejaVu Sans" font-size="110" font-weight="bold" '
        'fill="#2f5d8a">3</text>',
        # Click it: it goes with a tick.
        f'    <g transform="translate(100 120)">\n{germ_body(1, 160)}\n    </g>\n'
        '    <path d="M300 220 L350 280 L440 150" fill="none" stroke="#2e7d32" stroke-width="22" '
        'stroke-linecap="round"/>',
        # Any other kind turns red.
        '    <g transform="translate(170 120)">\n'
        f'{germ_body(3, 160)}\n    </g>\n'
        '    <rect x="150" y="100" width="200" height="200" rx="40" fill="#e53935" opacity="0.35"/>',
    ]
    return svgkit.tutorial_page("The germ game's tutorial page: find the kind, click it, leave the others.", inner)


def draw():
    folder = os.path.join(ART, "germmatch")
    for kind in range(len(KINDS)):
        write(folder, f"germ{kind}", svg(140, 140, f"A germ of kind {kind}.", germ_body(kind, 140)))
    write(folder, "germ_dish", dish())
    write(folder, "germ_plate", counter_plate())
    write(os.path.join(ART, "minigames"), "germmatch_tutorial", tutorial())
