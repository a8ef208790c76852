#!/usr/bin/env python3
"""Checks that Quillomet's captions stay readable on background.jpg.

Decodes the picture with ImageMagick (Debian package imagemagick,
/usr/bin/convert) into raw RGB and, for every caption rectangle, prints the
lowest WCAG 2 contrast ratio between the caption colour and any picture
pixel inside it. Exits non-zero if one is below 4.5:1.

The captions, their colours and their rectangles (in window pixels at 96
dpi) are the labels of the window's facts, the JSON that the build writes
from the control table (tools/window_facts.cpp, <build>/window-facts.json).

Usage: python3 tests/check_contrast.py <window-facts.json> [assets/background.jpg]
"""
import json
import os
import subprocess
import sys

MIN_RATIO = 4.5


def captions(facts_path):
    """(name, colour, (x, y, w, h)) of each label."""
    with open(facts_path, encoding="utf-8") as facts:
        controls = json.load(facts)["controls"]
    return [(control["name"], tuple(bytes.fromhex(control["colour"][1:])),
             (control["left"], control["top"], control["width"], control["height"]))
            for control in controls if control["kind"] == "label"]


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
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    here = os.path.dirname(os.path.abspath(__file__))
    labels = captions(sys.argv[1])
    path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "background.jpg")
    w, h, raw = decode(path)
    print("%s: %dx%d" % (path, w, h))
    failed = False
    for name, colour, (x, y, rw, rh) in labels:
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
