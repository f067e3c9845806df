#!/usr/bin/env python3
"""Draws the pictures of the story's choices, as SVG.

Writes content/art/story_choice/, one photo for each option a story part
offers, named after the option's text id in small letters (the chooser's
option "STORY_CHOICE_FLOWERS" shows story_choice_flowers), each a snapshot
in a white frame (340 x 340):
  story_choice_flowers  a vase of fresh flowers on the register's counter;
  story_choice_cabinet  the medicine cabinet, its shelves full and tidy.
Run it again after a change here and commit what it made.
"""

import os

from svgkit import svg, write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "story_choice")
SIZE = 340
INK, PAPER, WALL, WOOD, WOOD_DARK = "#24313a", "#ffffff", "#f3e6cf", "#b07a45", "#6e4522"


def photo(comment, scene):
    """A snapshot: the scene inside a white frame with a soft shadow."""
    return svg(SIZE, SIZE, comment,
               f'  <rect x="10" y="14" width="324" height="324" rx="8" fill="#000000" opacity="0.25"/>\n'
               f'  <rect x="4" y="4" width="324" height="324" rx="8" fill="{PAPER}" stroke="#c9c2b4" '
               f'stroke-width="3"/>\n'
               f'  <clipPath id="view"><rect x="24" y="24" width="284" height="284"/></clipPath>\n'
               f'  <g clip-path="url(#view)">\n'
               f'  <rect x="24" y="24" width="284" height="284" fill="{WALL}"/>\n{scene}  </g>\n'
               f'  <rect x="24" y="24" width="284" height="284" fill="none" stroke="#d8d0c0" stroke-width="2"/>')


def flowers():
    blooms = "".join(
        f'  <path d="M166 200 Q{x + 4} {(y + 200) // 2} {x} {y}" stroke="#4c8c3a" stroke-width="6" fill="none"/>\n'
        + "".join(f'  <circle cx="{x + dx}" cy="{y + dy}" r="16" fill="{colour}"/>\n'
                  for dx, dy in ((0, -18), (17, -6), (11, 15), (-11, 15), (-17, -6)))
        + f'  <circle cx="{x}" cy="{y}" r="11" fill="#ffd54f"/>\n'
        for x, y, colour in ((110, 100, "#e57373"), (166, 72, "#f06292"), (224, 104, "#ba68c8"),
                             (134, 150, "#ff8a65"), (200, 150, "#f48fb1")))
    return photo("The choice of flowers: a vase of fresh flowers on the counter.",
                 f'  <rect x="24" y="236" width="284" height="72" fill="{WOOD}"/>\n'
                 f'  <rect x="24" y="236" width="284" height="10" fill="{WOOD_DARK}"/>\n'
                 + blooms +
                 f'  <path d="M138 196 h56 l-8 50 h-40 z" fill="#7fb3d5" stroke="{INK}" stroke-width="4"/>\n')


def cabinet():
    bottles = "".join(f'  <rect x="{x}" y="{y}" width="22" height="38" rx="5" fill="{colour}"/>\n'
                      for y, row in ((112, ("#d64545", "#f6c945", "#2f7fb5", "#3f9b4a")),
                                     (182, ("#f6c945", "#2f7fb5", "#d64545", "#3f9b4a")),
                                     (252, ("#3f9b4a", "#d64545", "#f6c945", "#2f7fb5")))
                      for x, colour in zip((94, 130, 190, 226), row))
    return photo("The choice of the cabinet: the medicine cabinet, full and tidy.",
                 f'  <rect x="70" y="50" width="200" height="258" rx="10" fill="{PAPER}" stroke="{INK}" '
                 f'stroke-width="6"/>\n'
                 f'  <path d="M162 58 h16 v12 h12 v16 h-12 v12 h-16 v-12 h-12 v-16 h12 z" fill="#d64545"/>\n'
                 f'  <rect x="82" y="100" width="176" height="200" fill="#dff1f7" stroke="{INK}" stroke-width="4"/>\n'
                 f'  <path d="M170 100 v200 M82 160 h176 M82 230 h176" stroke="{INK}" stroke-width="4"/>\n'
                 + bottles)


def main():
    write_all(OUT, {"story_choice_flowers": flowers, "story_choice_cabinet": cabinet})


if __name__ == "__main__":
    main()
