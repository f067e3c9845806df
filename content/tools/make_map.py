#!/usr/bin/env python3
"""Draws the episode map and the level start card, as SVG.

Writes content/art/map/, every picture drawn at the map's own units (the map
is laid out for a width of 2048):
  map_bg1, map_bg2       the two episodes' pages (2048 x 1706, laid out in
                         the top 1536): a lawn with a path winding across it,
                         each page its own season;
  day_base, day_event_base, day_challenge_base
                         a day's button (150 x 150), plain, event, challenge,
                         as a locked day shows it: greyed, a padlock below
                         its number;
  day_star, day_diamond, day_diamond_challenge
                         a day's earned star (56), its event badge (44) and a
                         challenge day's diamond (30);
  day_glow, day_challenge_glow
                         the glow behind the checked day (220);
  day_available_overlay, day_event_available_overlay,
  day_challenge_available_overlay
                         a playable day's face (170): its colours over the
                         greyed button, in a bold ring; the challenge's
                         holds a pale spot behind its number;
  day_lock, day_mouse    the padlock of a locked day (70) and the found-mouse
                         mark (56);
  surprisebox, surprisebox_open, icon_questionmark
                         a surprise box (110), the same box opened and
                         empty, and the bobbing question mark (50);
  map_pin, map_cloud     a pin on the path (40) and a cloud (300 x 120);
  button_shop            the shop's stall (220 x 200), fullshop_flag the flag
                         it flies once every upgrade is bought (80 x 100);
  rotating_coin          the shop's coin, eight frames of 48 x 48 turning;
  button_abilities, map_trophy, map_metagame, map_storyroom, map_menu,
  map_arrow              the map's buttons (160 x 160; the arrow 100 x 160,
                         pointing right);
  daily_clock, daily_clock_passed, daily_pointer, daily_pointer_little,
  little_diamond         the daily challenge's clock and its diamonds;
  ls_star, ls_star_empty, ls_coin, ls_diamond, ls_diamond_empty, ls_box,
  ls_row, ls_mouse, ls_reward
                         the level start card's stars, coins, diamonds, the
                         reward boxes and rows, the mouse and reward marks;
  ls_plus                the diamond counter's button to more diamonds.
Run it again after a change here and commit what it made.
"""

import math
import os

from svgkit import svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "map")

INK, PAPER, TEAL, TEAL_DARK, GOLD, GOLD_EDGE, GREY, ROSE, SKY = (
    "#24313a", "#f7f3e8", "#2a9d8f", "#1d6f65", "#f6c945", "#9a6a12", "#b9c2c9", "#e76f51", "#8ecae6")


def star_points(cx, cy, outer, inner, points=5):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.pi * i / points - math.pi / 2
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def star(size, fill, edge, comment):
    c = size / 2
    return svg(size, size, comment,
               f'  <polygon points="{star_points(c, c + 1, c - 3, c * 0.45)}" fill="{fill}" '
               f'stroke="{edge}" stroke-width="3" stroke-linejoin="round"/>')


def diamond(size, fill, edge, comment):
    c = size / 2
    return svg(size, size, comment,
               f'  <polygon points="{c},2 {size - 3},{c * 0.8} {c},{size - 2} 3,{c * 0.8}" fill="{fill}" '
               f'stroke="{edge}" stroke-width="2" stroke-linejoin="round"/>\n'
               f'  <polygon points="{c},6 {size - 9},{c * 0.8} {c},{c * 0.8}" fill="#ffffff" opacity="0.45"/>')


def disc(size, fill, edge, comment, extra=""):
    c = size / 2
    return svg(size, size, comment,
               f'  <circle cx="{c}" cy="{c}" r="{c - 4}" fill="{fill}" stroke="{edge}" stroke-width="6"/>\n'
               f'  <circle cx="{c}" cy="{c - 6}" r="{c - 22}" fill="#ffffff" opacity="0.25"/>{extra}')


def glow(size, colour, comment):
    c = size / 2
    return svg(size, size, comment,
               f'  <defs><radialGradient id="g"><stop offset="0" stop-color="{colour}" stop-opacity="1"/>'
               f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient></defs>\n'
               f'  <circle cx="{c}" cy="{c}" r="{c}" fill="url(#g)"/>')


def playable(size, fill, edge, ring_colour, comment, spot=""):
    """A playable day's face: the day's colours over the greyed button it
    covers, in a bold ring that stands out on the lawn."""
    c = size / 2
    return svg(size, size, comment,
               f'  <circle cx="{c}" cy="{c}" r="{c - 6}" fill="none" stroke="{INK}" stroke-width="14"/>\n'
               f'  <circle cx="{c}" cy="{c}" r="{c - 6}" fill="none" stroke="{ring_colour}" stroke-width="8" '
               f'stroke-dasharray="18 10"/>\n'
               f'  <circle cx="{c}" cy="{c}" r="{c - 14}" fill="{fill}" stroke="{edge}" stroke-width="6"/>\n'
               f'  <circle cx="{c}" cy="{c - 6}" r="{c - 32}" fill="#ffffff" opacity="0.25"/>{spot}')


def locked(size, fill, edge, comment):
    """A day as a locked one shows it: greyed, a small padlock below where
    its number stands."""
    c = size / 2
    return svg(size, size, comment,
               f'  <circle cx="{c}" cy="{c}" r="{c - 4}" fill="{fill}" stroke="{edge}" stroke-width="6"/>\n'
               f'  <path d="M {c - 9} {c + 42} V {c + 36} a 9 9 0 0 1 18 0 V {c + 42}" fill="none" '
               f'stroke="{edge}" stroke-width="4"/>\n'
               f'  <rect x="{c - 14}" y="{c + 41}" width="28" height="20" rx="4" fill="{edge}"/>')


def background(season, ground, path, comment):
    trees = "".join(
        f'  <circle cx="{x}" cy="{y}" r="{r}" fill="{season}"/>\n'
        f'  <rect x="{x - 8}" y="{y + r - 10}" width="16" height="40" fill="#7a5230"/>\n'
        for x, y, r in ((180, 260, 70), (620, 1300, 90), (1180, 220, 60), (1500, 1250, 80), (1880, 420, 75)))
    # The lawn reaches below the 1536 of a 4:3 screen: a screen narrower than
    # 4:3 shows more of the page below.
    return svg(2048, 1706, comment,
               f'  <rect width="2048" height="1706" fill="{ground}"/>\n'
               f'  <path d="M -20 1100 C 300 700, 600 1300, 900 900 S 1500 500, 2068 800" fill="none" '
               f'stroke="{path}" stroke-width="90" stroke-linecap="round"/>\n' + trees.rstrip("\n"))


def lock():
    return svg(70, 70, "The padlock over a locked day.",
               f'  <path d="M 20 32 V 22 a 15 15 0 0 1 30 0 V 32" fill="none" stroke="{GREY}" stroke-width="8"/>\n'
               f'  <rect x="10" y="30" width="50" height="36" rx="8" fill="{GOLD}" stroke="{GOLD_EDGE}" '
               f'stroke-width="4"/>\n  <circle cx="35" cy="46" r="5" fill="{INK}"/>')


def mouse(size, comment):
    c = size / 2
    return svg(size, size, comment,
               f'  <ellipse cx="{c + 4}" cy="{c + 6}" rx="{c - 10}" ry="{c - 16}" fill="{GREY}" stroke="{INK}" '
               f'stroke-width="3"/>\n  <circle cx="{c - 12}" cy="{c - 6}" r="9" fill="{GREY}" stroke="{INK}" '
               f'stroke-width="3"/>\n  <circle cx="{c - 16}" cy="{c + 2}" r="3" fill="{INK}"/>')


def box():
    return svg(110, 110, "A surprise box with its ribbon.",
               f'  <rect x="10" y="34" width="90" height="70" rx="6" fill="{ROSE}" stroke="{INK}" stroke-width="4"/>\n'
               f'  <rect x="4" y="22" width="102" height="22" rx="5" fill="{ROSE}" stroke="{INK}" stroke-width="4"/>\n'
               f'  <rect x="47" y="22" width="16" height="82" fill="{GOLD}"/>\n'
               f'  <circle cx="44" cy="16" r="10" fill="none" stroke="{GOLD}" stroke-width="6"/>\n'
               f'  <circle cx="66" cy="16" r="10" fill="none" stroke="{GOLD}" stroke-width="6"/>')


def open_box():
    return svg(110, 110, "A surprise box opened: its lid off to the side, nothing inside.",
               f'  <rect x="10" y="44" width="90" height="60" rx="6" fill="{ROSE}" stroke="{INK}" stroke-width="4"/>\n'
               f'  <rect x="18" y="44" width="74" height="14" fill="#5c2418"/>\n'
               f'  <rect x="47" y="58" width="16" height="46" fill="{GOLD}"/>\n'
               f'  <g transform="translate(6 30) rotate(-24 0 18)"><rect x="0" y="0" width="64" height="18" rx="5" '
               f'fill="{ROSE}" stroke="{INK}" stroke-width="4"/></g>')


def question():
    return svg(50, 50, "The question mark over an available box.",
               f'  <circle cx="25" cy="25" r="23" fill="{PAPER}" stroke="{TEAL_DARK}" stroke-width="3"/>\n'
               f'  <text x="25" y="36" font-family="DejaVu Sans" font-weight="bold" font-size="32" '
               f'text-anchor="middle" fill="{TEAL_DARK}">?</text>')


def coin_frames():
    frames = []
    for i in range(8):
        squeeze = abs(math.cos(math.pi * i / 8))
        rx = max(3.0, 21 * squeeze)
        frames.append(f'  <g transform="translate({i * 48} 0)"><ellipse cx="24" cy="24" rx="{rx:.1f}" ry="21" '
                      f'fill="{GOLD}" stroke="{GOLD_EDGE}" stroke-width="3"/></g>')
    return svg(48, 48, "The shop's coin turning, eight frames.", "\n".join(frames), frames=8)


def shop():
    return svg(220, 200, "The shop's stall.",
               f'  <rect x="20" y="80" width="180" height="110" fill="{PAPER}" stroke="{INK}" stroke-width="5"/>\n'
               f'  <path d="M 10 84 L 30 20 H 190 L 210 84 Z" fill="{ROSE}" stroke="{INK}" stroke-width="5"/>\n'
               f'  <rect x="80" y="120" width="60" height="70" fill="{TEAL}"/>')


def flag():
    return svg(80, 100, "The flag of a fully stocked shop.",
               f'  <rect x="8" y="4" width="6" height="94" fill="{INK}"/>\n'
               f'  <path d="M 14 6 L 76 22 L 14 40 Z" fill="{GOLD}" stroke="{GOLD_EDGE}" stroke-width="3"/>')


def round_button(comment, symbol):
    return svg(160, 160, comment,
               f'  <circle cx="80" cy="80" r="72" fill="{TEAL}" stroke="{TEAL_DARK}" stroke-width="8"/>\n{symbol}')


def arrow():
    return svg(100, 160, "The arrow that scrolls the map, pointing right.",
               f'  <path d="M 14 14 L 88 80 L 14 146 Z" fill="{PAPER}" stroke="{TEAL_DARK}" stroke-width="8" '
               f'stroke-linejoin="round"/>')


def panel(width, height, fill, comment):
    return svg(width, height, comment,
               f'  <rect x="3" y="3" width="{width - 6}" height="{height - 6}" rx="18" fill="{fill}" '
               f'stroke="{TEAL_DARK}" stroke-width="5"/>')


def pointer(length, width, comment):
    return svg(width, length, comment,
               f'  <rect x="{width / 2 - 3}" y="2" width="6" height="{length - 4}" rx="3" fill="{INK}"/>')


PICTURES = {
    "map_bg1": lambda: background("#52b788", "#b7e4c7", "#e9d8a6", "The first episode's page: spring."),
    "map_bg2": lambda: background("#e76f51", "#f4e3b2", "#d4a373", "The second episode's page: autumn."),
    "day_base": lambda: locked(150, "#c9ced2", "#7d868d", "An ordinary day, locked."),
    "day_event_base": lambda: locked(150, "#d6c9c6", "#8a7c78", "An event day, locked."),
    "day_challenge_base": lambda: locked(150, "#c6d0d6", "#76838c", "A challenge day, locked."),
    "day_star": lambda: star(56, GOLD, GOLD_EDGE, "A star earned on a day."),
    "day_diamond": lambda: diamond(44, SKY, "#1d4d8a", "The badge of a day whose event goal was met."),
    "day_diamond_challenge": lambda: diamond(30, SKY, "#1d4d8a", "A diamond of a challenge day."),
    "day_glow": lambda: glow(220, "#fff3b0", "The glow behind the checked day."),
    "day_challenge_glow": lambda: glow(220, "#caf0f8", "The glow behind the checked challenge day."),
    "day_available_overlay": lambda: playable(170, TEAL, TEAL_DARK, PAPER, "A playable day."),
    "day_event_available_overlay": lambda: playable(170, ROSE, "#9c3d25", PAPER, "A playable event day."),
    # The challenge's number stands 10 units above the middle.
    "day_challenge_available_overlay": lambda: playable(
        170, SKY, "#1d4d8a", "#caf0f8", "A playable challenge day.",
        f'\n  <circle cx="85" cy="75" r="26" fill="{PAPER}" stroke="#1d4d8a" stroke-width="3"/>'),
    "day_lock": lock,
    "day_mouse": lambda: mouse(56, "The mark of a day whose mouse was found."),
    "surprisebox": box,
    "surprisebox_open": open_box,
    "icon_questionmark": question,
    "map_pin": lambda: svg(40, 40, "A pin on the path.",
                           f'  <circle cx="20" cy="20" r="14" fill="{PAPER}" stroke="{TEAL_DARK}" stroke-width="5"/>'),
    "map_cloud": lambda: svg(300, 120, "A cloud drifting over the map.",
                             '  <g fill="#ffffff" opacity="0.9"><ellipse cx="90" cy="76" rx="80" ry="40"/>'
                             '<ellipse cx="170" cy="54" rx="90" ry="50"/><ellipse cx="230" cy="80" rx="66" ry="36"/>'
                             '</g>'),
    "button_shop": shop,
    "fullshop_flag": flag,
    "rotating_coin": coin_frames,
    "button_abilities": lambda: round_button("The abilities button.", star_svg_body()),
    "map_trophy": lambda: round_button("The trophy room button.",
                                       f'  <path d="M 52 44 H 108 V 70 a 28 28 0 0 1 -56 0 Z" fill="{GOLD}"/>\n'
                                       f'  <rect x="72" y="96" width="16" height="20" fill="{GOLD}"/>\n'
                                       f'  <rect x="56" y="114" width="48" height="10" fill="{GOLD}"/>'),
    "map_metagame": lambda: round_button("The room button.",
                                         f'  <path d="M 40 82 L 80 46 L 120 82 V 122 H 40 Z" fill="{PAPER}"/>'),
    "map_storyroom": lambda: round_button("The story room button: an open book.",
                                          f'  <path d="M 80 56 Q 60 44 36 48 V 112 Q 60 108 80 120 Z" fill="{PAPER}"/>\n'
                                          f'  <path d="M 80 56 Q 100 44 124 48 V 112 Q 100 108 80 120 Z" '
                                          f'fill="{PAPER}"/>\n'
                                          f'  <path d="M 80 56 V 120" stroke="{TEAL_DARK}" stroke-width="4"/>'),
    "map_menu": lambda: round_button("The menu button.", "".join(
        f'  <rect x="46" y="{54 + 22 * i}" width="68" height="10" rx="5" fill="{PAPER}"/>\n' for i in range(3))
        .rstrip("\n")),
    "map_arrow": arrow,
    "daily_clock": lambda: disc(120, PAPER, TEAL_DARK, "The daily challenge's clock."),
    "daily_clock_passed": lambda: disc(120, "#ffd6a5", TEAL_DARK, "The part of the daily window gone by."),
    "daily_pointer": lambda: pointer(50, 12, "The clock's hand."),
    "daily_pointer_little": lambda: pointer(36, 12, "The clock's seconds hand."),
    "little_diamond": lambda: diamond(30, SKY, "#1d4d8a", "A diamond of the daily challenge."),
    "ls_star": lambda: star(96, GOLD, GOLD_EDGE, "A star earned before, on the level start card."),
    "ls_star_empty": lambda: star(96, "#e9ecef", GREY, "A star's empty frame."),
    "ls_coin": lambda: svg(44, 44, "A coin of a star's reward.",
                           f'  <circle cx="22" cy="22" r="19" fill="{GOLD}" stroke="{GOLD_EDGE}" stroke-width="3"/>'),
    "ls_diamond": lambda: diamond(44, SKY, "#1d4d8a", "A diamond of a challenge star's reward."),
    "ls_diamond_empty": lambda: diamond(44, "#e9ecef", GREY, "A diamond's empty frame."),
    # The way to more diamonds at the diamond counter's end: a plus, not a
    # second diamond beside the counter's own.
    "ls_plus": lambda: svg(44, 44, "The diamond counter's button to more diamonds.",
                           '  <circle cx="22" cy="22" r="19" fill="#4caf50" stroke="#2e7d32" stroke-width="3"/>\n'
                           '  <path d="M 22 12 V 32 M 12 22 H 32" stroke="#ffffff" stroke-width="6" '
                           'stroke-linecap="round"/>'),
    "ls_box": lambda: panel(96, 96, "#fefae0", "A reward box (nine pieces, 24 each side)."),
    "ls_row": lambda: panel(96, 96, "#edf6f9", "A row of the card (nine pieces, 24 each side)."),
    "ls_mouse": lambda: mouse(72, "The mark of a mouse found before."),
    "ls_reward": lambda: svg(80, 80, "The reward mark of an event shift.",
                             f'  <circle cx="40" cy="34" r="26" fill="{GOLD}" stroke="{GOLD_EDGE}" stroke-width="4"/>\n'
                             f'  <path d="M 24 54 L 16 78 L 32 70 L 40 80 L 44 58 Z" fill="{ROSE}"/>'),
}


def star_svg_body():
    return f'  <polygon points="{star_points(80, 82, 50, 22)}" fill="{GOLD}"/>'


def main():
    write_all(OUT, PICTURES)


if __name__ == "__main__":
    main()
