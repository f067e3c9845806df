"""The Ultrasound game's pictures, drawn at the game's own units (2048 wide).

Writes content/art/ultrasound/: the scan's screen (the picture the baby
stays inside), the baby, its heart (three beats), the probe's viewport
(idle, then lit while the heartbeat is found), the radar display, the
heart line's beating trace (four frames) and its static (two frames), and
the handheld scanner beside the screen; and the tutorial page
content/art/minigames/ultrasound_tutorial.svg.
"""

import math
import os

import svgkit
from svgkit import frames_svg, svg, write

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art")
OUT = os.path.join(ART, "ultrasound")
SCREEN_GREY = "#1c2430"
ECHO = "#c9d6df"
TRACE = "#4cff8a"


def screen():
    # The scan's fan of echoes on a dark monitor; speckles placed by a fixed
    # rule so that the picture does not change between runs.
    specks = "".join(
        f'  <circle cx="{500 + 420 * math.sin(a) * r:.0f}" cy="{60 + 560 * r:.0f}" r="{2 + (i % 3)}" '
        f'fill="{ECHO}" opacity="{0.10 + 0.05 * (i % 4):.2f}"/>\n'
        for i, (a, r) in enumerate(((math.radians((i * 37) % 70 - 35), 0.15 + ((i * 53) % 80) / 100.0)
                                    for i in range(160))))
    body = (f'  <rect x="4" y="4" width="992" height="692" rx="40" fill="{SCREEN_GREY}" stroke="#5b6b7c" '
            'stroke-width="8"/>\n'
            '  <defs><radialGradient id="fan" cx="500" cy="40" r="660" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="#58677a"/><stop offset="1" stop-color="#222c38"/></radialGradient></defs>\n'
            '  <path d="M500 40 L120 520 A620 620 0 0 0 880 520 Z" fill="url(#fan)"/>\n' + specks +
            '  <path d="M500 40 L120 520 A620 620 0 0 0 880 520 Z" fill="none" stroke="#7f8fa3" stroke-width="4"/>\n')
    return svg(1000, 700, "The scan's screen: the baby drifts inside it.", body)


def baby():
    # Curled up, head to the left: the heart (drawn by the game 40 below the
    # baby's middle) sits on its chest.
    body = ('  <g fill="#d6dee5" stroke="#ffffff" stroke-width="4">\n'
            '    <ellipse cx="166" cy="98" rx="80" ry="56" transform="rotate(18 166 98)"/>\n'
            '    <circle cx="80" cy="76" r="60"/>\n'
            '    <circle cx="80" cy="76" r="58" stroke="none"/>\n'
            '  </g>\n'
            '  <g fill="none" stroke="#ffffff" stroke-linecap="round">\n'
            '    <path d="M118 118 Q122 150 150 150" stroke-width="14"/>\n'
            '    <path d="M204 142 Q232 162 196 166 Q172 166 176 152" stroke-width="16"/>\n'
            '  </g>\n'
            '  <circle cx="58" cy="70" r="8" fill="#7f8fa3"/>\n'
            '  <path d="M36 100 Q46 108 58 104" fill="none" stroke="#7f8fa3" stroke-width="4" '
            'stroke-linecap="round"/>\n')
    return svg(260, 180, "The baby, as the scan shows it: head left, curled up.", body)


def heart():
    shape = ("M30 52 C10 38 2 26 2 16 C2 7 9 2 16 2 C22 2 27 6 30 11 "
             "C33 6 38 2 44 2 C51 2 58 7 58 16 C58 26 50 38 30 52 Z")
    beats = []
    for scale in (0.7, 1.0, 0.85):
        beats.append(f'    <g transform="translate(30 30) scale({scale}) translate(-30 -28)">'
                     f'<path d="{shape}" fill="#ff5a6e" stroke="#ffd0d6" stroke-width="3"/></g>')
    return frames_svg(60, 60, "The baby's heart, beating: small, full, between.", beats)


def viewport():
    rings = []
    for lit in (False, True):
        colour = TRACE if lit else "#9fb3c8"
        glow = f'    <circle cx="110" cy="110" r="104" fill="{TRACE}" opacity="0.18"/>\n' if lit else ""
        rings.append(glow +
                     f'    <circle cx="110" cy="110" r="96" fill="none" stroke="{colour}" stroke-width="10"/>\n'
                     f'    <path d="M110 30 V70 M110 150 V190 M30 110 H70 M150 110 H190" stroke="{colour}" '
                     'stroke-width="6"/>')
    return frames_svg(220, 220, "The probe's viewport: idle (0), the heartbeat found (1).", rings)


def radar():
    grid = "".join(f'  <path d="M{x} 40 V260" stroke="#1f5a38" stroke-width="2"/>\n' for x in range(60, 340, 40))
    grid += "".join(f'  <path d="M30 {y} H330" stroke="#1f5a38" stroke-width="2"/>\n' for y in range(60, 260, 40))
    body = ('  <rect x="4" y="4" width="352" height="292" rx="28" fill="#37474f" stroke="#263238" '
            'stroke-width="8"/>\n'
            '  <rect x="24" y="34" width="312" height="232" rx="12" fill="#0b2617"/>\n' + grid +
            f'  <circle cx="300" cy="20" r="8" fill="{TRACE}"/>\n')
    return svg(360, 300, "The radar display the heart line runs on.", body)


def trace(phase):
    """One beat of the heart line, its spike `phase` quarters along."""
    points = []
    spike = 40 + 60 * phase
    for x in range(0, 301, 4):
        d = x - spike
        y = 60
        if 0 <= d < 12:
            y = 60 - 4 * d
        elif 12 <= d < 24:
            y = 12 + 7 * (d - 12)
        elif 24 <= d < 32:
            y = 96 - 4.5 * (d - 24)
        points.append(f"{x},{y:.0f}")
    return (f'    <polyline points="{" ".join(points)}" fill="none" stroke="{TRACE}" stroke-width="6" '
            'stroke-linejoin="round"/>')


def static(seed):
    points = " ".join(f"{x},{60 + ((x * 7 + seed * 13) % 17) - 8}" for x in range(0, 301, 6))
    return f'    <polyline points="{points}" fill="none" stroke="#6f8f7a" stroke-width="4"/>'


def scanner():
    body = ('  <path d="M110 290 Q40 250 60 190" fill="none" stroke="#455a64" stroke-width="10"/>\n'
            '  <rect x="70" y="40" width="80" height="160" rx="30" fill="#eceff1" stroke="#78909c" '
            'stroke-width="6"/>\n'
            '  <path d="M60 40 Q110 0 160 40 Z" fill="#90a4ae" stroke="#78909c" stroke-width="6"/>\n'
            '  <rect x="96" y="90" width="28" height="60" rx="10" fill="#b0bec5"/>\n')
    return svg(220, 300, "The handheld scanner beside the screen.", body)


def tutorial():
    inner = [
        # Hold the button and drag the probe.
        '    <circle cx="250" cy="200" r="90" fill="none" stroke="#9fb3c8" stroke-width="12"/>\n'
        '    <path d="M80 330 L170 260" stroke="#2f5d8a" stroke-width="14" stroke-linecap="round"/>\n'
        '    <path d="M150 250 L175 258 L168 282" fill="none" stroke="#2f5d8a" stroke-width="10"/>\n',
        # Over the heart the probe lights up.
        '    <circle cx="250" cy="200" r="90" fill="#4cff8a" fill-opacity="0.2" stroke="#2e9d5a" '
        'stroke-width="12"/>\n'
        '    <path d="M250 236 C220 214 206 198 206 182 C206 168 216 160 228 160 C238 160 246 166 250 174 '
        'C254 166 262 160 272 160 C284 160 294 168 294 182 C294 198 280 214 250 236 Z" fill="#ff5a6e"/>\n',
        # Hold it there while the line beats.
        '    <rect x="60" y="110" width="380" height="180" rx="16" fill="#0b2617"/>\n'
        '    <polyline points="70,200 180,200 200,150 220,250 240,200 430,200" fill="none" stroke="#4cff8a" '
        'stroke-width="10"/>\n',
    ]
    return svgkit.tutorial_page("The Ultrasound game's tutorial page: drag, find, hold.", inner)


def draw():
    write(OUT, "ultrasound_screen", screen())
    write(OUT, "baby", baby())
    write(OUT, "fetus_heart", heart())
    write(OUT, "viewport", viewport())
    write(OUT, "radar", radar())
    write(OUT, "heartbeat", frames_svg(300, 120, "The heart line's beating trace, its spike moving on.",
                                       [trace(i) for i in range(4)]))
    write(OUT, "heartbeat_static", frames_svg(300, 120, "The heart line's static while no heartbeat is found.",
                                              [static(i) for i in range(2)]))
    write(OUT, "scanner", scanner())
    write(os.path.join(ART, "minigames"), "ultrasound_tutorial", tutorial())
