"""Writes the SVG source of every sprite into a folder: python3 make_sprites.py OUT_DIR"""

import os
import sys

import icons
import pictures
import shapes
from manifest import SPRITES


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    drawn = {**icons.sprites(), **shapes.sprites(), **pictures.sprites()}
    missing, extra = set(SPRITES) - set(drawn), set(drawn) - set(SPRITES)
    if missing or extra:
        sys.exit(f"make_sprites: the drawings and the manifest differ: missing {sorted(missing)}, "
                 f"not in the manifest {sorted(extra)}")
    for name, svg in drawn.items():
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg)


if __name__ == "__main__":
    main()
