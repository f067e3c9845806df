#!/usr/bin/env python3
"""Draws the pictures of the story's cut-scenes, as SVG.

Writes content/art/cinematics/, every picture drawn at the game's own units
(2048 wide), named as the cinematics (script/Cinematics.lua) ask for them
(the black of the letterbox bars is the minigames' "for_movie"):
  cine_ward_bg           the ward's hall in the morning, the sky in its two
                         tall windows, the first of them a single pane that
                         the sun rises in (3600 x 2000), with its blurred copies
                         cine_ward_bg_blurint (a little) and cine_ward_bg_blur
                         (much), which the "blur" command fades through
                         (1800 x 1000 and 900 x 500, shown at the hall's
                         size);
  cine_sun               the rising sun (260 x 260);
  cine_nurse             Velmira in her scrubs, standing (320 x 640);
  cine_door_open         the hall's second door opened, its leaf swung in
                         and the corridor beyond (380 x 640, over the door);
  cine_plant             the potted plant of the week's second start
                         (260 x 420);
  cine_pointer           the pulsing ring of a click step (180 x 180) and
  cine_pointer_hand      the hand in it, the step's button (120 x 140);
  cine_track             the rail of a drag step (440 x 60),
  cine_trolley           the tea trolley that slides along it (286 x 260,
                         its wheels at the bottom edge) and
  cine_arrow             the arrow that shows the way (120 x 60);
  cine_skip              the skip control's button (220 x 84).
Run it again after a change here and commit what it made.
"""

import os

from svgkit import svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "cinematics")

INK = "#24313a"
WALL = "#e8e1d2"
FLOOR = "#b9a58b"
TEAL = "#2f8f8a"

SCENE_W, SCENE_H = 3600, 2000
# The blurred copies of the hall, by their blur, are drawn this many times
# smaller than it (Resources.lua gives them the matching createdWidth): the
# much blurred copy loses nothing at a quarter of the hall's size, the
# slightly blurred one at half of it.
BLUR_SCALE = {6: 2, 18: 4}
# The two windows of the hall: left, top, width, height.
WINDOWS = [(1900, 160, 520, 760), (2700, 160, 520, 760)]


def hall(blur):
    """The hall with the sky in its windows; blurred by `blur` (0 for none)."""
    panes = "".join(f"M{x} {y}h{w}v{h}h-{w}z" for x, y, w, h in WINDOWS)
    outline = f"M0 0h{SCENE_W}v{SCENE_H}h-{SCENE_W}z"
    frames = "".join(
        f'  <rect x="{x - 24}" y="{y - 24}" width="{w + 48}" height="{h + 48}" fill="none" stroke="{INK}" '
        f'stroke-width="16"/>\n'
        for x, y, w, h in WINDOWS)
    # The second window has its cross bars; the sun rises in the first.
    x, y, w, h = WINDOWS[1]
    frames += (f'  <line x1="{x + w / 2}" y1="{y}" x2="{x + w / 2}" y2="{y + h}" stroke="{INK}" stroke-width="12"/>\n'
               f'  <line x1="{x}" y1="{y + h / 2}" x2="{x + w}" y2="{y + h / 2}" stroke="{INK}" stroke-width="12"/>\n')
    doors = "".join(
        f'  <rect x="{x}" y="520" width="380" height="640" rx="10" fill="#8fb8c9" stroke="{INK}" stroke-width="10"/>\n'
        f'  <rect x="{x + 40}" y="580" width="300" height="200" fill="#cfe6ee"/>\n'
        f'  <circle cx="{x + 330}" cy="880" r="14" fill="{INK}"/>\n'
        for x in (300, 1100))
    signs = (f'  <rect x="620" y="300" width="560" height="120" rx="16" fill="{TEAL}"/>\n'
             f'  <rect x="880" y="318" width="40" height="84" fill="#ffffff"/>\n'
             f'  <rect x="858" y="340" width="84" height="40" fill="#ffffff"/>\n')
    group = ' filter="url(#soft)"' if blur else ""
    sky = ('  <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">\n'
           '    <stop offset="0" stop-color="#7fb6e6"/><stop offset="0.55" stop-color="#f7d9a8"/>\n'
           '    <stop offset="1" stop-color="#f3a76b"/></linearGradient>\n')
    filt = f'  <defs>\n{sky}' + (f'  <filter id="soft" x="-5%" y="-5%" width="110%" height="110%">'
                                  f'<feGaussianBlur stdDeviation="{blur}"/></filter>\n' if blur else "") + '  </defs>\n'
    body = (filt + f'  <g{group}>\n'
            + "".join(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" fill="url(#sky)"/>\n' for x, y, w, h in WINDOWS)
            + f'  <path d="{outline}{panes}" fill="{WALL}" fill-rule="evenodd"/>\n'
            f'  <rect y="1160" width="{SCENE_W}" height="{SCENE_H - 1160}" fill="{FLOOR}"/>\n'
            f'  <rect y="1140" width="{SCENE_W}" height="30" fill="{INK}" opacity="0.5"/>\n'
            + "".join(f'  <line x1="{x}" y1="1170" x2="{x - 260}" y2="{SCENE_H}" stroke="{INK}" stroke-width="4" '
                      f'opacity="0.25"/>\n' for x in range(200, SCENE_W + 400, 400))
            + frames + doors + signs + "  </g>")
    what = {0: "The ward's hall in the morning", 6: "The hall a little blurred", 18: "The hall much blurred"}[blur]
    comment = what + ", the morning sky in its windows."
    if not blur:
        return svg(SCENE_W, SCENE_H, comment, body)
    # A blurred copy holds no detail its smaller size would lose: drawn with
    # fewer pixels and shown at the hall's size, it looks the same and takes a
    # fraction of the memory.
    scale = BLUR_SCALE[blur]
    return svg(SCENE_W // scale, SCENE_H // scale, comment, body, view=f"0 0 {SCENE_W} {SCENE_H}")


def sun():
    rays = "".join(f'  <rect x="126" y="6" width="8" height="40" rx="4" fill="#ffd35c" '
                   f'transform="rotate({a} 130 130)"/>\n' for a in range(0, 360, 30))
    return svg(260, 260, "The rising sun with its rays.",
               rays + '  <circle cx="130" cy="130" r="74" fill="#ffc533" stroke="#f29c1f" stroke-width="8"/>')


def nurse():
    return svg(320, 640, "Velmira in her teal scrubs, standing and smiling.",
               '  <ellipse cx="160" cy="620" rx="110" ry="16" fill="#000000" opacity="0.25"/>\n'
               f'  <rect x="100" y="470" width="46" height="150" rx="16" fill="{TEAL}"/>\n'
               f'  <rect x="174" y="470" width="46" height="150" rx="16" fill="{TEAL}"/>\n'
               f'  <path d="M70 230 Q160 190 250 230 L262 490 L58 490z" fill="{TEAL}" stroke="{INK}" '
               'stroke-width="6"/>\n'
               '  <rect x="40" y="240" width="40" height="200" rx="20" fill="#f1c7a5"/>\n'
               '  <rect x="240" y="240" width="40" height="200" rx="20" fill="#f1c7a5"/>\n'
               '  <circle cx="160" cy="140" r="78" fill="#f1c7a5" stroke="#6b3f2a" stroke-width="6"/>\n'
               '  <path d="M82 130 Q100 40 170 56 Q240 60 242 140 Q220 90 160 88 Q110 92 82 130z" fill="#6b3f2a"/>\n'
               f'  <circle cx="132" cy="140" r="8" fill="{INK}"/><circle cx="188" cy="140" r="8" fill="{INK}"/>\n'
               f'  <path d="M130 178 Q160 200 190 178" fill="none" stroke="{INK}" stroke-width="6"/>\n'
               '  <rect x="130" y="270" width="60" height="16" rx="4" fill="#ffffff"/>')


def plant():
    leaves = "".join(f'  <path d="M130 250 Q{130 + dx} {120 + dy} {130 + 2 * dx} {40 + dy}" fill="none" '
                     f'stroke="#3e8a4f" stroke-width="22" stroke-linecap="round"/>\n'
                     for dx, dy in ((-50, 10), (-20, -20), (15, -30), (45, 0), (60, 40)))
    return svg(260, 420, "A potted plant with long leaves.",
               leaves + f'  <path d="M70 250h120l-20 160h-80z" fill="#c0643b" stroke="{INK}" stroke-width="6"/>')


def pointer():
    return svg(180, 180, "The ring of a click step.",
               '  <circle cx="90" cy="90" r="76" fill="#ffffff" opacity="0.25" stroke="#ffe066" '
               'stroke-width="10"/>')


def pointer_hand():
    return svg(120, 140, "A hand whose finger points down to click.",
               '  <path d="M50 10 q12 -8 22 0 v60 q16 -6 24 6 q14 -4 20 10 v40 q0 24 -30 24 h-40 q-28 0 -36 -30 '
               f'l-8 -34 q6 -10 18 -4 l12 22 v-94z" fill="#ffffff" stroke="{INK}" stroke-width="6"/>')


def track():
    return svg(440, 60, "The rail a drag step's knob slides along.",
               f'  <rect x="4" y="18" width="432" height="24" rx="12" fill="#ffffff" opacity="0.6" stroke="{INK}" '
               'stroke-width="4"/>')


def door_open():
    """The second door of the hall (x 1100, y 520 in the hall) opened: the
    corridor's light through the frame, the leaf swung in against the left
    jamb."""
    return svg(380, 640, "The hall's door opened onto the bright corridor, its leaf swung in.",
               f'  <rect x="0" y="0" width="380" height="640" rx="10" fill="#fbf4e2" stroke="{INK}" '
               'stroke-width="10"/>\n'
               '  <path d="M5 470 L375 470 L375 635 L5 635z" fill="#d9c9a8"/>\n'
               '  <rect x="150" y="120" width="160" height="220" fill="#ffffff" opacity="0.7"/>\n'
               f'  <path d="M5 5 L120 60 L120 600 L5 635z" fill="#8fb8c9" stroke="{INK}" stroke-width="8" '
               'stroke-linejoin="round"/>\n'
               '  <path d="M22 72 L104 100 L104 240 L22 230z" fill="#cfe6ee"/>\n'
               f'  <circle cx="102" cy="380" r="10" fill="{INK}"/>')


def trolley():
    """The tea trolley, standing on its wheels at the bottom edge: two
    shelves, a push bar at the left, cups and a teapot on top."""
    return svg(286, 260, "The ward's tea trolley with cups and a teapot, a push bar at its left.",
               f'  <path d="M14 40 L14 8 L40 8" fill="none" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>\n'
               f'  <rect x="14" y="70" width="196" height="16" rx="6" fill="{TEAL}" stroke="{INK}" stroke-width="5"/>\n'
               f'  <rect x="14" y="140" width="196" height="16" rx="6" fill="{TEAL}" stroke="{INK}" stroke-width="5"/>\n'
               f'  <rect x="20" y="40" width="10" height="136" fill="{INK}"/>\n'
               f'  <rect x="194" y="80" width="10" height="96" fill="{INK}"/>\n'
               f'  <circle cx="34" cy="182" r="15" fill="{INK}"/><circle cx="34" cy="182" r="6" fill="#ffffff"/>\n'
               f'  <circle cx="190" cy="182" r="15" fill="{INK}"/><circle cx="190" cy="182" r="6" fill="#ffffff"/>\n'
               f'  <path d="M110 28 q34 -8 52 0 l-4 42 h-44z" fill="#e76f51" stroke="{INK}" stroke-width="5"/>\n'
               f'  <path d="M162 36 q18 4 10 20" fill="none" stroke="{INK}" stroke-width="5"/>\n'
               f'  <rect x="54" y="44" width="30" height="26" rx="4" fill="#ffffff" stroke="{INK}" stroke-width="5"/>\n'
               f'  <rect x="60" y="114" width="36" height="26" rx="4" fill="#ffffff" stroke="{INK}" stroke-width="5"/>\n'
               f'  <rect x="124" y="114" width="36" height="26" rx="4" fill="#ffffff" stroke="{INK}" stroke-width="5"/>',
               view="0 0 220 200")


def arrow():
    return svg(120, 60, "The arrow that shows a drag step's way.",
               '  <path d="M6 22h70v-16l38 24l-38 24v-16h-70z" fill="#ffe066" stroke="#24313a" stroke-width="4"/>')


def skip():
    return svg(220, 84, "The skip control's button: a rounded pill with a double arrow at its right end.",
               f'  <rect x="4" y="4" width="212" height="76" rx="38" fill="{TEAL}" stroke="#ffffff" '
               'stroke-width="6"/>\n'
               '  <path d="M160 26l20 16l-20 16z M180 26l20 16l-20 16z" fill="#ffffff"/>')


PICTURES = {
    "cine_ward_bg": lambda: hall(0),
    "cine_ward_bg_blurint": lambda: hall(6),
    "cine_ward_bg_blur": lambda: hall(18),
    "cine_sun": sun,
    "cine_nurse": nurse,
    "cine_door_open": door_open,
    "cine_plant": plant,
    "cine_pointer": pointer,
    "cine_pointer_hand": pointer_hand,
    "cine_track": track,
    "cine_trolley": trolley,
    "cine_arrow": arrow,
    "cine_skip": skip,
}


if __name__ == "__main__":
    write_all(OUT, PICTURES)
