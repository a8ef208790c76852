#!/usr/bin/env python3
"""The real program on a real X server, driven from outside as a person would.

Starts its own Xvfb, a private D-Bus session bus and the accessibility bus, then the program
with accessibility on. Keys and clicks go in through the X server (xdotool, XTEST); what the
window shows is read back through AT-SPI by each control's accessible name. Everything it
started is ended by its PID, also when a check fails.

Usage: atspi_drive.py PROGRAM. Exit status 0 when every check passes, 1 when one fails, 77 when
a tool it needs is missing.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import time

SKIP = 77

# The accessible names of the boxes and the button, as the control table gives them.
NAMES = {
    "Text1": "第一排钢筋 钢筋直径",
    "Text2": "第一排钢筋 钢筋根数",
    "Text3": "第二排钢筋 钢筋直径",
    "Text4": "第二排钢筋 钢筋根数",
    "Text5": "最终钢筋面积",
    "Text6": "第三排钢筋 钢筋直径",
    "Text7": "第三排钢筋 钢筋根数",
    "Command1": "计算",
}
BOXES = ["Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7"]
# Middle of the button in window pixels: 3360, 4080, 1215 x 500 twips at 15 twips a pixel.
BUTTON_CENTRE = (264, 288)

# Generous waits for things that take milliseconds: they only bound a hang.
APPEAR_SECONDS = 20
SETTLE_SECONDS = 10


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


def accessibility_bus_launcher():
    """The launcher that the session bus would start for org.a11y.Bus."""
    data_dirs = os.environ.get("XDG_DATA_DIRS") or "/usr/local/share:/usr/share"
    for data_dir in data_dirs.split(":"):
        service = os.path.join(data_dir, "dbus-1", "services", "org.a11y.Bus.service")
        if not os.path.exists(service):
            continue
        with open(service, encoding="utf-8") as lines:
            for line in lines:
                if line.startswith("Exec="):
                    launcher = line[len("Exec="):].split()[0]
                    if os.access(launcher, os.X_OK):
                        return launcher
    return None


class Processes:
    """What this test starts; all of it ends, by PID, when the block is left."""

    def __init__(self):
        self.started = []
        # Services that the buses start on their own become our children when their parent
        # goes, so that they can be ended too.
        libc = ctypes.CDLL(None, use_errno=True)
        pr_set_child_subreaper = 36
        self.subreaper = libc.prctl(pr_set_child_subreaper, 1, 0, 0, 0) == 0

    def start(self, arguments, **options):
        process = subprocess.Popen(arguments, **options)
        self.started.append(process)
        return process

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        for process in reversed(self.started):
            end(process.pid, process)
        for pid in children():
            end(pid)
        return False


def children():
    """The PIDs of this process's children, from /proc."""
    me = os.getpid()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="utf-8") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == me:
            found.append(int(entry))
    return found


def end(pid, process=None):
    """Asks the process to end, then makes it; reaps it."""
    def reaped(limit):
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            try:
                if process is not None:
                    if process.poll() is not None:
                        return True
                elif os.waitpid(pid, os.WNOHANG) != (0, 0):
                    return True
            except ChildProcessError:
                return True
            time.sleep(0.01)
        return False

    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            pass
        if reaped(3):
            return


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, ok, what, detail=""):
        if ok:
            self.passed += 1
            print(f"PASS: {what}")
        else:
            self.failed += 1
            print(f"FAIL: {what}{': ' + detail if detail else ''}")
        sys.stdout.flush()
        return ok


def wait_for(condition, limit=SETTLE_SECONDS):
    """The condition's first true value before the limit, else its last value."""
    deadline = time.monotonic() + limit
    value = condition()
    while not value and time.monotonic() < deadline:
        time.sleep(0.02)
        value = condition()
    return value


def start_xvfb(processes):
    read_end, write_end = os.pipe()
    processes.start(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + APPEAR_SECONDS
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        raise RuntimeError("Xvfb did not tell its display")
    return ":" + number.decode().strip()


def start_session_bus(processes):
    bus = processes.start(
        ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    address = bus.stdout.readline().decode().strip()
    if not address:
        raise RuntimeError("dbus-daemon did not tell its address")
    return address


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = sys.argv[1]
    for tool in ("Xvfb", "xdotool", "dbus-daemon"):
        if not shutil.which(tool):
            skip(f"{tool} is not installed")
    launcher = accessibility_bus_launcher()
    if not launcher:
        skip("at-spi2-core's bus launcher is not installed")
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from Xlib import X, display as xdisplay, protocol  # noqa: F401
    except (ImportError, ValueError) as missing:
        skip(f"python3-gi, gir1.2-atspi-2.0 or python3-xlib is missing ({missing})")

    checks = Checks()
    with Processes() as processes:
        display_name = start_xvfb(processes)
        bus_address = start_session_bus(processes)
        environment = dict(os.environ, DISPLAY=display_name, DBUS_SESSION_BUS_ADDRESS=bus_address)
        for stale in ("AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY"):
            environment.pop(stale, None)
        processes.start([launcher, "--launch-immediately"], env=environment,
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # This process talks to the same buses and the same X server.
        os.environ.update(DISPLAY=display_name, DBUS_SESSION_BUS_ADDRESS=bus_address)
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        from gi.repository import Atspi, Gio, GLib

        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)

        def accessibility_bus_up():
            try:
                session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                  None, GLib.VariantType("(s)"),
                                  Gio.DBusCallFlags.NO_AUTO_START, 1000, None)
                return True
            except GLib.Error:
                return False

        if not wait_for(accessibility_bus_up, APPEAR_SECONDS):
            raise RuntimeError("the accessibility bus did not come up")

        program_environment = dict(environment, QT_QPA_PLATFORM="xcb",
                                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        window_program = processes.start([program], env=program_environment)
        drive(checks, window_program, Atspi)
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 0 if checks.failed == 0 else 1


def drive(checks, window_program, atspi):
    from Xlib import X, display as xdisplay, protocol

    x = xdisplay.Display()

    def program_window():
        # Without a window manager the program's window is a child of the root itself.
        for child in x.screen().root.query_tree().children:
            try:
                if child.get_wm_name() == "Quillomet" and \
                        child.get_attributes().map_state == X.IsViewable:
                    return child
            except Exception:  # a window that went away while it was looked at
                continue
        return None

    window = wait_for(program_window, APPEAR_SECONDS)
    if not checks.check(window is not None, "the window appears"):
        return

    def application():
        desktop = atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == "Quillomet":
                return app
        return None

    def controls():
        app = application()
        if app is None:
            return None
        found = {}
        pending = [app]
        while pending:
            node = pending.pop()
            name = node.get_name()
            role = node.get_role()
            # Label3 says what Text5 is called, so a name alone is not enough.
            if role in (atspi.Role.TEXT, atspi.Role.ENTRY, atspi.Role.PUSH_BUTTON):
                for control, accessible_name in NAMES.items():
                    if name == accessible_name:
                        found[control] = node
            pending.extend(node.get_child_at_index(i) for i in range(node.get_child_count()))
        return found if len(found) == len(NAMES) else None

    found = wait_for(controls, APPEAR_SECONDS)
    if not checks.check(found is not None, "every box and the button are on the accessibility bus"):
        return

    # A screen reader switching to the program says "Quillomet, frame", as for any other window.
    top_levels = [application().get_child_at_index(i)
                  for i in range(application().get_child_count())]
    checks.check([(top.get_name(), top.get_role()) for top in top_levels]
                 == [("Quillomet", atspi.Role.FRAME)], "the window is announced as a frame",
                 repr([(top.get_name(), top.get_role_name()) for top in top_levels]))

    def text(control):
        return atspi.Text.get_text(found[control], 0, -1)

    def texts():
        return [text(box) for box in BOXES]

    def focused():
        for control, accessible in found.items():
            accessible.clear_cache()
            if accessible.get_state_set().contains(atspi.StateType.FOCUSED):
                return control
        return None

    def xdotool(*arguments):
        subprocess.run(["xdotool", *arguments], check=True, stdout=subprocess.DEVNULL)

    def keys(*names):
        xdotool("key", "--delay", "20", *names)

    def type_text(characters):
        xdotool("type", "--delay", "20", characters)

    def click(x_pixel, y_pixel):
        xdotool("mousemove", "--window", str(window.id), str(x_pixel), str(y_pixel), "click", "1")

    def click_into(box):
        # Each box's left part, halfway down; positions in pixels from the control table.
        left_top = {"Text1": (96, 56), "Text2": (96, 96), "Text3": (264, 56),
                    "Text4": (264, 96), "Text5": (128, 280), "Text6": (96, 176),
                    "Text7": (96, 216)}[box]
        click(left_top[0] + 8, left_top[1] + 12)
        wait_for(lambda: focused() == box)

    def fill(box, characters):
        click_into(box)
        keys("ctrl+a")
        type_text(characters)
        wait_for(lambda: text(box) == characters)

    def press_button_with_mouse():
        click(*BUTTON_CENTRE)

    # The start texts.
    checks.check(texts() == ["18", "2", "20", "0", "", "22", "0"], "the boxes start filled",
                 repr(texts()))

    xdotool("windowfocus", "--sync", str(window.id))
    checks.check(wait_for(lambda: focused() == "Text1"), "Text1 has the focus at start",
                 repr(focused()))

    # The Tab cycle, forwards once round and a step back.
    visited = []
    for _ in range(8):
        before = focused()
        keys("Tab")
        wait_for(lambda: focused() not in (None, before))
        visited.append(focused())
    checks.check(visited == ["Text2", "Command1", "Text3", "Text4", "Text5", "Text6", "Text7",
                             "Text1"], "Tab goes round the boxes with the button after Text2",
                 repr(visited))
    keys("shift+Tab")
    checks.check(wait_for(lambda: focused() == "Text7"), "Shift+Tab from Text1 goes to Text7",
                 repr(focused()))

    # The button, by mouse, on the start values.
    press_button_with_mouse()
    checks.check(wait_for(lambda: text("Text5") == "508.92"), "the mouse on the button shows 508.92",
                 repr(text("Text5")))

    # Typed rows, and the button by Space once Tab has brought the focus to it.
    fill("Text1", "25")
    fill("Text2", "4")
    keys("Tab")
    wait_for(lambda: focused() == "Command1")
    keys("space")
    checks.check(wait_for(lambda: text("Text5") == "1963.44"),
                 "25 and 4 in row 1, Space on the button: 1963.44", repr(text("Text5")))

    for box, characters in (("Text1", "18"), ("Text2", "2"), ("Text3", "20"), ("Text4", "3"),
                            ("Text6", "22"), ("Text7", "2")):
        fill(box, characters)
    press_button_with_mouse()
    checks.check(wait_for(lambda: text("Text5") == "2211.62"), "three typed rows: 2211.62",
                 repr(text("Text5")))

    # A box that is no number keeps its last value: row 3 still counts 2 bars.
    click_into("Text7")
    keys("End")
    type_text("x")
    fill("Text4", "0")
    press_button_with_mouse()
    checks.check(wait_for(lambda: text("Text5") == "1269.17"),
                 "2x in Text7 keeps 2 bars in row 3: 1269.17", repr(text("Text5")))

    # Enter in a box does not press the button, though a press would now show another total.
    fill("Text2", "3")
    keys("Return")
    click_into("Text5")
    keys("End")
    type_text("z")
    checks.check(wait_for(lambda: text("Text5").endswith("z")) and text("Text5") == "1269.17z",
                 "Enter in a box does not press the button", repr(text("Text5")))

    # Closing the window as a window manager would: WM_DELETE_WINDOW.
    protocols = x.intern_atom("WM_PROTOCOLS")
    delete = x.intern_atom("WM_DELETE_WINDOW")
    message = protocol.event.ClientMessage(window=window, client_type=protocols,
                                           data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    x.flush()
    sent = time.monotonic()
    try:
        status = window_program.wait(timeout=2)
        checks.check(status == 0, "closing the window ends the program with status 0",
                     f"status {status}")
    except subprocess.TimeoutExpired:
        checks.check(False, "closing the window ends the program within 2 s")
    print(f"the program ended {1000 * (time.monotonic() - sent):.0f} ms after the close request")
    x.close()


if __name__ == "__main__":
    sys.exit(main())
