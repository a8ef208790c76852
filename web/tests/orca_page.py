#!/usr/bin/env python3
"""What a screen reader user hears of the page: Debian's Orca against the single file in a headed
Chromium (with its renderer's accessibility on) or Firefox ESR, on an Xvfb, D-Bus session bus and
accessibility bus of the test's own (tests/orca_session.py). Keys go in through the X server as
a user's do; what Orca speaks is read from its speech-dispatcher's log.

One Orca session covers every case, the tour of the desktop's test along the page's tab order:
the whole value of each box on Tab, heard once and after the box's name; the total after each
press, also when it is the same total; a wide total heard once; an overflow's reason first.

Usage: orca_page.py chromium|firefox PAGE_FILE. Exit status 0 when every check passes, 1 when
one fails, 77 when a tool it needs is missing.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))

from atspi_session import APPEAR_SECONDS, NAMES, Checks, Processes, skip  # noqa: E402
from orca_session import (Tour, press_and_read, press_into_an_overflow,
                          ready_orca_session,  # noqa: E402
                          start_spoken_desktop, type_a_wide_total)

# Where each engine's program is, and the X class of its windows.
BROWSERS = {"chromium": ("/usr/bin/chromium", "chromium"),
            "firefox": ("/usr/bin/firefox-esr", "firefox")}


def browser_command(engine, program, profile, url):
    if engine == "chromium":
        return [program, "--no-sandbox", "--no-first-run", "--no-default-browser-check",
                "--disable-gpu", "--force-renderer-accessibility", "--lang=zh-CN",
                f"--user-data-dir={profile}", "--window-size=800,600", url]
    # A profile of its own, without the first run's pages.
    prefs = {"intl.accept_languages": '"zh-CN, zh"', "browser.shell.checkDefaultBrowser": "false",
             "browser.aboutwelcome.enabled": "false", "datareporting.policy.dataSubmissionEnabled":
             "false", "toolkit.telemetry.reportingpolicy.firstRun": "false",
             "browser.startup.homepage_override.mstone": '"ignore"',
             "browser.tabs.warnOnClose": "false"}
    with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as user:
        for name, value in prefs.items():
            user.write(f'user_pref("{name}", {value});\n')
    return [program, "--no-remote", "--new-instance", "--profile", profile, "--width", "800",
            "--height", "600", url]


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in BROWSERS:
        print(__doc__)
        return 2
    engine, page = sys.argv[1], os.path.abspath(sys.argv[2])
    program, window_class = BROWSERS[engine]
    program = shutil.which(os.environ.get(engine.upper(), program))
    if not program:
        skip(f"{engine} is not installed")
    launcher = ready_orca_session()

    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="quillomet-orca-page-") as folder, \
            Processes() as processes:
        environment, _, speech = start_spoken_desktop(processes, launcher, folder,
                                                      GNOME_ACCESSIBILITY="1")
        profile = os.path.join(folder, "profile")
        os.makedirs(profile)
        start = speech.mark()
        processes.start(browser_command(engine, program, profile, "file://" + page),
                        env=dict(environment, HOME=os.path.join(folder, "home")),
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        listen(checks, speech, window_class, start)
    return checks.summary()


def browser_window(window_class):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", window_class],
                           capture_output=True, text=True, check=False).stdout.split()
    return found[-1] if found else None


def listen(checks, speech, window_class, start):
    deadline = time.monotonic() + APPEAR_SECONDS
    window = None
    while window is None and time.monotonic() < deadline:
        window = browser_window(window_class)
        time.sleep(0.1)
    if not checks.check(window is not None, "the browser's window appears"):
        return
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    # The page starts with the focus in Text1.
    heard = speech.wait_for(lambda said: any(NAMES["Text1"] in u for u in said), start,
                            APPEAR_SECONDS)
    if not checks.check(any(NAMES["Text1"] in u for u in heard),
                        "the page's first box is heard", repr(heard)):
        return

    tour = Tour(speech, NAMES.values())
    # Along the page's tab order; past Text7 Tab would leave for the browser's own controls, so
    # Shift+Tab comes back.
    for control, value in [("Text2", "2"), ("Command1", None), ("Text3", "20"), ("Text4", "0"),
                           ("Text5", None), ("Text6", "22"), ("Text7", "0")]:
        tour.tab("Tab", NAMES[control], value)
    for control, value in [("Text6", "22"), ("Text5", None), ("Text4", "0"), ("Text3", "20"),
                           ("Command1", None)]:
        tour.tab("shift+Tab", NAMES[control], value)
    press_and_read(tour, NAMES, "508.92", presses=2)
    # A total wider than its box, whose tooltip holds it whole.
    for control, value in [("Text4", "0"), ("Text3", "20"), ("Command1", None), ("Text2", "2"),
                           ("Text1", "18")]:
        tour.tab("shift+Tab", NAMES[control], value)
    press_and_read(tour, NAMES, type_a_wide_total(tour, NAMES))
    # A diameter beyond the calculation's range: the press leaves the last total. (Orca says
    # 99999 as "5 9 characters", its way with a digit repeated.)
    for control, value in [("Text4", "0"), ("Text3", "20"), ("Command1", None), ("Text2", "3"),
                           ("Text1", None)]:
        tour.tab("shift+Tab", NAMES[control], value)
    press_into_an_overflow(tour, NAMES)
    tour.check(checks)


if __name__ == "__main__":
    sys.exit(main())
