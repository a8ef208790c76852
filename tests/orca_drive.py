#!/usr/bin/env python3
"""What a screen reader user hears of the real program: Debian's Orca, on an Xvfb, D-Bus session
bus and accessibility bus of the test's own, while the keyboard goes round the window, presses
the button and reads the totals. What Orca speaks is read from its speech-dispatcher's log
(orca_session.py).

One Orca session covers every case: the whole value of each box on Tab, heard once and after the
box's name; the total after each press of the button, also when it is the same total; a wide
total heard once; and an overflow's reason alone, first, never the old total as if new.

Usage: orca_drive.py PROGRAM. Exit status 0 when every check passes, 1 when one fails, 77 when
a tool it needs is missing.
"""

import importlib.util
import subprocess
import sys
import tempfile

from atspi_drive import program_window
from atspi_session import (ACCESSIBILITY_ON, APPEAR_SECONDS, NAMES, Checks, Processes,
                           controls, skip, wait_for)
from orca_session import (Tour, numbers, press_and_read, press_into_an_overflow,
                          ready_orca_session, start_spoken_desktop, type_a_wide_total)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = sys.argv[1]
    launcher = ready_orca_session()
    if importlib.util.find_spec("Xlib") is None:
        skip("python3-xlib is missing")

    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="quillomet-orca-") as folder, \
            Processes() as processes:
        environment, atspi, speech = start_spoken_desktop(processes, launcher, folder)
        program_environment = dict(environment, QT_QPA_PLATFORM="xcb", **ACCESSIBILITY_ON)
        processes.start([program], env=program_environment)
        listen(checks, speech, atspi)
    return checks.summary()


def listen(checks, speech, atspi):
    from Xlib import display as xdisplay

    x = xdisplay.Display()
    window = wait_for(lambda: program_window(x), APPEAR_SECONDS)
    if not checks.check(window is not None and wait_for(lambda: controls(atspi), APPEAR_SECONDS),
                        "the window appears on the accessibility bus"):
        return
    start = speech.mark()
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window.id)], check=True)
    heard = speech.wait_for(lambda said: any("18" in numbers(u) for u in said), start)
    checks.check(any(NAMES["Text1"] in u for u in heard)
                 and any("18" in numbers(u) for u in heard),
                 "the window's first box is heard with its 18 whole", repr(heard))

    tour = Tour(speech, NAMES.values())
    # Once round the window from Text1, and on to the button.
    for control, value in [("Text2", "2"), ("Command1", None), ("Text3", "20"), ("Text4", "0"),
                           ("Text5", None), ("Text6", "22"), ("Text7", "0"), ("Text1", "18"),
                           ("Text2", "2"), ("Command1", None)]:
        tour.tab("Tab", NAMES[control], value)
    press_and_read(tour, NAMES, "508.92", presses=2)
    # A total wider than the box: 99999 bars of three, whose tooltip holds the whole total.
    for control, value in [("Text6", "22"), ("Text7", "0"), ("Text1", "18")]:
        tour.tab("Tab", NAMES[control], value)
    press_and_read(tour, NAMES, type_a_wide_total(tour, NAMES))
    # A diameter beyond the calculation's range: the press leaves the last total. (Orca says
    # 99999 as "5 9 characters", its way with a digit repeated.)
    for control, value in [("Text6", "22"), ("Text7", "0"), ("Text1", None)]:
        tour.tab("Tab", NAMES[control], value)
    press_into_an_overflow(tour, NAMES)
    tour.check(checks)
    x.close()


if __name__ == "__main__":
    sys.exit(main())
