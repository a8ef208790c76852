#!/usr/bin/env python3
"""The Windows installer and the installed program under Wine, driven through a real X server.

    python3 tests/windows/test_under_wine.py build-windows/Quillomet-<version>-setup.exe
        [--dpi 96|144] [--language en|zh_CN] [--screenshot FILE.png] [--other-drive]
        [--fitted-total-probe fitted_total_probe.exe] [--window-fonts-probe window_fonts_probe.exe]

On an Xvfb of its own and in a fresh Wine prefix set to the given DPI and given Windows 10's
interface fonts (Debian's stand-ins for them, and a Chinese Windows' font links): installs
silently (/S), checks the files, the Start-menu shortcut and the uninstall entry, starts the
installed program with Wine's trace of its file look-ups and closes it (none may be outside its
folder and Windows' own places), starts it again, types into its boxes with real key presses
(xdotool; what is typed first replaces the 18 of Text1), moves with Tab and Shift+Tab, presses
the button with Space and with the mouse, reads Text5 through the clipboard (select all and copy
in the box, and a double-click and copy; Wine shares the clipboard with X), measures the boxes'
digits and the contrast of the tooltip of a total too wide for Text5. On a Chinese Windows, a
box's context menu must not be the one that the program shows on an English Windows (Qt's Chinese
texts are built in).

With the program still open, it installs again, silently (which must fail and leave the program
as it is) and through the installer's pages, which must ask for the program to be closed; the
test closes it and clicks Retry, and the finish page starts it again. Then it uninstalls while the
program runs, silently (which must fail and keep the program and its uninstall entry) and through
the uninstaller's pages, which must ask again; after Retry nothing of Quillomet is left. Last, a
silent install and a silent uninstall, checked the moment the uninstaller returns. The text of
each message box is read from Wine's trace of its message boxes.

With --window-fonts-probe (window_fonts_probe.exe), the faces the window draws in are checked in
the test's prefix and in two more of the test's own: a fresh one of Wine's own settings, where the
boxes must draw in the face Wine's own text gives the message font (and the 2 of Text2 be as high
and dark as 8 pt is), and one whose Windows has no Chinese face (fontconfig without the build
machine's Chinese fonts), where the captions and the reasons' Chinese must take the shipped subset.

With --other-drive, as root, it installs instead on a drive D: of its own (a tmpfs mount) and
uninstalls from there, silently and through the pages; then, with the program's folder a file
system of its own, the uninstaller must refuse and remove nothing.

Everything it starts ends at the end: Wine's processes through wineserver -k on the test's own
prefix, the X server by its PID, the mounts by umount.

Exits 77 (a skip for ctest) when Wine, Xvfb, xdotool, xclip or python3-xlib is missing, or when
--other-drive is not run as root.
"""

import argparse
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib
from pathlib import Path

SKIP = 77
ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests"))
from xvfb import start_xvfb  # noqa: E402  (the tests' own Xvfb starter)
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillomet"
# Generous: a first Wine start on a slow two-core machine takes a while; nothing here is timed.
LONG = 300
# The status of an NSIS program that its script stopped (Abort).
ABORTED = 2
# What the installer's and the uninstaller's windows and message boxes say, in the system's
# language (LANG of the Wine session).
TEXTS = {
    "en": {"lang": "C.UTF-8", "setup": "Quillomet Setup", "uninstall": "Quillomet Uninstall",
           "close": "Quillomet is open. Close it, then click Retry",
           "refused": "Nothing has been removed."},
    "zh_CN": {"lang": "zh_CN.UTF-8", "setup": "Quillomet 安装", "uninstall": "Quillomet 卸载",
              "close": "Quillomet 正在运行。请关闭它，然后点击 [重试(R)]",
              "refused": "没有删除任何文件。"},
}

try:
    from Xlib import X, display as xdisplay
except ImportError:
    X = xdisplay = None


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# The window's facts as the build writes them (tools/window_facts.cpp, --facts): the control
# table's rectangles in twips and the client area's width.
FACTS = {}


def control_rectangles():
    """Each control's rectangle in twips, from the window's facts."""
    return {c["name"]: (c["leftTwips"], c["topTwips"], c["widthTwips"], c["heightTwips"])
            for c in FACTS["controls"]}


def add_keys_for(display_name, text):
    """Gives each character of text that the keymap lacks a spare keycode of its own.

    Xvfb's keymap has no full-width digits. xdotool would map a spare key for each such character
    just before pressing it, but Wine reads the keymap once when it starts and then keeps
    translating that key to the first character mapped there; so the keys exist before Wine
    starts, and xdotool only presses them."""
    connection = xdisplay.Display(display_name)
    first = connection.display.info.min_keycode
    count = connection.display.info.max_keycode - first + 1
    mapping = connection.get_keyboard_mapping(first, count)
    spare = [first + i for i, syms in enumerate(mapping) if not any(syms)]
    wanted = sorted({c for c in text if ord(c) > 0x7F})
    check(len(spare) >= len(wanted), "the X keymap has no spare keycodes")
    for keycode, character in zip(spare, wanted):
        # The keysym of a Unicode character is 0x01000000 plus its code point.
        connection.change_keyboard_mapping(keycode, [(0x01000000 + ord(character),) * 2])
    connection.sync()
    connection.close()


def window_pixels(display_name, window, left=0, top=0, width=None, height=None):
    """A rectangle of the window's pixels, as rows of (red, green, blue)."""
    connection = xdisplay.Display(display_name)
    drawable = connection.create_resource_object("window", window)
    geometry = drawable.get_geometry()
    width = width or geometry.width
    height = height or geometry.height
    data = drawable.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF).data
    connection.close()
    # 32 bits a pixel, blue first.
    return [[(data[i + 2], data[i + 1], data[i]) for i in range(y * width * 4, (y + 1) * width * 4, 4)]
            for y in range(height)]


def save_png(display_name, window, path):
    """The window's pixels as a PNG file, for the picture in docs/windows.md."""
    pixels = window_pixels(display_name, window)
    width, height = len(pixels[0]), len(pixels)
    rows = bytearray()
    for line in pixels:
        rows.append(0)
        for pixel in line:
            rows += bytes(pixel)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    Path(path).write_bytes(
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
        + chunk(b"IEND", b""))


def drawn_pixels(display_name, window, what):
    """The window's pixels once it has drawn: more than one colour, and the same in two grabs a
    moment apart."""
    deadline = time.monotonic() + LONG
    previous = None
    while time.monotonic() < deadline:
        pixels = window_pixels(display_name, window)
        if pixels == previous and len({pixel for line in pixels for pixel in line}) > 1:
            return pixels
        previous = pixels
        time.sleep(0.2)
    raise Failure(f"{what} was never drawn")


def mapped_windows(display_name):
    """The ids of the root window's children that are mapped now."""
    connection = xdisplay.Display(display_name)
    ids = {child.id for child in connection.screen().root.query_tree().children
           if child.get_attributes().map_state == X.IsViewable}
    connection.close()
    return ids


def newly_mapped(display_name, before, failure):
    """The first window mapped that was not among those before, such as a menu or a tooltip."""
    deadline = time.monotonic() + LONG
    while time.monotonic() < deadline:
        popup = next(iter(mapped_windows(display_name) - before), None)
        if popup is not None:
            return popup
        time.sleep(0.2)
    raise Failure(failure)


def context_menu(window, control):
    """The pixels of the menu that a right-click on the control opens (closed again with Escape),
    with its size: the menu is a window of its own, the one that the click maps."""
    display_name = window.session.display
    before = mapped_windows(display_name)
    window.session.xdotool("mousemove", *window.point(control), "click", "3")
    popup = newly_mapped(display_name, before, f"a right-click on {control} opened no menu")
    pixels = drawn_pixels(display_name, popup, f"the menu of {control}")
    window.keys("Escape")
    wait_for("the menu to close", lambda: popup not in mapped_windows(display_name))
    return pixels


class Session:
    """One X server and one Wine prefix, both the test's own."""

    def __init__(self, work, display_name, dpi, language):
        self.work = work
        self.dpi = dpi
        self.texts = TEXTS[language]
        self.display = display_name
        home = work / "home"
        home.mkdir()
        self.prefix = work / "prefix"
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("WINE", "XDG_", "QT_"))}
        # QT_ variables are left out on purpose: the program chooses its own font engine
        # (DirectWrite, app/platform_choice.cpp) here exactly as on Windows. Qt 6.4's default
        # GDI engine draws no text in the boxes under Wine, which the test looks for.
        self.env.update({
            "HOME": str(home),  # nothing of Wine's reaches the real home folder
            "DISPLAY": display_name,
            "WINEPREFIX": str(self.prefix),
            "WINEARCH": "win64",
            "WINEDEBUG": "-all",
            # No Mono or Gecko download prompts, no menu entries on the host.
            "WINEDLLOVERRIDES": "mscoree,mshtml,winemenubuilder.exe=d",
            "LANG": self.texts["lang"],
        })
        # Wine takes the system's language from the C library's locale, which the build machine
        # may not have made: the test makes its own (LOCPATH).
        if self.texts["lang"] != "C.UTF-8":
            locales = work / "locales"
            locales.mkdir()
            self.run("localedef", "-i", self.texts["lang"].split(".")[0], "-f", "UTF-8",
                     str(locales / self.texts["lang"]), timeout=120)
            self.env["LOCPATH"] = str(locales)

    def run(self, *command, timeout=LONG, check_status=True, env=None):
        result = subprocess.run(command, env=env or self.env, capture_output=True,
                                timeout=timeout)
        if check_status and result.returncode != 0:
            # Windows' console programs (reg among them) say what failed on standard output.
            said = (result.stdout + result.stderr).decode(errors="replace")
            raise Failure(f"{' '.join(map(str, command))} ended with {result.returncode}: "
                          f"{said[-2000:]}")
        return result

    def wine(self, *arguments, **options):
        return self.run("wine", *arguments, **options)

    def reg(self, *arguments):
        """Wine's reg, run once more when it fails. In two CI runs one reg call out of a great
        many ended with 1 in a fresh prefix, a write once and a query once, which hundreds of
        calls in fresh prefixes under load did not do again. The second run's result stands:
        for a query, a failure then means the key or value is not there."""
        first = self.wine("reg", *arguments, check_status=False)
        if first.returncode == 0:
            return first
        again = self.wine("reg", *arguments, check_status=False)
        if again.returncode == 0:
            said = (first.stdout + first.stderr).decode(errors="replace").strip()
            print(f"  wine reg {arguments[0]} ended with {first.returncode} ({said!r}), "
                  "then passed when run again", flush=True)
        return again

    def set_registry(self, values):
        """Registry values written by one reg import: a .reg file of (key, name, type, data)
        with the types REG_DWORD (an int), REG_SZ (a str), REG_BINARY (bytes) and REG_MULTI_SZ
        (a list of str). One Wine process for them all, where one reg add each started a score."""
        def data(kind, value):
            if kind == "REG_DWORD":
                return f"dword:{value:08x}"
            if kind == "REG_SZ":
                return '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'
            if kind == "REG_MULTI_SZ":
                value = "".join(item + "\0" for item in value + [""]).encode("utf-16-le")
                return "hex(7):" + ",".join(f"{byte:02x}" for byte in value)
            return "hex:" + ",".join(f"{byte:02x}" for byte in value)

        lines = ["Windows Registry Editor Version 5.00", ""]
        for key in dict.fromkeys(key for key, *_ in values):
            lines += [f"[{key}]"]
            lines += [f'"{name}"={data(kind, value)}' for k, name, kind, value in values
                      if k == key]
            lines += [""]
        with tempfile.NamedTemporaryFile(dir=self.work, suffix=".reg", delete=False) as file:
            file.write("\r\n".join(lines).encode("utf-16"))
        # Wine's drive Z: is the host's root.
        result = self.reg("import", "Z:" + file.name.replace("/", "\\"))
        check(result.returncode == 0, f"reg import ended with {result.returncode}: "
              + (result.stdout + result.stderr).decode(errors="replace")[-2000:])
        self.wait_for_wine()

    def set_dpi(self):
        """The DPI of Windows' display settings, for the programs that start after it."""
        self.set_registry([(key, "LogPixels", "REG_DWORD", self.dpi)
                           for key in (r"HKEY_CURRENT_USER\Control Panel\Desktop",
                                       r"HKEY_CURRENT_CONFIG\Software\Fonts")])

    def windows_fonts(self):
        """The fonts of Windows 10 and 11, as far as Debian's packages have them: Windows' own
        names stand for Debian's fonts of the same kind (Open Sans, a humanist sans of Segoe UI's
        designer, for Segoe UI; WenQuanYi Micro Hei for Microsoft YaHei; AR PL UMing, a Ming face,
        for the Song face SimSun; Liberation, with the same metrics, for Arial, Times New Roman
        and Courier New). Windows' interface fonts are its own (Segoe UI 9 pt, Microsoft YaHei UI
        9 pt on a Chinese Windows), not Wine's MS Shell Dlg 8 pt; and the font links of a Chinese
        Windows give its Latin faces the Chinese one, as Windows' message boxes need."""
        replacements = {"Segoe UI": "Open Sans", "Tahoma": "DejaVu Sans",
                        "Microsoft YaHei UI": "WenQuanYi Micro Hei",
                        "Microsoft YaHei": "WenQuanYi Micro Hei", "微软雅黑": "WenQuanYi Micro Hei",
                        "SimSun": "AR PL UMing CN", "宋体": "AR PL UMing CN",
                        "NSimSun": "AR PL UMing CN", "Arial": "Liberation Sans",
                        "Times New Roman": "Liberation Serif", "Courier New": "Liberation Mono"}
        values = [(r"HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements", name, "REG_SZ", font)
                  for name, font in replacements.items()]
        chinese = self.texts["lang"].startswith("zh")
        face = "Microsoft YaHei UI" if chinese else "Segoe UI"
        # A LOGFONTW of 9 pt (12 pixels at 96 dpi), normal weight, the default character set.
        logfont = (struct.pack("<5l8B", -12, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0)
                   + face.encode("utf-16-le").ljust(64, b"\0"))
        values += [(r"HKEY_CURRENT_USER\Control Panel\Desktop\WindowMetrics", metric,
                    "REG_BINARY", logfont)
                   for metric in ("CaptionFont", "SmCaptionFont", "MenuFont", "StatusFont",
                                  "MessageFont", "IconFont")]
        if chinese:
            values += [(r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion"
                        r"\FontLink\SystemLink", name, "REG_MULTI_SZ",
                        ["wqy-microhei.ttc,WenQuanYi Micro Hei"])
                       for name in ("Segoe UI", "Tahoma", "Microsoft Sans Serif", "MS Shell Dlg",
                                    "MS Shell Dlg 2")]
        self.set_registry(values)

    def start(self, *command):
        """A Windows program started in the background, its message boxes traced to a file."""
        trace = tempfile.NamedTemporaryFile(dir=self.work, suffix=".trace", delete=False)
        env = dict(self.env, WINEDEBUG="-all,+msgbox")
        process = subprocess.Popen(["wine", *map(str, command)], env=env,
                                   stdout=subprocess.DEVNULL, stderr=trace)
        trace.close()
        process.trace = Path(trace.name)
        return process

    def open_program(self, folder, env=None, stderr=subprocess.DEVNULL):
        """The installed Quillomet, started as its shortcut starts it: in its own folder."""
        return subprocess.Popen(["wine", str(folder / "quillomet.exe")], env=env or self.env,
                                cwd=folder, stdout=subprocess.DEVNULL, stderr=stderr)

    def windows_path(self, path):
        """The Windows name of a path on the prefix's drive C:."""
        return "C:\\" + "\\".join(path.relative_to(self.prefix / "drive_c").parts)

    def wait_for_wine(self):
        self.run("wineserver", "-w")

    def end_wine(self):
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, timeout=60)

    def xdotool(self, *arguments):
        # xdotool reads what it types in the C library's locale, which a Chinese LANG names but
        # the build machine may not have: C.UTF-8 is always there.
        env = {k: v for k, v in self.env.items() if k != "LOCPATH"}
        return self.run("xdotool", *arguments, timeout=60,
                        env=dict(env, LANG="C.UTF-8")).stdout.decode().strip()

    def registry_value(self, name):
        result = self.reg("query", UNINSTALL_KEY, "/v", name)
        if result.returncode != 0:
            return None
        for line in result.stdout.decode(errors="replace").splitlines():
            parts = line.split(None, 2)
            if len(parts) == 3 and parts[0] == name:
                return parts[2].strip()
        return ""

    def uninstall_entry_exists(self):
        return self.reg("query", UNINSTALL_KEY).returncode == 0

    def quillomet_paths(self):
        """What of Quillomet is on drive C:, but for uninstall.exe's own file in the folder of
        the user's temporary folder that it moved itself to (no running program can delete its
        own file): that folder holds nothing else."""
        paths = []
        for path in (self.prefix / "drive_c").rglob("*"):
            if "quillomet" not in path.name.lower():
                continue
            if (path.parent.name == "Temp"
                    and re.fullmatch(r"Quillomet-uninstall-\d+-\d+", path.name)
                    and [child.name for child in path.iterdir()] == ["uninstall.exe"]):
                continue
            paths.append(str(path.relative_to(self.prefix)))
        return sorted(paths)

    def file_bytes(self, path):
        return path.read_bytes() if path.is_file() else None

    def set_clipboard(self, text):
        # xclip stays behind to serve the selection until another client takes it: no pipe of
        # ours goes with it.
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], env=self.env,
                       input=text.encode(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)

    def clipboard(self):
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                                capture_output=True, timeout=30)
        return result.stdout.decode("utf-8", errors="replace") if result.returncode == 0 else None


class Window:
    """The program's window, driven the way a person would: keys and the mouse."""

    def __init__(self, session, window_id):
        self.session = session
        self.id = window_id
        geometry = dict(line.split("=") for line in
                        session.xdotool("getwindowgeometry", "--shell", window_id).splitlines())
        self.x, self.y = int(geometry["X"]), int(geometry["Y"])
        # The window's own scale: its client area is 5340 twips wide at any DPI.
        self.scale = int(geometry["WIDTH"]) / (FACTS["clientWidthTwips"] / FACTS["twipsPerPixel"])
        self.rectangles = control_rectangles()
        self.last_copied = None

    def point(self, control):
        left, top, width, height = self.rectangles[control]
        return (str(round(self.x + (left + width / 2) / FACTS["twipsPerPixel"] * self.scale)),
                str(round(self.y + (top + height / 2) / FACTS["twipsPerPixel"] * self.scale)))

    def box_pixels(self, control):
        """The pixels inside the box's frame."""
        left, top, width, height = (round(v / FACTS["twipsPerPixel"] * self.scale)
                                    for v in self.rectangles[control])
        frame = 3
        return window_pixels(self.session.display, int(self.id), left + frame, top + frame,
                             width - 2 * frame, height - 2 * frame)

    def ink(self, control):
        """How many dark pixels the box shows inside its frame: none when it draws no text."""
        return dark_pixels(self.box_pixels(control))

    def tooltip(self, control):
        """The pixels of the tooltip that resting the pointer on the control shows, once they
        stop changing (a tooltip may fade in)."""
        display_name = self.session.display
        before = mapped_windows(display_name)
        self.session.xdotool("mousemove", *self.point(control))
        self.session.xdotool("mousemove_relative", "1", "1")
        deadline = time.monotonic() + LONG
        popup = newly_mapped(display_name, before, f"resting on {control} showed no tooltip")
        pixels, previous = window_pixels(display_name, popup), None
        while pixels != previous and time.monotonic() < deadline:
            time.sleep(0.5)
            pixels, previous = window_pixels(display_name, popup), pixels
        return pixels

    def click(self, control):
        self.session.xdotool("mousemove", *self.point(control), "click", "1")

    def keys(self, *names):
        self.session.xdotool("key", "--delay", "60", *names)

    def replace_text(self, text):
        """Replaces the focused box's text by typing, as a user does."""
        self.keys("ctrl+a")
        self.session.xdotool("type", "--delay", "60", text)

    def double_click_copy(self, control):
        """Double-clicks the middle of the control, copies, reads the X clipboard (emptied
        first, so that a copy of the same text as before is seen too)."""
        self.session.set_clipboard("")
        self.last_copied = ""
        self.session.xdotool("mousemove", *self.point(control), "click", "--repeat", "2",
                             "--delay", "80", "1")
        self.keys("ctrl+c")
        self.last_copied = self.wait_for_new_copy()

    def wait_for_new_copy(self):
        deadline = time.monotonic() + 30
        text = self.session.clipboard()
        while text == self.last_copied and time.monotonic() < deadline:
            time.sleep(0.2)
            text = self.session.clipboard()
        return text

    def total(self):
        """Text5's text: click into it, select all, copy, read the X clipboard."""
        self.click("Text5")
        self.keys("ctrl+a", "ctrl+c")
        self.last_copied = self.wait_for_new_copy()
        return self.last_copied


def find_window(session, process):
    """The top-level window titled Quillomet once it is mapped."""
    deadline = time.monotonic() + LONG
    while time.monotonic() < deadline:
        check(process.poll() is None, f"the program ended with {process.returncode} before "
              "its window opened")
        result = session.run("xdotool", "search", "--onlyvisible", "--name", "^Quillomet$",
                             timeout=60, check_status=False)
        ids = result.stdout.split()
        if ids:
            return ids[0].decode()
        time.sleep(0.5)
    raise Failure("no window titled Quillomet opened")


def message_boxes(process):
    """The texts of the message boxes that the process has shown so far, from Wine's trace."""
    text = process.trace.read_text(encoding="latin-1", errors="replace")
    boxes = re.findall(r'MSGBOX_OnInit L"((?:[^"\\]|\\.)*)"', text)
    return [re.sub(r"\\([0-9a-f]{4})", lambda m: chr(int(m[1], 16)),
                   box.replace("\\n", "\n").replace("\\r", "")) for box in boxes]


def relative_luminance(pixel):
    """WCAG 2's relative luminance of an sRGB colour."""
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(c) for c in pixel)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(first, second):
    """WCAG 2's contrast ratio of two colours, from 1 to 21."""
    lighter, darker = sorted((relative_luminance(first), relative_luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def text_contrast(pixels):
    """The contrast of a text's strongest pixels with its background, the commonest colour."""
    counts = {}
    for line in pixels:
        for pixel in line:
            counts[pixel] = counts.get(pixel, 0) + 1
    background = max(counts, key=counts.get)
    return max(contrast(background, pixel) for pixel in counts)


def ink_height(pixels):
    """How many rows hold dark pixels: the height of a box's text."""
    return sum(1 for line in pixels if any(sum(pixel) < 3 * 128 for pixel in line))


def dark_pixels(pixels):
    """How many of the pixels are dark: none where a box draws no text."""
    return sum(1 for line in pixels for pixel in line if sum(pixel) < 3 * 128)


# What the Windows program calls to open or look for a file by name, in Wine's +file trace (which
# also shows Wine's own work inside the process, under other names).
LOOKUP = re.compile(r'^([0-9a-f]+):[0-9a-f]+:trace:file:(?:CreateFileW|GetFileAttributesW|'
                    r'GetFileAttributesExW|FindFirstFileExW|NtCreateFile|NtOpenFile|'
                    r'NtQueryAttributesFile|NtQueryFullAttributesFile)\b[^"\n]*L"([^"]*)"', re.M)


def looked_up(trace):
    """The drive paths that the traced program's own process looked up, in Windows' form. Its
    process is the first one in the trace; the ones it starts (Wine's services) are not it."""
    first = re.match(r"([0-9a-f]+):", trace)
    paths = set()
    for process, name in LOOKUP.findall(trace):
        if not first or process != first[1]:
            continue
        name = name.replace("\\\\", "\\")
        for prefix in ("\\??\\", "\\\\?\\"):
            if name.startswith(prefix):
                name = name[len(prefix):]
        if re.match(r"[A-Za-z]:\\", name):
            paths.add(name)
    return sorted(paths)


def stray_lookups(paths, folder):
    """The paths outside the program's folder and Windows' own places: the Windows folder, the
    user's and all users' application data (where Qt looks for its settings), Wine's own files and
    the fonts Wine gives Windows programs (where Windows has C:\\Windows\\Fonts), and the
    folders on the way to the program's folder."""
    folder = folder.rstrip("\\").lower()
    allowed = (folder + "\\", "c:\\windows\\", "c:\\programdata\\", "z:\\usr\\share\\wine\\",
               "z:\\usr\\share\\fonts\\", "z:\\usr\\lib\\x86_64-linux-gnu\\wine\\")
    on_the_way = {folder}
    parent = folder
    while "\\" in parent.rstrip("\\"):
        parent = parent.rsplit("\\", 1)[0]
        on_the_way.add(parent)
        on_the_way.add(parent + "\\")
    stray = []
    for path in paths:
        lower = path.lower()
        if lower in on_the_way or lower == "c:\\windows" or lower.startswith(allowed):
            continue
        if re.match(r"c:\\users\\[^\\]+\\appdata\\", lower):
            continue
        stray.append(path)
    return stray


def wait_for(what, condition, process=None):
    """Waits until condition() is true; a process that ends first fails the test."""
    deadline = time.monotonic() + LONG
    while time.monotonic() < deadline:
        if condition():
            return
        check(process is None or process.poll() is None,
              f"the program ended with {process and process.returncode} before {what}")
        time.sleep(0.5)
    raise Failure(f"waited in vain for {what}")


def top_windows(session, pattern):
    """The visible windows whose title matches the pattern, largest first, as (id, x, y, w, h)."""
    result = session.run("xdotool", "search", "--onlyvisible", "--name", pattern, timeout=60,
                         check_status=False)
    windows = []
    for window_id in result.stdout.decode().split():
        geometry = dict(line.split("=") for line in session.run(
            "xdotool", "getwindowgeometry", "--shell", window_id, timeout=60,
            check_status=False).stdout.decode().splitlines() if "=" in line)
        if "WIDTH" in geometry:
            windows.append((window_id, int(geometry["X"]), int(geometry["Y"]),
                            int(geometry["WIDTH"]), int(geometry["HEIGHT"])))
    return sorted(windows, key=lambda w: -w[3] * w[4])


def titled(title):
    return f"^{re.escape(title)}$"


def press_in(session, window, key):
    """Points at the window's middle (no window manager: keys go where the pointer is), presses."""
    _, x, y, width, height = window
    session.xdotool("mousemove", "--sync", str(x + width // 2), str(y + height // 2))
    session.xdotool("key", key)


def stray_titles(session, title):
    """The visible windows' titles that begin like the title but are not it ("Setup ")."""
    result = session.run("xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}",
                         timeout=60, check_status=False)
    names = {session.run("xdotool", "getwindowname", window_id, timeout=60,
                         check_status=False).stdout.decode().rstrip("\n")
             for window_id in result.stdout.decode().split()}
    return sorted(name for name in names if name != title)


def press_default_until(session, process, title, done, most):
    """Presses the default button of the pages' window (Return) until done() holds, checking
    the window's title each time; at most that many presses, as many as the pages need."""
    wait_for(f"a window titled {title!r}", lambda: top_windows(session, titled(title)), process)
    for _ in range(most):
        stray = stray_titles(session, title)
        check(not stray, f"window titles {stray} are not {title!r}")
        press_in(session, top_windows(session, titled(title))[0], "Return")
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            if done():
                return
            time.sleep(0.3)
    wait_for(f"the pages of {title!r} to get on", done)


def message_box(session, process, expected):
    """Waits for the process's first message box, checks its text; returns its window."""
    wait_for("a message box", lambda: message_boxes(process), process)
    text = message_boxes(process)[0]
    check(expected in text, f"the message box says {text!r}, not {expected!r}")
    wait_for("the message box's window",
             lambda: len(top_windows(session, "^Quillomet ")) >= 2, process)
    return top_windows(session, "^Quillomet ")[-1]


def close_program(session):
    """Closes Quillomet's window as its close button does (WM_CLOSE), waits till it is gone."""
    session.wine("taskkill", "/im", "quillomet.exe")
    wait_for("Quillomet to close", lambda: not top_windows(session, titled("Quillomet")))


def test(session, installer, screenshot, fonts_probe):
    texts = session.texts
    # A fresh prefix, then the silent install.
    session.wine("wineboot", "--init")
    session.wait_for_wine()
    session.set_dpi()
    session.windows_fonts()
    session.wine(str(installer), "/S")
    session.wait_for_wine()

    programs = list((session.prefix / "drive_c" / "users").glob(
        "*/AppData/Local/Programs/Quillomet"))
    check(len(programs) == 1, "the installer did not install into the user's Programs folder")
    folder = programs[0]
    for name in ("quillomet.exe", "LICENSE.txt", "OFL.txt", "uninstall.exe"):
        check((folder / name).is_file(), f"the installed folder lacks {name}")
    user = folder.parents[3]
    check((user / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quillomet.lnk").is_file(),
          "the Start-menu shortcut is missing")
    check(session.registry_value("DisplayName") == "Quillomet", "no uninstall entry")
    check(session.registry_value("DisplayVersion") == installer.name.split("-")[1],
          "the uninstall entry has the wrong version")
    check(session.registry_value("Publisher"), "the uninstall entry names no publisher")
    check((session.registry_value("DisplayIcon") or "").endswith("quillomet.exe,0"),
          "the uninstall entry shows no icon")
    check("uninstall.exe" in (session.registry_value("UninstallString") or ""),
          "the uninstall entry has no uninstaller")

    # Started, shown and closed, the program looks for files in its own folder and in Windows'
    # own places only: none in a folder of the machine it was built on, which on a user's
    # Windows would be a path on the current drive that any local user could create.
    with open(session.work / "lookups.trace", "wb") as trace:
        traced = session.open_program(folder, env=dict(session.env, WINEDEBUG="-all,+pid,+file"),
                                      stderr=trace)
        drawn_pixels(session.display, int(find_window(session, traced)), "the window")
        close_program(session)
        traced.wait(timeout=LONG)
    paths = looked_up((session.work / "lookups.trace").read_text(encoding="latin-1"))
    check(any(path.lower().endswith("quillomet.exe") for path in paths),
          "Wine's trace shows no file look-ups of the program")
    stray = stray_lookups(paths, session.windows_path(folder))
    check(not stray, f"the program looked for files outside its folder and Windows': {stray}")

    if fonts_probe:
        check_faces(session, folder, fonts_probe)

    # Qt's own texts follow the system's language: on a Chinese Windows, a box's context menu
    # is not the one an English Windows shows.
    if session.texts["lang"] != TEXTS["en"]["lang"]:
        english = session.open_program(folder, env=dict(session.env, LANG=TEXTS["en"]["lang"]))
        try:
            english_menu = context_menu(Window(session, find_window(session, english)), "Text1")
        finally:
            english.kill()
            english.wait()
        session.wait_for_wine()

    # The installed program, as the shortcut starts it.
    program = session.open_program(folder)
    try:
        window = Window(session, find_window(session, program))
        check(abs(window.scale - session.dpi / 96) < 0.05,
              f"the window is drawn at {window.scale:.2f} times, not for {session.dpi} dpi")

        # With the pointer over the window (no window manager: the keys go where it points), the
        # keys reach Text1, which has the focus on start. Tab: Text2, then the button, Space
        # presses it.
        # Text1's 18 is selected at the start, so what is typed first replaces it.
        session.xdotool("mousemove", *window.point("Label5"))
        session.xdotool("type", "--delay", "60", "25")
        window.keys("Tab")
        window.replace_text("3")
        window.keys("Tab", "space")
        # Row 1: 3 bars of 25, 3 × 3.1415 × 25² ÷ 4; the other rows have no bars.
        check(window.total() == "1472.58", f"Text5 shows {window.last_copied!r}, not 1472.58")
        # A double-click anywhere in the total selects all of it, as Windows' edit boxes do.
        window.double_click_copy("Text5")
        check(window.last_copied == "1472.58",
              f"a double-click on Text5 copied {window.last_copied!r}, not 1472.58")
        # The boxes hold their texts and draw them too: the font engine draws in line edits.
        window.click("Text1")
        boxes = ("Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7")
        wait_for("every box to draw its text", lambda: all(window.ink(box) > 0 for box in boxes),
                 program)
        # In the system's message font, as Windows' own edit boxes: Segoe UI 9 pt, whose digits
        # are 8.4 pixels high at 96 dpi (Wine's own MS Shell Dlg 8 pt drew them 7 high). Text2,
        # which has no text cursor to draw.
        height = ink_height(window.box_pixels("Text2"))
        check(height >= 8 * window.scale, f"Text2's digits are {height} pixels high, less than "
              f"those of 9 pt at {session.dpi} dpi")
        if screenshot:
            save_png(session.display, int(window.id), screenshot)
        if session.texts["lang"] != TEXTS["en"]["lang"]:
            check(context_menu(window, "Text1") != english_menu,
                  "the context menu is the English one: Qt's translation is not in the program")

        # A count that is not a number keeps the last one (3); Shift+Tab back to Text1, and
        # full-width digits as a Chinese input method types them; the button pressed with the
        # mouse.
        window.click("Text2")
        window.replace_text("abc")
        window.keys("shift+Tab")
        window.replace_text("２０")
        window.click("Command1")
        # 3 × 3.1415 × 20² ÷ 4
        check(window.total() == "942.45", f"Text5 shows {window.last_copied!r}, not 942.45")

        # Shift+Tab from Text1 wraps to Text7, then Text6; on back through Text5, Text4 and
        # Text3 to the button, and Space.
        window.click("Text1")
        window.keys("shift+Tab")
        window.replace_text("4")
        window.keys("shift+Tab")
        window.replace_text("10")
        window.keys("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "space")
        # Plus row 3: 4 × 3.1415 × 10² ÷ 4 = 314.15.
        check(window.total() == "1256.6", f"Text5 shows {window.last_copied!r}, not 1256.6")

        # A total too wide for Text5 is whole in its tooltip, which reads as well as text must
        # (WCAG's 4.5:1) once it is shown.
        window.click("Text1")
        window.replace_text("99999")
        window.click("Command1")
        check(window.total() == "23560779091.51",
              f"Text5 shows {window.last_copied!r}, not 23560779091.51")
        session.xdotool("mousemove", *window.point("Label5"))
        ratio = text_contrast(window.tooltip("Text5"))
        check(ratio >= 4.5, f"Text5's tooltip reads at {ratio:.1f}:1, less than 4.5:1")

        # Installing again while it runs: silently, the installer stops with its status and
        # leaves the program as it is.
        exe = folder / "quillomet.exe"
        before = session.file_bytes(exe)
        result = session.wine(str(installer), "/S", check_status=False)
        check(result.returncode == ABORTED,
              f"a silent install over the open program ended with {result.returncode}")
        check(session.file_bytes(exe) == before, "the silent install changed the open program")
        check(program.poll() is None, "the silent install ended the open program")

        # Through the pages (the two licences, the folder, Install): the installer asks for the
        # program to be closed instead of failing to write it; closed, Retry goes on, and the
        # finish page starts the program again.
        setup = session.start(installer)
        press_default_until(session, setup, texts["setup"], lambda: message_boxes(setup), 3)
        box = message_box(session, setup, texts["close"])
        close_program(session)
        status = program.wait(timeout=LONG)
        check(status == 0, f"the program ended with status {status}")
        press_in(session, box, "Return")  # Retry
        press_default_until(session, setup, texts["setup"], lambda: setup.poll() is not None, 5)
        check(setup.returncode == 0, f"the installer ended with {setup.returncode}")
        check(all(texts["close"] in text for text in message_boxes(setup)),
              f"the installer showed {message_boxes(setup)}")
        check(session.file_bytes(exe) == before, "the installer did not install the program")
        wait_for("Quillomet started by the finish page",
                 lambda: top_windows(session, titled("Quillomet")))
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()

    # Uninstalling while it runs: silently, the uninstaller stops with its status and removes
    # nothing, the uninstall entry included.
    uninstaller = folder / "uninstall.exe"
    result = session.wine(str(uninstaller), "/S", check_status=False)
    check(result.returncode == ABORTED,
          f"a silent uninstall with the program open ended with {result.returncode}")
    for name in ("quillomet.exe", "LICENSE.txt", "OFL.txt", "uninstall.exe"):
        check((folder / name).is_file(), f"the failed silent uninstall removed {name}")
    check(session.uninstall_entry_exists(), "the failed silent uninstall removed its entry")

    # Through the pages (the folder, Uninstall): it asks for the program to be closed; closed,
    # Retry removes it all.
    removal = session.start(uninstaller)
    press_default_until(session, removal, texts["uninstall"], lambda: message_boxes(removal), 1)
    box = message_box(session, removal, texts["close"])
    close_program(session)
    press_in(session, box, "Return")  # Retry
    press_default_until(session, removal, texts["uninstall"], lambda: removal.poll() is not None,
                        3)
    check(removal.returncode == 0, f"the uninstaller ended with {removal.returncode}")
    session.wait_for_wine()
    left = session.quillomet_paths()
    check(not left, f"left behind after uninstalling: {left}")
    check(not session.uninstall_entry_exists(), "the uninstall entry is still there")

    # A silent uninstall returns when all is removed: a script may install straight after it.
    session.wine(str(installer), "/S")
    session.wait_for_wine()
    check(uninstaller.is_file(), "the silent install did not install again")
    result = session.wine(str(uninstaller), "/S", check_status=False)
    left = session.quillomet_paths()
    entry = session.uninstall_entry_exists()
    check(result.returncode == 0, f"the silent uninstall ended with {result.returncode}")
    check(not left, f"when the silent uninstall returned, it had left {left}")
    check(not entry, "when the silent uninstall returned, its entry was still there")
    session.wait_for_wine()
    check(not session.quillomet_paths(), "something of Quillomet came back after uninstalling")


def mount_tmpfs(folder, mounts):
    """A file system of its own at the folder (as root), unmounted at the end of the test."""
    folder.mkdir(parents=True, exist_ok=True)
    result = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64m", "quillomet-test",
                             str(folder)], capture_output=True, timeout=60)
    if result.returncode != 0:
        raise Failure(f"cannot mount a tmpfs at {folder}: {result.stderr.decode().strip()}")
    mounts.append(folder)


def test_other_drive(session, installer, mounts):
    """Installed on drive D:, another file system than the one of the user's temporary folder
    (a move between them is no move, as between two Windows volumes): uninstalled silently and
    through the pages, nothing of Quillomet stays but uninstall.exe's own file, in a folder
    beside the program's folder. Where the program's folder is on a file system of its own (so
    that uninstall.exe can move neither into the temporary folder nor beside it), uninstalling
    refuses before it removes anything, silently with its status and otherwise with a message."""
    texts = session.texts
    session.wine("wineboot", "--init")
    session.wait_for_wine()
    session.set_dpi()
    session.windows_fonts()
    drive = session.work / "drive-d"
    mount_tmpfs(drive, mounts)
    (session.prefix / "dosdevices" / "d:").symlink_to(drive)
    names = ("quillomet.exe", "LICENSE.txt", "OFL.txt", "uninstall.exe")
    shortcut = next((session.prefix / "drive_c" / "users").glob("*")) / \
        "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quillomet.lnk"

    def install(windows_folder, folder):
        session.wine(str(installer), "/S", f"/D={windows_folder}")
        session.wait_for_wine()
        for name in names:
            check((folder / name).is_file(), f"the install on {windows_folder} lacks {name}")
        check(session.registry_value("InstallLocation") == windows_folder,
              f"the uninstall entry does not name {windows_folder}")

    folder = drive / "Quillomet"
    for silently in (True, False):
        install(r"D:\Quillomet", folder)
        if silently:
            status = session.wine(str(folder / "uninstall.exe"), "/S", check_status=False).returncode
        else:
            removal = session.start(folder / "uninstall.exe")
            press_default_until(session, removal, texts["uninstall"],
                                lambda: removal.poll() is not None, 3)
            status = removal.returncode
        how = "silently" if silently else "through the pages"
        check(status == 0, f"uninstalling from D: {how} ended with {status}")
        session.wait_for_wine()
        check(not folder.exists(), f"uninstalling from D: {how} left its folder")
        check(not shortcut.exists(), f"uninstalling from D: {how} left the shortcut")
        check(not session.uninstall_entry_exists(), f"uninstalling from D: {how} left its entry")
        left = sorted(str(path.relative_to(drive)) for path in drive.rglob("*")
                      if not (path.parent == drive and path.name.startswith("Quillomet-uninstall-")
                              or path.name == "uninstall.exe"))
        check(not left, f"uninstalling from D: {how} left {left}")
        check(not session.quillomet_paths(), f"uninstalling from D: {how} left "
              f"{session.quillomet_paths()} on C:")

    nested = drive / "Nested" / "Quillomet"
    mount_tmpfs(nested, mounts)
    install(r"D:\Nested\Quillomet", nested)
    status = session.wine(str(nested / "uninstall.exe"), "/S", check_status=False).returncode
    check(status == ABORTED, f"a silent uninstall that cannot move out ended with {status}")
    for name in names:
        check((nested / name).is_file(), f"a silent uninstall that cannot move out removed {name}")
    check(shortcut.exists() and session.uninstall_entry_exists(),
          "a silent uninstall that cannot move out removed the shortcut or the entry")
    removal = session.start(nested / "uninstall.exe")
    wait_for("a message box", lambda: message_boxes(removal), removal)
    text = message_boxes(removal)[0]
    check(texts["refused"] in text, f"the refusal says {text!r}")
    wait_for("the message box's window", lambda: top_windows(session, titled(texts["uninstall"])),
             removal)
    press_in(session, top_windows(session, titled(texts["uninstall"]))[0], "Return")
    check(removal.wait(timeout=LONG) == ABORTED,
          f"an uninstall that cannot move out ended with {removal.returncode}")
    for name in names:
        check((nested / name).is_file(), f"an uninstall that cannot move out removed {name}")
    check(shortcut.exists() and session.uninstall_entry_exists(),
          "an uninstall that cannot move out removed the shortcut or the entry")


# The face of the Chinese subset that ships with the program (assets/fonts).
SHIPPED_FACE = "Noto Serif CJK SC"


def window_faces(session, probe):
    """The faces the window draws in, as window_fonts_probe prints them in the session's prefix:
    {"box": (face, pixel size), "caption": face, "tooltip": [families]}."""
    result = session.run("wine", str(probe), check_status=False)
    lines = result.stdout.decode("utf-8", errors="replace").replace("\r", "").splitlines()
    fields = {line.split("\t")[0]: line.split("\t")[1:] for line in lines if "\t" in line}
    check(result.returncode == 0 and {"box", "caption", "tooltip"} <= fields.keys(),
          f"window_fonts_probe printed {lines}: {result.stderr.decode(errors='replace')[-500:]}")
    return {"box": (fields["box"][0], int(fields["box"][1])), "caption": fields["caption"][0],
            "tooltip": fields["tooltip"][0].split(",")}


def latin_fonts_conf(work):
    """A fontconfig file of the build machine's fonts but those with Chinese, for a Wine prefix
    whose Windows has no Chinese face at all."""
    def folders(pattern):
        result = subprocess.run(["fc-list", pattern, "file"], capture_output=True, timeout=60)
        return {str(Path(line.strip().rstrip(":")).parent)
                for line in result.stdout.decode().split("\n") if line.strip()}
    chinese = folders(":lang=zh")
    latin = sorted(folders(":") - chinese)
    check(chinese and latin, "fc-list finds no fonts with and without Chinese to part")
    conf = work / "latin-fonts.conf"
    conf.write_text('<?xml version="1.0"?>\n<fontconfig>\n'
                    + "".join(f"  <dir>{folder}</dir>\n" for folder in latin)
                    + f"  <cachedir>{work / 'fontconfig-cache'}</cachedir>\n</fontconfig>\n")
    return conf


def check_faces(session, folder, probe):
    """The boxes draw in the system's message font, as Windows draws it, and the captions and the
    reasons' Chinese in a face that has it: in the test's prefix (Windows 10's fonts), in a fresh
    prefix of Wine's own settings (its message font MS Shell Dlg maps to a Tahoma that Debian's
    Wine does not load, so the toolkit's font database lacks it; Wine's own text draws it in
    Liberation Sans), and in a prefix whose Windows has no Chinese face."""
    faces = window_faces(session, probe)
    # Wine gives the message font by its replacement's name, Open Sans, whose faces its
    # DirectWrite lists under Segoe UI; the toolkit lands on Arial, a face every Windows has.
    check(faces["box"][0] in ("Segoe UI", "Arial"), f"the boxes draw in {faces['box'][0]}, "
          "neither the message font Segoe UI nor Arial")
    check(faces["caption"] == "宋体", f"the captions draw in {faces['caption']}, not in 宋体")
    print("  faces in the test's prefix:", faces)
    for name in ("fresh", "no Chinese face"):
        work = session.work / name.replace(" ", "-")
        work.mkdir()
        other = Session(work, session.display, session.dpi, "en")
        if name == "no Chinese face":
            other.env["FONTCONFIG_FILE"] = str(latin_fonts_conf(work))
        try:
            other.wine("wineboot", "--init")
            other.wait_for_wine()
            other.set_dpi()
            faces = window_faces(other, probe)
            print(f"  faces in a prefix, {name}:", faces)
            check(faces["caption"] == SHIPPED_FACE,
                  f"with no SimSun, the captions draw in {faces['caption']}, not {SHIPPED_FACE}")
            if name == "fresh":
                check(faces["box"][0] == "Liberation Sans", f"in a fresh prefix the boxes draw "
                      f"in {faces['box'][0]}, not in Liberation Sans as Wine's own text does")
                # The 2 of Text2 as drawn, in Wine's 8 pt message font: 7 pixels high at 96 dpi
                # at the least (the thin serif drew it 6 high at 144 dpi, in 12 dark pixels;
                # Liberation Sans draws it 8 high in 14 at 96 dpi, 12 high in 28 at 144).
                program = other.open_program(folder)
                try:
                    window = Window(other, find_window(other, program))
                    # Read from one grab, once two grabs in a row agree: a window still being
                    # drawn shows unpainted rows that read as a tall glyph.
                    grabs = [window.box_pixels("Text2")]

                    def drawn():
                        grabs.append(window.box_pixels("Text2"))
                        return grabs[-1] == grabs[-2] and dark_pixels(grabs[-1]) > 0

                    wait_for("Text2 to draw its text", drawn, program)
                    pixels = grabs[-1]
                    height, ink = ink_height(pixels), dark_pixels(pixels)
                    print(f"  Text2's 2 in a fresh prefix: {height} pixels high, {ink} dark")
                    # Its stroke dark: one and a half dark pixels a row at the least.
                    check(height >= 7 * window.scale and ink >= 3 * height / 2,
                          f"in a fresh prefix Text2's 2 is {height} pixels high with {ink} dark "
                          f"pixels, too faint or small for 8 pt at {session.dpi} dpi")
                finally:
                    program.kill()
                    program.wait()
            else:
                check(faces["tooltip"][-1] == SHIPPED_FACE, f"with no Chinese face, the "
                      f"tooltips' families are {faces['tooltip']}, without {SHIPPED_FACE}")
        finally:
            other.end_wine()


# Row 1's diameter and count for totals too wide for Text5: fixed form with nine, eleven and
# fifteen whole digits, negative ones, and the exponent form.
WIDE_TOTALS = ["12345", "7", "99999", "3", "99999", "-3", "99999", "-32768", "2518", "-2",
               "1e150", "1", "1e150", "-1"]


def read_back_wide_totals(session, probe):
    """Each wide total as Windows draws it in the result box, in the prefix's fonts and at its
    display setting, read back from the box's pixels: a number of the total's sign and size; and
    at 144 dpi again after a click into the box, which selects it whole and keeps it so drawn."""
    pictures = session.work / "wide-totals"
    pictures.mkdir()
    # After a click the total is drawn highlighted, white on the selection's blue: at 96 dpi the
    # reader cannot tell those 7 pt digits and points apart in Windows' rendering (it reads the
    # same totals unhighlighted), at 144 dpi it can.
    click = ["--click"] if session.dpi >= 144 else []
    result = session.run("wine", str(probe), *click, *WIDE_TOTALS, check_status=False,
                         env=dict(session.env, QUILLOMET_PROBE_PICTURES=str(pictures)))
    lines = result.stdout.decode("utf-8", errors="replace").replace("\r", "").splitlines()
    readings = [line.split("\t") for line in lines if line.count("\t") == 2]
    check(len(readings) == len(WIDE_TOTALS) // 2 * (2 if click else 1),
          f"the probe read {len(readings)} totals: {result.stderr.decode(errors='replace')[-500:]}")
    wrong = [f"{total} drawn as {read}" for total, read, verdict in readings
             if verdict != "reads as the total"]
    check(result.returncode == 0 and not wrong, f"wide totals misread: {wrong}")
    print("  wide totals read back at", session.dpi, "dpi:",
          ", ".join(f"{total} as {read}" for total, read, _ in readings))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("installer", type=Path)
    parser.add_argument("--facts", type=Path, required=True,
                        help="the window's facts, window-facts.json of the build")
    parser.add_argument("--dpi", type=int, default=96, choices=(96, 144),
                        help="Windows' display setting (96 dpi is 100 %%, 144 dpi 150 %%)")
    parser.add_argument("--language", default="en", choices=sorted(TEXTS),
                        help="the system's language, which the installer's pages speak")
    parser.add_argument("--screenshot", type=Path, help="save the window after the first total")
    parser.add_argument("--fitted-total-probe", type=Path,
                        help="fitted_total_probe.exe, to read the result box back from its pixels")
    parser.add_argument("--window-fonts-probe", type=Path,
                        help="window_fonts_probe.exe, to check the faces in other prefixes")
    parser.add_argument("--other-drive", action="store_true",
                        help="install on a drive D: of its own and uninstall from there")
    arguments = parser.parse_args()

    missing = [tool for tool in ("wine", "wineserver", "Xvfb", "xdotool", "xclip", "fc-list")
               if not shutil.which(tool)]
    if xdisplay is None:
        missing.append("python3-xlib")
    if missing:
        print(f"SKIP: missing {', '.join(missing)} (sh tools/install-deps.sh --windows)")
        return SKIP
    FACTS.update(json.loads(arguments.facts.read_text(encoding="utf-8")))
    if not arguments.installer.is_file():
        print(f"FAIL: no installer at {arguments.installer}")
        return 1
    if arguments.other_drive and os.geteuid() != 0:
        print("SKIP: a drive of its own needs a tmpfs mount, which only root may make")
        return SKIP

    try:
        server, display_name = start_xvfb()
    except RuntimeError as failure:
        print(f"FAIL: {failure}")
        return 1
    work = Path(tempfile.mkdtemp(prefix="quillomet-wine-"))
    session = Session(work, display_name, arguments.dpi, arguments.language)
    mounts = []
    try:
        if arguments.other_drive:
            test_other_drive(session, arguments.installer.resolve(), mounts)
            print(f"PASS: uninstalled from another drive silently and through the pages, and "
                  f"refused untouched where it cannot move out, in {arguments.language}")
            return 0
        add_keys_for(display_name, "２０")
        test(session, arguments.installer.resolve(), arguments.screenshot,
             arguments.window_fonts_probe and arguments.window_fonts_probe.resolve())
        if arguments.fitted_total_probe:
            read_back_wide_totals(session, arguments.fitted_total_probe.resolve())
        print(f"PASS: installed, used, closed and uninstalled under Wine at {arguments.dpi} dpi, "
              f"in {arguments.language}")
        return 0
    except (Failure, subprocess.TimeoutExpired) as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        session.end_wine()
        for folder in reversed(mounts):
            subprocess.run(["umount", str(folder)], capture_output=True, timeout=60)
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
