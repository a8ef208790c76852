#!/usr/bin/env python3
"""The real program on a Wayland desktop of its own, as Debian 12's GNOME session starts it.

Starts Debian's weston on its headless backend (pixman renderer, --debug for the screenshooter)
with its own XDG_RUNTIME_DIR and socket, and Xwayland on demand, then a private D-Bus session bus
with the accessibility bus. The program starts as a desktop would start it there:
WAYLAND_DISPLAY, DISPLAY and XDG_SESSION_TYPE=wayland set, QT_QPA_PLATFORM not, with Qt's
Wayland plugin installed.

The headless backend has no input devices, so the boxes get their texts through AT-SPI's
EditableText and the button its press through its AT-SPI action; names, roles and texts are read
back through AT-SPI. weston-screenshooter pictures show what weston draws: that the title bar has
a close button and no maximize button (a plain X11 window shown first proves that weston draws
one where it is allowed), that the client area is 356 x 333 and shows the program's picture, the reason
on a box that is not a number, and that a larger window moves nothing. The X11 window's
properties tell any window manager the same: no maximize function or button, the program's own
icon, and the class that links it to the desktop entry (weston 10 draws its own icon in every
X11 title bar, so no picture of weston shows the program's). Last, the user's own
QT_QPA_PLATFORM=wayland and a desktop without an X display both give a native Wayland window.
Everything it started is ended by its PID, also when a check fails.

Usage: wayland_drive.py PROGRAM QT_PLATFORM_PLUGIN_DIR WINDOW_FACTS_JSON. Exit status 0 when every check passes,
1 when one fails, 77 when a tool it needs is missing. Leaves its pictures in the working
directory as wayland_drive-*.png.
"""

import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import warnings

from atspi_session import (ACCESSIBILITY_ON, APPEAR_SECONDS, BOXES, START_TEXTS, Checks,
                           Processes, accessibility_bus_launcher, controls, end, import_atspi,
                           skip, start_accessibility, text as accessible_text, wait_for)

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
APP_ID = "org.quillomet.Quillomet"
DESKTOP_ENTRY = os.path.join(SOURCE, "packaging", "linux", f"{APP_ID}.desktop")
ASSETS = os.path.join(SOURCE, "assets")
# The window's icon sizes, from the window's facts (main() reads them).
ICON_SIZES = []

SCREEN = (1024, 768)
CLIENT_SIZE = (356, 333)
LARGER_SIZE = (500, 450)
SOCKET = "wayland-quillomet"
# How long the program may take to end once its window is closed.
CLOSE_SECONDS = 5

# A plain desktop: one colour, no panel, no animations, no screen lock.
WESTON_INI = """\
[core]
idle-time=0

[shell]
background-color=0xff336699
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
"""

# The flat grey of the frame that weston draws around an X11 window.
FRAME = (191, 191, 191)
# The light red that marks a box whose text is not a number.
PROBLEM_RED = (255, 224, 224)
# Strips of the client area that no control covers: the background picture shows there.
BARE_STRIPS = [(0, 0, 356, 16), (0, 0, 8, 333), (0, 306, 356, 27)]

# Motif window manager hints (Motif's MwmUtil.h), as Qt sets them.
MWM_HINTS_FUNCTIONS = 1 << 0
MWM_HINTS_DECORATIONS = 1 << 1
MWM_FUNC_MINIMIZE = 1 << 3
MWM_FUNC_MAXIMIZE = 1 << 4
MWM_FUNC_CLOSE = 1 << 5
MWM_DECOR_MINIMIZE = 1 << 5
MWM_DECOR_MAXIMIZE = 1 << 6


def weston_data_dir():
    """Where weston keeps the pictures of its title bar buttons."""
    prefix = os.path.dirname(os.path.dirname(os.path.realpath(shutil.which("weston"))))
    return os.path.join(prefix, "share", "weston")


def ensure_x11_socket_dir():
    """Xwayland listens in /tmp/.X11-unix; an X server makes it when it is missing, weston
    does not."""
    path = "/tmp/.X11-unix"
    if not os.path.isdir(path):
        os.makedirs(path, exist_ok=True)
        os.chmod(path, 0o1777)


def start_weston(processes, work):
    runtime_dir = os.path.join(work, "runtime")
    os.mkdir(runtime_dir, 0o700)
    config = os.path.join(work, "weston.ini")
    with open(config, "w", encoding="utf-8") as file:
        file.write(WESTON_INI)
    log = os.path.join(work, "weston.log")
    environment = dict(os.environ, XDG_RUNTIME_DIR=runtime_dir)
    for outer in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"):
        environment.pop(outer, None)
    with open(os.path.join(work, "weston.err"), "wb") as errors:
        processes.start(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
             f"--socket={SOCKET}", "--xwayland", f"--config={config}",
             f"--width={SCREEN[0]}", f"--height={SCREEN[1]}", f"--log={log}"],
            env=environment, cwd=work, stdout=subprocess.DEVNULL, stderr=errors)

    def x_display():
        try:
            with open(log, encoding="utf-8", errors="replace") as lines:
                for line in lines:
                    if "xserver listening on display" in line:
                        return line.rsplit(" ", 1)[1].strip()
        except OSError:
            pass
        return None

    display = wait_for(x_display, APPEAR_SECONDS)
    if not display or not os.path.exists(os.path.join(runtime_dir, SOCKET)):
        raise RuntimeError("weston did not come up with Xwayland; its log:\n" + read(log))
    return {"XDG_RUNTIME_DIR": runtime_dir, "WAYLAND_DISPLAY": SOCKET, "DISPLAY": display}


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            return file.read()
    except OSError:
        return ""


class Picture:
    """One screenshot of the whole desktop."""

    def __init__(self, image):
        self.image = image
        self.width, self.height = image.size
        self.pixel = image.load()
        # One byte a pixel: 0 dark, 2 light, 1 between, to find weston's button signs.
        self.shades = image.convert("L").point(
            lambda v: 0 if v < 64 else 2 if v > 160 else 1).tobytes()

    def find(self, sign, area=None):
        """The top-left corners where the sign is drawn, black on a light button."""
        left, top, right, bottom = area or (0, 0, self.width, self.height)
        rows = sign
        height, width = len(rows), len(rows[0])
        key = max(range(height), key=lambda r: rows[r].count(0))
        hits = []
        for y in range(top, bottom - height + 1):
            start = (y + key) * self.width
            line = self.shades[start + left:start + right]
            at = line.find(rows[key])
            while at != -1:
                x = left + at
                if all(self.shades[(y + r) * self.width + x:(y + r) * self.width + x + width]
                       == rows[r] for r in range(height)):
                    hits.append((x, y))
                at = line.find(rows[key], at + 1)
        return hits

    def client_area(self, close):
        """The rectangle that weston's frame encloses below the close button at close:
        (left, top, width, height), or None where the frame does not enclose one."""
        px = self.pixel
        x = close[0] + 8
        y = close[1] + 8
        # Down through the button and the frame below it to the client area.
        while y < self.height and px[x, y] != FRAME:
            y += 1
        while y < self.height and px[x, y] == FRAME:
            y += 1
        top = y
        if top + 2 >= self.height:
            return None
        left = x
        while left > 0 and px[left - 1, top + 2] != FRAME:
            left -= 1
        right = x
        while right < self.width and px[right, top + 2] != FRAME:
            right += 1
        bottom = top
        while bottom < self.height and px[left + 2, bottom] != FRAME:
            bottom += 1
        if left == 0 or right == self.width or bottom == self.height:
            return None
        outline = ([(i, top - 1) for i in range(left - 1, right + 1)]
                   + [(i, bottom) for i in range(left - 1, right + 1)]
                   + [(left - 1, j) for j in range(top, bottom)]
                   + [(right, j) for j in range(top, bottom)])
        if any(px[i, j] != FRAME for i, j in outline):
            return None
        return (left, top, right - left, bottom - top)

    def region(self, area, box):
        """The pixels of box (x, y, width, height, in client pixels) of the client area."""
        left, top = area[0] + box[0], area[1] + box[1]
        return [self.pixel[left + i, top + j] for j in range(box[3]) for i in range(box[2])]


def load_sign(path):
    """A button sign as rows of shades: 0 where it is drawn, 2 where the button shows."""
    from PIL import Image
    sign = Image.open(path).convert("RGBA")
    return [bytes(0 if sign.getpixel((x, y))[3] >= 128 else 2 for x in range(sign.width))
            for y in range(sign.height)]


class Screenshooter:
    """Pictures of weston's output, each also kept in the working directory."""

    def __init__(self, work, environment):
        self.work = work
        self.environment = environment

    def take(self, name):
        from PIL import Image
        folder = tempfile.mkdtemp(dir=self.work)
        try:
            subprocess.run(["weston-screenshooter"], cwd=folder, env=self.environment,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=APPEAR_SECONDS, check=True)
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired):
            return None
        shots = glob.glob(os.path.join(folder, "*.png"))
        if len(shots) != 1:
            return None
        image = Image.open(shots[0]).convert("RGB")
        image.save(f"wayland_drive-{name}.png")
        return Picture(image)


def x_window(x, title):
    """The viewable X11 window with that title, or None."""
    from Xlib import X

    pending = [x.screen().root]
    while pending:
        window = pending.pop()
        try:
            if window.get_wm_name() == title and \
                    window.get_attributes().map_state == X.IsViewable:
                return window
            pending.extend(window.query_tree().children)
        except Exception:  # a window that went away while it was looked at
            continue
    return None


def mapped_platform(pid):
    """Which of Qt's xcb and Wayland platform plugins the process has loaded."""
    found = set()
    try:
        with open(f"/proc/{pid}/maps", encoding="utf-8", errors="replace") as maps:
            for line in maps:
                name = os.path.basename(line.rstrip("\n").split(" ")[-1])
                if name == "libqxcb.so":
                    found.add("xcb")
                elif name.startswith("libqwayland-"):
                    found.add("wayland")
    except OSError:
        pass
    return found


def startup_wm_class():
    with open(DESKTOP_ENTRY, encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("StartupWMClass="):
                return line.split("=", 1)[1].strip()
    return None


def icon_entries(window, x):
    """The icons of _NET_WM_ICON by size: {size: [ARGB, ...]}."""
    from Xlib import X

    icon = window.get_full_property(x.intern_atom("_NET_WM_ICON"), X.AnyPropertyType,
                                    sizehint=1 << 22)
    values = list(icon.value) if icon else []
    entries = {}
    i = 0
    while i + 2 <= len(values):
        width, height = values[i], values[i + 1]
        entries[(width, height)] = values[i + 2:i + 2 + width * height]
        i += 2 + width * height
    return entries


def same_icon(argb, size):
    """Whether the pixels are those of assets/icon-<size>.png, within rounding."""
    from PIL import Image
    image = Image.open(os.path.join(ASSETS, f"icon-{size}.png")).convert("RGBA")
    expected = list(image.getdata())
    if len(argb) != len(expected):
        return False
    for value, (red, green, blue, alpha) in zip(argb, expected):
        shown = ((value >> 16) & 255, (value >> 8) & 255, value & 255, value >> 24)
        if abs(shown[3] - alpha) > 1:
            return False
        # Premultiplied storage loses colour precision as the alpha falls.
        tolerance = 2 + (255 // alpha if alpha else 255)
        if any(abs(s - e) > tolerance for s, e in zip(shown[:3], (red, green, blue))):
            return False
    return True


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    program, platform_plugins = sys.argv[1], sys.argv[2]
    with open(sys.argv[3], encoding="utf-8") as facts:
        ICON_SIZES[:] = json.load(facts)["iconSizes"]
    for tool in ("weston", "weston-screenshooter", "Xwayland", "dbus-daemon"):
        if not shutil.which(tool):
            skip(f"{tool} is not installed")
    if not os.path.exists(os.path.join(platform_plugins, "libqwayland-generic.so")):
        skip("Qt's Wayland platform plugin (qt6-wayland) is not installed")
    launcher = accessibility_bus_launcher()
    if not launcher:
        skip("at-spi2-core's bus launcher is not installed")
    import_atspi()
    try:
        import PIL
        import Xlib
        del PIL, Xlib  # imported where they are used
    except ImportError as missing:
        skip(f"python3-xlib or python3-pil is missing ({missing})")
    signs = {}
    for sign in ("close", "maximize"):
        path = os.path.join(weston_data_dir(), f"sign_{sign}.png")
        if not os.path.exists(path):
            skip(f"weston's {path} is missing")
        signs[sign] = load_sign(path)

    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="quillomet-wayland-") as work, \
            Processes() as processes:
        ensure_x11_socket_dir()
        desktop = start_weston(processes, work)
        environment = dict(os.environ, XDG_SESSION_TYPE="wayland", **desktop)
        for user_choice in ("QT_QPA_PLATFORM", "QT_WAYLAND_DECORATION"):
            environment.pop(user_choice, None)
        environment, atspi = start_accessibility(processes, launcher, environment)
        shooter = Screenshooter(work, environment)
        try:
            drive(checks, processes, program, environment, atspi, shooter, signs)
        finally:
            if checks.failed:
                print("weston's log:\n" + read(os.path.join(work, "weston.log"))[-4000:])
    return checks.summary()


def drive(checks, processes, program, environment, atspi, shooter, signs):
    from Xlib import X, display as xdisplay, protocol

    x = xdisplay.Display(environment["DISPLAY"])

    # A plain X11 window, which allows everything: weston draws a maximize button for it.
    screen = x.screen()
    reference = screen.root.create_window(
        40, 40, 200, 100, 0, screen.root_depth, X.InputOutput, X.CopyFromParent,
        background_pixel=screen.white_pixel)
    reference.set_wm_name("reference")
    reference.map()
    x.sync()
    shown = wait_for(lambda: (lambda p: p and p.find(signs["maximize"]) and p.find(signs["close"])
                              and p)(shooter.take("reference")), APPEAR_SECONDS)
    checks.check(bool(shown), "weston draws a maximize and a close button for a plain X11 window")
    reference.destroy()
    x.sync()

    window_program = processes.start(
        [program], env=dict(environment, **ACCESSIBILITY_ON))
    pid = window_program.pid

    found = wait_for(lambda: controls(atspi, pid), APPEAR_SECONDS)
    if not checks.check(found is not None, "every box and the button are on the accessibility bus"):
        return
    window = wait_for(lambda: x_window(x, "Quillomet"), APPEAR_SECONDS)
    checks.check(window is not None and mapped_platform(pid) == {"xcb"},
                 "with WAYLAND_DISPLAY and DISPLAY set, the window opens through X11 (Xwayland)",
                 f"platform plugins loaded: {sorted(mapped_platform(pid))}")

    # What any window manager reads: no maximize, the program's icon, the desktop entry's class.
    if window is not None:
        hints = window.get_full_property(x.intern_atom("_MOTIF_WM_HINTS"), X.AnyPropertyType)
        flags, functions, decorations = (list(hints.value) + [0, 0, 0])[:3] if hints else (0, 0, 0)
        checks.check(flags & MWM_HINTS_FUNCTIONS and functions & MWM_FUNC_MINIMIZE
                     and functions & MWM_FUNC_CLOSE and not functions & MWM_FUNC_MAXIMIZE,
                     "the window allows minimise and close but not maximize (so no double-click)",
                     f"_MOTIF_WM_HINTS {list(hints.value) if hints else None}")
        checks.check(flags & MWM_HINTS_DECORATIONS and decorations & MWM_DECOR_MINIMIZE
                     and not decorations & MWM_DECOR_MAXIMIZE,
                     "the window asks for a minimise button and no maximize button",
                     f"_MOTIF_WM_HINTS {list(hints.value) if hints else None}")
        icons = icon_entries(window, x)
        checks.check(all((s, s) in icons and same_icon(icons[(s, s)], s) for s in ICON_SIZES),
                     "the window's icon is the program's, at every size it has",
                     f"sizes {sorted(icons)}")
        wm_class = window.get_wm_class()
        checks.check(wm_class is not None and wm_class[0] == startup_wm_class(),
                     "the window's class names the desktop entry's StartupWMClass",
                     f"WM_CLASS {wm_class}, StartupWMClass {startup_wm_class()}")

    # Names, roles and texts.
    app = found["Command1"].get_parent()
    labels = sorted(app.get_child_at_index(i).get_name() for i in range(app.get_child_count())
                    if app.get_child_at_index(i).get_role() == atspi.Role.LABEL)
    checks.check(labels == sorted(["第一排钢筋", "第二排钢筋", "钢筋直径", "钢筋直径", "钢筋根数",
                                   "钢筋根数", "第三排钢筋", "钢筋直径", "钢筋根数", "最终钢筋面积"]),
                 "the labels show their captions", repr(labels))
    checks.check(all(found[box].get_role() == atspi.Role.TEXT
                     and "EditableText" in found[box].get_interfaces() for box in BOXES)
                 and found["Command1"].get_role() == atspi.Role.PUSH_BUTTON,
                 "the boxes are editable texts and Command1 a push button")

    def text(box):
        return accessible_text(atspi, found[box])

    checks.check(wait_for(lambda: [text(box) for box in BOXES] == START_TEXTS),
                 "the boxes start filled", repr([text(box) for box in BOXES]))

    def press():
        button = found["Command1"]
        with warnings.catch_warnings():
            # Deprecated for a get_name that this libatspi does not have yet.
            warnings.simplefilter("ignore", DeprecationWarning)
            names = [atspi.Action.get_action_name(button, i)
                     for i in range(atspi.Action.get_n_actions(button))]
        atspi.Action.do_action(button, names.index("Press"))

    def fill(box, characters):
        atspi.EditableText.set_text_contents(found[box], characters)
        wait_for(lambda: text(box) == characters)

    press()
    checks.check(wait_for(lambda: text("Text5") == "508.92"),
                 "the button's action on the start values shows 508.92", repr(text("Text5")))
    for box, characters in (("Text1", "25"), ("Text2", "4"), ("Text3", "20"), ("Text4", "3"),
                            ("Text6", "22"), ("Text7", "2")):
        fill(box, characters)
    press()
    checks.check(wait_for(lambda: text("Text5") == "3666.13"),
                 "three rows set through EditableText: 3666.13", repr(text("Text5")))
    fill("Text7", "2x")
    fill("Text4", "0")
    press()
    checks.check(wait_for(lambda: text("Text5") == "2723.68"),
                 "2x in Text7 keeps 2 bars in row 3: 2723.68", repr(text("Text5")))

    def description(box):
        found[box].clear_cache()
        return found[box].get_description()

    checks.check(wait_for(lambda: description("Text7") != "") and description("Text6") == "",
                 "the box that is not a number says why", repr(description("Text7")))

    # The picture: weston's frame, its buttons, the client area and what it shows.
    def framed(name):
        picture = shooter.take(name)
        if picture is None:
            return None
        closes = picture.find(signs["close"])
        if len(closes) != 1:
            return None
        area = picture.client_area(closes[0])
        return (picture, closes[0], area) if area else None

    def inside(box):
        # A part of the box that its short text does not reach, where AT-SPI says the box is.
        where = atspi.Component.get_extents(found[box], atspi.CoordType.WINDOW)
        return (where.x + 40, where.y + 6, 20, 13)

    def cue_shown(shot):
        picture, _, area = shot
        inside_problem = picture.region(area, inside("Text7"))
        return area[2:] == CLIENT_SIZE and \
            inside_problem.count(PROBLEM_RED) > 0.9 * len(inside_problem)

    shot = wait_for(lambda: (lambda s: s if s and cue_shown(s) else None)(framed("window")),
                    APPEAR_SECONDS) or framed("window")
    if not checks.check(shot is not None, "the window has weston's frame and one close button",
                        "see wayland_drive-window.png"):
        return
    picture, close, area = shot
    title_bar = (max(0, area[0] - 8), max(0, area[1] - 40),
                 min(picture.width, area[0] + area[2] + 8), area[1])
    checks.check(close[1] < area[1] and not picture.find(signs["maximize"], title_bar),
                 "the title bar shows no maximize button", "see wayland_drive-window.png")
    checks.check(area[2:] == CLIENT_SIZE, "the client area is 356 x 333",
                 f"{area[2]} x {area[3]}, see wayland_drive-window.png")

    from PIL import Image
    background = Image.open(os.path.join(ASSETS, "background.jpg")).convert("RGB")
    differences = []
    for strip in BARE_STRIPS:
        shown_pixels = picture.region(area, strip)
        expected = [background.getpixel((strip[0] + i, strip[1] + j))
                    for j in range(strip[3]) for i in range(strip[2])]
        differences += [max(abs(a - b) for a, b in zip(s, e))
                        for s, e in zip(shown_pixels, expected)]
    checks.check(sum(differences) / len(differences) < 8,
                 "the client area shows the background picture from its top-left corner",
                 f"mean difference {sum(differences) / len(differences):.1f}")
    inside_valid = picture.region(area, inside("Text6"))
    inside_problem = picture.region(area, inside("Text7"))
    checks.check(inside_problem.count(PROBLEM_RED) > 0.9 * len(inside_problem)
                 and inside_valid.count((255, 255, 255)) > 0.9 * len(inside_valid),
                 "the box that is not a number is light red, a valid one white")

    # A larger window shows more of the picture and moves nothing.
    if window is not None:
        window.configure(width=LARGER_SIZE[0], height=LARGER_SIZE[1])
        x.sync()
        before = picture.region(area, (0, 0) + CLIENT_SIZE)

        def differing(shot):
            after = shot[0].region(shot[2], (0, 0) + CLIENT_SIZE)
            return sum(1 for a, b in zip(before, after) if a != b)

        def larger_and_drawn():
            shot = framed("larger")
            if shot is None or shot[2][2:] != LARGER_SIZE:
                return None
            # A text cursor may blink; a moved control changes thousands of pixels.
            return shot if differing(shot) <= 50 else None

        larger = wait_for(larger_and_drawn, APPEAR_SECONDS) or framed("larger")
        if checks.check(larger is not None and larger[2][2:] == LARGER_SIZE,
                        "the window can be made 500 x 450", "see wayland_drive-larger.png"):
            checks.check(differing(larger) <= 50,
                         "the larger window shows the same 356 x 333 as before",
                         f"{differing(larger)} pixels differ, see wayland_drive-larger.png")

        # Closing the window as a window manager would: WM_DELETE_WINDOW.
        protocols = x.intern_atom("WM_PROTOCOLS")
        delete = x.intern_atom("WM_DELETE_WINDOW")
        window.send_event(protocol.event.ClientMessage(
            window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])),
            event_mask=X.NoEventMask)
        x.flush()
        try:
            status = window_program.wait(timeout=CLOSE_SECONDS)
            checks.check(status == 0, "closing the window ends the program with status 0",
                         f"status {status}")
        except subprocess.TimeoutExpired:
            checks.check(False, f"closing the window ends the program within {CLOSE_SECONDS} s")
    end(pid, window_program)

    # Native Wayland where the user asks for it, and where there is no X display.
    for what, changes, removed in (
            ("QT_QPA_PLATFORM=wayland of the user's own", {"QT_QPA_PLATFORM": "wayland"}, ()),
            ("no X display", {}, ("DISPLAY",))):
        native_environment = dict(environment, **ACCESSIBILITY_ON, **changes)
        for name in removed:
            native_environment.pop(name)
        native = processes.start([program], env=native_environment)
        on_bus = wait_for(lambda: controls(atspi, native.pid), APPEAR_SECONDS)
        checks.check(on_bus is not None and mapped_platform(native.pid) == {"wayland"},
                     f"with {what}, the window is a native Wayland one",
                     f"platform plugins loaded: {sorted(mapped_platform(native.pid))}")
        end(native.pid, native)
    x.close()


if __name__ == "__main__":
    sys.exit(main())
