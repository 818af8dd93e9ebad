"""The white, tintable shapes of the interface: buttons, panels, bars, toggles and marks.

Shading is black with low opacity (it stays a shadow under any tint); everything else is white.
"""

from svg import WHITE, blur, circle, document, group, mask, radial, rect

BLACK = "#000000"


def pill(x, y, w, h, **kw):
    return rect(x, y, w, h, r=h / 2, **kw)


def button_pill():
    return document(320, 120, pill(2, 2, 316, 116))


def popup_frame():
    # The panel leaves room round it for its shadow, which falls a little below.
    defs = blur("soft", 9)
    body = (rect(24, 30, 592, 432, r=72, fill=BLACK, opacity=0.22, filter="url(#soft)")
            + rect(24, 20, 592, 432, r=72))
    return document(640, 480, body, defs)


def tab_mark():
    return document(160, 40, pill(2, 4, 156, 32))


def progress_track():
    return document(400, 40, pill(2, 2, 396, 36))


def progress_fill():
    return document(400, 40, pill(2, 2, 396, 36))


def toggle(on):
    # The track is cut round the knob so the knob reads as its own piece under one tint; off is
    # an outlined track with the knob on the left.
    knob_x = 112 if on else 48
    defs = mask("cut", [rect(0, 0, 160, 96, fill=WHITE), circle(knob_x, 48, 40, fill=BLACK)])
    if on:
        track = pill(4, 8, 152, 80, mask="url(#cut)")
    else:
        track = group([pill(9, 13, 142, 70, fill="none", stroke=WHITE, stroke_width=10)], mask="url(#cut)")
    knob = circle(knob_x, 48, 32)
    return document(160, 96, track + knob, defs)


def toggle_on():
    return toggle(True)


def toggle_off():
    return toggle(False)


def check_on():
    defs = mask("tick", [rect(0, 0, 96, 96, fill=WHITE),
                         '<path d="M 24 50 L 41 67 L 73 31" fill="none" stroke="#000" stroke-width="12" '
                         'stroke-linecap="round" stroke-linejoin="round"/>'])
    return document(96, 96, rect(4, 4, 88, 88, r=26, mask="url(#tick)"), defs)


def check_off():
    return document(96, 96, rect(9, 9, 78, 78, r=22, fill="none", stroke=WHITE, stroke_width=10))


def round_shadow():
    defs = radial("fade", [(0, WHITE, 1), (0.55, WHITE, 0.7), (1, WHITE, 0)])
    return document(256, 256, circle(128, 128, 126, fill="url(#fade)"), defs)


def xylophone_key():
    # A wooden bar seen from above: white so each key takes its own colour, a soft lower edge,
    # a shine along the top and the two pins that hold it.
    defs = blur("edge", 3)
    body = (rect(8, 40, 164, 108, r=30, fill=BLACK, opacity=0.18, filter="url(#edge)")
            + rect(8, 30, 164, 108, r=30)
            + rect(8, 118, 164, 20, r=10, fill=BLACK, opacity=0.10)
            + rect(30, 42, 120, 12, r=6, fill=WHITE, opacity=0.9)
            + circle(34, 84, 10, fill=BLACK, opacity=0.22) + circle(146, 84, 10, fill=BLACK, opacity=0.22)
            + circle(34, 82, 6, fill=WHITE, opacity=0.8) + circle(146, 82, 6, fill=WHITE, opacity=0.8))
    return document(180, 180, body, defs)


NAMES = ["button_pill", "popup_frame", "tab_mark", "progress_track", "progress_fill", "toggle_on", "toggle_off",
         "check_on", "check_off", "round_shadow", "xylophone_key"]


def sprites():
    return {name: globals()[name]() for name in NAMES}
