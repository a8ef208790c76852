#!/usr/bin/env python3
"""Packs the application icon PNGs of assets/ into the icon files of Windows and macOS.

    python3 packaging/make_platform_icons.py           (from any directory)
    python3 packaging/make_platform_icons.py --check   (only says whether they are up to date)

writes packaging/windows/quillomet.ico and packaging/macos/quillomet.icns. Both containers hold
the PNG files as they are, so the output is the same bytes each time; run it again whenever
assets/icon-*.png change. Needs only Python 3.
"""
import pathlib
import struct
import sys

HERE = pathlib.Path(__file__).resolve().parent
ASSETS = HERE.parent / "assets"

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
    """A Windows icon whose images are PNG (read by Windows Vista and later)."""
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


# macOS icon types that hold a PNG (macOS 10.7 and later), by pixel size; @2x types repeat a size.
ICNS_TYPES = [
    (b"icp4", 16),
    (b"icp5", 32),
    (b"icp6", 64),
    (b"ic07", 128),
    (b"ic08", 256),
    (b"ic11", 32),  # 16 pt @2x
    (b"ic12", 64),  # 32 pt @2x
    (b"ic13", 256),  # 128 pt @2x
]


def icns():
    body = b""
    for kind, size in ICNS_TYPES:
        image = read_icon(size)
        body += kind + struct.pack(">I", 8 + len(image)) + image
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def main():
    check_only = sys.argv[1:] == ["--check"]
    if sys.argv[1:] not in ([], ["--check"]):
        raise SystemExit(__doc__)
    outputs = {
        HERE / "windows" / "quillomet.ico": ico([16, 32, 48, 64, 128, 256]),
        HERE / "macos" / "quillomet.icns": icns(),
    }
    stale = []
    for path, data in outputs.items():
        name = path.relative_to(HERE.parent)
        if check_only:
            if not path.is_file() or path.read_bytes() != data:
                stale.append(str(name))
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        print(f"wrote {name} ({len(data)} bytes)")
    if stale:
        raise SystemExit(
            f"out of date with assets/icon-*.png: {', '.join(stale)};"
            " run python3 packaging/make_platform_icons.py"
        )


main()
