#!/usr/bin/env python3
"""Scales hand-made pictures to one and a half times their size for display mode 2, with
ImageMagick. A strip of frames side by side is cut into its frames first and each frame is scaled
on its own, so every frame of the result is exactly 1.5 times a frame of the source (rounded half
up) and no frame takes colours from its neighbour.

    scale_art.py CONVERT SOURCE TARGET FRAMES [sample]

FRAMES is the number of frames side by side (1 for a single picture). "sample" scales by nearest
neighbour, for shapes whose colours must stay exact; otherwise Lanczos. The target's extension
gives the format: .png writes 8-bit RGBA, .bmp a 24-bit Windows bitmap, .ico an icon of 48, 32,
24 and 16 pixels made from the source's largest picture.
"""
import os
import subprocess
import sys


def size_of(convert, source):
    out = subprocess.run([convert, source + "[0]", "-format", "%w %h", "info:"], check=True,
                         capture_output=True, text=True).stdout.split()
    return int(out[0]), int(out[1])


def scaled(length):
    return (length * 3 + 1) // 2


def main(argv):
    if len(argv) not in (5, 6):
        sys.exit(__doc__)
    convert, source, target, frames = argv[1], argv[2], argv[3], int(argv[4])
    sample = len(argv) == 6 and argv[5] == "sample"
    os.makedirs(os.path.dirname(target) or ".", exist_ok=True)
    temp = target + ".new" + os.path.splitext(target)[1]
    ext = os.path.splitext(target)[1].lower()
    if ext == ".ico":
        subprocess.run([convert, source + "[0]", "-filter", "Lanczos", "-resize", "48x48!",
                        "-define", "icon:auto-resize=48,32,24,16", "ICO:" + temp], check=True)
        os.replace(temp, target)
        return
    width, height = size_of(convert, source)
    if width % frames:
        sys.exit("%s: width %d is not %d frames" % (source, width, frames))
    frame = width // frames
    geometry = "%dx%d!" % (scaled(frame), scaled(height))
    scale = ["-sample", geometry] if sample else ["-filter", "Lanczos", "-resize", geometry]
    prefix = "PNG32:" if ext == ".png" else "BMP3:"
    depth = [] if ext == ".png" else ["-alpha", "off", "-type", "TrueColor"]
    subprocess.run([convert, source, "+repage", "-crop", "%dx%d" % (frame, height), "+repage"] + scale
                   + ["+append", "+repage"] + depth + [prefix + temp], check=True)
    os.replace(temp, target)


if __name__ == "__main__":
    main(sys.argv)
