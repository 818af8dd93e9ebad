"""The full-colour pictures: the logo, Dalbo's face, the tutorial pages, the gate's colour
buttons, the keypad keys and the glows."""

import icons
from dalbo import DEFS as FIGURE_DEFS
from dalbo import dalbo, hand, kid, phone_device, sparkle, taps
from svg import (BERRY, GRASS, GREY, INK, ORANGE, PAPER, RED, RED_DEEP, SKY, SKY_DEEP, SKY_LIGHT, SUN, SUN_DEEP,
                 WHITE, arc_d, blur, circle, document, ellipse, group, linear, path, radial, rect, star_d, stroke,
                 translate)

BLACK = "#000000"
SHADOW = blur("shadow", 6) + blur("glow", 14)


def icon(name, x, y, size, colour=WHITE):
    """One of the white icons, drawn at (x, y) with the given size and colour."""
    pieces = "".join(getattr(icons, name)()).replace(f'"{WHITE}"', f'"{colour}"')
    return f'<g transform="translate({x} {y}) scale({size / icons.SIZE})">{pieces}</g>'


def dalbo_face():
    body = translate(128, 150, dalbo(), scale=0.92)
    return document(256, 256, body, FIGURE_DEFS)


def logo():
    defs = FIGURE_DEFS + SHADOW + linear("night", [(0, "#7CC8FF", 1), (1, SKY_DEEP, 1)])
    body = [
        rect(8, 8, 496, 496, r=116, fill="url(#night)"),
        path(star_d(92, 104, 18, 8), fill=SUN), path(star_d(420, 86, 13, 6), fill=WHITE, opacity=0.9),
        sparkle(440, 200, 12), sparkle(70, 250, 10), circle(120, 420, 6, fill=WHITE, opacity=0.7),
        circle(250, 292, 176, fill=SUN, opacity=0.22, filter="url(#glow)"),
        translate(246, 282, dalbo(), scale=1.55),
        circle(392, 400, 62, fill=BLACK, opacity=0.2, filter="url(#shadow)"),
        circle(390, 394, 60, fill=ORANGE, stroke=WHITE, stroke_width=10),
        icon("icon_call", 352, 356, 76),
    ]
    return document(512, 512, "".join(body), defs)


def page(pieces, tint_top, tint_bottom, extra_defs=""):
    """A tutorial page: a soft rounded card, a few sparkles, then the scene."""
    defs = FIGURE_DEFS + SHADOW + linear("page", [(0, tint_top, 1), (1, tint_bottom, 1)]) + extra_defs
    body = ([rect(8, 8, 624, 624, r=80, fill="url(#page)"),
             sparkle(74, 78, 16), sparkle(570, 110, 12), sparkle(560, 560, 14), circle(90, 560, 7, fill=WHITE, opacity=0.8)]
            + pieces)
    return document(640, 640, "".join(body), defs)


def call_card(y, button, faded=False):
    """A call in the list: Dalbo's picture, two lines of text and a round button on the right."""
    card = [
        rect(54, y + 8, 532, 150, r=44, fill=BLACK, opacity=0.12, filter="url(#shadow)"),
        rect(50, y, 540, 150, r=44, fill=PAPER),
        circle(130, y + 75, 52, fill=SKY_LIGHT),
        translate(130, y + 82, dalbo(), scale=0.4),
        rect(205, y + 44, 170, 24, r=12, fill=GREY), rect(205, y + 84, 120, 24, r=12, fill="#DCD8E0"),
    ] + button
    return [group(card, opacity=0.55)] if faded else card


def call_list(button):
    """Three calls, the middle one with the given button at (470, 320); the others wait to download."""
    waiting = lambda y: [circle(470, y + 75, 44, fill="#DCD8E0"), icon("icon_download", 444, y + 49, 52)]
    return call_card(70, waiting(70), faded=True) + call_card(420, waiting(420), faded=True) + call_card(245, button)


def pointing(x, y, ring_colour, sleeve=ORANGE, angle=-18, scale=0.85):
    """A finger tapping at (x, y), the hand coming from the lower right."""
    return [translate(x, y, taps(24, ring_colour)), translate(x, y, hand(sleeve), scale=scale, rotate=angle)]


def tutorial_1():
    # Tap a call to download it: the call's download button, a finger on it, the ring filling.
    cx, cy = 470, 320
    button = [circle(cx, cy, 50, fill=SKY), icon("icon_download", cx - 30, cy - 30, 60),
              path(arc_d(cx, cy, 64, -90, 140), fill="none", stroke=ORANGE, stroke_width=11, stroke_linecap="round")]
    return page(call_list(button) + pointing(cx + 22, cy + 30, ORANGE), "#DDF1FF", "#BFE3FF")


def tutorial_2():
    # Tap a ready call to answer: a green call button ringing, a finger on it.
    cx, cy = 470, 320
    button = [circle(cx, cy, 80, fill=GRASS, opacity=0.22), circle(cx, cy, 65, fill=GRASS, opacity=0.35),
              circle(cx, cy, 50, fill=GRASS), icon("icon_call", cx - 30, cy - 30, 60)]
    return page(call_list(button) + pointing(cx + 22, cy + 30, GRASS), "#E4F8E6", "#C6EFCB")


def tutorial_3():
    # See yourself in the small window: Dalbo fills the phone, the child's own face in the corner.
    phone = phone_device(380, 560)
    scene = [
        rect(138, 48, 380, 560, r=46, fill=BLACK, opacity=0.18, filter="url(#shadow)"),
        translate(130, 40, phone + [rect(18, 40, 344, 480, r=20, fill="url(#sky)"),
                                    translate(172, 250, dalbo("smile"), scale=1.2),
                                    rect(206, 356, 130, 150, r=22, fill=WHITE),
                                    rect(214, 364, 114, 134, r=16, fill="#FFE8CC"),
                                    translate(271, 436, kid(), scale=0.8)]),
        sparkle(560, 330, 18, SUN),
    ]
    return page(scene, "#FFF1DC", "#FFE1B8", linear("sky", [(0, "#CFEBFF", 1), (1, "#9CD6FF", 1)]))


def tutorial_4():
    # Songs play as videos: a video frame with Dalbo singing, notes floating out, a play button.
    screen = '<clipPath id="screen"><rect x="92" y="138" width="456" height="300" rx="30"/></clipPath>'
    scene = [
        rect(76, 126, 488, 380, r=48, fill=BLACK, opacity=0.18, filter="url(#shadow)"),
        rect(70, 116, 500, 380, r=48, fill=INK),
        group([rect(92, 138, 456, 300, fill="url(#stage)"), ellipse(320, 440, 230, 46, fill=GRASS),
               translate(320, 300, dalbo("sing"), scale=1.0)], clip_path="url(#screen)"),
        icon("icon_music", 104, 150, 84, BERRY), icon("icon_song", 436, 150, 88, ORANGE),
        icon("icon_music", 452, 280, 64, SKY),
        rect(120, 458, 400, 16, r=8, fill="#5A5A6E"), rect(120, 458, 170, 16, r=8, fill=ORANGE),
        circle(290, 466, 16, fill=WHITE),
        circle(320, 560, 48, fill=ORANGE), icon("icon_play", 294, 534, 54),
    ]
    return page(scene, "#FFE6EE", "#FFCCDA", linear("stage", [(0, "#BDE4FF", 1), (1, "#E6F5FF", 1)]) + screen)


def tutorial_5():
    # Parents: hold the settings button. The gear, a ring that fills while it is held, three dots
    # for the seconds, and a grown-up's finger on it.
    cx, cy = 300, 260
    scene = [
        circle(cx, cy + 8, 128, fill=BLACK, opacity=0.15, filter="url(#shadow)"),
        circle(cx, cy, 150, fill="none", stroke=WHITE, stroke_width=22, opacity=0.8),
        path(arc_d(cx, cy, 150, -90, 180), fill="none", stroke=ORANGE, stroke_width=22, stroke_linecap="round"),
        circle(cx, cy, 118, fill=SKY),
        icon("icon_settings", cx - 84, cy - 84, 168),
        circle(200, 474, 20, fill=ORANGE), circle(260, 474, 20, fill=ORANGE), circle(320, 474, 20, fill=WHITE),
    ] + pointing(cx + 62, cy + 62, WHITE, sleeve=INK, angle=-30, scale=1.0)
    return page(scene, "#E7E4FF", "#CFC9F7")


def gate(colour, deep):
    defs = SHADOW + radial("face", [(0, WHITE, 0.55), (0.6, WHITE, 0)], cx=0.35, cy=0.3, r=0.6)
    body = [circle(120, 130, 104, fill=BLACK, opacity=0.22, filter="url(#shadow)"),
            circle(120, 126, 104, fill=deep),
            circle(120, 116, 104, fill=colour),
            circle(120, 116, 104, fill="url(#face)"),
            ellipse(86, 74, 34, 20, fill=WHITE, opacity=0.55, transform="rotate(-30 86 74)")]
    return document(240, 240, "".join(body), defs)


def gate_red():
    return gate(RED, RED_DEEP)


def gate_yellow():
    return gate(SUN, SUN_DEEP)


def gate_blue():
    return gate(SKY, SKY_DEEP)


def phone_key():
    defs = SHADOW + linear("keyface", [(0, WHITE, 1), (1, "#FFF3E0", 1)])
    body = [circle(90, 98, 78, fill=BLACK, opacity=0.18, filter="url(#shadow)"),
            circle(90, 96, 78, fill="#EADCC4"),
            circle(90, 88, 78, fill="url(#keyface)", stroke="#F1E4CE", stroke_width=3),
            ellipse(68, 44, 30, 12, fill=WHITE, opacity=0.9, transform="rotate(-20 68 44)")]
    return document(180, 180, "".join(body), defs)


def piano_key():
    # An ivory key with a deeper front edge and the black keys' tips on both top corners, so a
    # grid of them reads as a keyboard; the middle stays free for the UI's label.
    shape = "M 34 8 L 146 8 Q 166 8 166 28 L 166 140 Q 166 172 134 172 L 46 172 Q 14 172 14 140 L 14 28 Q 14 8 34 8 Z"
    defs = (SHADOW + linear("ivory", [(0, WHITE, 1), (1, "#F7EFE2", 1)])
            + linear("ebony", [(0, "#55556A", 1), (1, INK, 1)]) + f'<clipPath id="key"><path d="{shape}"/></clipPath>')
    black = "M {x} 8 L {x2} 8 L {x2} 50 Q {x2} 62 {xm} 62 L {xn} 62 Q {x} 62 {x} 50 Z"
    body = [path(shape, fill=BLACK, opacity=0.18, filter="url(#shadow)", transform="translate(2 4)"),
            path(shape, fill="#E3D7C3", transform="translate(0 4)"),
            path(shape, fill="url(#ivory)", stroke="#E6DCCB", stroke_width=3),
            group([path(black.format(x=14, x2=44, xm=34, xn=24), fill="url(#ebony)"),
                   path(black.format(x=136, x2=166, xm=156, xn=146), fill="url(#ebony)")], clip_path="url(#key)"),
            rect(22, 14, 5, 36, r=2.5, fill=WHITE, opacity=0.25), rect(144, 14, 5, 36, r=2.5, fill=WHITE, opacity=0.25)]
    return document(180, 180, "".join(body), defs)


def keypad_effect():
    defs = blur("halo", 16) + blur("inner", 5)
    body = [rect(30, 30, 540, 140, r=70, fill=SUN, opacity=0.75, filter="url(#halo)"),
            rect(44, 44, 512, 112, r=56, fill="none", stroke="#FFF3B0", stroke_width=10, filter="url(#inner)"),
            rect(56, 56, 488, 88, r=44, fill="#FFF8D6", opacity=0.45)]
    return document(600, 200, "".join(body), defs)


def ringing_ring():
    defs = blur("halo", 12)
    body = [circle(256, 256, 214, fill="none", stroke=ORANGE, stroke_width=34, opacity=0.45, filter="url(#halo)"),
            circle(256, 256, 214, fill="none", stroke=SUN, stroke_width=18),
            circle(256, 256, 214, fill="none", stroke="#FFF1A8", stroke_width=6)]
    return document(512, 512, "".join(body), defs)


PLACEHOLDER_CARD = linear("card", [(0, "#E3F2FD", 1), (1, "#C9E5F9", 1)])


def placeholder_face():
    """Dalbo drawn faintly over three dots, in a 256 x 256 box: a picture that has not arrived."""
    faint = "#8FC3EA"
    return [circle(128, 112, 62, fill="#D8ECFB", stroke=faint, stroke_width=8),
            stroke("M 128 50 C 132 36 122 26 110 30", 8, stroke=faint),
            ellipse(106, 104, 8, 11, fill=faint), ellipse(150, 104, 8, 11, fill=faint),
            stroke("M 110 134 Q 128 148 146 134", 8, stroke=faint),
            circle(96, 210, 9, fill=faint), circle(128, 210, 9, fill=faint, opacity=0.7),
            circle(160, 210, 9, fill=faint, opacity=0.4)]


def thumb_placeholder():
    # A thumbnail that has not arrived: a soft sky card with the faint face.
    body = [rect(4, 4, 248, 248, r=44, fill="url(#card)")] + placeholder_face()
    return document(256, 256, "".join(body), PLACEHOLDER_CARD)


def event_placeholder():
    # The event popup's picture while it loads or when it cannot be fetched: the same card at the
    # picture's size (620 x 800, its corners rounded as the popup rounds the picture's).
    scale = 1.6
    body = [rect(0, 0, 620, 800, r=30, fill="url(#card)"),
            translate((620 - 256 * scale) / 2, (800 - 256 * scale) / 2, placeholder_face(), scale=scale)]
    return document(620, 800, "".join(body), PLACEHOLDER_CARD)


NAMES = ["logo", "dalbo_face", "tutorial_1", "tutorial_2", "tutorial_3", "tutorial_4", "tutorial_5", "gate_red",
         "gate_yellow", "gate_blue", "phone_key", "piano_key", "keypad_effect", "ringing_ring", "thumb_placeholder",
         "event_placeholder"]


def sprites():
    return {name: globals()[name]() for name in NAMES}

