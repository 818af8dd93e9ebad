"""Dalbo (달보), the round moon who phones the child, and the small figures drawn with him.

Each function draws in its own units around (0, 0) and is placed with svg.translate, so the same
Dalbo sits in the logo, the face sprite and the tutorial pictures.
"""

from svg import (BERRY, INK, ORANGE, SKIN, SKIN_DEEP, SUN, SUN_DEEP, WHITE, circle, ellipse, linear,
                 path, radial, rect, star_d, stroke)

CRATER = "#F0B02C"

# Gradients the figures use; a document that draws a figure includes DEFS once.
DEFS = (radial("dalboSkin", [(0, "#FFF4B8", 1), (0.55, SUN, 1), (1, "#FFC22E", 1)], cx=0.38, cy=0.32, r=0.75)
        + radial("cheek", [(0, BERRY, 0.7), (1, BERRY, 0)])
        + linear("kidHair", [(0, "#6B4A3A", 1), (1, "#4E3428", 1)]))


def dalbo(expression="smile"):
    """Dalbo's face: radius 100 around (0, 0), with the star of his antenna reaching to y = -154."""
    pieces = [
        # The antenna on top, with his star.
        stroke("M 0 -98 Q -2 -114 8 -124", 9, stroke=SUN_DEEP),
        path(star_d(12, -134, 20, 10), fill=SUN, stroke=ORANGE, stroke_width=5, stroke_linejoin="round"),
        circle(0, 0, 100, fill="url(#dalboSkin)", stroke=SUN_DEEP, stroke_width=7),
        # Soft moon craters.
        circle(58, -52, 14, fill=CRATER, opacity=0.55), circle(76, -22, 7, fill=CRATER, opacity=0.55),
        circle(-70, -30, 8, fill=CRATER, opacity=0.45), circle(30, -80, 6, fill=CRATER, opacity=0.45),
        # Cheeks.
        ellipse(-58, 30, 22, 15, fill="url(#cheek)"), ellipse(58, 30, 22, 15, fill="url(#cheek)"),
    ]
    if expression == "wink":
        pieces.append(stroke("M -50 -6 Q -34 -20 -18 -6", 9, stroke=INK))
    else:
        pieces += eye(-34, -8)
    pieces += eye(34, -8)
    if expression == "sing":
        pieces += [ellipse(0, 40, 17, 20, fill=INK), ellipse(0, 50, 10, 8, fill=BERRY)]
    else:
        pieces += [path("M -26 30 Q 0 58 26 30 Q 0 44 -26 30 Z", fill=INK, stroke=INK, stroke_width=8,
                        stroke_linejoin="round"),
                   ellipse(0, 42, 9, 5, fill=BERRY)]
    return pieces


def eye(x, y):
    return [ellipse(x, y, 13, 17, fill=INK), circle(x + 4, y - 7, 5.5, fill=WHITE), circle(x - 4, y + 6, 2.5, fill=WHITE)]


def kid():
    """A child's face, radius 60, for the self-view window."""
    return [
        circle(0, 0, 60, fill=SKIN, stroke=SKIN_DEEP, stroke_width=4),
        path("M -60 -4 C -64 -58 64 -58 60 -4 C 40 -30 10 -34 -8 -26 C -26 -34 -44 -26 -60 -4 Z", fill="url(#kidHair)"),
        ellipse(-22, 6, 6, 8, fill=INK), ellipse(22, 6, 6, 8, fill=INK),
        ellipse(-36, 24, 10, 7, fill=BERRY, opacity=0.35), ellipse(36, 24, 10, 7, fill=BERRY, opacity=0.35),
        stroke("M -14 28 Q 0 40 14 28", 6, stroke=INK),
    ]


def hand(sleeve=ORANGE):
    """A pointing hand whose fingertip is at (0, 0), pointing up, the sleeve below."""
    outline = dict(stroke=SKIN_DEEP, stroke_width=5, stroke_linejoin="round")
    return [
        rect(-50, 168, 132, 52, r=18, fill=sleeve),
        rect(-22, 0, 44, 120, r=22, fill=SKIN, **outline),
        rect(-40, 70, 116, 108, r=40, fill=SKIN, **outline),
        # The three folded fingers and the thumb across the front.
        rect(18, 74, 54, 34, r=17, fill=SKIN, **outline),
        rect(18, 106, 54, 34, r=17, fill=SKIN, **outline),
        rect(18, 138, 50, 32, r=16, fill=SKIN, **outline),
        rect(-20, 2, 40, 100, r=20, fill=SKIN),
        path("M -40 96 Q -30 84 -6 100 L 24 120 Q 34 130 24 138 Q 14 144 2 136 L -34 116 Z", fill=SKIN, **outline),
        ellipse(0, 20, 11, 9, fill=WHITE, opacity=0.6),
    ]


def taps(radius=34, colour=WHITE):
    """Rings around a fingertip at (0, 0): the moment of a tap."""
    return [circle(0, 0, radius, fill="none", stroke=colour, stroke_width=8, opacity=0.95),
            circle(0, 0, radius + 22, fill="none", stroke=colour, stroke_width=6, opacity=0.55)]


def phone_device(width, height):
    """A phone seen from the front, top left at (0, 0); its screen starts at (18, 40)."""
    return [rect(0, 0, width, height, r=46, fill=INK),
            rect(18, 40, width - 36, height - 80, r=20, fill="#FFFDF7"),
            rect(width / 2 - 30, 16, 60, 10, r=5, fill="#5A5A6E")]


def sparkle(x, y, size, colour=WHITE):
    s = size
    return path(f"M {x} {y - s} Q {x + s * 0.18} {y - s * 0.18} {x + s} {y} Q {x + s * 0.18} {y + s * 0.18} {x} {y + s} "
                f"Q {x - s * 0.18} {y + s * 0.18} {x - s} {y} Q {x - s * 0.18} {y - s * 0.18} {x} {y - s} Z", fill=colour)

