#!/usr/bin/env python3
"""The names by which a desktop finds Quillomet agree, as installed: the menu entry's file name,
its Icon and StartupWMClass, the icon theme's files, the software centre's id and launchable, and
the desktop file name the program gives itself (on Wayland its app id). A desktop that finds no
match shows a generic icon and a second taskbar entry beside the launcher.

Usage: desktop_identity.py BUILD_DIR SOURCE_DIR
"""

import configparser
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def main():
    build, source = (pathlib.Path(arg) for arg in sys.argv[1:3])
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run(
            ["cmake", "--install", str(build), "--prefix", prefix],
            check=True,
            stdout=subprocess.DEVNULL,
        )
        share = pathlib.Path(prefix, "share")
        entries = sorted((share / "applications").glob("*.desktop"))
        if len(entries) != 1:
            fail(f"one menu entry installed, not {[e.name for e in entries]}")
        app_id = entries[0].name.removesuffix(".desktop")

        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(entries[0], encoding="utf-8")
        desktop = entry["Desktop Entry"]
        if desktop.get("Icon") != app_id:
            fail(f"Icon={desktop.get('Icon')}, the entry is {app_id}")
        icons = sorted((share / "icons" / "hicolor").glob(f"*/apps/{app_id}.png"))
        if not icons:
            fail(f"no icon {app_id}.png in the icon theme")
        sizes = sorted((share / "icons" / "hicolor").glob("*/apps/*"))
        if sizes != icons:
            fail(f"icons of other names: {[str(s.relative_to(share)) for s in sizes]}")

        metainfo = ElementTree.parse(share / "metainfo" / f"{app_id}.metainfo.xml").getroot()
        if metainfo.findtext("id") != app_id:
            fail(f"software centre id {metainfo.findtext('id')}, the entry is {app_id}")
        launchable = metainfo.find("launchable[@type='desktop-id']")
        if launchable is None or launchable.text != f"{app_id}.desktop":
            fail(f"launchable {None if launchable is None else launchable.text}")

        main_source = (source / "app" / "main.cpp").read_text(encoding="utf-8")
        named = re.search(r'setDesktopFileName\(QStringLiteral\("([^"]*)"\)\)', main_source)
        if not named or named.group(1) != app_id:
            fail(f"the program calls itself {named and named.group(1)}, the entry is {app_id}")
        # X11's WM_CLASS: the instance is the program's file name, the class its application name.
        program = desktop.get("Exec", "").split()[0]
        if not (pathlib.Path(prefix, "bin", program)).exists():
            fail(f"Exec={program} is not installed")
        application = re.search(r'setApplicationName\(QStringLiteral\("([^"]*)"\)\)', main_source)
        wm_class = {program, application.group(1) if application else program}
        if desktop.get("StartupWMClass") not in wm_class:
            fail(f"StartupWMClass={desktop.get('StartupWMClass')}, the window's is one of {wm_class}")
    print(f"PASS: {app_id}")


main()
