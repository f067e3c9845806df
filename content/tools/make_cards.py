#!/usr/bin/env python3
"""Draws the pictures of the cards around a shift, as SVG.

Writes content/art/cards/, every picture drawn at the game's own units
(2048 x 1536 screen):
  card_back         the shift-closed notice's ribbon (900 x 260);
  card_header       the level-done card's swinging header (1000 x 180);
  card_window       the level-done card's panel (1300 x 1060);
  card_bar_back     the empty score bar (800 x 40) and card_bar its filling;
  card_star         a star reached, two frames of 240 x 240 (a story shift's
                    gold, a challenge shift's blue), drawn at half size as the
                    card presents it; card_star_empty the mark not yet
                    reached (120 x 120); card_star_glow the rays around a
                    star that has just been reached (440 x 440, drawn at
                    half size with its star);
  card_counter      the box of a star's reward (200 x 60);
  coin_little       a coin (48 x 48); diamond_little a diamond (48 x 48);
  diamond_empty_little  a diamond not yet earned (48 x 48);
  card_check        the challenge's check mark and card_check_empty its
                    empty box (80 x 80);
  card_mouse        the found mouse and card_mouse_empty its outline (100 x 80);
  card_close        the level start card's close button, three frames of
                    72 x 72 (normal, highlighted, pressed): a light cross on
                    a round face;
  card_heroine_0, card_heroine_1, card_heroine_2, card_heroine_3,
  card_heroine_failed
                    the heroine before the result is told, after each star
                    and after a lost shift (260 x 360);
  button_ui, button_green_ui, button_green_out
                    the cards' buttons, three frames of 400 x 110 (normal,
                    highlighted, pressed);
  trophy_prompt, product_prompt
                    the popups' panels (600 x 235);
  trophy_icon_1 .. trophy_icon_18
                    the trophies' icons (200 x 200);
  episode_back      the episode card's backdrop band (2048 x 700).
Run it again after a change here and commit what it made.
"""

import math
import os

from make_hud import framed
from svgkit import svg

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "cards")
INK, PAPER, TEAL, TEAL_DARK, GOLD, GOLD_EDGE, GREY, ROSE, GREEN, GREEN_DARK, BLUE = (
    "#24313a", "#f7f3e8", "#2a9d8f", "#1d6f65", "#f6c945", "#9a6a12", "#b9c2c9", "#e76f7a", "#5cb85c",
    "#2f7d32", "#2d9ce1")


def star_points(cx, cy, outer, inner, points=5):
    out = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = -math.pi / 2 + k * math.pi / points
        out.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(out)


def panel(width, height, fill, edge, comment):
    return svg(width, height, comment,
               f'  <rect x="6" y="6" width="{width - 12}" height="{height - 12}" rx="40" fill="{fill}" '
               f'stroke="{edge}" stroke-width="12"/>\n'
               f'  <rect x="30" y="30" width="{width - 60}" height="{height * 0.3:.0f}" rx="28" fill="#ffffff" '
               f'opacity="0.35"/>')


def ribbon(width, height, fill, edge, comment):
    w, h = width, height
    return svg(w, h, comment,
               f'  <polygon points="0,{h * 0.2:.0f} {w * 0.1:.0f},{h * 0.2:.0f} {w * 0.1:.0f},{h * 0.9:.0f} 0,{h * 0.9:.0f} '
               f'{w * 0.05:.0f},{h * 0.55:.0f}" fill="{edge}"/>\n'
               f'  <polygon points="{w},{h * 0.2:.0f} {w * 0.9:.0f},{h * 0.2:.0f} {w * 0.9:.0f},{h * 0.9:.0f} {w},{h * 0.9:.0f} '
               f'{w * 0.95:.0f},{h * 0.55:.0f}" fill="{edge}"/>\n'
               f'  <rect x="{w * 0.07:.0f}" y="{h * 0.08:.0f}" width="{w * 0.86:.0f}" height="{h * 0.72:.0f}" rx="24" '
               f'fill="{fill}" stroke="{edge}" stroke-width="10"/>')


def star(fill, edge):
    # Twice the empty mark's size: the card shows it at half size.
    return (f'    <polygon points="{star_points(120, 128, 108, 48)}" fill="{fill}" stroke="{edge}" '
            f'stroke-width="12" stroke-linejoin="round"/>\n'
            f'    <polygon points="{star_points(108, 112, 40, 18)}" fill="#ffffff" opacity="0.45"/>')


def close_button():
    def face(fill, dy):
        return (f'    <circle cx="36" cy="{36 + dy}" r="{31 - dy}" fill="{fill}" stroke="#a33c47" stroke-width="5"/>\n'
                f'    <path d="M 24 {24 + dy} L 48 {48 + dy} M 48 {24 + dy} L 24 {48 + dy}" stroke="{PAPER}" '
                'stroke-width="9" stroke-linecap="round"/>')
    return framed(72, 72, "The level start card's close button: normal, highlighted, pressed.",
                  [face(ROSE, 0), face("#f08d96", 0), face("#c9505c", 1)])


def button(face, edge):
    def frame(fill, dy):
        return (f'    <rect x="6" y="{8 + dy}" width="388" height="{94 - dy}" rx="40" fill="{fill}" '
                f'stroke="{edge}" stroke-width="8"/>\n'
                f'    <rect x="30" y="{18 + dy}" width="340" height="26" rx="13" fill="#ffffff" opacity="0.35"/>')
    return [frame(face, 0), frame(face, 0).replace(face, "#ffffff", 0) + f'\n    <rect x="6" y="8" width="388" '
            f'height="94" rx="40" fill="{face}" opacity="0.8"/>', frame(edge, 6)]


def heroine(mouth, cheeks, tear=False):
    eyes = ('    <circle cx="105" cy="150" r="10" fill="#24313a"/>\n'
            '    <circle cx="155" cy="150" r="10" fill="#24313a"/>')
    extra = '    <path d="M 100 165 q -6 18 0 26 q 6 -8 0 -26" fill="#6fb7e9"/>' if tear else ""
    return svg(260, 360, "The heroine on the result card.",
               '  <rect x="60" y="210" width="140" height="150" rx="50" fill="#ffffff" stroke="#24313a" '
               'stroke-width="6"/>\n'
               f'  <rect x="110" y="230" width="40" height="40" fill="{ROSE}"/>\n'
               '  <circle cx="130" cy="140" r="80" fill="#f2c9a0" stroke="#24313a" stroke-width="6"/>\n'
               '  <path d="M 50 130 q 10 -90 80 -90 q 70 0 80 90 q -30 -50 -80 -50 q -50 0 -80 50" fill="#7a4a26"/>\n'
               f'{eyes}\n'
               f'  <path d="{mouth}" fill="none" stroke="#24313a" stroke-width="7" stroke-linecap="round"/>\n'
               + (f'  <circle cx="90" cy="180" r="12" fill="{ROSE}" opacity="{cheeks}"/>\n'
                  f'  <circle cx="170" cy="180" r="12" fill="{ROSE}" opacity="{cheeks}"/>' if cheeks else "")
               + ("\n" + extra if extra else ""))


def trophy_icon(n):
    hue = (n * 47) % 360
    return svg(200, 200, f"The icon of trophy {n}.",
               f'  <circle cx="100" cy="100" r="94" fill="hsl({hue}, 55%, 45%)" stroke="{INK}" stroke-width="6"/>\n'
               f'  <path d="M 62 50 h 76 v 34 q 0 38 -38 42 q -38 -4 -38 -42 z" fill="{GOLD}" stroke="{GOLD_EDGE}" '
               f'stroke-width="6"/>\n'
               f'  <rect x="90" y="124" width="20" height="22" fill="{GOLD}" stroke="{GOLD_EDGE}" stroke-width="4"/>\n'
               f'  <rect x="66" y="146" width="68" height="16" rx="4" fill="{GOLD}" stroke="{GOLD_EDGE}" stroke-width="4"/>\n'
               f'  <text x="100" y="96" font-family="DejaVu Sans" font-weight="bold" font-size="34" '
               f'text-anchor="middle" fill="{INK}">{n}</text>')


def pictures():
    yield "card_back", ribbon(900, 260, ROSE, "#a33c47", "The ribbon of the shift-closed notice.")
    yield "card_header", ribbon(1000, 180, TEAL, TEAL_DARK, "The result card's header.")
    yield "card_window", panel(1300, 1060, PAPER, TEAL_DARK, "The result card's panel.")
    yield "card_bar_back", svg(800, 40, "The empty score bar.",
                               f'  <rect x="2" y="2" width="796" height="36" rx="18" fill="{GREY}" stroke="{INK}" '
                               'stroke-width="4"/>')
    yield "card_bar", svg(800, 40, "The score bar's filling.",
                          f'  <rect x="2" y="2" width="796" height="36" rx="18" fill="{GOLD}"/>\n'
                          '  <rect x="12" y="8" width="776" height="10" rx="5" fill="#ffffff" opacity="0.5"/>')
    yield "card_star", framed(240, 240, "A star reached: a story shift's, a challenge shift's.",
                              [star(GOLD, GOLD_EDGE), star(BLUE, "#1b5f8c")])
    yield "card_star_empty", svg(120, 120, "A star mark not yet reached.",
                                 f'  <polygon points="{star_points(60, 64, 54, 24)}" fill="{GREY}" stroke="{INK}" '
                                 'stroke-width="5" stroke-linejoin="round" opacity="0.7"/>')
    rays = "\n".join(f'  <polygon points="220,220 {220 + 216 * math.cos(a - 0.12):.1f},{220 + 216 * math.sin(a - 0.12):.1f} '
                     f'{220 + 216 * math.cos(a + 0.12):.1f},{220 + 216 * math.sin(a + 0.12):.1f}" fill="#fff3b0" '
                     'opacity="0.6"/>' for a in (k * math.pi / 6 for k in range(12)))
    yield "card_star_glow", svg(440, 440, "The rays around a star just reached.", rays)
    yield "card_counter", svg(200, 60, "The box of a star's reward.",
                              f'  <rect x="3" y="3" width="194" height="54" rx="27" fill="#ffffff" stroke="{TEAL_DARK}" '
                              'stroke-width="5"/>')
    yield "coin_little", svg(48, 48, "A coin.",
                             f'  <circle cx="24" cy="24" r="21" fill="{GOLD}" stroke="{GOLD_EDGE}" stroke-width="4"/>\n'
                             f'  <circle cx="24" cy="24" r="12" fill="none" stroke="{GOLD_EDGE}" stroke-width="3"/>')
    yield "diamond_little", svg(48, 48, "A diamond.",
                                '  <polygon points="24,4 44,18 24,44 4,18" fill="#8fd3ff" stroke="#1b5f8c" '
                                'stroke-width="4" stroke-linejoin="round"/>\n'
                                '  <polygon points="24,4 32,18 24,44 16,18" fill="#ffffff" opacity="0.4"/>')
    yield "diamond_empty_little", svg(48, 48, "A diamond not yet earned.",
                                      '  <polygon points="24,4 44,18 24,44 4,18" fill="#e9ecef" stroke="#8d99ae" '
                                      'stroke-width="4" stroke-linejoin="round"/>')
    yield "card_check", svg(80, 80, "The challenge's check mark.",
                            f'  <rect x="4" y="4" width="72" height="72" rx="14" fill="#ffffff" stroke="{GREEN_DARK}" '
                            'stroke-width="6"/>\n'
                            f'  <path d="M 18 42 l 14 14 l 30 -32" fill="none" stroke="{GREEN}" stroke-width="10" '
                            'stroke-linecap="round" stroke-linejoin="round"/>')
    yield "card_check_empty", svg(80, 80, "The challenge's empty box.",
                                  f'  <rect x="4" y="4" width="72" height="72" rx="14" fill="#ffffff" stroke="{GREY}" '
                                  'stroke-width="6"/>')
    mouse = ('  <ellipse cx="52" cy="50" rx="34" ry="22" fill="{f}" stroke="{e}" stroke-width="5"/>\n'
             '  <circle cx="26" cy="30" r="12" fill="{f}" stroke="{e}" stroke-width="5"/>\n'
             '  <path d="M 86 52 q 14 0 10 -16" fill="none" stroke="{e}" stroke-width="4"/>')
    yield "card_mouse", svg(100, 80, "The found mouse.", mouse.format(f="#c9c3bb", e=INK))
    yield "card_mouse_empty", svg(100, 80, "The mouse not found.", mouse.format(f="none", e=GREY))
    yield "card_close", close_button()
    # Before the result she looks forward to it: a small smile, never the
    # flat mouth a player reads as sad under "Well done".
    yield "card_heroine_0", heroine("M 114 190 q 16 8 32 0", 0.2)
    yield "card_heroine_1", heroine("M 110 190 q 20 10 40 0", 0.4)
    yield "card_heroine_2", heroine("M 105 186 q 25 20 50 0", 0.6)
    yield "card_heroine_3", heroine("M 100 182 q 30 34 60 0 z", 0.8)
    yield "card_heroine_failed", heroine("M 108 198 q 22 -14 44 0", 0, tear=True)
    yield "button_ui", framed(400, 110, "The cards' button: normal, highlighted, pressed.", button(TEAL, TEAL_DARK))
    yield "button_green_ui", framed(400, 110, "The cards' green button.", button(GREEN, GREEN_DARK))
    yield "button_green_out", framed(400, 110, "The ui button greyed out: an add or buy that cannot be used.",
                                     button("#9e9e9e", "#616161"))
    yield "trophy_prompt", panel(600, 235, PAPER, GOLD_EDGE, "The trophy popup's panel.")
    yield "product_prompt", panel(600, 235, PAPER, TEAL_DARK, "The product popup's panel.")
    for n in range(1, 19):
        yield f"trophy_icon_{n}", trophy_icon(n)
    yield "episode_back", svg(2048, 700, "The episode card's backdrop band.",
                              f'  <rect x="0" y="0" width="2048" height="700" fill="{INK}" opacity="0.75"/>\n'
                              f'  <rect x="0" y="40" width="2048" height="8" fill="{GOLD}"/>\n'
                              f'  <rect x="0" y="652" width="2048" height="8" fill="{GOLD}"/>')


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text in pictures():
        with open(os.path.join(OUT, name + ".svg"), "w") as out:
            out.write(text)


if __name__ == "__main__":
    main()
