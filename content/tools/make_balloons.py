#!/usr/bin/env python3
"""Draws the speech and order balloons and what hangs on them, as SVG.

Writes content/art/balloons/, every picture drawn in the game's own units
(the resource list gives them createdWidth 2048):
  balloon                  the balloon's body, a nine-slice panel of 120 x 120
                           whose borders are 40 on every side;
  balloon_pointer1         the tip under the body that points at the speaker
                           (60 x 100), balloon_pointer2 a longer one (60 x 130),
                           balloon_pointer3 the longest (60 x 170);
  balloon_pointer_clear    a tip that shows nothing (60 x 100);
  balloon_bubble           a thought balloon's trail of bubbles (60 x 110);
  balloon_pointer_general, balloon_pointer_gesture, balloon_pointer_minigame
                           the order balloon's tip by kind of order: a plain
                           treatment, a gesture, a little game (60 x 100);
  treatment_count          the badge beside an order balloon, five frames of
                           56 x 56 with one to five pips: the orders still to come;
  double_heart             two hearts, the icon of an order worth two (64 x 52);
  questionmark             shown over a balloon while its order is hidden (64 x 64);
  order_truncate           the sign in the last cell of a balloon with more
                           items than icons (64 x 64);
  pay_icon                 the purse a patient shows when ready to pay (90 x 90).
Every tip's top 38.625 units lie over the body's bottom edge: they are
painted in the body's colour so the tip joins the body without a seam.
Run it again after a change here and commit what it made.
"""

import os

from svgkit import svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "balloons")
INK, PAPER, RED, RED_EDGE, GOLD, GOLD_EDGE, TEAL, ORANGE, PLUM = (
    "#24313a", "#fdfbf4", "#e03a4e", "#8e1b2a", "#f6c945", "#9a6a12", "#2a9d8f", "#e9883a", "#8d5fb0")
# The tip hangs this far over the body; the body's outline lies just above.
OVERLAP = 38.625
STROKE = 5
HEART = "M12 20 C4 14 1 10 1 6.5 C1 3.2 3.6 1 6.6 1 C8.9 1 10.9 2.3 12 4.2 C13.1 2.3 15.1 1 17.4 1 " \
        "C20.4 1 23 3.2 23 6.5 C23 10 20 14 12 20 Z"


def body():
    return svg(120, 120, "The balloon's body, a nine-slice panel with borders of 40.",
               f'  <rect x="4" y="4" width="112" height="112" rx="32" fill="{PAPER}" stroke="{INK}" '
               f'stroke-width="{STROKE}"/>')


def pointer(height, colour, comment):
    """A tip of the given height: a paper patch over the body's edge, then a
    wedge narrowing to its point at the bottom centre."""
    edge = OVERLAP - 6
    point = height - 3
    wedge = f"M10 {edge} L30 {point} L50 {edge}"
    return svg(60, height, comment,
               f'  <rect x="8" y="{OVERLAP - 16}" width="44" height="15.5" fill="{PAPER}"/>\n'
               f'  <path d="{wedge} Z" fill="{PAPER}"/>\n'
               f'  <path d="{wedge}" fill="none" stroke="{colour}" stroke-width="{STROKE}" '
               'stroke-linejoin="round" stroke-linecap="round"/>')


def clear():
    return svg(60, 100, "A tip that shows nothing.", "")


def bubbles():
    return svg(60, 110, "A thought balloon's trail of bubbles.",
               f'  <circle cx="30" cy="{OVERLAP + 20}" r="13" fill="{PAPER}" stroke="{INK}" stroke-width="4"/>\n'
               f'  <circle cx="24" cy="{OVERLAP + 46}" r="8" fill="{PAPER}" stroke="{INK}" stroke-width="3"/>\n'
               f'  <circle cx="20" cy="{OVERLAP + 63}" r="5" fill="{PAPER}" stroke="{INK}" stroke-width="2.5"/>')


def badge():
    frames = []
    for count in range(1, 6):
        x0 = (count - 1) * 56
        pips = "".join(
            f'  <circle cx="{x0 + 28 + (i - (count - 1) / 2) * 8.5:.1f}" cy="28" r="3.4" fill="{PAPER}"/>\n'
            for i in range(count))
        frames.append(f'  <circle cx="{x0 + 28}" cy="28" r="25" fill="{TEAL}" stroke="{INK}" stroke-width="3"/>\n'
                      + pips.rstrip("\n"))
    return svg(56 * 5, 56, "The orders still to come: one to five pips.", "\n".join(frames))


def double_heart():
    heart = (f'<path d="{HEART}" fill="{RED}" stroke="{RED_EDGE}" stroke-width="1.5" stroke-linejoin="round"/>')
    return svg(64, 52, "Two hearts: an order worth two.",
               f'  <g transform="translate(2 10) scale(1.6)">{heart}</g>\n'
               f'  <g transform="translate(24 2) scale(1.6)">{heart}</g>')


def question_mark():
    return svg(64, 64, "A hidden order.",
               f'  <circle cx="32" cy="32" r="29" fill="{GOLD}" stroke="{GOLD_EDGE}" stroke-width="3"/>\n'
               f'  <path d="M22 24 C22 12 42 12 42 24 C42 32 32 32 32 40" fill="none" stroke="{INK}" '
               'stroke-width="6" stroke-linecap="round"/>\n'
               f'  <circle cx="32" cy="50" r="4" fill="{INK}"/>')


def truncate():
    dots = "\n".join(f'  <circle cx="{x}" cy="32" r="6" fill="{INK}"/>' for x in (14, 32, 50))
    return svg(64, 64, "More items than icons.", dots)


def purse():
    return svg(90, 90, "The purse of a patient ready to pay.",
               f'  <path d="M14 36 Q14 82 45 82 Q76 82 76 36 Z" fill="{GOLD}" stroke="{GOLD_EDGE}" stroke-width="4" '
               'stroke-linejoin="round"/>\n'
               f'  <rect x="10" y="28" width="70" height="12" rx="6" fill="{ORANGE}" stroke="{GOLD_EDGE}" '
               'stroke-width="3"/>\n'
               f'  <circle cx="45" cy="60" r="10" fill="none" stroke="{GOLD_EDGE}" stroke-width="4"/>')


def main():
    pictures = {
        "balloon": body(),
        "balloon_pointer1": pointer(100, INK, "The tip that points at the speaker."),
        "balloon_pointer2": pointer(130, INK, "A longer tip."),
        "balloon_pointer3": pointer(170, INK, "The longest tip."),
        "balloon_pointer_clear": clear(),
        "balloon_bubble": bubbles(),
        "balloon_pointer_general": pointer(100, TEAL, "The tip of a treatment's order balloon."),
        "balloon_pointer_gesture": pointer(100, ORANGE, "The tip of a gesture's order balloon."),
        "balloon_pointer_minigame": pointer(100, PLUM, "The tip of a little game's order balloon."),
        "treatment_count": badge(),
        "double_heart": double_heart(),
        "questionmark": question_mark(),
        "order_truncate": truncate(),
        "pay_icon": purse(),
    }
    write_all(OUT, pictures)


if __name__ == "__main__":
    main()
