"""The white, tintable 128 x 128 icons: bold round strokes and filled shapes, no text."""

import math

from svg import WHITE, circle, document, group, line, path, rect, stroke

SIZE = 128
W = 14  # the main stroke width


def handset(rotation=0.0):
    # A telephone handset: earpiece top left, mouthpiece bottom right, joined by a curved grip.
    d = ("M 38 16 C 44 14 49 17 51 23 L 57 40 C 59 46 57 51 52 54 L 44 59 "
         "C 50 74 58 82 71 86 L 75 78 C 78 73 83 71 89 73 L 105 79 C 111 81 114 87 112 93 "
         "L 108 104 C 106 110 100 114 93 113 C 56 108 22 74 16 37 C 15 30 19 24 25 20 Z")
    return group([path(d)], transform=f"rotate({rotation} 64 64)")


def icon_call():
    return [handset()]


def icon_hangup():
    # The handset lying flat and turned down, as on a hang-up button.
    return [group([handset()], transform="translate(64 70) scale(0.82) rotate(135) translate(-64 -64)")]


def note(x, y, stem=58, flag=False):
    pieces = [group([circle(0, 0, 15)], transform=f"translate({x} {y}) rotate(-20) scale(1.15 0.85)"),
              rect(x + 7, y - stem, 10, stem + 2, r=5)]
    if flag:
        pieces.append(stroke(f"M {x + 12} {y - stem + 4} C {x + 30} {y - stem + 10} {x + 36} {y - stem + 26} "
                             f"{x + 30} {y - stem + 40}", 10))
    return pieces


def icon_music():
    return note(50, 94, stem=66, flag=True)


def icon_song():
    # Two notes joined by a beam.
    return (note(36, 98, stem=62) + note(90, 86, stem=62)
            + [path("M 43 34 L 97 20 L 97 38 L 43 52 Z", stroke=WHITE, stroke_width=4, stroke_linejoin="round")])


def icon_keypad():
    return [circle(34 + 30 * c, 22 + 28 * r, 11) for r in range(4) for c in range(3)]


def down_arrow(cx, top, bottom, head=24):
    return [line([(cx, top), (cx, bottom)], W), line([(cx - head, bottom - head), (cx, bottom), (cx + head, bottom - head)], W)]


def icon_download():
    return down_arrow(64, 16, 80) + [line([(20, 86), (20, 108), (108, 108), (108, 86)], W)]


def icon_download_all():
    return (down_arrow(64, 14, 62, head=20) + [line([(44, 70), (64, 90), (84, 70)], W)]
            + [line([(20, 90), (20, 110), (108, 110), (108, 90)], W)])


def icon_top():
    return [line([(22, 20), (106, 20)], W), line([(64, 108), (64, 46)], W),
            line([(36, 72), (64, 44), (92, 72)], W)]


def icon_cancel():
    return [circle(64, 64, 50, fill="none", stroke=WHITE, stroke_width=W),
            line([(46, 46), (82, 82)], W), line([(82, 46), (46, 82)], W)]


def icon_close():
    return [line([(30, 30), (98, 98)], W + 4), line([(98, 30), (30, 98)], W + 4)]


def icon_check():
    return [line([(22, 66), (50, 94), (106, 36)], W + 4)]


def icon_plus():
    return [line([(64, 22), (64, 106)], W + 4), line([(22, 64), (106, 64)], W + 4)]


def icon_play():
    return [path("M 40 22 L 104 64 L 40 106 Z", stroke=WHITE, stroke_width=16, stroke_linejoin="round")]


def icon_pause():
    return [rect(30, 20, 26, 88, r=10), rect(72, 20, 26, 88, r=10)]


def icon_next():
    return [path("M 26 26 L 82 64 L 26 102 Z", stroke=WHITE, stroke_width=12, stroke_linejoin="round"),
            rect(88, 22, 16, 84, r=8)]


def icon_prev():
    return [group(icon_next(), transform="translate(128 0) scale(-1 1)")]


def icon_back():
    return [line([(60, 26), (22, 64), (60, 102)], W + 2), line([(24, 64), (106, 64)], W + 2)]


def icon_lock():
    return [stroke("M 40 58 L 40 42 A 24 24 0 0 1 88 42 L 88 58", W),
            path("M 30 56 L 98 56 Q 110 56 110 68 L 110 104 Q 110 116 98 116 L 30 116 Q 18 116 18 104 "
                 "L 18 68 Q 18 56 30 56 Z M 64 74 A 9 9 0 1 0 64.01 74 Z M 59 86 L 69 86 L 68 102 L 60 102 Z",
                 fill_rule="evenodd")]


def icon_unlock():
    # The lock with its shackle lifted out of the body on the left.
    closed = icon_lock()
    return [stroke("M 88 58 L 88 34 A 24 24 0 0 0 40 34 L 40 40", W)] + closed[1:]


def icon_back10():
    # A circle turning back (anticlockwise), open at the top; the screen writes "10" inside.
    return [stroke("M 26 62 A 40 40 0 1 0 62 24", W), line([(74, 10), (60, 24), (74, 38)], W)]


def icon_forward10():
    return [group(icon_back10(), transform="translate(128 0) scale(-1 1)")]


def icon_moon():
    # A crescent: the screen filter for the evening.
    return [path("M 78 14 A 50 50 0 1 0 114 78 A 40 40 0 1 1 78 14 Z", stroke=WHITE, stroke_width=6,
                 stroke_linejoin="round")]


def icon_settings():
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        teeth.append(line([(64 + 34 * math.cos(a), 64 + 34 * math.sin(a)), (64 + 48 * math.cos(a), 64 + 48 * math.sin(a))], 20))
    # The body is a ring (even-odd), so the gear needs no mask wherever it is drawn.
    body = path("M 64 26 A 38 38 0 1 1 63.99 26 Z M 64 48 A 16 16 0 1 0 64.01 48 Z", fill_rule="evenodd")
    return teeth + [body]


def icon_shuffle():
    return [stroke("M 16 36 L 36 36 C 62 36 66 92 92 92 L 104 92", W),
            stroke("M 16 92 L 36 92 C 62 92 66 36 92 36 L 104 36", W),
            line([(90, 20), (108, 36), (90, 52)], W), line([(90, 76), (108, 92), (90, 108)], W)]


def icon_trash():
    return [line([(18, 32), (110, 32)], W), line([(48, 30), (50, 16), (78, 16), (80, 30)], 10),
            path("M 28 44 L 100 44 L 94 108 Q 93 116 84 116 L 44 116 Q 35 116 34 108 Z "
                 "M 50 58 L 50 100 L 58 100 L 58 58 Z M 70 58 L 70 100 L 78 100 L 78 58 Z",
                 fill_rule="evenodd", stroke=WHITE, stroke_width=4, stroke_linejoin="round")]


def icon_bell():
    return [path("M 64 16 C 88 16 96 36 96 58 L 96 78 L 110 96 L 18 96 L 32 78 L 32 58 C 32 36 40 16 64 16 Z",
                 stroke=WHITE, stroke_width=8, stroke_linejoin="round"),
            circle(64, 108, 12), circle(64, 14, 7)]


def icon_mail():
    return [path("M 28 26 L 100 26 Q 114 26 114 40 L 114 88 Q 114 102 100 102 L 28 102 Q 14 102 14 88 "
                 "L 14 40 Q 14 26 28 26 Z M 26 42 L 64 70 L 102 42 L 102 86 L 26 86 Z", fill_rule="evenodd")]


def icon_edit():
    return [group([rect(-12, -46, 24, 78, r=5), path("M -12 38 L 12 38 L 0 58 Z", stroke=WHITE, stroke_width=4,
                                                      stroke_linejoin="round"),
                   rect(-12, -62, 24, 12, r=5)], transform="translate(70 62) rotate(45)"),
            line([(22, 110), (62, 110)], 10)]


ICONS = {name: fn for name, fn in globals().items() if name.startswith("icon_")}


def sprites():
    out = {}
    for name, fn in ICONS.items():
        out[name] = document(SIZE, SIZE, "".join(fn()))
    return out

