#!/usr/bin/env python3
"""Checks that Quillomet's captions stay readable on background.jpg.

Decodes the picture with ImageMagick (Debian package imagemagick,
/usr/bin/convert) into raw RGB and, for every caption rectangle, prints the
lowest WCAG 2 contrast ratio between the caption colour and any picture
pixel inside it. Exits non-zero if one is below 4.5:1.

Usage: python3 assets/check_contrast.py [assets/background.jpg]
"""
import os
import subprocess
import sys

MIN_RATIO = 4.5

BLUE = (0, 0, 192)
DARK_RED = (64, 0, 0)
PURPLE = (64, 0, 64)
YELLOW = (255, 255, 0)

# (name, colour, (x, y, w, h)) in window pixels at 96 dpi
CAPTIONS = [
    ("blue 1", BLUE, (56, 16, 145, 25)),
    ("blue 2", BLUE, (64, 144, 145, 25)),
    ("red 1", DARK_RED, (216, 16, 145, 25)),
    ("red 2", DARK_RED, (176, 56, 121, 25)),
    ("red 3", DARK_RED, (176, 96, 81, 25)),
    ("purple 1", PURPLE, (8, 56, 121, 25)),
    ("purple 2", PURPLE, (8, 96, 121, 25)),
    ("purple 3", PURPLE, (8, 176, 81, 25)),
    ("purple 4", PURPLE, (8, 216, 81, 25)),
    ("yellow", YELLOW, (8, 280, 145, 25)),
]


def linear(c8):
    c = c8 / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


LIN = [linear(i) for i in range(256)]


def luminance(rgb):
    r, g, b = rgb
    return 0.2126 * LIN[r] + 0.7152 * LIN[g] + 0.0722 * LIN[b]


def ratio(l1, l2):
    hi, lo = max(l1, l2), min(l1, l2)
    return (hi + 0.05) / (lo + 0.05)


def decode(path):
    convert = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"
    size = subprocess.run(
        [convert, path, "-format", "%w %h", "info:"],
        check=True, capture_output=True, text=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    raw = subprocess.run(
        [convert, path, "-colorspace", "sRGB", "-depth", "8", "rgb:-"],
        check=True, capture_output=True).stdout
    if len(raw) != w * h * 3:
        sys.exit("unexpected decoded size for %s" % path)
    return w, h, raw


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "background.jpg")
    w, h, raw = decode(path)
    print("%s: %dx%d" % (path, w, h))
    failed = False
    for name, colour, (x, y, rw, rh) in CAPTIONS:
        if x + rw > w or y + rh > h:
            print("%-9s rect %s lies outside the picture" % (name, (x, y, rw, rh)))
            failed = True
            continue
        lc = luminance(colour)
        worst = None
        for yy in range(y, y + rh):
            row = (yy * w) * 3
            for xx in range(x, x + rw):
                i = row + xx * 3
                r = ratio(lc, luminance((raw[i], raw[i + 1], raw[i + 2])))
                if worst is None or r < worst[0]:
                    worst = (r, xx, yy)
        ok = worst[0] >= MIN_RATIO
        failed |= not ok
        print("%-9s rgb%-14s rect %-19s min %5.2f:1 at (%d,%d) %s"
              % (name, colour, (x, y, rw, rh), worst[0], worst[1], worst[2],
                 "ok" if ok else "FAIL"))
    if failed:
        print("contrast check FAILED (need >= %.1f:1)" % MIN_RATIO)
        return 1
    print("contrast check passed (all >= %.1f:1)" % MIN_RATIO)
    return 0


if __name__ == "__main__":
    sys.exit(main())
