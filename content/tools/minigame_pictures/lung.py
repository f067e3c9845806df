"""The listening game's pictures: the chest with its two lungs, a finding
(a shadow on a lung, uncovered where the right circle was), the circle to
listen at, and the tutorial page."""

import os

import svgkit

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art")


def chest():
    lung = ('  <path d="M{x0} 120 Q{x1} 150 {x2} 420 Q{x3} 760 {x4} 820 Q{x5} 830 {x6} 700 L{x6} 160 Q{x6} 110 {x0} '
            '120 Z" fill="#f3a5a5" stroke="#b05a5a" stroke-width="10"/>\n')
    return svgkit.svg(900, 900, "The chest with its two lungs.", (
        '  <path d="M60 900 Q40 200 250 60 L650 60 Q860 200 840 900 Z" fill="#f2c4a0" stroke="#c08a64" '
        'stroke-width="10"/>\n'
        '  <rect x="430" y="40" width="40" height="260" rx="18" fill="#e0e0e0" stroke="#9e9e9e" stroke-width="6"/>\n'
        + lung.format(x0=410, x1=260, x2=170, x3=140, x4=230, x5=380, x6=410)
        + lung.format(x0=490, x1=640, x2=730, x3=760, x4=670, x5=520, x6=490)))


def spot():
    return svgkit.svg(140, 140, "A finding: a dark shadow on a lung.", (
        '  <ellipse cx="70" cy="70" rx="60" ry="48" fill="#5d2a42" opacity="0.75"/>\n'
        '  <ellipse cx="60" cy="62" rx="28" ry="20" fill="#3e1a2c" opacity="0.8"/>\n'))


def circle():
    return svgkit.svg(120, 120, "A place to listen at: a dashed ring.", (
        '  <circle cx="60" cy="60" r="50" fill="#ffffff" fill-opacity="0.35" stroke="#1565c0" stroke-width="8" '
        'stroke-dasharray="18 10"/>\n  <circle cx="60" cy="60" r="8" fill="#1565c0"/>\n'))


def tutorial():
    inner = [
        '    <circle cx="250" cy="200" r="90" fill="none" stroke="#1565c0" stroke-width="12" '
        'stroke-dasharray="26 14"/>\n',
        '    <ellipse cx="250" cy="200" rx="110" ry="86" fill="#5d2a42" opacity="0.75"/>\n',
        '    <path d="M150 200 L220 270 L350 130" fill="none" stroke="#2e7d32" stroke-width="22"/>\n',
    ]
    return svgkit.tutorial_page("The listening game's tutorial page: listen, find, every one.", inner)


def draw():
    svgkit.write_all(os.path.join(ART, "lung"), {"chest": chest, "spot": spot, "circle": circle})
    svgkit.write(os.path.join(ART, "minigames"), "lung_tutorial", tutorial())
