#!/usr/bin/env python3
"""Draws the minigame frame, the Bandaid game and the abilities screen, as SVG.

Writes content/art/minigames/*.svg (the frame: its panel, time bar and fill
with four frames, header hearts, checkboxes, answer marks, portrait tag,
tutorial button, the Bandaid tutorial page and the dimmed page backdrop; and
the patients' portraits on the tag, "<base animation>_<gender>" as the frame
names them, the demo's patients having no gender of their own),
content/art/bandaid/*.svg (the knee, its background, two bandaid sheets of
two shapes, the scratches, the drop shadow and the plaster box) and
content/art/abilities/*.svg (panel, bar, star, upgrade button, the close
button, the money's plate, and the four cast members' tabs open and closed,
each with the member's face). Drawn at the game's own units (2048 wide). Run it
again after a change here and commit what it made.
"""

import os

import make_patients
import svgkit

from minigame_pictures import laser, removal
from minigame_pictures import serummatch
from minigame_pictures import sorespot
from minigame_pictures import xray, yoga
from minigame_pictures import bloodpressure, lung
from minigame_pictures import germmatch
from minigame_pictures import ultrasound, vitamin

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art")


def svg(width, height, body, comment):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n  <!-- {comment} -->\n{body}</svg>\n')


def write(folder, name, text):
    path = os.path.join(ROOT, folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name + ".svg"), "w") as out:
        out.write(text)


def frames(width, height, count, draw, comment):
    """count frames side by side, each drawn by draw(index) at the origin."""
    body = ""
    for i in range(count):
        body += f'  <g transform="translate({i * width} 0)">\n{draw(i)}  </g>\n'
    return svg(width * count, height, body, comment)


HEART = ("M30 52 C10 38 2 26 2 16 C2 7 9 2 16 2 C22 2 27 6 30 11 "
         "C33 6 38 2 44 2 C51 2 58 7 58 16 C58 26 50 38 30 52 Z")


def minigame_frame():
    write("minigames", "minigame_panel", svg(1900, 1400, (
        '  <rect x="8" y="8" width="1884" height="1384" rx="60" fill="#e8f1f8" stroke="#2f5d8a" '
        'stroke-width="16"/>\n'
        '  <rect x="40" y="200" width="1820" height="1160" rx="40" fill="#ffffff"/>\n'), "The frame's panel."))
    write("minigames", "timebar", svg(1000, 48, (
        '  <rect x="2" y="2" width="996" height="44" rx="22" fill="#37474f"/>\n'), "The time bar's groove."))
    colours = ["#4caf50", "#cddc39", "#ff9800", "#f44336"]
    write("minigames", "timebar_fill", frames(1000, 48, 4, lambda i: (
        f'    <rect x="4" y="6" width="992" height="36" rx="18" fill="{colours[i]}"/>\n'),
        "The time bar's fill: green, then later colours as hearts are lost."))
    write("minigames", "heart", frames(60, 54, 2, lambda i: (
        f'    <path d="{HEART}" fill="{"#9e9e9e" if i == 0 else "#e53950"}" stroke="#7a1020" '
        'stroke-width="3"/>\n'), "A header heart: lost (0), kept (1)."))
    write("minigames", "timebar_heart", frames(60, 54, 2, lambda i: (
        f'    <path d="{HEART}" fill="{"#9e9e9e" if i == 0 else "#e53950"}"/>\n'),
        "A heart marker on a script game's bar: lost (0), kept (1)."))
    write("minigames", "checkbox", frames(80, 80, 2, lambda i: (
        '    <rect x="6" y="6" width="68" height="68" rx="10" fill="#ffffff" stroke="#2f5d8a" stroke-width="6"/>\n'
        + ('    <path d="M18 40 L34 58 L64 20" fill="none" stroke="#2e7d32" stroke-width="10"/>\n' if i else "")),
        "A checkbox: empty (0), ticked (1)."))
    write("minigames", "right_mark", svg(150, 119, (
        '  <path d="M14 62 L56 104 L138 16" fill="none" stroke="#2e7d32" stroke-width="22" '
        'stroke-linecap="round"/>\n'), "The right answer's mark."))
    write("minigames", "wrong_mark", svg(150, 119, (
        '  <path d="M24 14 L126 106 M126 14 L24 106" stroke="#c62828" stroke-width="22" '
        'stroke-linecap="round"/>\n'), "The wrong answer's mark."))
    write("minigames", "ID_tagDefault", svg(220, 160, (
        '  <rect x="4" y="4" width="212" height="152" rx="16" fill="#fff8e1" stroke="#8d6e63" '
        'stroke-width="6"/>\n  <circle cx="60" cy="70" r="34" fill="#bcaaa4"/>\n'
        '  <rect x="110" y="50" width="90" height="12" fill="#8d6e63"/>\n'
        '  <rect x="110" y="80" width="70" height="12" fill="#8d6e63"/>\n'), "The patient's name tag."))
    write("minigames", "tutorial_button", svg(120, 120, (
        '  <circle cx="60" cy="60" r="56" fill="#2f5d8a"/>\n'
        '  <text x="60" y="84" font-family="DejaVu Sans" font-size="72" font-weight="bold" '
        'text-anchor="middle" fill="#ffffff">?</text>\n'), "The button that shows the tutorial again."))
    write("minigames", "for_movie", svg(64, 64, '  <rect width="64" height="64" fill="#000000"/>\n',
                                        "Plain black: the backdrop behind a tutorial page, and the "
                                        "cinematics' letterbox bars and loading cover."))
    # Each step's picture stands above the column of its text: the frame
    # writes the three texts from 938 down, 450 wide, their left edges at
    # 645, 1225 and 1795 of the page.
    inner = [
        '    <rect x="200" y="170" width="140" height="54" rx="26" fill="#f5c6a5" stroke="#b07850" '
        'stroke-width="4"/>\n    <path d="M120 300 L170 250" stroke="#2f5d8a" stroke-width="12"/>\n',
        '    <path d="M90 320 Q260 120 430 200" fill="none" stroke="#2f5d8a" stroke-width="10" '
        'stroke-dasharray="24 16"/>\n',
        '    <path d="M180 210 L240 190 L300 230" stroke="#c62828" stroke-width="10" fill="none"/>\n'
        '    <rect x="170" y="180" width="150" height="56" rx="26" fill="#f5c6a5" opacity="0.9"/>\n',
    ]
    write("minigames", "bandaid_tutorial",
          svgkit.tutorial_page("The Bandaid game's tutorial page: pick, carry, cover.", inner))


def patient_portraits():
    """Each kind of patient's head and shoulders, facing the player, for the
    frame's name tag: it covers the tag's placeholder face and leaves the
    tag's foot to the patient's name."""
    for kind in make_patients.KINDS:
        _, gown, hair = make_patients.KINDS[kind]
        figure = "\n      ".join(make_patients.standing("down", gown, 0, 0) +
                                  make_patients.head("down", "happy", hair, 0))
        write("minigames", f"patient_{kind}_", svg(180, 100, (
            '  <clipPath id="tag"><rect width="180" height="100" rx="14"/></clipPath>\n'
            '  <g clip-path="url(#tag)">\n'
            '    <rect width="180" height="100" fill="#d7ecf7"/>\n'
            f'    <g transform="translate(37.2 6) scale(2.2)">\n      {figure}\n    </g>\n  </g>\n'
            '  <rect x="2" y="2" width="176" height="96" rx="13" fill="none" stroke="#8d6e63" stroke-width="4"/>\n'),
            f"A {kind} patient's portrait on the minigame frame's name tag."))


def bandaid():
    write("bandaid", "background", svg(1600, 1000, (
        '  <rect width="1600" height="1000" fill="#cfe8f3"/>\n'
        '  <rect y="760" width="1600" height="240" fill="#a7c4d2"/>\n'), "The room behind the knee."))
    write("bandaid", "knee", svg(900, 620, (
        '  <ellipse cx="450" cy="310" rx="430" ry="290" fill="#f2c4a0" stroke="#c08a64" stroke-width="10"/>\n'
        '  <ellipse cx="450" cy="300" rx="160" ry="110" fill="#eab38f"/>\n'), "The patient's knee."))
    shapes = ['<rect x="10" y="14" width="140" height="44" rx="22" fill="{c}" stroke="#a0764f" stroke-width="4"/>'
              '<rect x="56" y="20" width="48" height="32" rx="6" fill="#fff3e0"/>',
              '<rect x="10" y="14" width="140" height="44" rx="8" fill="{c}" stroke="#a0764f" stroke-width="4"/>'
              '<circle cx="80" cy="36" r="14" fill="#fff3e0"/>']
    # Each pad carries the mark of the scratch it covers, so that a player
    # sees which bandaid goes where: the long one's zigzag, the crossed one's X.
    marks = ['<path d="M62 38 L72 31 L84 41 L98 33" fill="none" stroke="#c62828" stroke-width="4"/>',
             '<path d="M72 29 L88 43 M72 43 L88 29" fill="none" stroke="#c62828" stroke-width="4"/>']
    for sheet, colour in (("bandaids1", "#f8bbd0"), ("bandaids2", "#e0b48c")):
        write("bandaid", sheet, frames(160, 72, 2, lambda i: "    " + shapes[i].format(c=colour) + marks[i] + "\n",
                                        "The bandaids: round (0) and square (1), each with its scratch's mark."))
    write("bandaid", "shadow", frames(160, 72, 2, lambda i: "    " + shapes[i].format(c="#000000").replace(
        'stroke="#a0764f"', 'stroke="none" opacity="0.25"') + "\n", "A carried bandaid's drop shadow."))
    write("bandaid", "scratch", frames(160, 72, 2, lambda i: (
        '    <path d="M24 40 L60 30 L96 44 L136 32" fill="none" stroke="#c62828" stroke-width="8"/>\n' if i == 0 else
        '    <path d="M30 20 L130 52 M40 48 L120 24" fill="none" stroke="#c62828" stroke-width="8"/>\n'),
        "The scratches: long (0), crossed (1)."))
    write("bandaid", "icon_bandaid", svg(96, 96, (
        '  <circle cx="48" cy="48" r="44" fill="#ffffff" stroke="#1565c0" stroke-width="5"/>\n'
        '  <g transform="rotate(-35 48 48)">\n'
        '    <rect x="12" y="34" width="72" height="28" rx="14" fill="#e0b48c" stroke="#a0764f" stroke-width="3"/>\n'
        '    <rect x="38" y="38" width="20" height="20" rx="4" fill="#fff3e0"/>\n  </g>\n'),
        "The order balloon's icon of the Bandaid treatment."))
    write("bandaid", "plaster_box", svg(200, 140, (
        '  <rect x="6" y="6" width="188" height="128" rx="12" fill="#ffffff" stroke="#1565c0" stroke-width="6"/>\n'
        '  <path d="M100 30 V110 M60 70 H140" stroke="#c62828" stroke-width="18"/>\n'), "The box of plasters."))


def abilities():
    write("abilities", "abilities_panel", svg(1500, 1000, (
        '  <rect x="6" y="6" width="1488" height="988" rx="40" fill="#fffdf5" stroke="#6d4c41" '
        'stroke-width="12"/>\n'), "A cast member's panel."))
    # Five empty places for the level stars, where the stars stand (the
    # dialog shows a star over a place per level), and a coin before the
    # price of the next level.
    places = "".join(
        f'  <path d="M{x + 35} 54 L{x + 44} 76 L{x + 68} 77 L{x + 49} 92 L{x + 56} 116 L{x + 35} 102 L{x + 14} 116 '
        f'L{x + 21} 92 L{x + 2} 77 L{x + 26} 76 Z" fill="#e6d3a3" stroke="#b79f6e" stroke-width="3"/>\n'
        for x in (470, 560, 650, 740, 830))
    write("abilities", "ability_bar", svg(1300, 180, (
        '  <rect x="4" y="4" width="1292" height="172" rx="30" fill="#f3e5c0" stroke="#a1887f" '
        'stroke-width="6"/>\n' + places +
        '  <circle cx="962" cy="90" r="24" fill="#f6c945" stroke="#9a6a12" stroke-width="5"/>\n'
        '  <circle cx="962" cy="90" r="13" fill="none" stroke="#9a6a12" stroke-width="3"/>\n'),
        "An ability's bar: five places for its stars and the coin of its price."))
    write("abilities", "star", svg(70, 70, (
        '  <path d="M35 4 L44 26 L68 27 L49 42 L56 66 L35 52 L14 66 L21 42 L2 27 L26 26 Z" '
        'fill="#ffc107" stroke="#b28704" stroke-width="3"/>\n'), "A level star."))
    write("abilities", "plus_button", svg(110, 110, (
        '  <circle cx="55" cy="55" r="50" fill="#43a047" stroke="#1b5e20" stroke-width="6"/>\n'
        '  <path d="M55 25 V85 M25 55 H85" stroke="#ffffff" stroke-width="14"/>\n'), "The upgrade button."))
    write("abilities", "abilities_close", svg(110, 110, (
        '  <circle cx="55" cy="55" r="50" fill="#d9534f" stroke="#7f1d1a" stroke-width="6"/>\n'
        '  <path d="M35 35 L75 75 M75 35 L35 75" stroke="#ffffff" stroke-width="14" stroke-linecap="round"/>\n'),
        "The button that closes the screen: a white cross on red."))
    write("abilities", "gold_plate", svg(280, 110, (
        '  <rect x="4" y="4" width="272" height="102" rx="30" fill="#fffdf5" stroke="#6d4c41" stroke-width="8"/>\n'
        '  <circle cx="58" cy="55" r="34" fill="#f6c945" stroke="#9a6a12" stroke-width="6"/>\n'
        '  <circle cx="58" cy="55" r="20" fill="none" stroke="#9a6a12" stroke-width="4"/>\n'),
        "The plate of the player's money: a coin, the amount written beside it."))
    for member, look in CAST.items():
        for state, width in (("open", 303), ("closed", 176)):
            write("abilities", f"{member}_tab_{state}", svg(width, 218, tab(width, state == "open", look),
                                                            f"{member.title()}'s tab, {state}: the face."))


# The cast, each in the look of the tab that shows their face: the tab's
# colour, skin, hair (its style), scrubs and what sets them apart.
CAST = {
    # The ward doctor: indigo scrubs and no cap, so that nobody takes him for
    # the heroine in her teal scrubs and white cap.
    "dolven": {"tab": "#5c6bc0", "skin": "#d9a27e", "hair": "#3b3b3b", "style": "short", "scrubs": "#3f51b5",
               "extra": ""},
    "quib": {"tab": "#26a69a", "skin": "#f7d5b8", "hair": "#c1502e", "style": "curls", "scrubs": "#43a047",
             "extra": ""},
    "quenby": {"tab": "#ef6c00", "skin": "#c68642", "hair": "#1f1a17", "style": "bun", "scrubs": "#7b4b94",
               "extra": "cap", "cap": "#e9d8f2"},
    "holbrin": {"tab": "#8e24aa", "skin": "#e0ac69", "hair": "#b8b8b8", "style": "bald", "scrubs": "#ffffff",
                "extra": "glasses"},
}


def hair(style, colour, cx, cy, r):
    if style == "short":
        return (f'  <path d="M{cx - r} {cy} Q{cx} {cy - 1.6 * r} {cx + r} {cy} L{cx + r} {cy - 0.4 * r} '
                f'Q{cx} {cy - 1.5 * r} {cx - r} {cy - 0.4 * r} Z" fill="{colour}"/>\n')
    if style == "curls":
        return "".join(f'  <circle cx="{cx + dx * r:.1f}" cy="{cy - dy * r:.1f}" r="{0.42 * r:.1f}" fill="{colour}"/>\n'
                       for dx, dy in ((-0.8, 0.45), (-0.45, 0.85), (0, 1.0), (0.45, 0.85), (0.8, 0.45)))
    if style == "bun":
        return (f'  <circle cx="{cx}" cy="{cy - 1.15 * r:.1f}" r="{0.4 * r:.1f}" fill="{colour}"/>\n'
                f'  <path d="M{cx - r} {cy} Q{cx} {cy - 1.7 * r} {cx + r} {cy} Q{cx} {cy - 1.0 * r} {cx - r} {cy} Z" '
                f'fill="{colour}"/>\n')
    # A senior's fringe of grey around the ears.
    return (f'  <path d="M{cx - r} {cy + 0.2 * r} Q{cx - r} {cy - 0.6 * r} {cx - 0.5 * r} {cy - 0.7 * r}" '
            f'stroke="{colour}" stroke-width="{0.3 * r:.1f}" fill="none"/>\n'
            f'  <path d="M{cx + r} {cy + 0.2 * r} Q{cx + r} {cy - 0.6 * r} {cx + 0.5 * r} {cy - 0.7 * r}" '
            f'stroke="{colour}" stroke-width="{0.3 * r:.1f}" fill="none"/>\n')


def face(look, cx, cy, r):
    """Head and shoulders: the scrubs' V-neck, the face with its eyes and
    smile, the hair and what sets the member apart."""
    body = (f'  <path d="M{cx - 1.9 * r:.1f} {cy + 2.6 * r:.1f} Q{cx - 1.8 * r:.1f} {cy + 1.2 * r:.1f} '
            f'{cx} {cy + 1.15 * r:.1f} Q{cx + 1.8 * r:.1f} {cy + 1.2 * r:.1f} {cx + 1.9 * r:.1f} {cy + 2.6 * r:.1f} Z" '
            f'fill="{look["scrubs"]}" stroke="#00000033" stroke-width="3"/>\n'
            f'  <path d="M{cx - 0.35 * r:.1f} {cy + 1.15 * r:.1f} L{cx} {cy + 1.6 * r:.1f} '
            f'L{cx + 0.35 * r:.1f} {cy + 1.15 * r:.1f} Z" fill="{look["skin"]}"/>\n'
            f'  <rect x="{cx - 0.3 * r:.1f}" y="{cy + 0.7 * r:.1f}" width="{0.6 * r:.1f}" height="{0.5 * r:.1f}" '
            f'fill="{look["skin"]}"/>\n'
            f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{look["skin"]}"/>\n')
    body += hair(look["style"], look["hair"], cx, cy, r)
    body += (f'  <circle cx="{cx - 0.35 * r:.1f}" cy="{cy + 0.05 * r:.1f}" r="{0.11 * r:.1f}" fill="#2b2b2b"/>\n'
             f'  <circle cx="{cx + 0.35 * r:.1f}" cy="{cy + 0.05 * r:.1f}" r="{0.11 * r:.1f}" fill="#2b2b2b"/>\n'
             f'  <path d="M{cx - 0.35 * r:.1f} {cy + 0.45 * r:.1f} Q{cx} {cy + 0.75 * r:.1f} {cx + 0.35 * r:.1f} '
             f'{cy + 0.45 * r:.1f}" stroke="#8a3b2a" stroke-width="{0.09 * r:.1f}" fill="none" '
             f'stroke-linecap="round"/>\n')
    # What sets the member apart is grouped under its name ("cap",
    # "glasses"), so that what the staff's files say of a look can be held
    # against what the portrait shows.
    extra = look["extra"]
    if extra == "cap":
        body += (f'  <g class="cap"><rect x="{cx - 0.6 * r:.1f}" y="{cy - 1.25 * r:.1f}" width="{1.2 * r:.1f}" '
                 f'height="{0.4 * r:.1f}" rx="4" fill="{look["cap"]}" stroke="{look["scrubs"]}" stroke-width="3"/></g>\n')
    elif extra == "glasses":
        body += (f'  <g class="glasses">\n'
                 f'  <circle cx="{cx - 0.35 * r:.1f}" cy="{cy + 0.05 * r:.1f}" r="{0.25 * r:.1f}" fill="none" '
                 f'stroke="#37474f" stroke-width="{0.07 * r:.1f}"/>\n'
                 f'  <circle cx="{cx + 0.35 * r:.1f}" cy="{cy + 0.05 * r:.1f}" r="{0.25 * r:.1f}" fill="none" '
                 f'stroke="#37474f" stroke-width="{0.07 * r:.1f}"/>\n'
                 f'  <path d="M{cx - 0.1 * r:.1f} {cy + 0.05 * r:.1f} H{cx + 0.1 * r:.1f}" stroke="#37474f" '
                 f'stroke-width="{0.07 * r:.1f}"/>\n'
                 f'  </g>\n'
                 f'  <path d="M{cx - 0.5 * r:.1f} {cy + 1.3 * r:.1f} Q{cx - 0.6 * r:.1f} {cy + 2.1 * r:.1f} {cx} '
                 f'{cy + 2.2 * r:.1f}" stroke="#37474f" stroke-width="{0.1 * r:.1f}" fill="none"/>\n')
    return body


def tab(width, open_, look):
    """A cast member's tab: a rounded tab in their colour with their face, the
    open tab brighter and the face larger; the face is cut off at the tab's
    bottom, where the tab meets its panel."""
    r = 46 if open_ else 36
    clip = f'tab{width}'
    return (f'  <defs><clipPath id="{clip}"><rect x="4" y="4" width="{width - 8}" height="214" rx="24"/>'
            f'</clipPath></defs>\n'
            f'  <rect x="4" y="4" width="{width - 8}" height="214" rx="24" fill="{look["tab"]}" '
            f'opacity="{1.0 if open_ else 0.7}"/>\n'
            f'  <g clip-path="url(#{clip})">\n{face(look, width / 2, 96 if open_ else 104, r)}  </g>\n'
            f'  <rect x="4" y="4" width="{width - 8}" height="214" rx="24" fill="none" stroke="#ffffff" '
            f'stroke-width="{6 if open_ else 3}" opacity="0.8"/>\n')


def main():
    minigame_frame()
    patient_portraits()
    bandaid()
    abilities()
    laser.draw()
    removal.draw()
    serummatch.draw()
    sorespot.draw()
    xray.draw()
    yoga.draw()
    bloodpressure.draw()
    lung.draw()
    germmatch.draw()
    ultrasound.draw()
    vitamin.draw()


if __name__ == "__main__":
    main()
