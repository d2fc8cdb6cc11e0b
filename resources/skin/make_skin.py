#!/usr/bin/env python3
"""Draws the skin pictures of the program folder: the frame pieces of the skinned windows, the
tool-bar and task-panel pictures and the list header, each in the normal size under Skin/ and
twice the size under Skin/HighDPI/; the steps' background, the faces of the buttons that carry
a text (the bottom bar's and the blank ones), the print step's disc printer and the steps' bottom
border, one and a half times the size under Skin/HighDPI/. Plain Python: BMP and PNG are written
by hand.

The buttons draw their text in white from 3 pixels below their top, centred; the views draw their
captions in white on the background. So the background is dark, and each face is dark enough for
white text (a contrast of at least 4.5 : 1, checked below) with its picture kept below the text.

    make_skin.py OUTPUT_FOLDER
"""
import os
import struct
import sys
import zlib

import make_icons  # the smoothed shape drawing

KEY = (0xFF, 0xFF, 0x00)  # transparent pixels of the frame bitmaps


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def hexrgb(value):
    return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.px = [[tuple(fill) for _ in range(width)] for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = tuple(colour)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.px[y][x] = tuple(colour)


def write_bmp(path, canvas):
    """24-bit bottom-up BMP."""
    stride = (canvas.width * 3 + 3) & ~3
    rows = bytearray()
    for y in range(canvas.height - 1, -1, -1):
        row = bytearray()
        for p in canvas.px[y]:
            row += bytes((p[2], p[1], p[0]))
        row += b"\0" * (stride - len(row))
        rows += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    write_file(path, header + info + bytes(rows))


def write_png(path, canvas):
    """8-bit RGBA PNG; every row filtered against the one above, which suits the gradients."""
    raw = bytearray()
    previous = None
    for y in range(canvas.height):
        row = bytearray()
        for p in canvas.px[y]:
            row += bytes(p if len(p) == 4 else (p[0], p[1], p[2], 255))
        if previous is None:
            raw += b"\0" + row
        else:
            raw += b"\2" + bytes((row[i] - previous[i]) & 0xFF for i in range(len(row)))
        previous = row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    write_file(path, b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
               + chunk(b"IEND", b""))


def write_file(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temp = path + ".new"
    with open(temp, "wb") as f:
        f.write(data)
    os.replace(temp, path)


# Colours of the dark frame.
CAPTION_TOP = hexrgb(0x4A4A4A)
CAPTION_BOTTOM = hexrgb(0x343434)
HIGHLIGHT = hexrgb(0x5C5C5C)
OUTLINE = hexrgb(0x1C1C1C)
FACE = hexrgb(0x343434)
INNER = hexrgb(0x2A2A2A)


def caption_middle(s):
    c = Canvas(4 * s, 25 * s)
    for y in range(c.height):
        c.rect(0, y, c.width, y + 1, caption_colour_scaled(y, c.height, s))
    return c


def caption_colour_scaled(y, height, s):
    if y < s:
        return OUTLINE
    if y < 2 * s:
        return HIGHLIGHT
    return mix(CAPTION_TOP, CAPTION_BOTTOM, (y - 2 * s) / max(1, height - 2 * s - 1))


def caption_corner(s, left):
    """10 x 25: the caption with a rounded outer top corner; key colour outside the curve."""
    w, h = 10 * s, 25 * s
    c = Canvas(w, h)
    r = 7 * s
    for y in range(h):
        for x in range(w):
            ox = x if left else w - 1 - x  # distance from the outer edge
            colour = caption_colour_scaled(y, h, s)
            if ox < s:
                colour = OUTLINE
            if y < r and ox < r:
                dx, dy = r - ox - 0.5, r - y - 0.5
                d = (dx * dx + dy * dy) ** 0.5
                if d > r:
                    colour = KEY
                elif d > r - s:
                    colour = OUTLINE
            c.set(x, y, colour)
    return c


EDGE = [OUTLINE, hexrgb(0x404040), FACE, FACE, INNER]  # outer to inner


def edge_colour(i, s):
    return EDGE[min(len(EDGE) - 1, i // s)]


def side_edge(s, left):
    c = Canvas(5 * s, 1 * s)
    for x in range(c.width):
        ox = x if left else c.width - 1 - x
        c.rect(x, 0, x + 1, c.height, edge_colour(ox, s))
    return c


def bottom_edge(s):
    c = Canvas(1 * s, 6 * s)
    bottom = [INNER, FACE, FACE, FACE, hexrgb(0x404040), OUTLINE]  # top (inner) to bottom (outer)
    for y in range(c.height):
        c.rect(0, y, c.width, y + 1, bottom[min(5, y // s)])
    return c


def bottom_corner(s, left):
    c = Canvas(5 * s, 6 * s)
    for y in range(c.height):
        oy = c.height - 1 - y  # distance from the bottom
        for x in range(c.width):
            ox = x if left else c.width - 1 - x
            # The nearer outer edge decides the colour, so both edges meet in a mitre.
            i = min(ox, oy) if oy < 5 * s else ox
            colour = edge_colour(i, s)
            if oy >= 5 * s and ox >= 4 * s:
                colour = INNER
            c.set(x, y, colour)
    return c


GLYPH_NORMAL = hexrgb(0xC8C8C8)
GLYPH_ACTIVE = hexrgb(0xFFFFFF)
GLYPH_DISABLED = hexrgb(0x6E6E6E)


def glyph_pixels(kind):
    """The glyph of a caption button on a 16 x 16 grid."""
    points = set()
    if kind == "minimise":
        for x in range(4, 12):
            points.update({(x, 10), (x, 11)})
    elif kind == "maximise":
        for i in range(4, 12):
            points.update({(i, 4), (i, 5), (i, 11), (4, i), (11, i)})
    elif kind == "restore":
        # The window behind: its top bar and right side, above and right of the front one.
        for i in range(6, 13):
            points.update({(i, 3), (i, 4)})
        for i in range(3, 10):
            points.add((12, i))
        # The window in front.
        for i in range(3, 10):
            points.update({(i, 6), (i, 7), (i, 12)})
        for i in range(6, 13):
            points.update({(3, i), (9, i)})
    elif kind == "close":
        for i in range(4, 12):
            points.update({(i, i), (i, 15 - i)})
            if i < 11:
                points.update({(i + 1, i), (14 - i, i)})
    return points


def button_strip(s, kind):
    """Four 16 x 16 frames: normal, hover, pressed, disabled."""
    size = 16 * s
    c = Canvas(4 * size, size, KEY)
    hover = hexrgb(0xC0392B) if kind == "close" else hexrgb(0x5E5E5E)
    pressed = hexrgb(0x922B21) if kind == "close" else hexrgb(0x262626)
    glyph = glyph_pixels(kind)
    for frame, (back, ink) in enumerate([(None, GLYPH_NORMAL), (hover, GLYPH_ACTIVE), (pressed, GLYPH_ACTIVE),
                                         (None, GLYPH_DISABLED)]):
        x0 = frame * size
        if back:
            for y in range(size):
                for x in range(size):
                    corner = (x < s or x >= size - s) and (y < s or y >= size - s)
                    if not corner:
                        c.set(x0 + x, y, back)
        for gx, gy in glyph:
            c.rect(x0 + gx * s, gy * s, x0 + (gx + 1) * s, (gy + 1) * s, ink)
    return c


def vertical_gradient(width, height, top, bottom, last=None):
    c = Canvas(width, height)
    for y in range(height):
        colour = mix(top, bottom, y / max(1, height - 1))
        if last is not None and y == height - 1:
            colour = last
        c.rect(0, y, width, y + 1, colour + (255,))
    return c


def rounded_panel(width, height, radius, fill, border):
    """A rounded rectangle with straight alpha; the corners fade out."""
    c = Canvas(width, height)
    for y in range(height):
        for x in range(width):
            cx = min(x + 0.5, width - x - 0.5)
            cy = min(y + 0.5, height - y - 0.5)
            inside = 1.0
            edge = min(cx, cy)
            if cx < radius and cy < radius:
                d = ((radius - cx) ** 2 + (radius - cy) ** 2) ** 0.5
                inside = max(0.0, min(1.0, radius - d + 0.5))
                edge = radius - d
            if inside <= 0:
                continue
            colour = border if edge < 1.0 else fill
            c.set(x, y, colour[:3] + (int(round(colour[3] * inside)),))
    return c


def make(out):
    for s, folder in ((1, "Skin"), (2, os.path.join("Skin", "HighDPI"))):
        ids = {141: 300, 140: 301, 139: 302, 137: 276, 138: 277, 134: 273, 135: 274, 136: 275,
               132: 303, 130: 304, 133: 305, 131: 306}
        pieces = {
            141: caption_middle(s), 140: caption_corner(s, True), 139: caption_corner(s, False),
            137: side_edge(s, True), 138: side_edge(s, False), 134: bottom_edge(s),
            135: bottom_corner(s, True), 136: bottom_corner(s, False),
            132: button_strip(s, "minimise"), 130: button_strip(s, "maximise"),
            133: button_strip(s, "restore"), 131: button_strip(s, "close"),
        }
        for normal, canvas in pieces.items():
            number = normal if s == 1 else ids[normal]
            write_bmp(os.path.join(out, folder, "KWFrame%d.bmp" % number), canvas)

        base = os.path.join(out, folder)
        write_png(os.path.join(base, "CommandBar.PNG"),
                  vertical_gradient(2560 * s, 72 * s, hexrgb(0x3E3E3E), hexrgb(0x2C2C2C), hexrgb(0x1C1C1C)))
        write_png(os.path.join(base, "BtnMouseOver.PNG"),
                  rounded_panel(48 * s, 48 * s, 4 * s, (255, 255, 255, 38), (255, 255, 255, 90)))
        write_png(os.path.join(base, "BtnMouseDown.PNG"),
                  rounded_panel(48 * s, 48 * s, 4 * s, (0, 0, 0, 80), (0, 0, 0, 130)))
        write_png(os.path.join(base, "Btn_About3.png"),
                  rounded_panel(196 * s, 56 * s, 4 * s, (255, 255, 255, 38), (255, 255, 255, 90)))
        write_png(os.path.join(base, "Btn_About2.png"),
                  rounded_panel(196 * s, 56 * s, 4 * s, (0, 0, 0, 80), (0, 0, 0, 130)))
        write_png(os.path.join(base, "TaskGroup.PNG"),
                  vertical_gradient(512 * s, 1024 * s, hexrgb(0x3A3A3A), hexrgb(0x2E2E2E)))
        write_png(os.path.join(base, "TaskItem.png"),
                  rounded_panel(64 * s, 24 * s, 3 * s, (0x5A, 0x78, 0xA0, 150), (0x7A, 0x98, 0xC0, 200)))
        write_bmp(os.path.join(base, "ListHeader.bmp"), rgb(vertical_gradient(8 * s, 24 * s, hexrgb(0x4A4A4A),
                                                                            hexrgb(0x353535), hexrgb(0x262626))))


def from_rows(rows):
    c = Canvas(len(rows[0]), len(rows))
    c.px = [list(row) for row in rows]
    return c


def epson_printer(scale):
    """107 x 105: a disc printer seen from the front, its disc tray out with a disc on it."""
    m = make_icons
    body, top, slot, tray = hexrgb(0xDADDE1), hexrgb(0xB9BEC4), hexrgb(0x3A3F44), hexrgb(0x6E747A)
    shapes = [
        m.poly([(10, 20), (97, 20), (102, 30), (5, 30)], top),
        m.rect(5, 30, 102, 78, body),
        m.rect(5, 76, 102, 80, hexrgb(0x9DA3AA)),
        m.rect(22, 23, 85, 27, slot),
        m.rect(80, 38, 92, 43, top),
        m.circle(95.5, 40.5, 2.5, hexrgb(0x4CAF50)),
        m.rect(20, 60, 87, 67, slot),
        m.poly([(26, 66), (81, 66), (86, 103), (21, 103)], tray),
        m.circle(53.5, 86, 15, m.SILVER),
        m.ring(53.5, 86, 12, 8, m.BLUE),
        m.circle(53.5, 86, 4, hexrgb(0xE0E4E8)),
        m.circle(53.5, 86, 2, tray),
    ]
    return from_rows(m.render(107, 105, scale, shapes))


def bottom_border(scale):
    """The bar between a step's view and its bottom bar: a dark line over a light one."""
    lines = [OUTLINE, hexrgb(0x262626), hexrgb(0x4A4A4A), FACE]
    height = int(len(lines) * scale + 0.5)
    c = Canvas(16, height)
    for y in range(height):
        c.rect(0, y, c.width, y + 1, lines[min(len(lines) - 1, int(y / scale))] + (255,))
    return c


def make_pictures(out):
    """The pictures that take one and a half times the normal size in display mode 2."""
    for scale, folder in ((1.0, "Skin"), (1.5, os.path.join("Skin", "HighDPI"))):
        base = os.path.join(out, folder)
        write_png(os.path.join(base, "EpsonPrinter.PNG"), epson_printer(scale))
        write_png(os.path.join(base, "ViewBottomBorder.PNG"), bottom_border(scale))


def luminance(colour):
    def channel(v):
        v /= 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in colour[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def sampled(width, height, scale, paint):
    """A canvas of the normal size width x height at the scale; paint(x, y) gives the straight
    RGBA colour at a point of the normal size's coordinates. 4 x 4 samples per pixel."""
    w, h = int(round(width * scale)), int(round(height * scale))
    c = Canvas(w, h)
    n = 4
    for py in range(h):
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    colour = paint((px + (sx + 0.5) / n) / scale, (py + (sy + 0.5) / n) / scale)
                    a = colour[3] / 255.0
                    acc[0] += colour[0] * a
                    acc[1] += colour[1] * a
                    acc[2] += colour[2] * a
                    acc[3] += a
            if acc[3] > 0:
                c.set(px, py, (int(round(acc[0] / acc[3])), int(round(acc[1] / acc[3])), int(round(acc[2] / acc[3])),
                               int(round(acc[3] / (n * n) * 255))))
    return c


def over(top, bottom):
    """Straight-alpha colour top laid over bottom."""
    ta, ba = top[3] / 255.0, bottom[3] / 255.0
    a = ta + ba * (1 - ta)
    if a <= 0:
        return (0, 0, 0, 0)
    return tuple(int(round((top[i] * ta + bottom[i] * ba * (1 - ta)) / a)) for i in range(3)) + (int(round(a * 255)),)


def view_background(scale):
    """550 x 480, stretched behind every step view: dark slate, lighter at the top."""
    top, bottom = hexrgb(0x3D4249), hexrgb(0x24272C)

    def paint(x, y):
        t = y / 480.0
        colour = mix(top, bottom, t)
        # A faint vignette keeps the stretched picture from looking flat.
        edge = abs(x - 275) / 275.0
        colour = mix(colour, bottom, 0.25 * edge * edge)
        return colour + (255,)
    w, h = int(round(550 * scale)), int(round(480 * scale))
    c = Canvas(w, h)
    for py in range(h):
        for px in range(w):
            c.set(px, py, paint((px + 0.5) / scale, (py + 0.5) / scale))
    return c


# The faces of the buttons with a text: normal, hover, pressed or checked, disabled. Each state is
# (top, bottom, border, glyph) colours.
FACE_STATES = [
    (hexrgb(0x2E6FAB), hexrgb(0x215A8E), hexrgb(0x163E63), (0xE8, 0xF0, 0xF8)),
    (hexrgb(0x3575B3), hexrgb(0x2A649C), hexrgb(0x1B4A75), (0xFF, 0xFF, 0xFF)),
    (hexrgb(0x1D4F7E), hexrgb(0x163F66), hexrgb(0x0F2C48), (0xDD, 0xE6, 0xEE)),
    (hexrgb(0x5C6168), hexrgb(0x4C5056), hexrgb(0x3A3D42), (0x9A, 0x9E, 0xA4)),
]


def face_strip(width, height, scale, glyph=None):
    """Four frames of width x height (normal size) side by side: a rounded face with a vertical
    gradient and, below the text's place, the glyph's shapes (make_icons shapes in the frame's
    coordinates, their colour replaced by the state's glyph colour)."""
    radius = 4.0
    frames = []
    for top, bottom, border, ink in FACE_STATES:
        # The text sits from 3 pixels down to about 16: white on the face's lightest part.
        assert contrast((255, 255, 255), top) >= 4.5, top
        shapes = [(test, ink) for test, _ in (glyph or [])]

        def paint(x, y, top=top, bottom=bottom, border=border, shapes=shapes):
            cx = min(x, width - x)
            cy = min(y, height - y)
            inside = True
            dist = min(cx, cy)
            if cx < radius and cy < radius:
                d = ((radius - cx) ** 2 + (radius - cy) ** 2) ** 0.5
                inside = d <= radius
                dist = radius - d
            if not inside:
                return (0, 0, 0, 0)
            colour = mix(top, bottom, y / height) + (255,)
            if dist < 1.0:
                colour = border + (255,)
            elif y < 2.0:
                colour = mix(colour[:3], (255, 255, 255), 0.12) + (255,)
            for test, c in reversed(shapes):
                if test(x, y):
                    return over(c + (255,), colour)
            return colour
        frames.append(sampled(width, height, scale, paint))
    strip = Canvas(sum(f.width for f in frames), frames[0].height)
    x0 = 0
    for f in frames:
        for y in range(f.height):
            for x in range(f.width):
                strip.px[y][x0 + x] = f.px[y][x]
        x0 += f.width
    return strip


def back_glyph():
    return [make_icons.poly([(25, 24), (34, 19.5), (34, 28.5)], None)]


def next_glyph():
    return [make_icons.poly([(35, 24), (26, 19.5), (26, 28.5)], None)]


def print_glyph():
    m = make_icons
    return [m.rect(25, 18.5, 35, 21, None), m.rect(22, 21, 38, 27, None), m.rect(25, 26, 35, 29.5, None)]


def disc_glyph():
    m = make_icons
    return [m.ring(30, 24, 5, 1.5, None)]


def make_faces(out):
    """The steps' background and the faces of the buttons that carry a text."""
    for scale, folder in ((1.0, "Skin"), (1.5, os.path.join("Skin", "HighDPI"))):
        base = os.path.join(out, folder)
        write_png(os.path.join(base, "View.PNG"), view_background(scale))
        for name, glyph in (("Btn_Back.png", back_glyph()), ("Btn_Next.png", next_glyph()),
                            ("Btn_Print.png", print_glyph()), ("Btn_Print_LS.png", disc_glyph())):
            write_png(os.path.join(base, name), face_strip(60, 32, scale, glyph))
        write_png(os.path.join(base, "Btn_Blank.png"), face_strip(112, 21, scale))


def rgb(canvas):
    for row in canvas.px:
        for i, p in enumerate(row):
            row[i] = p[:3]
    return canvas


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_skin.py OUTPUT_FOLDER")
    make(sys.argv[1])
    make_pictures(sys.argv[1])
    make_faces(sys.argv[1])
