"""Draws the serum game, as SVG: the six vials (each colour with a symbol of
its own on its label, so the colours need not be told apart by hue alone),
their shadow, the recipe's signs with the same symbols, the syringe (behind
and in front of the serum), the serum, the green mark, the lab's wall and
table, the order balloon's icon, and the game's tutorial page.

Writes content/art/serummatch/*.svg and content/art/minigames/serummatch_tutorial.svg,
drawn at the game's own units (2048 wide).
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import svgkit  # noqa: E402

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art")
FOLDER = os.path.join(ART, "serummatch")

COLOURS = {
    "blue": "#1e88e5",
    "yellow": "#fdd835",
    "purple": "#8e24aa",
    "orange": "#fb8c00",
    "red": "#e53935",
    "green": "#43a047",
}


def symbol(colour, cx, cy, r, fill):
    """The colour's own symbol, centred at (cx, cy) within radius r."""
    if colour == "blue":
        return f'<circle cx="{cx}" cy="{cy}" r="{r * 0.8:.1f}" fill="{fill}"/>'
    if colour == "yellow":
        return (f'<path d="M{cx} {cy - r} L{cx + r * 0.95:.1f} {cy + r * 0.75:.1f} '
                f'L{cx - r * 0.95:.1f} {cy + r * 0.75:.1f} Z" fill="{fill}"/>')
    if colour == "purple":
        points = []
        for i in range(10):
            a = math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.45
            points.append(f"{cx + rr * math.cos(a):.1f} {cy - rr * math.sin(a):.1f}")
        return f'<path d="M{" L".join(points)} Z" fill="{fill}"/>'
    if colour == "orange":
        s = r * 0.75
        return f'<rect x="{cx - s:.1f}" y="{cy - s:.1f}" width="{2 * s:.1f}" height="{2 * s:.1f}" fill="{fill}"/>'
    if colour == "red":
        w = r * 0.35
        return (f'<path d="M{cx - w:.1f} {cy - r} H{cx + w:.1f} V{cy - w:.1f} H{cx + r} V{cy + w:.1f} '
                f'H{cx + w:.1f} V{cy + r} H{cx - w:.1f} V{cy + w:.1f} H{cx - r} V{cy - w:.1f} H{cx - w:.1f} Z" '
                f'fill="{fill}"/>')
    return (f'<path d="M{cx} {cy - r} L{cx + r} {cy} L{cx} {cy + r} L{cx - r} {cy} Z" fill="{fill}"/>')


def vial(colour):
    hue = COLOURS[colour]
    body = (
        '  <rect x="40" y="6" width="40" height="26" rx="6" fill="#90a4ae" stroke="#546e7a" stroke-width="3"/>\n'
        '  <rect x="46" y="30" width="28" height="34" fill="#e3f2fd" stroke="#90a4ae" stroke-width="3"/>\n'
        '  <path d="M46 62 Q14 78 14 112 V214 Q14 234 34 234 H86 Q106 234 106 214 V112 Q106 78 74 62 Z" '
        'fill="#e3f2fd" stroke="#90a4ae" stroke-width="4"/>\n'
        f'  <path d="M17 120 H103 V214 Q103 231 86 231 H34 Q17 231 17 214 Z" fill="{hue}" opacity="0.9"/>\n'
        '  <rect x="28" y="140" width="64" height="64" rx="10" fill="#ffffff" stroke="#546e7a" stroke-width="3"/>\n'
        f'  {symbol(colour, 60, 172, 22, hue)}\n'
        '  <path d="M26 96 Q24 150 28 200" stroke="#ffffff" stroke-width="6" fill="none" opacity="0.6" '
        'stroke-linecap="round"/>')
    return svgkit.svg(120, 240, f"A {colour} vial, its symbol on the label.", body)


def sign(colour):
    hue = COLOURS[colour]
    body = (
        '  <rect x="6" y="6" width="108" height="108" rx="18" fill="#ffffff" stroke="#37474f" stroke-width="5"/>\n'
        f'  <circle cx="60" cy="60" r="40" fill="{hue}"/>\n'
        f'  {symbol(colour, 60, 60, 22, "#ffffff")}')
    return svgkit.svg(120, 120, f"The recipe's sign of {colour}.", body)


# The syringe, needle up, laid out in its own picture 220 x 1020 (placed at
# x 540, y -480 of the frame): the needle, its hub, the barrel whose inside
# runs from y 150 to 810 between x 60 and 160, the finger grip and the rod.
def syringe_back():
    body = (
        '  <rect x="106" y="0" width="8" height="124" fill="#b0bec5" stroke="#78909c" stroke-width="2"/>\n'
        '  <rect x="80" y="118" width="60" height="34" rx="6" fill="#4fc3f7" stroke="#0277bd" stroke-width="3"/>\n'
        '  <rect x="50" y="148" width="120" height="666" rx="12" fill="#eceff1" stroke="#78909c" stroke-width="6"/>\n'
        '  <rect x="0" y="808" width="220" height="24" rx="8" fill="#cfd8dc" stroke="#78909c" stroke-width="4"/>\n'
        '  <rect x="96" y="830" width="28" height="160" fill="#cfd8dc" stroke="#78909c" stroke-width="4"/>\n'
        '  <rect x="40" y="986" width="140" height="28" rx="10" fill="#cfd8dc" stroke="#78909c" stroke-width="4"/>')
    return svgkit.svg(220, 1020, "The syringe behind the serum: needle, hub, barrel, grip and rod.", body)


def syringe_front():
    ticks = "".join(
        f'  <path d="M60 {150 + 40 * i} H{84 if i % 5 else 104}" stroke="#546e7a" stroke-width="3"/>\n'
        for i in range(1, 17))
    body = (ticks +
            '  <path d="M142 170 V790" stroke="#ffffff" stroke-width="10" opacity="0.55" stroke-linecap="round"/>\n'
            '  <rect x="50" y="148" width="120" height="666" rx="12" fill="none" stroke="#78909c" stroke-width="6"/>')
    return svgkit.svg(220, 1020, "The syringe's scale and gloss, over the serum.", body)


def serum():
    body = ('  <defs><linearGradient id="serum" x1="0" x2="1"><stop offset="0" stop-color="#7e57c2"/>'
            '<stop offset="0.5" stop-color="#9575cd"/><stop offset="1" stop-color="#5e35b1"/></linearGradient></defs>\n'
            '  <rect width="100" height="16" fill="url(#serum)"/>')
    return svgkit.svg(100, 16, "The serum: stretched down the barrel as it fills.", body)


def green_mark():
    body = ('  <rect x="0" y="2" width="160" height="12" rx="6" fill="#2e7d32"/>\n'
            '  <path d="M0 0 L14 8 L0 16 Z M160 0 L146 8 L160 16 Z" fill="#1b5e20"/>')
    return svgkit.svg(160, 16, "The green mark the serum must reach.", body)


def shadow():
    return svgkit.svg(140, 36, "A vial's shadow on the table.",
                      '  <ellipse cx="70" cy="18" rx="66" ry="16" fill="#000000" opacity="0.25"/>')


def backdrop():
    body = ('  <rect width="1820" height="1160" rx="36" fill="#e0f2f1"/>\n'
            '  <rect x="20" y="60" width="1300" height="160" rx="20" fill="#fffde7" stroke="#a1887f" stroke-width="6"/>\n'
            '  <rect x="1380" y="40" width="400" height="1080" rx="30" fill="#f1f8e9" stroke="#a5d6a7" '
            'stroke-width="6"/>')
    return svgkit.svg(1820, 1160, "The lab's wall: the recipe board and the syringe's niche.", body)


def lab_table():
    body = ('  <rect x="0" y="0" width="1300" height="40" rx="12" fill="#8d6e63"/>\n'
            '  <rect x="20" y="40" width="1260" height="140" fill="#a1887f"/>\n'
            '  <rect x="20" y="40" width="1260" height="14" fill="#6d4c41"/>')
    return svgkit.svg(1300, 180, "The table the vials stand on.", body)


def icon():
    body = ('  <circle cx="48" cy="48" r="44" fill="#ffffff" stroke="#1565c0" stroke-width="5"/>\n'
            '  <rect x="38" y="14" width="20" height="12" rx="3" fill="#90a4ae"/>\n'
            '  <path d="M40 26 H56 V36 Q74 44 74 60 V72 Q74 82 64 82 H32 Q22 82 22 72 V60 Q22 44 40 36 Z" '
            'fill="#e3f2fd" stroke="#546e7a" stroke-width="3"/>\n'
            '  <path d="M24 58 H72 V72 Q72 80 64 80 H32 Q24 80 24 72 Z" fill="#8e24aa"/>')
    return svgkit.svg(96, 96, "The order balloon's icon of the serum treatment.", body)


def tutorial():
    inner = [
        # Click the vials the signs show.
        '    <rect x="60" y="40" width="90" height="90" rx="14" fill="#ffffff" stroke="#37474f" stroke-width="4"/>\n'
        '    <circle cx="105" cy="85" r="30" fill="#e53935"/>\n'
        '    <rect x="170" y="40" width="90" height="90" rx="14" fill="#ffffff" stroke="#37474f" stroke-width="4"/>\n'
        '    <circle cx="215" cy="85" r="30" fill="#1e88e5"/>\n'
        '    <rect x="300" y="190" width="70" height="150" rx="18" fill="#e53935" stroke="#90a4ae" stroke-width="4"/>\n'
        '    <path d="M380 300 L360 250 L372 252 L364 226 L378 226 L384 252 L396 250 Z" fill="#263238"/>\n',
        # Hold to fill.
        '    <rect x="220" y="40" width="60" height="320" rx="10" fill="#eceff1" stroke="#78909c" stroke-width="6"/>\n'
        '    <rect x="226" y="46" width="48" height="200" fill="#7e57c2"/>\n'
        '    <path d="M340 120 V260 M320 240 L340 270 L360 240" stroke="#2f5d8a" stroke-width="12" fill="none"/>\n',
        # Let go on the mark.
        '    <rect x="220" y="40" width="60" height="320" rx="10" fill="#eceff1" stroke="#78909c" stroke-width="6"/>\n'
        '    <rect x="226" y="46" width="48" height="230" fill="#7e57c2"/>\n'
        '    <rect x="190" y="270" width="120" height="12" rx="6" fill="#2e7d32"/>\n'
        '    <path d="M360 200 L380 230 L420 160" stroke="#2e7d32" stroke-width="14" fill="none"/>\n',
    ]
    return svgkit.tutorial_page("The serum game's tutorial page: pick the vials, fill, stop on the mark.", inner)


def draw():
    pictures = {f"vial_{c}": (lambda c=c: vial(c)) for c in COLOURS}
    pictures.update({f"{c}_sign": (lambda c=c: sign(c)) for c in COLOURS})
    pictures.update({
        "vial_shadow": shadow, "syringe_back": syringe_back, "syringe_front": syringe_front, "serum": serum,
        "green_mark": green_mark, "serum_backdrop": backdrop, "lab_table": lab_table, "icon_serummatch": icon,
    })
    svgkit.write_all(FOLDER, pictures)
    svgkit.write(os.path.join(ART, "minigames"), "serummatch_tutorial", tutorial())
