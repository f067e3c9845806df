"""The Removal game's pictures, drawn at the game's own units (2048 wide).

Writes content/art/removal/: the palm the splinters sit in (1400 x 900), a
lying splinter (200 x 28) and an upright one (28 x 200), the arrow that shows
the way to pull (three frames of 480 x 120: it points right from the
picture's centre, where the splinter is, clear of its end, and slides
outward frame by frame; the game turns and mirrors it) and the order balloon's icon
(96 x 96); and content/art/minigames/removal_tutorial.svg, the tutorial page
(2730 x 1536) with its three steps over the frame's texts.
"""

import os

import svgkit
from svgkit import frames_svg, svg, write_all

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art")
SKIN, SKIN_EDGE, WOOD, WOOD_EDGE, ARROW = "#f1c7a3", "#bf8a62", "#8d5a2b", "#4e2f12", "#1e88e5"


def splinter(width, height):
    if width > height:
        return (f'  <path d="M4 14 L40 4 L196 10 L196 18 L40 24 Z" fill="{WOOD}" stroke="{WOOD_EDGE}" '
                'stroke-width="3" stroke-linejoin="round"/>')
    return (f'  <path d="M14 4 L24 40 L18 196 L10 196 L4 40 Z" fill="{WOOD}" stroke="{WOOD_EDGE}" '
            'stroke-width="3" stroke-linejoin="round"/>')


def arrow(index):
    # Clear of a splinter 200 long lying on the centre, sliding outward.
    x = 350 + index * 10
    return (f'    <path d="M{x} 48 H{x + 60} V24 L{x + 110} 60 L{x + 60} 96 V72 H{x} Z" fill="{ARROW}" '
            'stroke="#0d47a1" stroke-width="5" stroke-linejoin="round"/>')


def tutorial():
    wood = f'    <path d="M150 195 L190 185 L340 191 L340 199 L190 205 Z" fill="{WOOD}" stroke="{WOOD_EDGE}" stroke-width="3"/>\n'
    inner = [
        wood + f'    <path d="M360 170 H420 V150 L470 195 L420 240 V220 H360 Z" fill="{ARROW}"/>\n',
        wood + '    <circle cx="175" cy="195" r="26" fill="none" stroke="#2f5d8a" stroke-width="8"/>\n',
        '    <path d="M260 195 L300 185 L450 191 L450 199 L300 205 Z" fill="#8d5a2b" opacity="0.6"/>\n'
        '    <path d="M80 195 H240 M215 175 L240 195 L215 215" fill="none" stroke="#2f5d8a" stroke-width="10"/>\n',
    ]
    return svgkit.tutorial_page("The Removal game's tutorial page: find the arrow, press behind, pull out.", inner)


def draw():
    write_all(os.path.join(ART, "removal"), {
        "palm": svg(1400, 900, "The patient's palm, where the splinters sit.", (
            '  <rect width="1400" height="900" rx="40" fill="#e6eef2"/>\n'
            f'  <path d="M260 840 C200 560 240 300 420 180 C600 60 880 80 1040 220 C1200 360 1220 620 1120 840 Z" '
            f'fill="{SKIN}" stroke="{SKIN_EDGE}" stroke-width="10"/>\n'
            f'  <path d="M440 520 C580 600 760 610 900 540 M520 360 C640 420 760 420 880 380" fill="none" '
            f'stroke="{SKIN_EDGE}" stroke-width="5" opacity="0.5"/>')),
        "splinter_h": svg(200, 28, "A lying splinter.", splinter(200, 28)),
        "splinter_v": svg(28, 200, "An upright splinter.", splinter(28, 200)),
        "arrow": frames_svg(480, 120, "The way to pull, sliding outward in three steps.",
                            [arrow(i) for i in range(3)]),
        "icon_removal": svg(96, 96, "The order balloon's icon of the Removal treatment.", (
            '  <circle cx="48" cy="48" r="44" fill="#ffffff" stroke="#1565c0" stroke-width="5"/>\n'
            f'  <path d="M18 52 L30 46 L62 48 L62 52 L30 56 Z" fill="{WOOD}" stroke="{WOOD_EDGE}" stroke-width="2"/>\n'
            f'  <path d="M66 40 L80 50 L66 60" fill="none" stroke="{ARROW}" stroke-width="6"/>')),
    })
    write_all(os.path.join(ART, "minigames"), {"removal_tutorial": tutorial})
