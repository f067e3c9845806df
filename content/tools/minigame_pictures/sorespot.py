"""Draws the sore spot game, as SVG: the patient lying on the bed (the
picture the glass moves over), a sore spot, the magnifying glass (its lens
square, 150 wide, 65 in from the picture's corner, and the handle where the
pointer holds it), the order balloon's icon and the game's tutorial page.

Writes content/art/sorespot/*.svg and content/art/minigames/sorespot_tutorial.svg,
drawn at the game's own units (2048 wide).
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import svgkit  # noqa: E402

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art")
FOLDER = os.path.join(ART, "sorespot")
SKIN = "#f2c4a0"
SKIN_DARK = "#c08a64"


def patient_back():
    """The patient face down on the bed, seen from above: the head at the
    top, the back and arms filling the middle; 1600 x 820, centred on the
    frame."""
    body = (
        '  <rect width="1600" height="820" rx="30" fill="#bbdefb"/>\n'
        '  <rect x="40" y="30" width="1520" height="760" rx="24" fill="#e3f2fd" stroke="#90caf9" stroke-width="6"/>\n'
        '  <path d="M40 560 H1560 V766 Q1560 790 1536 790 H64 Q40 790 40 766 Z" fill="#80cbc4"/>\n'
        f'  <path d="M420 250 Q350 440 400 690 M1180 250 Q1250 440 1200 690" '
        f'stroke="{SKIN_DARK}" stroke-width="110" fill="none" stroke-linecap="round"/>\n'
        f'  <path d="M420 250 Q350 440 400 690 M1180 250 Q1250 440 1200 690" '
        f'stroke="{SKIN}" stroke-width="96" fill="none" stroke-linecap="round"/>\n'
        f'  <path d="M470 170 Q800 90 1130 170 Q1190 330 1150 560 L1120 790 H480 L450 560 Q410 330 470 170 Z" '
        f'fill="{SKIN}" stroke="{SKIN_DARK}" stroke-width="8"/>\n'
        f'  <rect x="755" y="150" width="90" height="70" rx="20" fill="{SKIN}"/>\n'
        f'  <path d="M800 190 V760" stroke="{SKIN_DARK}" stroke-width="6" opacity="0.5"/>\n'
        f'  <path d="M600 260 Q660 330 620 420 M1000 260 Q940 330 980 420" stroke="{SKIN_DARK}" stroke-width="6" '
        'fill="none" opacity="0.5"/>\n'
        '  <ellipse cx="800" cy="100" rx="115" ry="95" fill="#5d4037"/>\n'
        '  <path d="M700 120 Q800 60 900 120" stroke="#795548" stroke-width="10" fill="none"/>\n'
        '  <path d="M480 640 Q800 600 1120 640 L1120 790 H480 Z" fill="#80cbc4" opacity="0.9"/>')
    return svgkit.svg(1600, 820, "The patient face down on the bed, the back bare.", body)


def sore_spot():
    body = ('  <defs><radialGradient id="sore"><stop offset="0" stop-color="#d32f2f"/>'
            '<stop offset="0.6" stop-color="#ef5350" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="#ef9a9a" stop-opacity="0"/></radialGradient></defs>\n'
            '  <circle cx="35" cy="35" r="34" fill="url(#sore)"/>\n'
            '  <circle cx="30" cy="30" r="6" fill="#b71c1c"/><circle cx="42" cy="40" r="4" fill="#b71c1c"/>')
    return svgkit.svg(70, 70, "A sore spot, as the lens shows it.", body)


def magnifying_glass():
    """300 x 300, held at its centre: the lens square spans 65 to 215, so the
    lens is a ring round (140, 140); the pointer sits at (200, 200), where the
    handle meets the ring, and the handle runs off to the lower right."""
    body = (
        '  <path d="M200 200 L282 282" stroke="#5d4037" stroke-width="34" stroke-linecap="round"/>\n'
        '  <path d="M196 196 L222 222" stroke="#9e9e9e" stroke-width="40"/>\n'
        '  <circle cx="140" cy="140" r="80" fill="#ffffff" fill-opacity="0.12" stroke="#455a64" stroke-width="14"/>\n'
        '  <path d="M92 104 Q106 84 130 78" stroke="#ffffff" stroke-width="10" fill="none" opacity="0.7" '
        'stroke-linecap="round"/>')
    return svgkit.svg(300, 300, "The magnifying glass: a clear lens ringed in grey, a wooden handle.", body)


def icon():
    body = ('  <circle cx="48" cy="48" r="44" fill="#ffffff" stroke="#1565c0" stroke-width="5"/>\n'
            '  <circle cx="42" cy="42" r="20" fill="#ffebee" stroke="#455a64" stroke-width="6"/>\n'
            '  <circle cx="42" cy="42" r="7" fill="#e53935"/>\n'
            '  <path d="M56 56 L76 76" stroke="#5d4037" stroke-width="9" stroke-linecap="round"/>')
    return svgkit.svg(96, 96, "The order balloon's icon of the sore spot examination.", body)


def tutorial():
    glass = ('    <circle cx="{x}" cy="{y}" r="60" fill="#ffffff" fill-opacity="0.2" stroke="#455a64" '
             'stroke-width="10"/>\n'
             '    <path d="M{hx} {hy} L{ex} {ey}" stroke="#5d4037" stroke-width="20" stroke-linecap="round"/>\n')
    inner = [
        # Hold and move the glass over the back.
        f'    <rect x="80" y="80" width="340" height="260" rx="40" fill="{SKIN}"/>\n'
        + glass.format(x=200, y=180, hx=244, hy=224, ex=300, ey=280)
        + '    <path d="M330 160 H420 M400 140 L420 160 L400 180" stroke="#2f5d8a" stroke-width="10" fill="none"/>\n',
        # A spot shows under the lens.
        f'    <rect x="80" y="80" width="340" height="260" rx="40" fill="{SKIN}"/>\n'
        '    <circle cx="250" cy="190" r="22" fill="#e53935"/>\n'
        + glass.format(x=250, y=190, hx=294, hy=234, ex=350, ey=290),
        # Keep it there until it is ticked.
        f'    <rect x="80" y="80" width="340" height="260" rx="40" fill="{SKIN}"/>\n'
        '    <circle cx="250" cy="190" r="22" fill="#e53935"/>\n'
        + glass.format(x=250, y=190, hx=294, hy=234, ex=350, ey=290)
        + '    <path d="M320 60 L350 95 L410 30" stroke="#2e7d32" stroke-width="14" fill="none"/>\n',
    ]
    return svgkit.tutorial_page("The sore spot game's tutorial page: move the glass, find, hold.", inner)


def draw():
    svgkit.write_all(FOLDER, {
        "patient_back": patient_back, "sore_spot": sore_spot, "magnifying_glass": magnifying_glass,
        "icon_sorespot": icon,
    })
    svgkit.write(os.path.join(ART, "minigames"), "sorespot_tutorial", tutorial())
