"""The X-ray game's pictures: two films (a forearm with its hand, a leg)
and their bones. Each bone is a strip of two frames: out of place (0), with
a red crack line, and set (1), plain white. Drawn at the game's own units.
Writes content/art/xray/*.svg; the tutorial page goes to content/art/minigames.
"""

import os

import svgkit

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art")

FILM = "#0b1a2a"
TISSUE = "#2c4a63"
BONE = "#f1f5f8"
EDGE = "#9fb3c4"
CRACK = "#e53935"

# Each bone's size and whether it lies along (horizontal) or upright.
BONES = {
    "radius": (440, 64, "h"), "ulna": (440, 52, "h"),
    "metacarpal": (170, 40, "h"), "phalanx": (130, 34, "h"),
    "femur": (80, 430, "v"), "patella": (96, 96, "o"), "tibia": (70, 400, "v"), "fibula": (40, 380, "v"),
}


def bone_shape(width, height, kind):
    """A long bone with rounded heads at both ends, or a round one."""
    if kind == "o":
        r = width / 2 - 6
        return f'<ellipse cx="{width / 2}" cy="{height / 2}" rx="{r}" ry="{r * 0.9:.1f}" fill="{BONE}" ' \
               f'stroke="{EDGE}" stroke-width="4"/>'
    if kind == "v":
        # The lying bone turned upright.
        return f'<g transform="translate({width} 0) rotate(90)">{bone_shape(height, width, "h")}</g>'
    head = height / 2
    shaft = height * 0.32
    return (f'<rect x="{head}" y="{height / 2 - shaft:.1f}" width="{width - 2 * head}" height="{2 * shaft:.1f}" '
            f'fill="{BONE}" stroke="{EDGE}" stroke-width="3"/>'
            f'<circle cx="{head}" cy="{height / 2}" r="{head - 3}" fill="{BONE}" stroke="{EDGE}" stroke-width="3"/>'
            f'<circle cx="{width - head}" cy="{height / 2}" r="{head - 3}" fill="{BONE}" stroke="{EDGE}" '
            f'stroke-width="3"/>'
            f'<rect x="{head}" y="{height / 2 - shaft + 3:.1f}" width="{width - 2 * head}" '
            f'height="{2 * shaft - 6:.1f}" fill="{BONE}"/>')


def crack(width, height, kind):
    """The red zig-zag of a fracture across the bone's middle."""
    if kind == "v":
        y = height / 2
        return (f'<path d="M4 {y - 10} L{width * 0.4:.1f} {y + 8} L{width * 0.6:.1f} {y - 8} L{width - 4} {y + 10}" '
                f'fill="none" stroke="{CRACK}" stroke-width="6" stroke-linejoin="round"/>')
    x = width / 2
    return (f'<path d="M{x - 10} 4 L{x + 8} {height * 0.4:.1f} L{x - 8} {height * 0.6:.1f} L{x + 10} {height - 4}" '
            f'fill="none" stroke="{CRACK}" stroke-width="6" stroke-linejoin="round"/>')


def bone(name):
    width, height, kind = BONES[name]
    shape = bone_shape(width, height, kind)
    glow = (f'<rect x="2" y="2" width="{width - 4}" height="{height - 4}" rx="{min(width, height) / 2 - 2:.1f}" '
            f'fill="none" stroke="{CRACK}" stroke-width="4" stroke-dasharray="12 8" opacity="0.8"/>')
    return svgkit.frames_svg(width, height, f"The {name}: out of place (0), set (1).",
                             [shape + crack(width, height, kind) + glow, shape])


def film(silhouette, comment):
    return svgkit.svg(1600, 1000, comment, (
        f'  <rect width="1600" height="1000" rx="24" fill="{FILM}"/>\n'
        f'  <g fill="{TISSUE}" opacity="0.85">{silhouette}</g>\n'
        '  <rect x="40" y="40" width="80" height="90" rx="8" fill="none" stroke="#cfd8dc" stroke-width="6"/>\n'
        '  <text x="80" y="112" font-family="DejaVu Sans" font-size="72" font-weight="bold" fill="#cfd8dc" '
        'text-anchor="middle">R</text>'))


def hand_film():
    # The forearm enters from the left; the palm and four fingers reach right.
    fingers = "".join(f'<rect x="1060" y="{y}" width="330" height="70" rx="35"/>' for y in (300, 390, 480, 570))
    return film('<rect x="0" y="380" width="820" height="260" rx="120"/>'
                '<ellipse cx="900" cy="480" rx="240" ry="240"/>' + fingers +
                '<rect x="800" y="130" width="90" height="260" rx="45" transform="rotate(-30 845 390)"/>',
                "An x-ray film of a forearm and its hand.")


def leg_film():
    return film('<rect x="620" y="0" width="360" height="520" rx="150"/>'
                '<ellipse cx="800" cy="520" rx="190" ry="140"/>'
                '<rect x="650" y="520" width="300" height="480" rx="120"/>',
                "An x-ray film of a leg around its knee.")


def tutorial():
    inner = [
        f'    <rect x="160" y="180" width="180" height="40" rx="20" fill="{BONE}"/>\n'
        f'    <path d="M240 176 L256 200 L240 224" stroke="{CRACK}" stroke-width="6" fill="none"/>\n',
        f'    <rect x="60" y="260" width="180" height="40" rx="20" fill="{BONE}"/>\n'
        '    <path d="M250 270 Q330 180 400 140" fill="none" stroke="#90caf9" stroke-width="10" '
        'stroke-dasharray="24 16"/>\n',
        f'    <rect x="160" y="180" width="180" height="40" rx="20" fill="{BONE}"/>\n'
        '    <path d="M200 300 L240 340 L320 260" fill="none" stroke="#66bb6a" stroke-width="14"/>\n',
    ]
    return svgkit.tutorial_page("The X-ray game's tutorial page: pick a cracked bone, drag it, set it.", inner, box_fill="#102a43")


def draw():
    pictures = {"film_hand": hand_film, "film_leg": leg_film}
    for name in BONES:
        pictures[name] = lambda name=name: bone(name)
    svgkit.write_all(os.path.join(ART, "xray"), pictures)
    svgkit.write(os.path.join(ART, "minigames"), "xray_tutorial", tutorial())
