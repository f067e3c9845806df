#!/usr/bin/env python3
"""Draws the challenge bar of the shift's head-up display and the challenge
icons, as SVG.

Writes content/art/challenge/, every picture drawn for a 1024 x 768 screen
(the resource list gives them createdWidth 1024):
  challenge_panel         the sliding panel that carries the rule's text
                          (308 x 64): clear for its first 8 pixels, so that
                          the round part, which stands left of the panel,
                          keeps clear of the screen's edge while the panel
                          waits beyond it;
  challenge_circle        the round part's disc (64 x 64), which carries
                          the rule's icon in its middle;
  challenge_gutter        the empty progress ring (64 x 64);
  challenge_ring          the filled progress ring, revealed up to the
                          progress through a fill mask (64 x 64): its outer
                          half teal, its inner half red;
  challenge_fill          the fill mask: alpha grows clockwise from six
                          o'clock, where the bar's step marks start, so the
                          ring fills clockwise past them; it covers only the
                          ring's teal half, so the red half never shows;
  challenge_fill_red      the alert's fill mask, the same order over the
                          ring's red half only, so the ring fills in red;
  challenge_bracket       a step mark of the ring not yet reached (4 x 10),
                          challenge_bracket_full one reached;
  challenge_checkmark     the completed challenge's mark (40 x 40),
                          challenge_lost the failed one's;
  alert, alert_glow       the alert sign (40 x 40) and its glow (64 x 64);
  challenge-icon2_ward    the icon of the ward's first challenge shift
                          (episode 1, shift 2), a child to serve;
                          challenge-icon4_ward that of the second (episode
                          2, shift 4), a stopwatch (40 x 40);
  challenge-icon5_ward    the icon of the ward's open day, whose stations
                          break down (episode 2, shift 5): a wrench;
  challenge-icon6_ward    that of the ward's daily shifts, the sixth of each
                          episode (a tray that breaks, products served
                          fresh): a clipboard (40 x 40).
Run it again after a change here and commit what it made.
"""

import math
import os

from svgkit import svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "challenge")

MASK_SLICES = 64
# The panel's clear lead-in: the round part's gap from the screen's edge
# while the bar is closed.
PANEL_LEAD = 8
INK, PAPER, TEAL, GOLD, GREY, RED = "#24313a", "#f7f3e8", "#2a9d8f", "#f6c945", "#b9c2c9", "#d1495b"


# The ring's stroke runs from radius 23 to 31: the normal fill shows its
# outer half, the alert's its inner half.
OUTER_HALF, INNER_HALF = (27, 31), (23, 27)


def ring(colour, comment):
    return svg(64, 64, comment, f'  <circle cx="32" cy="32" r="27" fill="none" stroke="{colour}" stroke-width="8"/>')


def two_colour_ring(comment):
    return svg(64, 64, comment,
               f'  <circle cx="32" cy="32" r="29" fill="none" stroke="{TEAL}" stroke-width="4"/>\n'
               f'  <circle cx="32" cy="32" r="25" fill="none" stroke="{RED}" stroke-width="4"/>')


def circle_path(radius):
    return (f"M{32 - radius} 32 A{radius} {radius} 0 1 0 {32 + radius} 32 "
            f"A{radius} {radius} 0 1 0 {32 - radius} 32 Z")


def fill_mask(comment, band):
    # Slice i covers the angles from i to i + 1 of MASK_SLICES clockwise from
    # six o'clock; its alpha is (i + 1) / MASK_SLICES of full, so it shows
    # once the progress has passed its end.
    slices = []
    for i in range(MASK_SLICES):
        a0 = 2 * math.pi * i / MASK_SLICES
        a1 = 2 * math.pi * (i + 1) / MASK_SLICES
        x0, y0 = 32 - 40 * math.sin(a0), 32 + 40 * math.cos(a0)
        x1, y1 = 32 - 40 * math.sin(a1), 32 + 40 * math.cos(a1)
        slices.append(f'    <path d="M32 32 L{x0:.2f} {y0:.2f} L{x1:.2f} {y1:.2f} Z" fill="#000000" '
                      f'fill-opacity="{(i + 1) / MASK_SLICES:.4f}"/>')
    inner, outer = band
    clip = (f'  <defs><clipPath id="band"><path d="{circle_path(outer)} {circle_path(inner)}" '
            f'clip-rule="evenodd"/></clipPath></defs>\n')
    return svg(64, 64, comment, clip + '  <g shape-rendering="crispEdges" clip-path="url(#band)">\n'
               + "\n".join(slices) + "\n  </g>")


def bracket(colour, comment):
    return svg(4, 10, comment, f'  <rect x="0" y="0" width="4" height="10" rx="1" fill="{colour}"/>')


def mark(comment, body):
    return svg(40, 40, comment, body)


def icon(comment, cross_colour):
    # A clipboard with a cross of the ward's colour.
    return mark(comment,
                f'  <rect x="8" y="5" width="24" height="31" rx="3" fill="{PAPER}" stroke="{INK}" stroke-width="2"/>\n'
                f'  <rect x="15" y="2" width="10" height="6" rx="2" fill="{INK}"/>\n'
                f'  <rect x="17" y="14" width="6" height="16" fill="{cross_colour}"/>\n'
                f'  <rect x="12" y="19" width="16" height="6" fill="{cross_colour}"/>')


def child_icon(comment):
    # A child's face with a tuft of hair and a plaster on the cheek.
    return mark(comment,
                f'  <circle cx="20" cy="22" r="14" fill="{PAPER}" stroke="{INK}" stroke-width="2"/>\n'
                f'  <path d="M14 9 Q20 2 26 9" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>\n'
                f'  <circle cx="15" cy="20" r="2" fill="{INK}"/>\n'
                f'  <circle cx="25" cy="20" r="2" fill="{INK}"/>\n'
                f'  <path d="M14 27 Q20 32 26 27" fill="none" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>\n'
                f'  <rect x="26" y="23" width="7" height="4" rx="1" fill="{TEAL}" transform="rotate(-30 29 25)"/>')


def stopwatch_icon(comment):
    # A stopwatch whose hand has gone most of its round.
    return mark(comment,
                f'  <rect x="17" y="1" width="6" height="5" rx="1" fill="{INK}"/>\n'
                f'  <circle cx="20" cy="22" r="15" fill="{PAPER}" stroke="{INK}" stroke-width="2"/>\n'
                f'  <path d="M20 22 L20 9 A13 13 0 1 1 8.7 28.5 Z" fill="{RED}" fill-opacity="0.35"/>\n'
                f'  <path d="M20 22 L8.7 28.5" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>\n'
                f'  <circle cx="20" cy="22" r="2" fill="{INK}"/>')


def wrench(comment):
    return mark(comment,
                f'  <path d="M27 4 A9 9 0 1 0 36 13 L31 15 L25 9 L27 4 Z" fill="{GREY}" stroke="{INK}" '
                f'stroke-width="2" stroke-linejoin="round"/>\n'
                f'  <path d="M22 17 L6 33 A3 3 0 0 0 10 37 L26 21" fill="{GREY}" stroke="{INK}" '
                f'stroke-width="2" stroke-linejoin="round"/>')


def main():
    pictures = {
        "challenge_panel": svg(PANEL_LEAD + 300, 64, "The challenge bar's sliding panel, clear at its left end.",
                               f'  <rect x="{PANEL_LEAD + 1}" y="1" width="298" height="62" rx="14" fill="{PAPER}" '
                               f'stroke="{INK}" stroke-width="2"/>'),
        "challenge_circle": svg(64, 64, "The round part of the challenge bar.",
                                f'  <circle cx="32" cy="32" r="31" fill="{PAPER}" stroke="{INK}" stroke-width="2"/>'),
        "challenge_gutter": ring(GREY, "The empty progress ring."),
        "challenge_ring": two_colour_ring("The filled progress ring, revealed through a fill mask: its outer half "
                                          "teal, its inner half red."),
        "challenge_fill": fill_mask("The ring's fill mask: alpha grows clockwise from six o'clock over the ring's "
                                    "teal half.", OUTER_HALF),
        "challenge_fill_red": fill_mask("The ring's fill mask while in alert: the same order over the ring's red "
                                        "half.", INNER_HALF),
        "challenge_bracket": bracket(INK, "A step of the goal not yet reached."),
        "challenge_bracket_full": bracket(GOLD, "A step of the goal reached."),
        "challenge_checkmark": mark("The completed challenge's mark.",
                                    f'  <path d="M8 21 L17 30 L33 10" fill="none" stroke="{TEAL}" '
                                    f'stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'),
        "challenge_lost": mark("The failed challenge's mark.",
                               f'  <path d="M10 10 L30 30 M30 10 L10 30" fill="none" stroke="{RED}" '
                               f'stroke-width="6" stroke-linecap="round"/>'),
        "alert": mark("The alert sign.",
                      f'  <path d="M20 3 L38 36 L2 36 Z" fill="{GOLD}" stroke="{INK}" stroke-width="2" '
                      f'stroke-linejoin="round"/>\n'
                      f'  <rect x="18" y="13" width="4" height="13" fill="{INK}"/>\n'
                      f'  <rect x="18" y="29" width="4" height="4" fill="{INK}"/>'),
        "alert_glow": svg(64, 64, "The alert sign's glow.",
                          '  <defs><radialGradient id="g"><stop offset="0" stop-color="#fff3b0" stop-opacity="1"/>'
                          '<stop offset="1" stop-color="#fff3b0" stop-opacity="0"/></radialGradient></defs>\n'
                          '  <circle cx="32" cy="32" r="32" fill="url(#g)"/>'),
        "challenge-icon2_ward": child_icon("The icon of the ward's first challenge shift: serve children."),
        "challenge-icon4_ward": stopwatch_icon("The icon of the ward's second challenge shift: serve quickly."),
        "challenge-icon5_ward": wrench("The icon of the ward's open day, whose stations break down."),
        "challenge-icon6_ward": icon("The icon of the ward's daily shifts.", GOLD),
    }
    write_all(OUT, pictures)


if __name__ == "__main__":
    main()
