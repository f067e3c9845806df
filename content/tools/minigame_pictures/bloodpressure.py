"""The blood pressure game's pictures: the arm with its cuff (four frames,
flat to full), the pump's bulb, the gauge's dial with its scale 1 to 9, the
needle, the gauge's lamp (off, on, letting go), the keypad of two rows of
five keys (1 to 9 and 0), the clipboard behind it, and the tutorial page.

The needle turns clockwise from straight down (pi, the rest) to 9 radians;
the dial's number k stands at 180 + 33 k degrees, where the table's
readings are. The 9 (477 degrees) stays below 8.5 radians (487 degrees),
where the cuff lets go: a squeeze that crosses that mark may stop just past
it, and every number must still be passed as the needle sinks."""

import math
import os

import svgkit

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art")
FONT = 'font-family="DejaVu Sans" font-weight="bold" text-anchor="middle"'


def cuff():
    frames = []
    for i in range(4):
        swell = 10 * i
        frames.append(
            '    <path d="M20 150 Q250 100 480 130 L480 250 Q250 230 20 270 Z" fill="#f2c4a0" stroke="#c08a64" '
            'stroke-width="6"/>\n'
            f'    <rect x="150" y="{120 - swell}" width="190" height="{160 + 2 * swell}" rx="{24 + swell}" '
            'fill="#3f6fb5" stroke="#1f3f75" stroke-width="6"/>\n'
            f'    <path d="M245 {280 + swell} Q250 340 300 390" fill="none" stroke="#37474f" stroke-width="12"/>\n')
    return svgkit.frames_svg(500, 400, "The arm and its cuff: flat (0) to full (3).", frames)


def pump():
    return svgkit.svg(200, 240, "The pump's rubber bulb with its valve.", (
        '  <rect x="84" y="6" width="32" height="60" rx="8" fill="#90a4ae" stroke="#455a64" stroke-width="5"/>\n'
        '  <ellipse cx="100" cy="150" rx="80" ry="84" fill="#2f3b45" stroke="#12181d" stroke-width="6"/>\n'
        '  <ellipse cx="76" cy="124" rx="22" ry="30" fill="#55636e"/>\n'))


def dial_position(degrees, radius, cx=220, cy=220):
    # The needle's angle is clockwise from straight up.
    angle = math.radians(degrees)
    return cx + radius * math.sin(angle), cy - radius * math.cos(angle)


def gauge():
    body = ('  <circle cx="220" cy="220" r="212" fill="#eceff1" stroke="#37474f" stroke-width="14"/>\n'
            '  <circle cx="220" cy="220" r="186" fill="#ffffff"/>\n')
    for k in range(0, 10):
        degrees = 180 + 33 * k
        x1, y1 = dial_position(degrees, 182)
        x2, y2 = dial_position(degrees, 156)
        body += (f'  <line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="#37474f" '
                 'stroke-width="6"/>\n')
        if k:
            tx, ty = dial_position(degrees, 128)
            body += f'  <text x="{tx:.1f}" y="{ty + 14:.1f}" {FONT} font-size="40" fill="#263238">{k}</text>\n'
    body += '  <circle cx="220" cy="220" r="18" fill="#37474f"/>\n'
    return svgkit.svg(440, 440, "The gauge's dial: numbers 1 to 9 at 180 + 33 k degrees.", body)


def needle():
    return svgkit.svg(24, 200, "The needle, its base at (12, 188).", (
        '  <path d="M12 4 L20 188 L4 188 Z" fill="#c62828"/>\n  <circle cx="12" cy="188" r="10" fill="#c62828"/>\n'))


def lamp():
    colours = ["#607d8b", "#43a047", "#ffb300"]
    return svgkit.frames_svg(60, 60, "The gauge's lamp: off (0), pumping (1), letting go (2).", [
        f'    <circle cx="30" cy="30" r="24" fill="{c}" stroke="#263238" stroke-width="5"/>\n' for c in colours])


def keypad():
    body = '  <rect width="580" height="220" rx="16" fill="#cfd8dc"/>\n'
    for i in range(10):
        x, y = 120 * (i % 5), 120 * (i // 5)
        body += (f'  <rect x="{x + 4}" y="{y + 4}" width="92" height="92" rx="14" fill="#ffffff" stroke="#546e7a" '
                 'stroke-width="5"/>\n'
                 f'  <text x="{x + 50}" y="{y + 66}" {FONT} font-size="52" fill="#263238">{(i + 1) % 10}</text>\n')
    return svgkit.svg(580, 220, "The keypad: keys 100 wide, 20 apart; 1 to 5 above, 6 to 9 and 0 below.", body)


def clipboard():
    return svgkit.svg(700, 560, "The clipboard behind the keypad.", (
        '  <rect x="6" y="26" width="688" height="528" rx="24" fill="#a1887f" stroke="#5d4037" stroke-width="8"/>\n'
        '  <rect x="40" y="60" width="620" height="460" fill="#fffdf5"/>\n'
        '  <rect x="270" y="4" width="160" height="56" rx="12" fill="#90a4ae" stroke="#455a64" stroke-width="6"/>\n'))


def tutorial():
    inner = [
        '    <ellipse cx="250" cy="230" rx="80" ry="90" fill="#2f3b45"/>\n'
        '    <path d="M250 60 V120 M220 90 L250 120 L280 90" stroke="#2f5d8a" stroke-width="12" fill="none"/>\n',
        '    <circle cx="250" cy="200" r="140" fill="#ffffff" stroke="#37474f" stroke-width="10"/>\n'
        '    <path d="M250 200 L340 120" stroke="#c62828" stroke-width="12"/>\n',
        '    <rect x="120" y="140" width="110" height="110" rx="16" fill="#ffffff" stroke="#546e7a" '
        'stroke-width="6"/>\n    <path d="M140 200 L170 230 L215 160" fill="none" stroke="#2e7d32" '
        'stroke-width="14"/>\n',
    ]
    return svgkit.tutorial_page("The blood pressure tutorial page: pump, watch, enter.", inner)


def draw():
    svgkit.write_all(os.path.join(ART, "bloodpressure"), {
        "cuff": cuff, "pump": pump, "gauge": gauge, "needle": needle, "lamp": lamp, "keypad": keypad,
        "clipboard": clipboard,
    })
    svgkit.write(os.path.join(ART, "minigames"), "bloodpressure_tutorial", tutorial())
