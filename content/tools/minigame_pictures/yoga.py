"""The Yoga game's pictures: the heroine's and the guide's body parts, each
a strip of its poses, the guide's parts once more in their "ok" look, both
torsos and the mat. Every part is drawn in its own box around its joint, so
the boxes of one figure sit side by side (see content/script/minigames/
Yoga.lua for where). Drawn at the game's own units. Writes
content/art/yoga/*.svg; the tutorial page goes to content/art/minigames.
"""

import math
import os

import svgkit

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art")

# Each figure's colours: skin, hair, top, trousers.
LOOKS = {
    "heroine": {"skin": "#f2c7a5", "hair": "#5a3825", "top": "#ec6f9c", "legs": "#6a4c93"},
    "guide": {"skin": "#c68642", "hair": "#1f1a17", "top": "#26a69a", "legs": "#37474f"},
    # A matched guide part glows green.
    "ok": {"skin": "#a5d6a7", "hair": "#2e7d32", "top": "#43a047", "legs": "#2e7d32"},
}

HEAD = (140, 160)
ARM = (180, 360)
LEG = (160, 300)
# A head's poses: its tilt in degrees (the last one looks up). Each pose and
# each limb keeps clear of its frame's edges, so no pose shows in the next.
HEAD_TILTS = (0, -12, 12, 0)
# An arm's poses from the shoulder: elbow then hand, for the left arm (the
# shoulder towards the box's right, at its middle): hanging, out, raised,
# hand on hip.
SHOULDER = (150, 180)
ARM_POSES = (((140, 260), (130, 340)), ((85, 180), (20, 180)), ((140, 100), (130, 20)), ((75, 240), (130, 300)))
# A leg's poses from the hip (the box's top, towards its middle): straight,
# out to the side, knee bent with the foot at the other knee.
LEG_POSES = (((125, 150), (120, 290)), ((85, 145), (40, 280)), ((30, 140), (120, 170)))


def limb(points, look, upper, lower):
    (x0, y0), (x1, y1), (x2, y2) = points
    return (f'<path d="M{x0} {y0} L{x1} {y1}" stroke="{look[upper]}" stroke-width="34" stroke-linecap="round"/>'
            f'<path d="M{x1} {y1} L{x2} {y2}" stroke="{look[lower]}" stroke-width="28" stroke-linecap="round"/>')


def mirrored(body, width):
    return f'<g transform="translate({width} 0) scale(-1 1)">{body}</g>'


def head(look, pose):
    width, height = HEAD
    tilt = HEAD_TILTS[pose]
    up = pose == 3
    eyes_y = 78 if up else 92
    face = (f'<rect x="58" y="120" width="24" height="40" fill="{look["skin"]}"/>'
            f'<circle cx="70" cy="86" r="46" fill="{look["skin"]}"/>'
            f'<path d="M24 80 Q70 10 116 80 Q70 44 24 80 Z" fill="{look["hair"]}"/>'
            f'<circle cx="54" cy="{eyes_y}" r="6" fill="#2b2b2b"/><circle cx="86" cy="{eyes_y}" r="6" fill="#2b2b2b"/>'
            f'<path d="M56 {eyes_y + 22} Q70 {eyes_y + 32} 84 {eyes_y + 22}" stroke="#8a3b2a" stroke-width="5" '
            'fill="none" stroke-linecap="round"/>')
    return f'<g transform="rotate({tilt} 70 150)">{face}</g>'


def arm(look, pose, right):
    elbow, hand = ARM_POSES[pose]
    body = limb((SHOULDER, elbow, hand), look, "top", "skin") + \
        f'<circle cx="{hand[0]}" cy="{hand[1]}" r="17" fill="{look["skin"]}"/>'
    return mirrored(body, ARM[0]) if right else body


def leg(look, pose, right):
    knee, foot = LEG_POSES[pose]
    angle = math.degrees(math.atan2(foot[1] - knee[1], foot[0] - knee[0]))
    body = limb(((130, 12), knee, foot), look, "legs", "legs") + \
        f'<ellipse cx="{foot[0]}" cy="{foot[1]}" rx="24" ry="13" fill="{look["skin"]}" ' \
        f'transform="rotate({angle - 90:.0f} {foot[0]} {foot[1]})"/>'
    return mirrored(body, LEG[0]) if right else body


def torso(look):
    return svgkit.svg(200, 270, "A figure's torso, neck to hips.", (
        f'  <path d="M30 30 Q100 0 170 30 L150 240 Q100 262 50 240 Z" fill="{look["top"]}"/>\n'
        f'  <rect x="45" y="225" width="110" height="40" rx="18" fill="{look["legs"]}"/>'))


def part_pictures(figure, look, who):
    pictures = {
        f"{figure}_head": svgkit.frames_svg(*HEAD, f"The {who}'s head: upright, tilted left, right, looking up.",
                                            [head(look, p) for p in range(len(HEAD_TILTS))]),
    }
    for side, right in (("left", False), ("right", True)):
        pictures[f"{figure}_arm_{side}"] = svgkit.frames_svg(
            *ARM, f"The {who}'s {side} arm: hanging, out, raised, hand on hip.",
            [arm(look, p, right) for p in range(len(ARM_POSES))])
        pictures[f"{figure}_leg_{side}"] = svgkit.frames_svg(
            *LEG, f"The {who}'s {side} leg: straight, out, knee bent.",
            [leg(look, p, right) for p in range(len(LEG_POSES))])
    return pictures


def tutorial():
    inner = [
        '    <circle cx="250" cy="150" r="50" fill="#f2c7a5"/>\n'
        '    <path d="M250 200 V320 M250 230 L170 180 M250 230 L330 180" stroke="#ec6f9c" stroke-width="24" '
        'stroke-linecap="round"/>\n',
        '    <path d="M150 300 A120 120 0 1 1 350 300" fill="none" stroke="#2f5d8a" stroke-width="12" '
        'stroke-dasharray="24 16"/>\n    <path d="M340 270 L352 304 L318 300" fill="#2f5d8a"/>\n',
        '    <circle cx="250" cy="150" r="50" fill="#a5d6a7"/>\n'
        '    <path d="M190 300 L240 350 L330 250" fill="none" stroke="#2e7d32" stroke-width="16"/>\n',
    ]
    return svgkit.tutorial_page("The Yoga game's tutorial page: watch the guide, click a part, match the pose.",
                                inner, box_fill="#fff8e1")


def draw():
    pictures = {}
    pictures.update(part_pictures("velmirra", LOOKS["heroine"], "heroine"))
    pictures.update(part_pictures("guide", LOOKS["guide"], "guide"))
    pictures.update({name.replace("guide_", "guide_ok_"): text
                     for name, text in part_pictures("guide", LOOKS["ok"], "matched guide").items()})
    pictures["velmirra_torso"] = torso(LOOKS["heroine"])
    pictures["guide_torso"] = torso(LOOKS["guide"])
    pictures["mat"] = svgkit.svg(1500, 80, "The exercise mat both figures stand on.", (
        '  <rect x="4" y="10" width="1492" height="60" rx="30" fill="#80cbc4" stroke="#00796b" stroke-width="6"/>'))
    svgkit.write_all(os.path.join(ART, "yoga"), pictures)
    svgkit.write(os.path.join(ART, "minigames"), "yoga_tutorial", tutorial())
