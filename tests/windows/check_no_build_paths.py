#!/usr/bin/env python3
"""Fails when a shipped Windows file holds a folder of the build machine.

    python3 tests/windows/check_no_build_paths.py --folder DIR... FILE...

Each folder is looked for in each file, and in each file of each zip, as bytes (UTF-8, with / or
\\ between its parts) and in Windows' UTF-16. A file that holds one would, on a user's Windows,
point at a path on the current drive that any local user could create, and would differ between
builders with different homes.
"""
import argparse
import sys
import zipfile
from pathlib import Path


def forms(folder):
    for text in {folder, folder.replace("/", "\\\\")}:
        yield text.encode()
        yield text.encode("utf-16-le")


def contents(path):
    """The file's bytes, and those of each member where it is a zip."""
    yield str(path), path.read_bytes()
    if zipfile.is_zipfile(path):
        with zipfile.ZipFile(path) as archive:
            for member in archive.namelist():
                yield f"{path}:{member}", archive.read(member)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--folder", action="append", required=True)
    parser.add_argument("files", nargs="+", type=Path)
    arguments = parser.parse_args()
    # A home of / (some service accounts) names no folder of the build machine in particular.
    folders = [folder.rstrip("/") for folder in arguments.folder if folder.rstrip("/")]
    found = []
    for path in arguments.files:
        for name, data in contents(path):
            found += [f"{name} holds {folder}" for folder in folders
                      if any(form in data for form in forms(folder))]
    for line in found:
        print(f"FAIL: {line}")
    if not found:
        print(f"PASS: no build folder in {len(arguments.files)} files")
    return 1 if found else 0


sys.exit(main())
