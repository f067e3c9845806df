#!/usr/bin/env python3
"""Draws the end of the story and the credits, as SVG.

Writes content/art/ending/:
  end_picture      the end card's picture: the ward's team waving in front
                   of the ward at sunset (640 x 420);
  end_side_left    the picture's left neighbour: the heroine with flowers
                   (260 x 420);
  end_side_right   its right neighbour: a patient's family waving, balloons
                   above them (260 x 420);
  end_marquee      the ribbon across the top of the end card with its words
                   (1200 x 180);
  end_panel        the card behind the pictures, the text and the button
                   (1600 x 1240);
  credits_back     the band the credits scroll over (840 x 1800, taller than any
                   screen), a soft
                   night blue that fades out to its right: the game shows it
                   mirrored (1.2 times as wide beside the map), so that it
                   fades into the picture on its left.
Run it again after a change here and commit what it made.
"""

import os

from svgkit import svg, write

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "ending")
FONT = "DejaVu Sans"


def person(x, y, skin, coat, hair, arm_up=True, scale=1.0):
    """A simple figure standing with its feet at (x, y), one arm raised."""
    arm = (f'<path d="M18 -150 L55 -215" stroke="{skin}" stroke-width="16" stroke-linecap="round"/>'
           if arm_up else f'<path d="M18 -150 L40 -90" stroke="{skin}" stroke-width="16" stroke-linecap="round"/>')
    return (f'  <g transform="translate({x} {y}) scale({scale})">\n'
            f'    <rect x="-30" y="-170" width="60" height="130" rx="20" fill="{coat}"/>\n'
            f'    <rect x="-26" y="-45" width="20" height="45" fill="#3b4a5a"/>\n'
            f'    <rect x="6" y="-45" width="20" height="45" fill="#3b4a5a"/>\n'
            f'    <path d="M-18 -150 L-40 -90" stroke="{skin}" stroke-width="16" stroke-linecap="round"/>\n'
            f'    {arm}\n'
            f'    <circle cx="0" cy="-200" r="32" fill="{skin}"/>\n'
            f'    <path d="M-32 -208 Q0 -250 32 -208 L32 -200 L-32 -200 Z" fill="{hair}"/>\n'
            f'    <path d="M-10 -190 Q0 -182 10 -190" stroke="#5b3a29" stroke-width="4" fill="none"/>\n'
            f'  </g>\n')


def frame(width, height, body):
    """A picture in a white frame with a soft shadow line."""
    return (f'  <rect x="6" y="6" width="{width - 12}" height="{height - 12}" rx="24" fill="#ffffff" '
            f'stroke="#8f3b5e" stroke-width="10"/>\n'
            f'  <g transform="translate(22 22)">\n{body}  </g>\n')


def sunset(width, height):
    return (f'  <defs><linearGradient id="dusk" x1="0" y1="0" x2="0" y2="1">\n'
            f'    <stop offset="0" stop-color="#f49a5b"/><stop offset="1" stop-color="#fce3b0"/>\n'
            f'  </linearGradient></defs>\n'
            f'  <rect width="{width}" height="{height}" rx="14" fill="url(#dusk)"/>\n'
            f'  <circle cx="{width * 0.75:.0f}" cy="{height * 0.42:.0f}" r="48" fill="#fff3c4"/>\n'
            f'  <rect y="{height - 70}" width="{width}" height="70" fill="#7cb86a"/>\n')


def end_picture():
    w, h = 596, 376
    body = sunset(w, h)
    # The ward: its wall and its red cross.
    body += ('  <rect x="60" y="90" width="300" height="220" fill="#f4efe6" stroke="#9c8f7a" stroke-width="5"/>\n'
             '  <rect x="190" y="120" width="40" height="110" fill="#d9534f"/>\n'
             '  <rect x="155" y="155" width="110" height="40" fill="#d9534f"/>\n')
    body += person(150, h - 30, "#f1c27d", "#ffffff", "#5b3a29")
    body += person(260, h - 30, "#c68642", "#6aa6c8", "#222222", arm_up=False)
    body += person(370, h - 30, "#e0ac69", "#ffffff", "#b5651d")
    body += person(470, h - 30, "#f1c27d", "#9fd3a8", "#7a4b2a", arm_up=False)
    return svg(640, 420, "The end card: the ward's team waving at sunset", frame(640, 420, body))


def side_left():
    w, h = 216, 376
    body = sunset(w, h)
    body += person(108, h - 30, "#f1c27d", "#ffffff", "#5b3a29", scale=1.1)
    # Her flowers.
    for dx, colour in ((0, "#e94f7a"), (18, "#f2b632"), (-18, "#b05fd1")):
        body += f'  <circle cx="{168 + dx}" cy="{h - 268 - abs(dx)}" r="14" fill="{colour}"/>\n'
    body += f'  <path d="M168 {h - 250} L168 {h - 200}" stroke="#4a8a3a" stroke-width="6"/>\n'
    return svg(260, 420, "Beside the end card's picture: the heroine with flowers", frame(260, 420, body))


def side_right():
    w, h = 216, 376
    body = sunset(w, h)
    for x, colour in ((60, "#e94f7a"), (110, "#4a90d9"), (160, "#f2b632")):
        body += (f'  <path d="M{x} 150 L{x + 8} 230" stroke="#666666" stroke-width="3"/>\n'
                 f'  <ellipse cx="{x}" cy="120" rx="26" ry="32" fill="{colour}"/>\n')
    body += person(75, h - 30, "#e0ac69", "#f0ad4e", "#222222", scale=0.95)
    body += person(150, h - 30, "#f1c27d", "#e94f7a", "#b5651d", arm_up=True, scale=0.7)
    return svg(260, 420, "Beside the end card's picture: a family waving, balloons above", frame(260, 420, body))


def marquee():
    return svg(1200, 180, "The ribbon across the end card",
               '  <path d="M40 30 L1160 30 L1120 90 L1160 150 L40 150 L80 90 Z" fill="#8f3b5e" '
               'stroke="#fbe3ec" stroke-width="8"/>\n'
               f'  <text x="600" y="116" font-family="{FONT}" font-size="76" font-weight="bold" '
               'text-anchor="middle" fill="#ffffff">Thank you, Maz!</text>')


def panel():
    return svg(1600, 1240, "The end card's panel",
               '  <rect x="10" y="10" width="1580" height="1220" rx="70" fill="#fdf6ec" stroke="#8f3b5e" '
               'stroke-width="14"/>\n'
               '  <rect x="40" y="40" width="1520" height="1160" rx="50" fill="none" stroke="#f2c6d6" '
               'stroke-width="6"/>')


def credits_back():
    return svg(840, 1800, "The band the credits scroll over",
               '  <defs><linearGradient id="band" x1="0" y1="0" x2="1" y2="0">\n'
               '    <stop offset="0" stop-color="#1d2f4a" stop-opacity="0.92"/>\n'
               '    <stop offset="0.75" stop-color="#1d2f4a" stop-opacity="0.85"/>\n'
               '    <stop offset="1" stop-color="#1d2f4a" stop-opacity="0"/>\n'
               '  </linearGradient></defs>\n'
               '  <rect width="840" height="1800" fill="url(#band)"/>')


def main():
    for name, text in (("end_picture", end_picture()), ("end_side_left", side_left()),
                       ("end_side_right", side_right()), ("end_marquee", marquee()), ("end_panel", panel()),
                       ("credits_back", credits_back())):
        write(OUT, name, text)


if __name__ == "__main__":
    main()
