#!/usr/bin/env python3
"""Draws the ward's heroine, a nurse in teal scrubs, and its cleaner, in
plum scrubs with a cloth in hand, as SVG strips.

Writes content/art/heroine/: for each facing (down, up, right; left is the
right one mirrored) an idle strip of two frames, a walk strip of four and
a "take_notes" strip of two, her work at a patient (a notepad held before
her, the pen hand moving), each frame 64 x 112; a tray held in front for
the idle and walk strips, drawn alone so that it lies over the body as a
layer; one drop shadow per facing, as wide
as a frame and SHADOW_H high, the shadow in its middle (the game centres a
character's shadow on its feet); and the "!" she shows
overhead, two frames of 32 x 48. The cleaner's strips have the same sizes,
named "cleaner_" and the facing: idle, walk and a wiping "clean" of four
frames, and her shadow. Run it again after a change here and commit what
it made.
"""

import os

from svgkit import frames_svg, write

W, H = 64, 112
SHADOW_H = 16
SKIN, HAIR, SCRUBS, PANTS, SHOE, CAP = "#f2c7a5", "#4a2c1d", "#2a9d8f", "#21867a", "#f4f4f4", "#ffffff"
# The cleaner: darker skin and hair, plum scrubs, a yellow cloth.
CLEANER = {"SKIN": "#c68642", "HAIR": "#1f1a17", "SCRUBS": "#7b4b94", "PANTS": "#5e3a73", "SHOE": "#f4f4f4",
           "CAP": "#e9d8f2"}
CLOTH = "#ffd23f"
WIPE = [-6, 0, 6, 0]  # the cloth hand's sweep over the table, frame by frame
TRAY, TRAY_EDGE = "#c9d3da", "#8d99a3"
PAD, PAD_EDGE, PAD_LINE, PEN = "#fff4b8", "#b08d3c", "#9bb0bf", "#1e3a5f"
NOTES = [0, 4]  # where the pen hand is along the line, frame by frame
WALK = [0, 1, 0, -1]  # stride of each walk frame: forward, passing, back
IDLE = [0, 1]  # breath: the upper body sinks a pixel

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "heroine")


def legs_front(stride):
    # Seen from the front or back a stride lifts one foot and drops the other.
    left, right = 4 * stride, -4 * stride
    return (f'    <rect x="21" y="{82 + max(left, 0)}" width="9" height="{22 - abs(left)}" fill="{PANTS}"/>\n'
            f'    <rect x="34" y="{82 + max(right, 0)}" width="9" height="{22 - abs(right)}" fill="{PANTS}"/>\n'
            f'    <ellipse cx="25" cy="{105 - max(-left, 0)}" rx="6" ry="3" fill="{SHOE}"/>\n'
            f'    <ellipse cx="39" cy="{105 - max(-right, 0)}" rx="6" ry="3" fill="{SHOE}"/>')


def legs_side(stride):
    # In profile the legs open into a stride and close while passing.
    spread = 8 * abs(stride) if stride else 0
    return (f'    <path d="M28 82 L36 82 L{36 + spread} 104 L{28 + spread} 104 Z" fill="{PANTS}"/>\n'
            f'    <path d="M28 82 L36 82 L{36 - spread} 104 L{28 - spread} 104 Z" fill="{PANTS}"/>\n'
            f'    <ellipse cx="{35 + spread}" cy="105" rx="7" ry="3" fill="{SHOE}"/>\n'
            f'    <ellipse cx="{35 - spread}" cy="105" rx="7" ry="3" fill="{SHOE}"/>')


def upper_front(dy, swing, face):
    arms = (f'    <rect x="12" y="{46 + dy + swing}" width="7" height="26" rx="3" fill="{SCRUBS}"/>\n'
            f'    <circle cx="15" cy="{74 + dy + swing}" r="4" fill="{SKIN}"/>\n'
            f'    <rect x="45" y="{46 + dy - swing}" width="7" height="26" rx="3" fill="{SCRUBS}"/>\n'
            f'    <circle cx="48" cy="{74 + dy - swing}" r="4" fill="{SKIN}"/>')
    tunic = f'    <path d="M19 {44 + dy} L45 {44 + dy} L48 {86} L16 {86} Z" fill="{SCRUBS}"/>'
    neck = f'    <rect x="28" y="{36 + dy}" width="8" height="9" fill="{SKIN}"/>'
    head = f'    <circle cx="32" cy="{25 + dy}" r="14" fill="{SKIN}"/>'
    if face:
        hair = (f'    <path d="M18 {25 + dy} Q32 {4 + dy} 46 {25 + dy} L46 {19 + dy} Q32 {2 + dy} 18 {19 + dy} Z" '
                f'fill="{HAIR}"/>')
        details = (f'    <circle cx="27" cy="{27 + dy}" r="2" fill="#2b2b2b"/>\n'
                   f'    <circle cx="37" cy="{27 + dy}" r="2" fill="#2b2b2b"/>\n'
                   f'    <path d="M27 {33 + dy} Q32 {37 + dy} 37 {33 + dy}" stroke="#a0522d" stroke-width="1.5" '
                   f'fill="none"/>\n'
                   f'    <path d="M29 {48 + dy} L32 {54 + dy} L35 {48 + dy}" stroke="#ffffff" stroke-width="2" '
                   f'fill="none"/>')
    else:
        hair = (f'    <circle cx="32" cy="{24 + dy}" r="14.5" fill="{HAIR}"/>\n'
                f'    <path d="M28 {34 + dy} Q32 {50 + dy} 36 {34 + dy} Z" fill="{HAIR}"/>')
        details = ""
    cap = (f'    <rect x="23" y="{8 + dy}" width="18" height="7" rx="2" fill="{CAP}" stroke="{SCRUBS}" '
           f'stroke-width="1.5"/>')
    return "\n".join(p for p in [tunic, arms, neck, head, hair, details, cap] if p)


def upper_side(dy, swing):
    return "\n".join([
        f'    <path d="M22 {44 + dy} L42 {44 + dy} L44 86 L20 86 Z" fill="{SCRUBS}"/>',
        f'    <rect x="28" y="{36 + dy}" width="8" height="9" fill="{SKIN}"/>',
        f'    <circle cx="32" cy="{25 + dy}" r="14" fill="{SKIN}"/>',
        f'    <path d="M18 {27 + dy} Q20 {6 + dy} 40 {12 + dy} L34 {22 + dy} L26 {22 + dy} L24 {38 + dy} Z" '
        f'fill="{HAIR}"/>',
        f'    <path d="M19 {24 + dy} Q10 {34 + dy} 16 {42 + dy} Q20 {34 + dy} 22 {28 + dy} Z" fill="{HAIR}"/>',
        f'    <circle cx="40" cy="{26 + dy}" r="2" fill="#2b2b2b"/>',
        f'    <path d="M45 {26 + dy} L49 {31 + dy} L45 {32 + dy}" fill="{SKIN}"/>',
        f'    <rect x="24" y="{8 + dy}" width="16" height="7" rx="2" fill="{CAP}" stroke="{SCRUBS}" '
        f'stroke-width="1.5"/>',
        f'    <g transform="rotate({-12 * swing} 32 {48 + dy})">'
        f'<rect x="28" y="{46 + dy}" width="8" height="26" rx="3" fill="{PANTS}"/>'
        f'<circle cx="32" cy="{74 + dy}" r="4" fill="{SKIN}"/></g>',
    ])


def tray(facing, dy, swing):
    if facing == "down":
        return (f'    <rect x="10" y="{66 + dy}" width="44" height="6" rx="2" fill="{TRAY}" stroke="{TRAY_EDGE}" '
                f'stroke-width="1.5"/>')
    if facing == "up":
        # Held in front, only its ends show beside the body.
        return (f'    <rect x="6" y="{62 + dy}" width="8" height="5" rx="1" fill="{TRAY}" stroke="{TRAY_EDGE}"/>\n'
                f'    <rect x="50" y="{62 + dy}" width="8" height="5" rx="1" fill="{TRAY}" stroke="{TRAY_EDGE}"/>')
    return (f'    <rect x="34" y="{64 + dy + swing}" width="28" height="5" rx="2" fill="{TRAY}" '
            f'stroke="{TRAY_EDGE}" stroke-width="1.5"/>')


def notes(facing, dy, pen):
    """One frame of her work at a patient: she stands, holds a notepad
    before her and writes; seen from behind, the notepad shows beside her."""
    body = legs_side(0) if facing == "right" else legs_front(0)
    if facing == "right":
        upper = upper_side(dy, 0).rsplit("\n", 1)[0]  # the hanging arm left out
        return "\n".join([
            body, upper,
            f'    <rect x="28" y="{46 + dy}" width="8" height="14" rx="3" fill="{PANTS}"/>',
            f'    <rect x="32" y="{54 + dy}" width="14" height="7" rx="3" fill="{PANTS}"/>',
            f'    <rect x="42" y="{44 + dy}" width="14" height="20" rx="2" fill="{PAD}" stroke="{PAD_EDGE}" '
            'stroke-width="1.5"/>',
            f'    <path d="M45 {50 + dy} H53 M45 {55 + dy} H53" stroke="{PAD_LINE}" stroke-width="1.2"/>',
            f'    <circle cx="{46 + pen}" cy="{58 + dy}" r="4" fill="{SKIN}"/>',
            f'    <path d="M{46 + pen} {58 + dy} L{50 + pen} {50 + dy}" stroke="{PEN}" stroke-width="2" '
            'stroke-linecap="round"/>',
        ])
    upper = upper_front(dy, 0, face=facing == "down")
    # The hanging arms give way to bent ones.
    upper = "\n".join(line for line in upper.split("\n") if 'width="7" height="26"' not in line
                       and 'r="4" fill="' + SKIN + '"' not in line)
    arms = (f'    <rect x="12" y="{46 + dy}" width="7" height="16" rx="3" fill="{SCRUBS}"/>\n'
            f'    <rect x="45" y="{46 + dy}" width="7" height="16" rx="3" fill="{SCRUBS}"/>')
    if facing == "up":
        # From behind, the notepad shows where her left hand holds it out.
        return "\n".join([
            body, upper, arms,
            f'    <rect x="3" y="{52 + dy}" width="13" height="20" rx="2" fill="{PAD}" stroke="{PAD_EDGE}" '
            'stroke-width="1.5"/>',
            f'    <path d="M6 {58 + dy} H13 M6 {63 + dy} H13" stroke="{PAD_LINE}" stroke-width="1.2"/>',
            f'    <circle cx="15" cy="{64 + dy}" r="4" fill="{SKIN}"/>',
            f'    <circle cx="{46 - pen // 2}" cy="{60 + dy}" r="4" fill="{SKIN}"/>',
        ])
    return "\n".join([
        body, upper, arms,
        f'    <rect x="20" y="{50 + dy}" width="24" height="26" rx="2" fill="{PAD}" stroke="{PAD_EDGE}" '
        'stroke-width="1.5"/>',
        f'    <path d="M24 {57 + dy} H40 M24 {62 + dy} H40 M24 {67 + dy} H36" stroke="{PAD_LINE}" '
        'stroke-width="1.2"/>',
        f'    <circle cx="19" cy="{66 + dy}" r="4" fill="{SKIN}"/>',
        f'    <circle cx="{34 + pen}" cy="{68 + dy}" r="4" fill="{SKIN}"/>',
        f'    <path d="M{34 + pen} {68 + dy} L{30 + pen} {61 + dy}" stroke="{PEN}" stroke-width="2" '
        'stroke-linecap="round"/>',
    ])


def frame(facing, dy, stride, swing):
    if facing == "right":
        return legs_side(stride) + "\n" + upper_side(dy, swing)
    return legs_front(stride) + "\n" + upper_front(dy, swing, face=facing == "down")


def cleaner_frame(facing, dy, stride, swing, wipe=None):
    """One frame of the cleaner: the heroine's figure in the cleaner's
    colours; while wiping, her cloth hand sweeps to and fro."""
    text = frame(facing, dy, stride, swing)
    for key, colour in CLEANER.items():
        text = text.replace(globals()[key], colour)
    if wipe is None:
        return text
    if facing == "right":
        return text + f'\n    <rect x="{44 + wipe}" y="{66 + dy}" width="12" height="7" rx="2" fill="{CLOTH}"/>'
    if facing == "up":
        return text + f'\n    <rect x="{40 + wipe}" y="{60 + dy}" width="12" height="7" rx="2" fill="{CLOTH}"/>'
    return text + f'\n    <rect x="{26 + wipe}" y="{70 + dy}" width="12" height="7" rx="2" fill="{CLOTH}"/>'


def shadow(facing, what):
    # Seen from the side she stands longer on the floor.
    rx = 24 if facing == "right" else 19
    return frames_svg(W, SHADOW_H, f"{what}, facing {facing}: centred on them.",
                      [f'    <ellipse cx="{W // 2}" cy="{SHADOW_H // 2}" rx="{rx}" ry="6" fill="#3b3b4a" '
                       'opacity="0.55"/>'])


def main():
    for facing in ("down", "up", "right"):
        poses = {
            "idle": [(dy, 0, 0) for dy in IDLE],
            "walk": [(abs(s), s, s * 3) for s in WALK],
        }
        for anim, frames in poses.items():
            name = f"heroine_{facing}_{anim}"
            write(OUT, name, frames_svg(W, H, f"The heroine facing {facing}, {anim}: {len(frames)} frames of {W} x {H}.",
                                        [frame(facing, *f) for f in frames]))
            write(OUT, name + "_tray", frames_svg(W, H, f"The tray the heroine holds facing {facing}, {anim}, drawn over her.",
                                                  [tray(facing, dy, swing) for dy, _, swing in frames]))
        write(OUT, f"heroine_{facing}_take_notes",
              frames_svg(W, H, f"The heroine facing {facing}, taking notes: {len(NOTES)} frames of {W} x {H}.",
                         [notes(facing, 0, pen) for pen in NOTES]))
        write(OUT, f"heroine_{facing}_shadow", shadow(facing, "The heroine's shadow at her feet"))
    bubble = ('    <path d="M4 {y0} Q4 {y1} 16 {y1} Q28 {y1} 28 {y0} Q28 {y2} 20 {y3} L16 {y4} L12 {y3} '
              'Q4 {y2} 4 {y0} Z" fill="#ffd23f" stroke="#b5651d" stroke-width="2"/>\n'
              '    <rect x="14" y="{e0}" width="4" height="14" rx="2" fill="#d7263d"/>\n'
              '    <circle cx="16" cy="{e1}" r="2.5" fill="#d7263d"/>')
    for facing in ("down", "up", "right"):
        poses = {
            "idle": [cleaner_frame(facing, dy, 0, 0) for dy in IDLE],
            "walk": [cleaner_frame(facing, abs(s), s, s * 3) for s in WALK],
            "clean": [cleaner_frame(facing, i % 2, 0, 0, wipe) for i, wipe in enumerate(WIPE)],
        }
        for anim, frames in poses.items():
            write(OUT, f"cleaner_{facing}_{anim}", frames_svg(W, H, f"The cleaner facing {facing}, {anim}: {len(frames)} frames of {W} x {H}.",
                                                         frames))
        write(OUT, f"cleaner_{facing}_shadow", shadow(facing, "The cleaner's shadow at her feet"))
    frames = [bubble.format(y0=18 + d, y1=4 + d, y2=32 + d, y3=36 + d, y4=44, e0=9 + d, e1=29 + d) for d in (2, 0)]
    write(OUT, "exclamation", frames_svg(32, 48, "The \"!\" shown over the heroine: two frames of 32 x 48, bobbing.", frames))


if __name__ == "__main__":
    main()
