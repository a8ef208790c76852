"""What the tests of the real program share: the processes they start and end, a private D-Bus
session bus with the accessibility bus on it, and the window's controls as AT-SPI shows them.

Imported by atspi_drive.py (the program on Xvfb) and wayland_drive.py (the program under a
Wayland compositor), which sit beside it.
"""

import ctypes
import functools
import json
import os
import shutil
import signal
import subprocess
import sys
import time

SKIP = 77

# Where the build wrote the window's facts (window-facts.json), from the test's environment.
WINDOW_FACTS_VARIABLE = "QUILLOMET_WINDOW_FACTS"


@functools.cache
def window_controls():
    """The boxes' and the button's accessible names by control name, the boxes in their order,
    and the boxes' start texts (the result box's empty), as the build's window facts hold them."""
    path = os.environ.get(WINDOW_FACTS_VARIABLE)
    if not path:
        raise RuntimeError(f"{WINDOW_FACTS_VARIABLE} names no window-facts.json")
    with open(path, encoding="utf-8") as file:
        facts = json.load(file)
    named = [c for c in facts["controls"] if c["kind"] in ("textbox", "button")]
    names = {c["name"]: c["accessibleName"] for c in named}
    boxes = sorted(c["name"] for c in named if c["kind"] == "textbox")
    return names, boxes, [facts["startTexts"].get(box, "") for box in boxes]


def __getattr__(name):
    # NAMES, BOXES and START_TEXTS are read from the facts when a test first asks for them.
    where = {"NAMES": 0, "BOXES": 1, "START_TEXTS": 2}
    if name not in where:
        raise AttributeError(name)
    return window_controls()[where[name]]


# Generous waits for things that take milliseconds: they only bound a hang.
APPEAR_SECONDS = 20
SETTLE_SECONDS = 10

# What the program needs to put its controls on the accessibility bus.
ACCESSIBILITY_ON = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"}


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


def import_atspi():
    """Skips the test unless Debian's python3-gi and gir1.2-atspi-2.0 are there."""
    try:
        import gi
        gi.require_version("Atspi", "2.0")
    except (ImportError, ValueError) as missing:
        skip(f"python3-gi or gir1.2-atspi-2.0 is missing ({missing})")


def ready_session(*tools):
    """The accessibility bus's launcher, once Xvfb, xdotool, D-Bus, the bus itself, python3-gi
    with Atspi and the tools named are there; a skip where one is missing."""
    for tool in ("Xvfb", "xdotool", "dbus-daemon", *tools):
        if not shutil.which(tool):
            skip(f"{tool} is not installed")
    launcher = accessibility_bus_launcher()
    if not launcher:
        skip("at-spi2-core's bus launcher is not installed")
    import_atspi()
    return launcher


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
        return self.adopt(subprocess.Popen(arguments, **options))

    def adopt(self, process):
        """A process started elsewhere, to be ended with the rest."""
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

    def summary(self):
        print(f"{self.passed} passed, {self.failed} failed")
        return 0 if self.failed == 0 else 1


def wait_for(condition, limit=SETTLE_SECONDS):
    """The condition's first true value before the limit, else its last value."""
    deadline = time.monotonic() + limit
    value = condition()
    while not value and time.monotonic() < deadline:
        time.sleep(0.02)
        value = condition()
    return value


def start_session_bus(processes):
    bus = processes.start(
        ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    address = bus.stdout.readline().decode().strip()
    if not address:
        raise RuntimeError("dbus-daemon did not tell its address")
    return address


def start_accessibility(processes, launcher, environment):
    """A private session bus with the accessibility bus on it, for the program and for this
    process. Returns the program's environment (the given one on that bus, without a stale
    accessibility bus address) and the Atspi module."""
    environment = dict(environment, DBUS_SESSION_BUS_ADDRESS=start_session_bus(processes))
    environment.pop("AT_SPI_BUS_ADDRESS", None)
    processes.start([launcher, "--launch-immediately"], env=environment,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # This process talks to the same bus; Atspi reads the address when it is first used.
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = environment["DBUS_SESSION_BUS_ADDRESS"]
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
    return environment, Atspi


def application(atspi, pid=None):
    """The program on the accessibility bus (the one with that process id, if given)."""
    desktop = atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is None or app.get_name() != "Quillomet":
                continue
            if pid is None or app.get_process_id() == pid:
                return app
        except Exception:  # an application that left the bus while it was looked at
            continue
    return None


def controls(atspi, pid=None):
    """Every box and the button by control name once all are on the bus, else None."""
    app = application(atspi, pid)
    if app is None:
        return None
    names = window_controls()[0]
    found = {}
    pending = [app]
    while pending:
        node = pending.pop()
        name = node.get_name()
        role = node.get_role()
        # Label3 says what Text5 is called, so a name alone is not enough.
        if role in (atspi.Role.TEXT, atspi.Role.ENTRY, atspi.Role.PUSH_BUTTON):
            for control, accessible_name in names.items():
                if name == accessible_name:
                    found[control] = node
        pending.extend(node.get_child_at_index(i) for i in range(node.get_child_count()))
    return found if len(found) == len(names) else None


def text(atspi, accessible):
    return atspi.Text.get_text(accessible, 0, -1)
