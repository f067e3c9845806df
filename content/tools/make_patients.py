#!/usr/bin/env python3
"""Draws the ward's patients, as SVG.

Writes content/art/patients/<kind>_<facing>_<pose>_<face>.svg for
- kind: "adult" (48 x 112, a violet gown) and "child" (36 x 84, the same
  figure at three quarters, a coral shirt and fair hair);
- facing: "down" (the face), "up" (the back of the head) and "right" (the
  profile; the game mirrors it for left);
- pose: "idle" (two frames, a breath), "walk" (four frames, a stride),
  "sit" (one frame: on a chair, thighs forward, feet on the floor at the
  bottom centre, where a chair puts the character) and "eat" (two frames,
  seated at a table, a spoon going from the plate to the mouth);
- face: "normal", "angry", "annoyed", "happy" and "ecstatic". Seen from
  behind no face shows, so "up" is drawn with "normal" only.
Every frame stands on its bottom centre. Run it again after a change here
and commit what it made; content/script/Resources.lua names every picture.
"""

import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "patients")

KINDS = {
    # name: (scale, gown, hair)
    "adult": (1.0, "#7a5cc4", "#5a3a22"),
    "child": (0.75, "#e8594a", "#e0b040"),
}
FACINGS = ("down", "up", "right")
POSES = {"idle": 2, "walk": 4, "sit": 1, "eat": 2}
FACES = ("normal", "angry", "annoyed", "happy", "ecstatic")

WIDTH, HEIGHT = 48, 112
SKIN, ANGRY_SKIN, EYE, MOUTH, CHEEK = "#f1c7a5", "#f09a80", "#2b2b35", "#8a3b3b", "#f48a9a"
LEGS, SLIPPER, GOWN_EDGE = "#e9b892", "#f4f4f4", "#00000030"
SPOON = "#9aa6b0"
# Where the hand of a seated figure eating is, per facing: at the plate and
# at the mouth, frame by frame.
EAT_HAND = {"right": [(42, 42), (34, 24)], "down": [(30, 44), (27, 25)], "up": [(38, 44), (33, 30)]}


def rect(x, y, w, h, fill, rx=0):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}"/>'


def circle(cx, cy, r, fill):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"/>'


def path(d, stroke, width=2, fill="none"):
    return f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{width}" stroke-linecap="round"/>'


def face_front(face, cx, cy):
    """Eyes, brows and mouth of a head seen from the front, centred at (cx, cy)."""
    parts = [circle(cx - 5, cy - 1, 1.6, EYE), circle(cx + 5, cy - 1, 1.6, EYE)]
    if face == "angry":
        parts += [path(f"M{cx - 8} {cy - 6} L{cx - 3} {cy - 4}", EYE), path(f"M{cx + 8} {cy - 6} L{cx + 3} {cy - 4}", EYE),
                  path(f"M{cx - 4} {cy + 7} Q{cx} {cy + 3} {cx + 4} {cy + 7}", MOUTH)]
    elif face == "annoyed":
        parts += [path(f"M{cx - 8} {cy - 5} L{cx - 3} {cy - 5}", EYE), path(f"M{cx + 3} {cy - 5} L{cx + 8} {cy - 5}", EYE),
                  path(f"M{cx - 4} {cy + 6} L{cx + 4} {cy + 5}", MOUTH)]
    elif face == "happy":
        parts += [path(f"M{cx - 4} {cy + 4} Q{cx} {cy + 8} {cx + 4} {cy + 4}", MOUTH)]
    elif face == "ecstatic":
        parts += [circle(cx - 7, cy + 4, 2.2, CHEEK), circle(cx + 7, cy + 4, 2.2, CHEEK),
                  path(f"M{cx - 5} {cy + 3} Q{cx} {cy + 11} {cx + 5} {cy + 3} Z", MOUTH, 1.5, MOUTH)]
    else:
        parts += [path(f"M{cx - 3} {cy + 5} L{cx + 3} {cy + 5}", MOUTH)]
    return parts


def face_side(face, cx, cy):
    """Eye, brow and mouth of a head seen from its right side."""
    parts = [circle(cx + 5, cy - 1, 1.6, EYE), rect(cx + 10, cy, 3, 4, SKIN_OF[face], 1)]
    if face == "angry":
        parts += [path(f"M{cx + 2} {cy - 6} L{cx + 8} {cy - 4}", EYE),
                  path(f"M{cx + 5} {cy + 7} Q{cx + 8} {cy + 4} {cx + 10} {cy + 7}", MOUTH)]
    elif face == "annoyed":
        parts += [path(f"M{cx + 2} {cy - 5} L{cx + 8} {cy - 5}", EYE), path(f"M{cx + 5} {cy + 6} L{cx + 10} {cy + 6}", MOUTH)]
    elif face == "happy":
        parts += [path(f"M{cx + 5} {cy + 5} Q{cx + 8} {cy + 8} {cx + 10} {cy + 5}", MOUTH)]
    elif face == "ecstatic":
        parts += [circle(cx + 3, cy + 4, 2.2, CHEEK), path(f"M{cx + 5} {cy + 4} Q{cx + 8} {cy + 10} {cx + 11} {cy + 4} Z", MOUTH, 1.5, MOUTH)]
    else:
        parts += [path(f"M{cx + 6} {cy + 6} L{cx + 10} {cy + 6}", MOUTH)]
    return parts


SKIN_OF = {face: (ANGRY_SKIN if face == "angry" else SKIN) for face in FACES}


def head(facing, face, hair, bob):
    """The head of a figure 48 wide, its top near y = 2 + bob."""
    cx, cy = (26 if facing == "right" else 24), 14 + bob
    skin = SKIN_OF[face]
    if facing == "up":
        return [circle(cx - 12, cy + 1, 3, skin), circle(cx + 12, cy + 1, 3, skin), circle(cx, cy, 12, hair)]
    parts = [circle(cx, cy, 12, skin)]
    if facing == "right":
        parts.append(path(f"M{cx - 12} {cy + 3} A12 12 0 0 1 {cx + 9} {cy - 8} L{cx - 2} {cy - 4} L{cx - 6} {cy + 6} Z", hair, 1, hair))
        return parts + face_side(face, cx, cy)
    parts.append(path(f"M{cx - 12} {cy - 1} A12 12 0 0 1 {cx + 12} {cy - 1} Q{cx} {cy - 7} {cx - 12} {cy - 1} Z", hair, 1, hair))
    return parts + face_front(face, cx, cy)


def standing(facing, gown, step, bob):
    """Body and legs of a standing or walking figure; step -1..1 swings the legs."""
    parts = []
    if facing == "right":
        front, back = 24 + 6 * step, 24 - 6 * step
        parts += [rect(back - 3, 78, 7, 28, LEGS, 3), rect(back - 4, 104, 10, 6, SLIPPER, 2),
                  rect(front - 3, 78, 7, 28, LEGS, 3), rect(front - 3, 104, 10, 6, SLIPPER, 2),
                  rect(15, 26 + bob, 20, 56 - bob, gown, 7), rect(22, 36 + bob, 8, 26, SKIN, 4)]
    else:
        left, right = 4 * step, -4 * step
        parts += [rect(15, 78 + max(left, 0), 7, 28 - max(left, 0), LEGS, 3), rect(14, 104, 9, 6, SLIPPER, 2),
                  rect(26, 78 + max(right, 0), 7, 28 - max(right, 0), LEGS, 3), rect(25, 104, 9, 6, SLIPPER, 2),
                  rect(6, 32 + bob, 7, 30, SKIN, 3), rect(35, 32 + bob, 7, 30, SKIN, 3),
                  rect(11, 26 + bob, 26, 56 - bob, gown, 7)]
        if facing == "down":
            parts.append(path(f"M19 {27 + bob} L24 {34 + bob} L29 {27 + bob}", GOWN_EDGE))
    return parts


def sitting(facing, gown, arm_raised=False):
    """Body of a seated figure; its feet rest at the bottom. With the arm
    raised, the arm on the side it raises is left to raised_arm."""
    if facing == "right":
        parts = [rect(12, 26, 24, 48, gown, 7), rect(12, 68, 34, 14, gown, 5), rect(36, 78, 9, 28, LEGS, 3),
                 rect(36, 104, 12, 8, SLIPPER, 2)]
        return parts if arm_raised else parts + [rect(24, 38, 16, 8, SKIN, 3)]
    parts = [rect(6, 32, 7, 28, SKIN, 3)] + ([] if arm_raised else [rect(35, 32, 7, 28, SKIN, 3)]) + [
        rect(11, 26, 26, 50, gown, 7), rect(13, 70, 22, 16, gown, 5)]
    if facing == "down":
        parts += [rect(15, 84, 7, 22, LEGS, 3), rect(26, 84, 7, 22, LEGS, 3), rect(14, 104, 9, 8, SLIPPER, 2),
                  rect(25, 104, 9, 8, SLIPPER, 2)]
    return parts


def raised_arm(facing, hand):
    """The bare arm of a seated figure bent up from its shoulder to `hand`,
    a spoon in the hand. Seen from behind only the elbow shows, out beside
    the body."""
    shoulder, elbow = {"right": ((24, 32), (30, 48)), "down": ((38, 34), (42, 50)),
                       "up": ((38, 34), (45, 46))}[facing]
    x, y = hand
    if facing == "up":
        return [path(f"M{shoulder[0]} {shoulder[1]} L{elbow[0]} {elbow[1] + (y - 30) // 4}", SKIN, 7)]
    # Two strokes with round ends, so that the elbow stays round.
    parts = [path(f"M{shoulder[0]} {shoulder[1]} L{elbow[0]} {elbow[1]}", SKIN, 7),
             path(f"M{elbow[0]} {elbow[1]} L{x} {y}", SKIN, 7)]
    return parts + [path(f"M{x} {y} L{x + 5} {y - 5}", SPOON, 2.5)]


def frame(facing, pose, face, index, gown, hair):
    if pose == "sit":
        return sitting(facing, gown) + head(facing, face, hair, 0)
    if pose == "eat":
        return sitting(facing, gown, True) + head(facing, face, hair, 0) + raised_arm(facing, EAT_HAND[facing][index])
    if pose == "walk":
        step = (0, 1, 0, -1)[index]
        bob = 0 if step else 1
        return standing(facing, gown, step, bob) + head(facing, face, hair, bob)
    return standing(facing, gown, 0, index) + head(facing, face, hair, index)


def picture(kind, facing, pose, face):
    scale, gown, hair = KINDS[kind]
    frames = POSES[pose]
    width, height = round(WIDTH * scale), round(HEIGHT * scale)
    body = []
    for index in range(frames):
        shapes = "\n    ".join(frame(facing, pose, face, index, gown, hair))
        body.append(f'  <g transform="translate({index * width} 0) scale({scale})">\n    {shapes}\n  </g>')
    total = width * frames
    comment = f"A {kind} patient facing {facing}, {pose}, {face}: {frames} frame(s) of {width} x {height}."
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{total}" height="{height}" '
            f'viewBox="0 0 {total} {height}">\n  <!-- {comment} -->\n' + "\n".join(body) + "\n</svg>\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    for kind in KINDS:
        for facing in FACINGS:
            for pose in POSES:
                for face in (("normal",) if facing == "up" else FACES):
                    name = f"{kind}_{facing}_{pose}_{face}.svg"
                    with open(os.path.join(OUT, name), "w") as out:
                        out.write(picture(kind, facing, pose, face))


if __name__ == "__main__":
    main()
