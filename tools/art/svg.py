"""Small helpers for writing the sprites' SVG by hand in Python.

Every helper returns a piece of SVG text; a sprite is a list of pieces inside one document.
"""

import math

# The colours of the look (resources/UI/Sprites/README.md).
CREAM = "#FFF6E5"
ORANGE = "#FF8A3D"
SKY = "#4FB3FF"
GRASS = "#5CC96B"
BERRY = "#FF6F91"
SUN = "#FFD23F"
INK = "#3A3A4A"
GREY = "#B8B8C4"
WHITE = "#FFFFFF"
# Shades made from them for depth on the full-colour pictures.
SUN_DEEP = "#F5A623"
SKY_LIGHT = "#A8DBFF"
SKY_DEEP = "#2E8FD8"
RED = "#FF5B5B"
RED_DEEP = "#D93D3D"
SKIN = "#FFD9B8"
SKIN_DEEP = "#E8A982"
PAPER = "#FFFDF7"


def attrs(**kw):
    out = []
    for key, value in kw.items():
        if value is None:
            continue
        key = key.rstrip("_").replace("_", "-")
        if isinstance(value, float):
            value = f"{value:.2f}".rstrip("0").rstrip(".")
        out.append(f'{key}="{value}"')
    return " ".join(out)


def document(width, height, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n<defs>{defs}</defs>\n{body}\n</svg>\n')


def circle(cx, cy, r, fill=WHITE, **kw):
    return f'<circle {attrs(cx=cx, cy=cy, r=r, fill=fill, **kw)}/>'


def ellipse(cx, cy, rx, ry, fill=WHITE, **kw):
    return f'<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **kw)}/>'


def rect(x, y, w, h, r=0, fill=WHITE, **kw):
    return f'<rect {attrs(x=x, y=y, width=w, height=h, rx=r, ry=r, fill=fill, **kw)}/>'


def path(d, fill=WHITE, **kw):
    return f'<path {attrs(d=d, fill=fill, **kw)}/>'


def line(points, width, stroke=WHITE, **kw):
    """A thick polyline with round caps and joins: the icons' main stroke."""
    d = "M " + " L ".join(f"{x:.2f} {y:.2f}" for x, y in points)
    return path(d, fill="none", stroke=stroke, stroke_width=width, stroke_linecap="round",
                stroke_linejoin="round", **kw)


def stroke(d, width, stroke=WHITE, **kw):
    return path(d, fill="none", stroke=stroke, stroke_width=width, stroke_linecap="round",
                stroke_linejoin="round", **kw)


def group(pieces, **kw):
    return f'<g {attrs(**kw)}>' + "".join(pieces) + "</g>"


def polygon_points(cx, cy, radii, start=-math.pi / 2):
    """Points around (cx, cy), one per radius, evenly spaced from `start`."""
    n = len(radii)
    return [(cx + r * math.cos(start + 2 * math.pi * i / n), cy + r * math.sin(start + 2 * math.pi * i / n))
            for i, r in enumerate(radii)]


def polygon_d(points):
    return "M " + " L ".join(f"{x:.2f} {y:.2f}" for x, y in points) + " Z"


def arc_d(cx, cy, r, start_deg, end_deg):
    """An arc path clockwise from start to end (degrees, 0 = right, 90 = down)."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    large = 1 if (end_deg - start_deg) % 360 > 180 else 0
    return f"M {x0:.2f} {y0:.2f} A {r} {r} 0 {large} 1 {x1:.2f} {y1:.2f}"


def star_d(cx, cy, outer, inner, points=5):
    radii = [outer if i % 2 == 0 else inner for i in range(points * 2)]
    return polygon_d(polygon_points(cx, cy, radii))


def linear(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def radial(id_, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def blur(id_, deviation):
    return (f'<filter id="{id_}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{deviation}"/></filter>')


def mask(id_, pieces):
    """A mask: white pieces keep, black pieces cut holes."""
    return f'<mask id="{id_}" maskUnits="userSpaceOnUse">' + "".join(pieces) + "</mask>"


def translate(x, y, pieces, scale=1.0, rotate=0.0):
    t = f"translate({x} {y})"
    if rotate:
        t += f" rotate({rotate})"
    if scale != 1.0:
        t += f" scale({scale})"
    return group(pieces, transform=t)
