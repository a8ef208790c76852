#!/usr/bin/env python3
"""Packs square PNG pictures into one Windows icon file.

    python3 packaging/windows/make_ico.py OUTPUT PNG...

The build runs it with the icon PNGs of QUILLOMET_ICON_SIZES (the top CMakeLists.txt names
them). The icon holds each PNG as it is (read by Windows Vista and later), so the same PNGs give
the same bytes. Needs only Python 3.
"""
import pathlib
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def read_icon(path):
    """The bytes and the side of one square PNG picture of at most 256 pixels."""
    data = path.read_bytes()
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        raise SystemExit(f"{path} is not a PNG file")
    width, height = struct.unpack(">II", data[16:24])
    if width != height:
        raise SystemExit(f"{path} is {width}x{height}, not square")
    if width > 256:
        raise SystemExit(f"{path} is {width} pixels wide: a Windows icon holds at most 256")
    return data, width


def ico(paths):
    images = [read_icon(path) for path in paths]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    directory = b""
    for image, size in images:
        # A width or height byte of 0 means 256.
        side = size % 256
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return header + directory + b"".join(image for image, _ in images)


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    pathlib.Path(sys.argv[1]).write_bytes(ico([pathlib.Path(path) for path in sys.argv[2:]]))


main()
