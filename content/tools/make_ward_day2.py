#!/usr/bin/env python3
"""Draws the pictures the ward's second day adds, as SVG.

Writes into content/art/ward/:
  teddy.svg (40 x 40): a brown teddy bear sitting on the floor, left behind
    by a patient; the day's event object.
  lens_cursor.svg (24 x 24): a magnifying glass, the cursor shown while the
    mouse is over the teddy.
  inspector.svg, judge.svg (64 x 112): the ward's visiting inspector, in a
    grey suit with a clipboard, who asks for things once a patient at her
    desk is treated; and the judge in a dark gown, who rules on them.
  gesture_board.svg (48 x 56): a board of pictures on a stand, where a
    patient who cannot speak points out what it needs; the gesture station.
  gesture_sign.svg (32 x 32): a raised hand in a balloon, shown while that
    patient makes a gesture.
  carer.svg (64 x 112): a carer in a cardigan with a bib over her arm, who
    waits beside the nursery until she is let in to see to a baby.
  cradle.svg (48 x 40): a wooden cradle on rockers, one of the nursery's two.
  baby.svg (24 x 16): a swaddled baby, lying in its cradle while no carer
    holds it.
  changing_table.svg (64 x 56): the nursery's changing table.
  bed_patient.svg (220 x 130, the bed's own size): a patient lying in a
    bed, the head on the pillow and the blanket pulled up; laid over a bed
    while its patient lies down.
Pictures are drawn at half the level's units. Run it again after a change
here and commit what it made.
"""

import os

from svgkit import write_all

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "ward")


def teddy():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">\n'
            '  <!-- A teddy bear sitting on the floor. -->\n'
            '  <ellipse cx="20" cy="37" rx="15" ry="3" fill="#000000" opacity="0.18"/>\n'
            '  <circle cx="11" cy="6" r="4" fill="#8d5a2b"/>\n'
            '  <circle cx="29" cy="6" r="4" fill="#8d5a2b"/>\n'
            '  <ellipse cx="20" cy="27" rx="11" ry="10" fill="#a86b34"/>\n'
            '  <ellipse cx="20" cy="29" rx="6" ry="6" fill="#d9a66b"/>\n'
            '  <circle cx="20" cy="13" r="9" fill="#a86b34"/>\n'
            '  <ellipse cx="20" cy="16" rx="4" ry="3" fill="#d9a66b"/>\n'
            '  <circle cx="16.5" cy="11" r="1.3" fill="#263238"/>\n'
            '  <circle cx="23.5" cy="11" r="1.3" fill="#263238"/>\n'
            '  <circle cx="20" cy="15" r="1.2" fill="#263238"/>\n'
            '  <circle cx="9" cy="34" r="4" fill="#8d5a2b"/>\n'
            '  <circle cx="31" cy="34" r="4" fill="#8d5a2b"/>\n'
            '</svg>\n')


def lens_cursor():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">\n'
            '  <!-- A magnifying glass, its lens at the top left. -->\n'
            '  <line x1="14" y1="14" x2="22" y2="22" stroke="#4e342e" stroke-width="4" stroke-linecap="round"/>\n'
            '  <circle cx="9" cy="9" r="7" fill="#bbdefb" fill-opacity="0.6" stroke="#37474f" stroke-width="2.5"/>\n'
            '  <path d="M5 8 A4 4 0 0 1 8 5" fill="none" stroke="#ffffff" stroke-width="1.5"/>\n'
            '</svg>\n')


def figure(comment, body, trim, hair, extra):
    """A person standing, facing the viewer, feet at the bottom edge."""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="112" viewBox="0 0 64 112">\n'
            f'  <!-- {comment} -->\n'
            '  <ellipse cx="32" cy="108" rx="20" ry="4" fill="#000000" opacity="0.18"/>\n'
            f'  <rect x="22" y="84" width="8" height="24" rx="3" fill="#37474f"/>\n'
            f'  <rect x="34" y="84" width="8" height="24" rx="3" fill="#37474f"/>\n'
            f'  <path d="M16 44 Q32 36 48 44 L50 90 L14 90 Z" fill="{body}"/>\n'
            f'  <path d="M26 40 L32 54 L38 40 Z" fill="{trim}"/>\n'
            f'  <rect x="9" y="46" width="7" height="30" rx="3" fill="{body}"/>\n'
            f'  <rect x="48" y="46" width="7" height="30" rx="3" fill="{body}"/>\n'
            '  <circle cx="32" cy="24" r="13" fill="#e0b48c"/>\n'
            f'  <path d="M19 22 Q32 4 45 22 L45 16 Q32 2 19 16 Z" fill="{hair}"/>\n'
            '  <circle cx="27" cy="25" r="1.8" fill="#2b2b2b"/>\n'
            '  <circle cx="37" cy="25" r="1.8" fill="#2b2b2b"/>\n'
            '  <path d="M28 31 Q32 33 36 31" fill="none" stroke="#8d4a3a" stroke-width="1.5"/>\n'
            f'{extra}'
            '</svg>\n')


def inspector():
    clipboard = ('  <rect x="40" y="54" width="16" height="20" rx="1.5" fill="#a1887f"/>\n'
                 '  <rect x="42" y="57" width="12" height="15" fill="#ffffff"/>\n'
                 '  <path d="M44 61 H52 M44 65 H52 M44 69 H49" stroke="#607d8b" stroke-width="1"/>\n')
    return figure("The visiting inspector with her clipboard.", "#78909c", "#ffffff", "#5d4037", clipboard)


def judge():
    gavel = ('  <rect x="50" y="66" width="3" height="14" fill="#6d4c41"/>\n'
             '  <rect x="45" y="62" width="13" height="6" rx="2" fill="#8d6e63"/>\n'
             '  <path d="M17 16 Q32 4 47 16 L49 36 L43 36 L43 20 Q32 12 21 20 L21 36 L15 36 Z" fill="#eceff1"/>\n')
    return figure("The judge in a dark gown with a gavel.", "#263238", "#eceff1", "#9e9e9e", gavel)


def gesture_board():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="48" height="56" viewBox="0 0 48 56">\n'
            '  <!-- A board of pictures on a stand: a glass, a pill and a heart. -->\n'
            '  <ellipse cx="24" cy="53" rx="18" ry="3" fill="#000000" opacity="0.18"/>\n'
            '  <path d="M14 30 L8 54 M34 30 L40 54 M24 30 L24 52" stroke="#6d4c41" stroke-width="3"'
            ' stroke-linecap="round"/>\n'
            '  <rect x="3" y="2" width="42" height="30" rx="3" fill="#fffde7" stroke="#8d6e63" stroke-width="2.5"/>\n'
            '  <path d="M8 9 L18 9 L16.5 20 L9.5 20 Z" fill="#90caf9" stroke="#1e88e5" stroke-width="1"/>\n'
            '  <rect x="21" y="12" width="9" height="5" rx="2.5" fill="#ef5350"/>\n'
            '  <path d="M37 20 C31 15 33 9 37 12 C41 9 43 15 37 20 Z" fill="#e53935"/>\n'
            '  <path d="M8 26 H40" stroke="#bcaaa4" stroke-width="1.5"/>\n'
            '</svg>\n')


def gesture_sign():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">\n'
            '  <!-- A raised open hand in a balloon. -->\n'
            '  <path d="M4 2 H28 Q31 2 31 5 V23 Q31 26 28 26 H14 L8 31 L9 26 H4 Q1 26 1 23 V5 Q1 2 4 2 Z"'
            ' fill="#ffffff" stroke="#37474f" stroke-width="1.5"/>\n'
            '  <path d="M11 22 Q9 18 8.5 14 Q8.5 12.5 10 13 L12 16 V7 Q12 5.5 13.3 5.5 Q14.5 5.5 14.5 7 V13'
            ' V6 Q14.5 4.5 15.8 4.5 Q17 4.5 17 6 V13 V6.5 Q17 5 18.3 5 Q19.5 5 19.5 6.5 V13.5 V8.5'
            ' Q19.5 7 20.8 7 Q22 7 22 8.5 V17 Q22 21 19 22 Z" fill="#ffcc80" stroke="#8d6e63" stroke-width="1"/>\n'
            '</svg>\n')


def carer():
    bib = ('  <path d="M46 56 H58 V66 Q52 72 46 66 Z" fill="#fff9c4" stroke="#f9a825" stroke-width="1"/>\n'
           '  <circle cx="52" cy="62" r="2" fill="#f48fb1"/>\n')
    return figure("A carer in a cardigan, a bib over her arm.", "#f06292", "#fce4ec", "#4e342e", bib)


def cradle():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="48" height="40" viewBox="0 0 48 40">\n'
            '  <!-- A wooden cradle on two rockers, open at the top. -->\n'
            '  <ellipse cx="24" cy="38" rx="20" ry="2" fill="#000000" opacity="0.18"/>\n'
            '  <path d="M4 32 Q24 42 44 32" fill="none" stroke="#6d4c41" stroke-width="3" stroke-linecap="round"/>\n'
            '  <path d="M12 33 L14 26 M36 33 L34 26" stroke="#6d4c41" stroke-width="3"/>\n'
            '  <path d="M5 8 Q5 4 9 4 L9 14 H39 V10 Q43 10 43 14 L41 24 Q40 28 36 28 H12 Q8 28 7 24 Z"'
            ' fill="#d7a86e" stroke="#8d6e63" stroke-width="1.5"/>\n'
            '  <path d="M10 18 H38" stroke="#bf8f54" stroke-width="1.5"/>\n'
            '</svg>\n')


def baby():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="16" viewBox="0 0 24 16">\n'
            '  <!-- A swaddled baby lying on its side, its head on the left. -->\n'
            '  <ellipse cx="14" cy="10" rx="9.5" ry="5.5" fill="#fff9c4" stroke="#f9a825" stroke-width="1"/>\n'
            '  <circle cx="6" cy="7" r="5" fill="#f1c8a0"/>\n'
            '  <path d="M3.5 7 H5 M7 7 H8.5" stroke="#5d4037" stroke-width="1"/>\n'
            '  <path d="M2 4 Q6 0 10 4" fill="#f48fb1"/>\n'
            '</svg>\n')


def changing_table():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="56" viewBox="0 0 64 56">\n'
            '  <!-- A changing table: a padded top over two shelves. -->\n'
            '  <ellipse cx="32" cy="53" rx="28" ry="3" fill="#000000" opacity="0.18"/>\n'
            '  <rect x="6" y="14" width="52" height="38" rx="2" fill="#eceff1" stroke="#90a4ae" stroke-width="2"/>\n'
            '  <path d="M8 32 H56" stroke="#90a4ae" stroke-width="2"/>\n'
            '  <rect x="12" y="36" width="14" height="12" rx="2" fill="#81d4fa"/>\n'
            '  <rect x="36" y="38" width="12" height="10" rx="2" fill="#ffffff" stroke="#b0bec5" stroke-width="1"/>\n'
            '  <rect x="2" y="6" width="60" height="10" rx="5" fill="#aed581" stroke="#7cb342" stroke-width="1.5"/>\n'
            '</svg>\n')


def bed_patient():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="220" height="130" viewBox="0 0 220 130">\n'
            '  <!-- A patient lying in the bed: the head on the pillow, a blanket with the body\n'
            '       under it and the hands on top. Drawn over the bed, at its own size. -->\n'
            '  <rect x="70" y="36" width="140" height="70" rx="6" fill="#3b73e0"/>\n'
            '  <ellipse cx="134" cy="70" rx="62" ry="22" fill="#4a82ee" stroke="#244f9e" stroke-width="2"/>\n'
            '  <path d="M72 52 Q140 44 208 52" stroke="#ffffff" stroke-width="6" fill="none"/>\n'
            '  <circle cx="42" cy="56" r="17" fill="#f1c8a0" stroke="#c8966c" stroke-width="2"/>\n'
            '  <path d="M26 50 Q40 30 58 46" fill="#6d4c41"/>\n'
            '  <path d="M36 58 H40 M46 58 H50" stroke="#5d4037" stroke-width="2"/>\n'
            '  <circle cx="96" cy="62" r="6" fill="#f1c8a0"/>\n'
            '  <circle cx="112" cy="66" r="6" fill="#f1c8a0"/>\n'
            '</svg>\n')


PICTURES = {
    "teddy.svg": teddy,
    "lens_cursor.svg": lens_cursor,
    "inspector.svg": inspector,
    "judge.svg": judge,
    "gesture_board.svg": gesture_board,
    "gesture_sign.svg": gesture_sign,
    "carer.svg": carer,
    "cradle.svg": cradle,
    "baby.svg": baby,
    "changing_table.svg": changing_table,
    "bed_patient.svg": bed_patient,
}


def main():
    write_all(OUT, PICTURES)


if __name__ == "__main__":
    main()
