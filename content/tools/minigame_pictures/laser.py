"""The Laser game's pictures, drawn at the game's own units (2048 wide).

Writes content/art/laser/: the arm that bounds the head (1400 x 900), the
laser's keypad (220 x 300), the tattoo in two designs (two frames of
160 x 160), the laser head (260 x 260) with its glass (180 x 180), the zone
ring red and green (150 x 150 each), the slider's bar (240 x 30) and knob
(40 x 50), the status light off and on (40 x 40 each) and the order
balloon's icon (96 x 96); and content/art/minigames/laser_tutorial.svg, the
tutorial page (2730 x 1536) with its three steps over the frame's texts.
"""

import os

import svgkit
from svgkit import frames_svg, svg, write_all

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art")
SKIN, SKIN_EDGE, INK, STEEL, STEEL_EDGE = "#f1c7a3", "#bf8a62", "#2b4f9e", "#b0bec5", "#455a64"
RED, GREEN = "#e53935", "#43a047"


def tattoo_design(index):
    if index == 0:
        return (f'    <path d="M80 140 C30 104 12 78 12 52 C12 30 28 16 48 16 C62 16 74 24 80 36 '
                f'C86 24 98 16 112 16 C132 16 148 30 148 52 C148 78 130 104 80 140 Z" fill="none" '
                f'stroke="{INK}" stroke-width="10"/>\n'
                f'    <path d="M50 60 L110 60" stroke="{INK}" stroke-width="8"/>')
    return (f'    <path d="M80 14 L98 62 L148 62 L108 92 L122 144 L80 114 L38 144 L52 92 L12 62 L62 62 Z" '
            f'fill="none" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>')


def ring(colour):
    return (f'  <circle cx="75" cy="75" r="62" fill="none" stroke="{colour}" stroke-width="12"/>\n'
            f'  <path d="M75 2 V30 M75 120 V148 M2 75 H30 M120 75 H148" stroke="{colour}" stroke-width="8"/>')


def light(fill, glow):
    return (f'  <circle cx="20" cy="20" r="18" fill="{glow}"/>\n'
            f'  <circle cx="20" cy="20" r="12" fill="{fill}" stroke="#263238" stroke-width="3"/>')


def keypad():
    keys = ""
    for row in range(3):
        for col in range(3):
            keys += (f'  <rect x="{34 + col * 54}" y="{120 + row * 54}" width="42" height="42" rx="8" '
                     f'fill="#eceff1" stroke="{STEEL_EDGE}" stroke-width="3"/>\n')
    return (f'  <rect x="6" y="6" width="208" height="288" rx="22" fill="{STEEL}" stroke="{STEEL_EDGE}" '
            'stroke-width="8"/>\n'
            '  <rect x="28" y="30" width="164" height="66" rx="10" fill="#102027"/>\n'
            '  <path d="M40 70 L70 50 L100 76 L130 44 L180 64" fill="none" stroke="#76ff03" stroke-width="5"/>\n'
            + keys)


def tutorial():
    head = (f'    <circle cx="{{cx}}" cy="200" r="80" fill="none" stroke="{STEEL_EDGE}" stroke-width="16"/>\n')
    inner = [
        f'    <path d="M250 170 C210 140 200 120 214 104 C228 92 244 100 250 112 C256 100 272 92 286 104 '
        f'C300 120 290 140 250 170 Z" fill="none" stroke="{INK}" stroke-width="8"/>\n'
        + head.format(cx=120) + '    <path d="M200 200 L240 160" stroke="#2f5d8a" stroke-width="10" '
        'stroke-dasharray="14 10"/>\n',
        head.format(cx=250) + f'    <circle cx="250" cy="200" r="46" fill="none" stroke="{GREEN}" '
        'stroke-width="10"/>\n    <circle cx="352" cy="96" r="16" fill="#76ff03"/>\n',
        '    <rect x="100" y="300" width="300" height="30" rx="15" fill="#cfd8dc"/>\n'
        f'    <rect x="220" y="300" width="90" height="30" fill="{GREEN}"/>\n'
        '    <rect x="246" y="290" width="36" height="50" rx="8" fill="#37474f"/>\n'
        '    <path d="M150 200 L240 200 M215 180 L240 200 L215 220" fill="none" stroke="#2f5d8a" '
        'stroke-width="10"/>\n',
    ]
    return svgkit.tutorial_page("The Laser game's tutorial page: aim, lock on, fire in the green.", inner)


def draw():
    write_all(os.path.join(ART, "laser"), {
        "arm": svg(1400, 900, "The patient's forearm, which bounds the laser head.", (
            '  <rect width="1400" height="900" rx="40" fill="#dcebf2"/>\n'
            f'  <path d="M-10 300 C300 220 900 200 1410 260 L1410 700 C900 720 300 720 -10 640 Z" '
            f'fill="{SKIN}" stroke="{SKIN_EDGE}" stroke-width="10"/>\n'
            f'  <path d="M200 470 C500 430 900 440 1200 480" fill="none" stroke="{SKIN_EDGE}" '
            'stroke-width="4" opacity="0.4"/>')),
        "keypad": svg(220, 300, "The laser machine's keypad.", keypad()),
        "tattoo": frames_svg(160, 160, "The tattoo: a heart (0), a star (1).", [tattoo_design(i) for i in range(2)]),
        "head": svg(260, 260, "The laser head the player drags.", (
            f'  <circle cx="130" cy="130" r="110" fill="none" stroke="{STEEL_EDGE}" stroke-width="24"/>\n'
            f'  <circle cx="130" cy="130" r="96" fill="none" stroke="{STEEL}" stroke-width="8"/>')),
        "glass": svg(180, 180, "The head's lens.", (
            '  <circle cx="90" cy="90" r="84" fill="#b3e5fc" opacity="0.45"/>\n'
            '  <path d="M40 60 C56 36 80 26 104 28" fill="none" stroke="#ffffff" stroke-width="10" '
            'stroke-linecap="round" opacity="0.8"/>')),
        "red_target": svg(150, 150, "The zone ring while the knob is outside the green zone.", ring(RED)),
        "green_target": svg(150, 150, "The zone ring while the knob is in the green zone.", ring(GREEN)),
        "slider_bar": svg(240, 30, "The power slider's bar.", (
            '  <rect x="2" y="4" width="236" height="22" rx="11" fill="#cfd8dc" stroke="#37474f" '
            'stroke-width="4"/>')),
        "slider": svg(40, 50, "The power slider's knob.", (
            '  <rect x="3" y="3" width="34" height="44" rx="8" fill="#37474f" stroke="#102027" '
            'stroke-width="3"/>\n  <path d="M14 14 V36 M20 14 V36 M26 14 V36" stroke="#90a4ae" stroke-width="2"/>')),
        "led": svg(40, 40, "The head's status light, off.", light("#5d4037", "none")),
        "green_light": svg(40, 40, "The head's status light, locked on.", light("#76ff03", "#ccff90")),
        "icon_laser": svg(96, 96, "The order balloon's icon of the Laser treatment.", (
            '  <circle cx="48" cy="48" r="44" fill="#ffffff" stroke="#1565c0" stroke-width="5"/>\n'
            f'  <circle cx="48" cy="48" r="24" fill="none" stroke="{STEEL_EDGE}" stroke-width="8"/>\n'
            f'  <path d="M48 16 V34 M48 62 V80 M16 48 H34 M62 48 H80" stroke="{RED}" stroke-width="5"/>')),
    })
    write_all(os.path.join(ART, "minigames"), {"laser_tutorial": tutorial})
