#!/usr/bin/env python3
"""Packs the application icon PNGs of assets/ into one Windows icon file.

    python3 packaging/windows/make_ico.py OUTPUT SIZE...

The build runs it with the sizes of QUILLOMET_ICON_SIZES. The icon holds each PNG as it is (read
by Windows Vista and later), so the same PNGs give the same bytes. Needs only Python 3.
"""
import pathlib
import struct
import sys

ASSETS = pathlib.Path(__file__).resolve().parent.parent.parent / "assets"

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def read_icon(size):
    """The PNG of one icon size, after checking that it is a PNG of that size."""
    path = ASSETS / f"icon-{size}.png"
    data = path.read_bytes()
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        raise SystemExit(f"{path} is not a PNG file")
    width, height = struct.unpack(">II", data[16:24])
    if (width, height) != (size, size):
        raise SystemExit(f"{path} is {width}x{height}, not {size}x{size}")
    return data


def ico(sizes):
    images = [read_icon(size) for size in sizes]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    directory = b""
    for size, image in zip(sizes, images):
        # A width or height byte of 0 means 256.
        side = size % 256
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return header + directory + b"".join(images)


def main():
    if len(sys.argv) < 3 or not all(size.isdigit() for size in sys.argv[2:]):
        raise SystemExit(__doc__)
    sizes = [int(size) for size in sys.argv[2:]]
    if any(size > 256 for size in sizes):
        raise SystemExit("a Windows icon holds images of at most 256 pixels")
    pathlib.Path(sys.argv[1]).write_bytes(ico(sizes))


main()
