"""Lays every sprite out on one cream sheet, to look at them all at once.

    python3 tools/art/contact_sheet.py OUT.png [SPRITES_DIR]

White (tintable) sprites are shown on an orange tile so they can be seen; the others on cream.
"""

import base64
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from manifest import SPRITES  # noqa: E402
from svg import CREAM, INK, ORANGE, document, rect  # noqa: E402

TILE = 200
LABEL = 22
COLUMNS = 8


def png_size(data):
    return struct.unpack(">II", data[16:24])


def main():
    out = sys.argv[1]
    folder = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "../../resources/UI/Sprites")
    pieces = []
    for i, (name, (_, _, tintable)) in enumerate(SPRITES.items()):
        x, y = (i % COLUMNS) * TILE, (i // COLUMNS) * (TILE + LABEL)
        with open(os.path.join(folder, name + ".png"), "rb") as f:
            data = f.read()
        w, h = png_size(data)
        scale = min((TILE - 16) / w, (TILE - 16) / h)
        dw, dh = w * scale, h * scale
        pieces.append(rect(x + 4, y + 4, TILE - 8, TILE - 8, r=16, fill=ORANGE if tintable else "#F3E6CC"))
        href = "data:image/png;base64," + base64.b64encode(data).decode()
        pieces.append(f'<image x="{x + (TILE - dw) / 2:.1f}" y="{y + (TILE - dh) / 2:.1f}" width="{dw:.1f}" '
                      f'height="{dh:.1f}" href="{href}"/>')
        pieces.append(f'<text x="{x + TILE / 2}" y="{y + TILE + 14}" font-family="NanumGothic" font-size="15" '
                      f'text-anchor="middle" fill="{INK}">{name} {w}x{h}</text>')
    rows = (len(SPRITES) + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * TILE, rows * (TILE + LABEL)
    svg = document(width, height, rect(0, 0, width, height, fill=CREAM) + "".join(pieces))
    subprocess.run(["rsvg-convert", "-o", out], input=svg.encode(), check=True)


if __name__ == "__main__":
    main()
