#!/usr/bin/env python3
"""Draws the pictures of the main window's tool bar and task panel as bitmaps for the resource
libraries: each a strip of pictures side by side, drawn from simple shapes with smoothed edges;
and the layout step's text tile. Each in the normal size and one and a half times that for
display mode 2. The 32-bit bitmaps keep their alpha; the 24-bit ones have their edges laid on the
dark bar colour and magenta (0xFF00FF) where they are transparent. Plain Python, no imaging
library.

    make_icons.py OUTPUT_FOLDER
"""
import math
import os
import struct
import sys

SAMPLES = 4  # per pixel and axis
BAR = (0x36, 0x36, 0x36)
KEY = (0xFF, 0x00, 0xFF)
MENU = (0xF0, 0xF0, 0xF0)  # the light ground of the system's menus


def hexrgb(value):
    return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)


WHITE = hexrgb(0xF4F4F4)
PAPER_FOLD = hexrgb(0xB4B4B4)
GREY = hexrgb(0xCFCFCF)
DARK = hexrgb(0x2A2A2A)
BLUE = hexrgb(0x3D7EC9)
DEEP_BLUE = hexrgb(0x24507F)
GREEN = hexrgb(0x4CAF50)
ORANGE = hexrgb(0xF39C12)
YELLOW = hexrgb(0xF5C35A)
AMBER = hexrgb(0xD9A43A)
RED = hexrgb(0xE74C3C)
SILVER = hexrgb(0xC8CDD2)


# Shapes, in the coordinates of the normal size; each is (test(x, y) -> bool, colour).
def rect(x0, y0, x1, y1, colour):
    return (lambda x, y: x0 <= x < x1 and y0 <= y < y1, colour)


def circle(cx, cy, r, colour):
    return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)


def ring(cx, cy, outer, inner, colour):
    return (lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer, colour)


def poly(points, colour):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return (inside, colour)


def line(x0, y0, x1, y1, width, colour):
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    return poly([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], colour)


FONT = {
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "?": ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
}


def text(x, y, cell, letters, colour, gap=1):
    shapes = []
    for n, letter in enumerate(letters):
        left = x + n * (5 + gap) * cell
        for row, bits in enumerate(FONT[letter]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    shapes.append(rect(left + col * cell, y + row * cell, left + (col + 1) * cell,
                                       y + (row + 1) * cell, colour))
    return shapes


def gear(cx, cy, r, colour, hole):
    shapes = [circle(cx, cy, r * 0.78, colour)]
    for k in range(8):
        a = k * math.pi / 4
        ca, sa = math.cos(a), math.sin(a)
        w = r * 0.22
        pts = [(-w, r * 0.6), (w, r * 0.6), (w, r), (-w, r)]
        shapes.append(poly([(cx + px * ca - py * sa, cy + px * sa + py * ca) for px, py in pts], colour))
    shapes.append(circle(cx, cy, r * 0.32, hole))
    return shapes


def disc(cx, cy, r, band):
    return [circle(cx, cy, r, SILVER), ring(cx, cy, r * 0.8, r * 0.55, band), circle(cx, cy, r * 0.3, GREY),
            circle(cx, cy, r * 0.14, None)]


def floppy(x, y, size):
    k = size / 26.0

    def at(px, py):
        return (x + px * k, y + py * k)
    return [poly([at(0, 0), at(22, 0), at(26, 4), at(26, 26), at(0, 26)], BLUE),
            poly([at(4, 0), at(19, 0), at(19, 9), at(4, 9)], WHITE),
            poly([at(14, 1.5), at(17, 1.5), at(17, 7.5), at(14, 7.5)], DEEP_BLUE),
            poly([at(4, 14), at(22, 14), at(22, 26), at(4, 26)], hexrgb(0xE6E6E6)),
            poly([at(7, 18), at(19, 18), at(19, 19.5), at(7, 19.5)], PAPER_FOLD),
            poly([at(7, 22), at(19, 22), at(19, 23.5), at(7, 23.5)], PAPER_FOLD)]


# The tool bar's commands, in the order of the strip: New, Open, Save, Save As, Options, Help,
# Upgrade and the label wizard.
def tool_new():
    return [poly([(13, 3), (25, 3), (31, 9), (31, 31), (13, 31)], WHITE),
            poly([(25, 3), (25, 9), (31, 9)], PAPER_FOLD),
            circle(30, 27, 6.5, GREEN), rect(26.5, 26, 33.5, 28, WHITE), rect(29, 23.5, 31, 30.5, WHITE)]


def tool_open():
    return [poly([(7, 7), (16, 7), (19, 10), (33, 10), (33, 30), (7, 30)], AMBER),
            poly([(14, 12), (30, 12), (30, 22), (14, 22)], WHITE),
            poly([(7, 30), (11.5, 16), (37, 16), (33, 30)], YELLOW)]


def tool_save():
    return floppy(8, 4, 26)


def tool_save_as():
    return floppy(5, 4, 24) + [line(24, 31, 36, 17, 4, ORANGE), poly([(22, 33), (23, 29), (26, 32)], DARK),
                               line(35, 18, 37.5, 15, 4, RED)]


def tool_options():
    return gear(21, 17.5, 13, GREY, None)


def tool_help():
    return [circle(21, 17.5, 13.5, BLUE)] + text(16, 9.5, 2.0, "?", WHITE)


def tool_upgrade():
    return [circle(21, 17.5, 13.5, GREEN),
            poly([(21, 7), (30, 17), (25, 17), (25, 27), (17, 27), (17, 17), (12, 17)], WHITE)]


def tool_wizard():
    return disc(19, 18, 13, BLUE) + [line(24, 27, 37, 8, 3, DARK), line(24, 27, 37, 8, 1.6, WHITE),
                                     circle(37, 8, 2.5, YELLOW)]


# The task panel's steps: label kind, tracks, layout, print, and the disc burn.
def task_kind():
    return disc(17.5, 17.5, 14, BLUE)


def task_tracks():
    shapes = [rect(6, 4, 29, 31, WHITE), rect(6, 4, 29, 8, BLUE)]
    for n in range(4):
        y = 11 + n * 5
        shapes += [circle(10, y + 1, 1.6, BLUE), rect(13.5, y, 26, y + 2, PAPER_FOLD)]
    return shapes


def task_layout():
    return [circle(17.5, 17.5, 14, hexrgb(0xE8D8B8)), circle(24, 23, 3.5, None),
            circle(10, 14, 3, RED), circle(16, 9, 3, YELLOW), circle(24, 10.5, 3, GREEN), circle(10, 22, 3, BLUE),
            line(17, 30, 31, 6, 3, DARK)]


def task_print():
    return [rect(10, 3, 25, 14, WHITE), poly([(4, 12), (31, 12), (31, 25), (4, 25)], GREY),
            rect(4, 23, 31, 26, hexrgb(0x8A8A8A)), circle(27, 16, 1.5, GREEN),
            rect(9, 20, 26, 32, WHITE), rect(12, 24, 23, 25.5, PAPER_FOLD), rect(12, 27.5, 20, 29, PAPER_FOLD)]


def task_burn():
    return disc(17.5, 17.5, 14, hexrgb(0x7D3C98)) + [line(29, 3, 20, 15, 2.2, RED), circle(29, 3, 2.5, RED)]


def logo(width):
    """The about button: a disc and the program's name."""
    shapes = disc(16, 17.5, 14, BLUE)
    cell = 3
    letters = "QUILLORY"
    left = round(36 + (width - 36 - (len(letters) * 6 - 1) * cell) / 2.0)
    return shapes + text(left, 17.5 - 3.5 * cell, cell, letters, WHITE)


def render(width, height, scale, shapes, origin=(0.0, 0.0)):
    """RGBA pixels, straight alpha; a shape of colour None cuts a hole. origin: the point of the
    shapes' coordinates at the picture's top-left corner."""
    w, h = int(round(width * scale)), int(round(height * scale))
    ox, oy = origin
    rows = []
    n = SAMPLES * SAMPLES
    for py in range(h):
        row = []
        for px in range(w):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                y = (py + (sy + 0.5) / SAMPLES) / scale + oy
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / scale + ox
                    colour = None
                    for test, c in reversed(shapes):
                        if test(x, y):
                            colour = c if c is not None else ()
                            break
                    if colour:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            if a:
                row.append((r // a, g // a, b // a, (a * 255 + n // 2) // n))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def strip(pictures):
    rows = [[] for _ in pictures[0]]
    for picture in pictures:
        for y, row in enumerate(picture):
            rows[y] += row
    return rows


def write_bmp(path, rows, alpha, ground=BAR):
    """ground: the colour the 24-bit form lays its soft edges on (the dark bar, or a menu's)."""
    height, width = len(rows), len(rows[0])
    depth = 4 if alpha else 3
    stride = (width * depth + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        line_bytes = bytearray()
        for r, g, b, a in row:
            if alpha:
                line_bytes += bytes((b, g, r, a))
            elif a < 96:
                line_bytes += bytes((KEY[2], KEY[1], KEY[0]))
            else:
                t = a / 255.0
                line_bytes += bytes(int(round(c * t + bar * (1 - t))) for c, bar in ((b, ground[2]), (g, ground[1]),
                                                                                       (r, ground[0])))
        line_bytes += b"\0" * (stride - len(line_bytes))
        data += line_bytes
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, depth * 8, 0, len(data), 2835, 2835, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".new", "wb") as f:
        f.write(header + info + bytes(data))
    os.replace(path + ".new", path)


def text_tile(scale):
    """The layout step's no-background tile (110 x 110): a light chequer board under the text."""
    size = int(110 * scale + 0.5)
    cell = 10 * scale
    light, dark = hexrgb(0xFFFFFF), hexrgb(0xE9ECF1)
    return [[(light if (int(x / cell) + int(y / cell)) % 2 == 0 else dark) + (255,) for x in range(size)]
            for y in range(size)]


TOOLS = [tool_new, tool_open, tool_save, tool_save_as, tool_options, tool_help, tool_upgrade, tool_wizard]
# The menu's 16 x 16 pictures: New, Open, Save, Save As, Options, Help, Upgrade and About.
MENU_ICONS = [tool_new, tool_open, tool_save, tool_save_as, tool_options, tool_help, tool_upgrade,
              lambda: disc(17.5, 17.5, 15, BLUE)]


def menu_icon(draw, size):
    """The tool bar's picture cut to its central square (35 x 35 of the 42 x 35 button), or the
    about disc, at size pixels."""
    origin = (0.0, 0.0) if draw is MENU_ICONS[-1] else (3.5, 0.0)
    return render(35, 35, size / 35.0, draw(), origin)
TASKS = [task_kind, task_tracks, task_layout, task_print, task_burn]


def make(out):
    for scale, suffix in ((1.0, ""), (1.5, "HighDPI")):
        tools = strip([render(42, 35, scale, draw()) for draw in TOOLS])
        write_bmp(os.path.join(out, "ToolBar%sAlpha.bmp" % suffix), tools, True)
        write_bmp(os.path.join(out, "ToolBar%s.bmp" % suffix), tools, False)
        about = render(180, 35, scale, logo(180))
        write_bmp(os.path.join(out, "AboutLogo%sAlpha.bmp" % suffix), about, True)
        write_bmp(os.path.join(out, "AboutLogo%s.bmp" % suffix), about, False)
        menu = strip([menu_icon(draw, int(round(16 * scale))) for draw in MENU_ICONS])
        write_bmp(os.path.join(out, "MenuIcons%sAlpha.bmp" % suffix), menu, True)
        write_bmp(os.path.join(out, "MenuIcons%s.bmp" % suffix), menu, False, MENU)
        tasks = strip([render(35, 35, scale, draw()) for draw in TASKS])
        write_bmp(os.path.join(out, "TaskSteps%s.bmp" % suffix), tasks, False)
        write_bmp(os.path.join(out, "TextTile%s.bmp" % suffix), text_tile(scale), False)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_icons.py OUTPUT_FOLDER")
    make(sys.argv[1])
