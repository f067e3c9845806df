"""What every picture script here shares: the SVG wrapper, strips of frames
side by side, and writing a set of pictures into a folder."""

import os


def svg(width, height, comment, body, frames=1, view=None, extra=""):
    """A picture of `frames` frames of width x height side by side, the
    comment first; `view` replaces the whole picture's view box."""
    total = width * frames
    view = view or f"0 0 {total} {height}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{total}" height="{height}" '
            f'viewBox="{view}"{extra}>\n  <!-- {comment} -->\n{body}\n</svg>\n')


def strip(frames, width):
    """The frames' drawings, each moved right by its place times `width`."""
    return "\n".join(f'  <g transform="translate({i * width} 0)">\n{f}\n  </g>' for i, f in enumerate(frames))


def write(folder, name, text):
    """Writes `text` as <folder>/<name>.svg, the folder made when missing."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8") as out:
        out.write(text)


def write_all(folder, pictures):
    """Writes every picture of a name -> text or name -> drawing function map."""
    for name, picture in pictures.items():
        write(folder, name[:-4] if name.endswith(".svg") else name, picture() if callable(picture) else picture)


def frames_svg(width, height, comment, frames, defs=""):
    """A strip of the given frames' drawings, `defs` before them."""
    return svg(width, height, comment, defs + strip(frames, width), frames=len(frames))


def tutorial_page(comment, steps, box_fill="#e3f2fd"):
    """A minigame's how-to-play page: a framed card whose three steps stand
    side by side, each drawing in a box of its own below the page's title."""
    body = '  <rect width="2730" height="1536" rx="60" fill="#ffffff" stroke="#2f5d8a" stroke-width="20"/>\n'
    # A click anywhere closes the page; its close mark says so where a
    # player looks for it, at the top right of what even a 4:3 screen (2048
    # of the page's 2730 units, around its middle) shows.
    body += ('  <g transform="translate(2270 120)">\n'
             '    <circle r="66" fill="#2f5d8a"/>\n'
             '    <path d="M-26 -26 L26 26 M26 -26 L-26 26" stroke="#ffffff" stroke-width="16" '
             'stroke-linecap="round"/>\n  </g>\n')
    for x, inner in zip((620, 1200, 1770), steps):
        body += (f'  <g transform="translate({x} 500)">\n'
                 f'    <rect width="500" height="400" rx="30" fill="{box_fill}" stroke="#2f5d8a" stroke-width="8"/>\n'
                 f'{inner.rstrip(chr(10))}\n  </g>\n')
    return svg(2730, 1536, comment, body.rstrip("\n"))
